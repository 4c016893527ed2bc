/*
 * Tests the Zen updater and repairer windows against a temporary game folder whose worlds sit
 * under _work/Data/Worlds below the store's PATHGOTHIC. ZenWindowHost hands both windows their
 * dialogs: confirm answers with the fixture's answer flag, and showError adds to errors. The
 * updater tests check the plan shown on show, a declined and an accepted update, and the report
 * label. The repairer test loads a text world, refuses a binary one, saves with CRLF and repairs
 * one item.
 */
#include "core/Language.h"
#include "gamedata/zen/ZenWindows.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Same single-QApplication helper as in the reader tests, with its own program name.
QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zen_window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// An ASCII world header; kItem is an item whose empty itemInstance the repair fills with
// ITFO_APPLE.
const QByteArray kHead = "ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nsaveGame 0\nEND\nobjects 2\nEND\n\n";
const QByteArray kItem =
    "\t\t[% oCItem:zCVob 47105 2]\n\t\t\tvobName=string:ITFO_APPLE\n\t\t\titemInstance=string:\n"
    "\t\t\tamount=int:1\n\t\t[]\n";

class ZenWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        // The tests expect both windows to look for worlds in this folder below PATHGOTHIC.
        worlds = dir.path() + QStringLiteral("/game/_work/Data/Worlds/");
        QDir().mkpath(worlds);
        store = std::make_unique<SettingsStore>(dir.path() + QStringLiteral("/app/"), TVersion{4, 9, 0});
        store->SETTINGS.PATHGOTHIC = dir.path() + QStringLiteral("/game");
        store->SETTINGS.SETTINGSSAVED = false;
        // The confirm dialog answers with answer, which a test can flip between clicks.
        host.confirm = [this] { return answer; };
        host.showError = [this](const QString& e) { errors << e; };
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    template <typename T>
    T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QTemporaryDir dir;
    QString worlds;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    ZenWindowHost host;
    bool answer = true;
    QStringList errors;
};

}  // namespace

// On show the plan covers only the top folder, so the updater lists just WORLD_010.ZEN →
// WORLD.ZEN, the plan lines joined by newlines.
TEST_F(ZenWindowsTest, TheUpdaterPlansOnShowAndCopiesTheNewestCopy)
{
    write(worlds + QStringLiteral("WORLD.ZEN"), "old");
    write(worlds + QStringLiteral("WORLD_001.ZEN"), "one");
    write(worlds + QStringLiteral("WORLD_010.ZEN"), "ten");
    QDir().mkpath(worlds + QStringLiteral("Sub"));
    write(worlds + QStringLiteral("Sub/CAVE_002.ZEN"), "cave");
    ZenUpdaterWindow window(*store, captions, language, host);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(child<QPlainTextEdit>(&window, "updatingZens")->toPlainText(),
              QStringLiteral("1.:\nWORLD_010.ZEN\n---->\nWORLD.ZEN\n"));
    // Checking the box rescans with subfolders, and the file list shows native separators.
    child<QCheckBox>(&window, "scanSubfolders")->setChecked(true);
    EXPECT_TRUE(child<QPlainTextEdit>(&window, "allZens")
                    ->toPlainText()
                    .contains(QDir::toNativeSeparators(QStringLiteral("Sub/CAVE_002.ZEN"))));

    // A declined confirm leaves every world untouched.
    answer = false;
    QTest::mouseClick(child<QPushButton>(&window, "updateZens"), Qt::LeftButton);
    EXPECT_EQ(read(worlds + QStringLiteral("WORLD.ZEN")), "old");
    answer = true;
    // Once accepted, both the top-level and the subfolder world are replaced by their newest
    // copies.
    QTest::mouseClick(child<QPushButton>(&window, "updateZens"), Qt::LeftButton);
    EXPECT_EQ(read(worlds + QStringLiteral("WORLD.ZEN")), "ten");
    EXPECT_EQ(read(worlds + QStringLiteral("Sub/CAVE.ZEN")), "cave");
    EXPECT_EQ(child<QLabel>(&window, "report")->text(), QStringLiteral("Report: All ZENs updated."));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ZenWindowsTest, AFailedCopyKeepsTheOldWorldAndIsReported)
{
    write(worlds + QStringLiteral("WORLD.ZEN"), "old");
    write(worlds + QStringLiteral("WORLD_002.ZEN"), "two");
    ZenUpdaterWindow window(*store, captions, language, host);
    window.show();
    ASSERT_EQ(window.plan().worlds.size(), 1);
    // The copy vanishes after planning, so the update fails for WORLD.ZEN and reports it through
    // showError.
    QFile::remove(worlds + QStringLiteral("WORLD_002.ZEN"));  // gone between the plan and the update
    QTest::mouseClick(child<QPushButton>(&window, "updateZens"), Qt::LeftButton);
    EXPECT_EQ(read(worlds + QStringLiteral("WORLD.ZEN")), "old");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("WORLD.ZEN"))) << qPrintable(errors[0]);
    EXPECT_FALSE(child<QLabel>(&window, "report")->text().contains(QStringLiteral("All ZENs updated")));
}

TEST_F(ZenWindowsTest, TheRepairerRefusesBinaryWorldsAndSavesTextWorldsWithCrLf)
{
    const QString text = worlds + QStringLiteral("TEXT.ZEN");
    const QByteArray world = kHead + "[% oCWorld:zCWorld 64513 0]\n\t[VobTree % 0 1]\n" + kItem + "\t[]\n[]\n";
    write(text, world);
    // Written with a BIN_SAFE header so the repairer refuses to load it.
    write(worlds + QStringLiteral("BIN.ZEN"),
          "ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\nsaveGame 0\nEND\n\x02\x00\x00\x00\n");
    ZenRepairerWindow window(*store, captions, language, host);
    window.show();
    auto* editor = child<QPlainTextEdit>(&window, "world");

    ASSERT_TRUE(window.loadZen(text));
    const QString loaded = editor->toPlainText();
    // The refusal raises one error and keeps the text world in the editor and as the loaded file.
    EXPECT_FALSE(window.loadZen(worlds + QStringLiteral("BIN.ZEN")));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(editor->toPlainText(), loaded);  // the refused world did not replace the loaded one
    EXPECT_EQ(window.loadedFile(), text);

    // Saved without repairs: only the line breaks differ.
    const QString copy = worlds + QStringLiteral("COPY.ZEN");
    ASSERT_TRUE(window.saveZen(copy));
    // Loading and saving alone change only the line breaks: every \n of the written world comes
    // back as \r\n.
    QByteArray crlf = world;
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(read(copy), crlf);

    // The one item with an empty instance is repaired and the report counts it.
    QTest::mouseClick(child<QPushButton>(&window, "repair"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(&window, "report")->text(), QStringLiteral("Report: Items repaired: 1."));
    EXPECT_TRUE(editor->toPlainText().contains(QStringLiteral("itemInstance=string:ITFO_APPLE")));
    // The line count label follows the editor's block count after the repair.
    EXPECT_EQ(child<QLabel>(&window, "lines")->text(), QString::number(editor->blockCount()));
    EXPECT_EQ(child<QLabel>(&window, "linesCaption")->text(), QStringLiteral("L: "));
}
