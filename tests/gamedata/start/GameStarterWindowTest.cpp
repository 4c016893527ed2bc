/*
 * Drives the starter window offscreen against two fake game trees, each with one mod INI, and
 * checks the mod list, the details shown for the chosen mod, the play request and the start-option
 * check boxes. The fixture points the SettingsStore's two game paths at the fake trees. It then
 * wires a GameStarterHost whose callbacks only record plays, links and option changes into lists.
 * Only after that does it build and show the window, which reads both. Tests find widgets by
 * object name and compare what they show against those lists.
 */
#include "FakeGameTree.h"

#include "core/Language.h"
#include "gamedata/start/GameStarterWindow.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// Returns the one process-wide QApplication, creating it on the first call, because widgets need
// it before any window exists; argc and argv are static because QApplication keeps referring to
// them for its whole life.
QApplication& app()
{
    // The offscreen platform is chosen unless the caller set one, so no display is needed; it must
    // be set before the QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "start_window_tests";
    static char* argv[] = {name, nullptr};
    // Only the first test builds the application; later fixtures reuse it.
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

class GameStarterWindowTest : public ::testing::Test {
protected:
    // Both INI files and the settings exist before the window is built and shown, so the list it
    // shows already holds the two mods.
    void SetUp() override
    {
        app();
        // This INI fills every info key: Webpage holds two links parted by a comma and a blank,
        // and the Description uses a \par command.
        two.write(QStringLiteral("System/Isles.ini"),
                  "[INFO]\r\nTitle=The Isles\r\nVersion=1.2\r\nAuthors=Team\r\nWebpage=a.example, b.example\r\n"
                  "Description=\"One\\par Two\"\r\n");
        // This INI has no Version, Webpage or Description, for the missing-key cases below.
        one.write(QStringLiteral("System/Camp.ini"), "[INFO]\r\nTitle=Old Camp\r\nAuthors=Crew\r\n");
        store = std::make_unique<SettingsStore>(one.root() + QStringLiteral("/app/"), TVersion{4, 9, 0});
        store->SETTINGS.PATHGOTHIC1 = one.game();
        store->SETTINGS.PATHGOTHIC2 = two.game();
        store->SETTINGS.SETTINGSSAVED = false;
        GameStarterHost host;
        // A play request is recorded as "ini:game number" instead of starting anything.
        host.play = [this](const QString& ini, int gothic) { played << QStringLiteral("%1:%2").arg(ini).arg(gothic); };
        host.openLink = [this](const QString& link) { links << link; };
        // The changed option is written through the member pointer into the stored options, and
        // each new value is appended to changed.
        host.optionChanged = [this](bool TGothic::*field, bool on) {
            store->SETTINGS.GOTHIC.*field = on;
            changed << on;
        };
        window = std::make_unique<GameStarterWindow>(*store, captions, language, host);
        window->show();
        // Waiting until the window is exposed lets the key and mouse clicks reach a laid-out
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Looks a widget up by object name; a missing one records a failure naming it and returns
    // null.
    template <typename T>
    T* child(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) const { return child<QLabel>(label)->text(); }

    FakeGameTree one, two;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<GameStarterWindow> window;
    QStringList played, links;
    QList<bool> changed;
};

}  // namespace

TEST_F(GameStarterWindowTest, ListsBothGamesAndShowsTheChosenMod)
{
    auto* list = child<QListWidget>("mods");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    EXPECT_EQ(lines, (QStringList{"", "<=> Gothic 2 <=>", "The Isles", "", "<=> Gothic 1 <=>", "Old Camp", ""}));
    EXPECT_EQ(window->selectedLine(), 2);
    EXPECT_EQ(text("title"), QStringLiteral("The Isles"));
    EXPECT_EQ(text("version"), QStringLiteral("1.2"));
    EXPECT_TRUE(text("link1").contains(QStringLiteral(">a.example<")));
    EXPECT_TRUE(text("link2").contains(QStringLiteral(">b.example<")));
    EXPECT_TRUE(text("link3").isEmpty());
    // The \par command becomes a line break, and the blank after it stays as text.
    EXPECT_EQ(child<QTextBrowser>("description")->toPlainText(), QStringLiteral("One\n Two"));
    EXPECT_FALSE(child<QLabel>("icon")->pixmap().isNull());  // the default picture: no game program here

    // Down moves to the next mod, past headings; the Gothic 1 INI has no Version: its first value shows.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window->selectedLine(), 5);
    // Camp.ini has no Version key, so the version label shows the value of the file's first "=",
    // which is its Title.
    EXPECT_EQ(text("version"), QStringLiteral("Old Camp"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(window->selectedLine(), 2);  // wraps around

    // A heading cannot be chosen.
    window->IniAtLine(1);
    EXPECT_EQ(window->selectedLine(), 2);
}

TEST_F(GameStarterWindowTest, PlaysTheChosenModOfItsOwnGame)
{
    window->IniAtLine(5);
    QTest::mouseClick(child<QPushButton>("play"), Qt::LeftButton);
    ASSERT_EQ(played.size(), 1);
    EXPECT_TRUE(played[0].endsWith(QStringLiteral("System/Camp.ini:1"))) << qPrintable(played[0]);

    child<QCheckBox>("fileNames")->setChecked(true);
    EXPECT_EQ(child<QListWidget>("mods")->item(2)->text(), QStringLiteral("Isles"));
    child<QCheckBox>("gothic2")->setChecked(false);
    EXPECT_EQ(window->selectedLine(), 4);  // only Gothic 1 is listed now
}

// Clicking an option box calls optionChanged once with the new value, which the fixture writes
// into the store; showOptions only sets the boxes from a TGothic and calls no host action.
TEST_F(GameStarterWindowTest, MirrorsTheStartOptions)
{
    QCheckBox* window_ = child<QCheckBox>("Window");
    EXPECT_FALSE(window_->isChecked());
    // Clicks near the left edge at half height, where the box's indicator is drawn.
    QTest::mouseClick(window_, Qt::LeftButton, {}, QPoint(5, window_->height() / 2));
    EXPECT_EQ(changed, QList<bool>{true});
    EXPECT_TRUE(store->SETTINGS.GOTHIC.WINDOW);

    TGothic options;
    options.SPACER = true;
    window->showOptions(options);
    EXPECT_TRUE(child<QCheckBox>("Spacer")->isChecked());
    // Window follows the passed options and turns off, while the store still holds true.
    EXPECT_FALSE(window_->isChecked());
    EXPECT_EQ(changed.size(), 1);  // showing the options runs no action
}
