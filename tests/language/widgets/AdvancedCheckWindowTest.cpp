/*
 * Drives the advanced syntax check window through its widgets, which are found by object name. It
 * runs against a temporary game tree whose folder names use other letter cases than the program
 * asks for. SetUp writes four script files and makes a settings store that points at that game
 * folder. It then builds the window with a host whose callbacks return the test's open documents
 * and count how often results are shown. Tests tick source boxes with only(), click the check
 * button through run(), and compare the window's last run with the expected files as one joined
 * string, so the order of files matters.
 */
#include "language/widgets/AdvancedCheckWindow.h"

#include "../checks/EnglishLines.h"
#include "TestApp.h"

#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Object names of the seven source boxes. only() walks this list so each run starts from exactly
// the ticked ones, and the test of the "all" box expects every one of them to follow it.
const char* const kSources[] = {"allOpenedFiles", "actualFile",  "allScriptsFolder", "dialogFolder",
                                "itemsFolder",    "storyFolder", "specifyFolder"};

class AdvancedCheckWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before any widget is made, so this call comes first.
        testApp();
        // Every file below is written under this folder, so an invalid folder stops the test
        // before any write.
        ASSERT_TRUE(dir.isValid());
        // The game folder in other letter cases than the program asks for.
        game = dir.filePath(QStringLiteral("Gothic"));
        story = write(QStringLiteral("Gothic/_WORK/DATA/SCRIPTS/CONTENT/STORY/B_Story.d"), "x;\r\n");
        // The first dialogue line carries a trailing comment and the second lacks one; the default
        // run expects that second line as its single warning.
        dialog = write(QStringLiteral("Gothic/_WORK/DATA/SCRIPTS/CONTENT/STORY/DIALOGE/DIA_Smith.d"),
                       "AI_Output (self, other, \"DIA_Smith_15_00\"); //Hello\r\n"
                       "AI_Output (self, other, \"DIA_Smith_15_01\");\r\n");
        item = write(QStringLiteral("Gothic/_WORK/DATA/SCRIPTS/CONTENT/items/IT_Food.d"),
                     "instance ItFo_Apple (C_Item) { };\r\n");
        deep = write(QStringLiteral("Gothic/_WORK/DATA/SCRIPTS/System/Deep.d"), "}\r\nfunc void f() {};\r\n");
        // Settings live in an "app" folder inside the temporary folder, given with a trailing
        // separator.
        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("app")) + u'/', TVersion{4, 9, 0});
        store->SETTINGS.SETTINGSSAVED = false;
        store->SETTINGS.PATHGOTHIC = game;

        CheckHost host;
        // The lambdas capture this, so documents the test changes later are what the window sees
        // at its next run.
        host.documents = [this] { return documents; };
        // With no open document the current one is a default CheckDocument; otherwise it is the
        // last in the list.
        host.currentDocument = [this] { return documents.empty() ? CheckDocument{} : documents.back(); };
        host.showResults = [this] { ++shown; };
        window = std::make_unique<AdvancedCheckWindow>(*store, captions, EnglishLines(), results, host);
    }

    QString write(const QString& relative, const QByteArray& bytes)
    {
        // Every missing parent folder is created first, so a deep relative path can be written in
        // one call; a failed open records a failure, and the path is still returned.
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QCheckBox* box(const char* name) const
    {
        // A missing box records a failure that names it, and null is returned.
        auto* b = window->findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    void only(std::initializer_list<const char*> ticked)
    {
        // Ticks each source whose name is in ticked and unticks the rest. Names are compared as
        // byte strings, not as pointers.
        for (const char* name : kSources)
            box(name)->setChecked(std::find_if(ticked.begin(), ticked.end(),
                                               [&](const char* t) { return QByteArray(t) == name; }) != ticked.end());
    }
    // Runs the check; the files it checked, below the test folder, one per line.
    std::string run()
    {
        // Clicks the button named syntaxCheck; lastRun is read straight after the click, with no
        // event loop in between.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("syntaxCheck")), Qt::LeftButton);
        return relative(window->lastRun().CHECKEDFILES);
    }
    std::string relative(const QStringList& paths) const
    {
        QStringList out;
        for (const QString& p : paths)
            out << QDir(dir.path()).relativeFilePath(p);
        return out.join(u'\n').toStdString();
    }

    QTemporaryDir dir;
    QString game, story, dialog, item, deep;
    std::unique_ptr<SettingsStore> store;
    CaptionRegistry captions;
    SyntaxResults results;
    std::vector<CheckDocument> documents;
    int shown = 0;
    std::unique_ptr<AdvancedCheckWindow> window;
};

TEST_F(AdvancedCheckWindowTest, DefaultRunChecksTheDialogAndItemsFoldersWhateverTheirLetterCase)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Advanced Syntax Check"));
    // No box has been touched, so this is the default choice: the dialogue file first, then the
    // items file.
    EXPECT_EQ(run(), relative({dialog, item}));
    EXPECT_EQ(window->reportText(), QStringLiteral("Report: Check finished"));
    EXPECT_EQ(shown, 2);  // emptied at the start, filled at the end
    EXPECT_EQ(results.lines.value(0), QStringLiteral("File: \"DIA_Smith.d\"."));
    EXPECT_EQ(results.lines.value(2), QStringLiteral("Warning: Dialog line without comment (spoken text) (line 2)"));
    EXPECT_EQ(results.target(2)->FILENAMEPATH, dialog);
    EXPECT_TRUE(results.lines.last().startsWith(QStringLiteral("Check finished in 0 min ")));
    EXPECT_TRUE(results.lines.last().endsWith(QStringLiteral(" s. Errors: 0. Warnings: 1.")));
}

TEST_F(AdvancedCheckWindowTest, SourcesFollowTheirBoxes)
{
    // The box at the top ticks and unticks all seven.
    box("all")->setChecked(true);
    for (const char* name : kSources)
        EXPECT_TRUE(box(name)->isChecked()) << name;
    box("all")->setChecked(false);
    for (const char* name : kSources)
        EXPECT_FALSE(box(name)->isChecked()) << name;

    // The first document exists only in memory; the second is the dialogue file with different
    // unsaved text, and being last it is the current document.
    documents = {{dir.filePath(QStringLiteral("open/One.d")), QStringLiteral("}\r\nx")},
                 {dialog, QStringLiteral("// unsaved and clean\r\n")}};
    const struct {
        std::initializer_list<const char*> ticked;
        QStringList expected;
    } cases[] = {
        // All open documents, once each: the open dialogue is not read again from its folder.
        {{"allOpenedFiles", "actualFile", "dialogFolder"}, {documents[0].path, dialog}},
        {{"actualFile"}, {dialog}},
        // The whole scripts folder with its subfolders overrides the three single folders.
        {{"allScriptsFolder", "itemsFolder"}, {item, story, dialog, deep}},
        {{"storyFolder"}, {story}},
        {{}, {}},
    };
    // Each case ticks only its own boxes, so no tick carries over from the case before.
    for (const auto& c : cases) {
        only(c.ticked);
        EXPECT_EQ(run(), relative(c.expected));
    }
    // The open dialogue was checked with its unsaved text.
    only({"actualFile"});
    run();
    // The unsaved text has no AI_Output line, so there is no warning, whereas the file on disk
    // would give one.
    EXPECT_EQ(window->lastRun().WARNINGS, 0);

    // A chosen folder without its trailing separator; the old algorithm writes the basic check's lines.
    only({"specifyFolder"});
    // QFileInfo::path gives the folder of Deep.d with no trailing separator.
    window->findChild<QLineEdit*>(QStringLiteral("folder"))->setText(QFileInfo(deep).path());
    box("oldAlgorithm")->setChecked(true);
    EXPECT_EQ(run(), relative({deep}));
    EXPECT_EQ(results.lines.mid(2, 2).join(u'\n').toStdString(),
              "Error: Wrong number of symbols { and } - line 1.\nError: Wrong or missing symbol ; - line 1.");
    EXPECT_EQ(window->lastRun().ERRORS, 2);
}

TEST_F(AdvancedCheckWindowTest, TopFollowsAndIsStoredInTheSettings)
{
    // click() rather than setChecked, so the box's click handling runs and writes the setting.
    box("top")->click();
    EXPECT_TRUE(store->SETTINGS.STAYONTOP.ASYNTAXCHECK);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Settings loaded after the window was made show in its box.
    store->SETTINGS.STAYONTOP.ASYNTAXCHECK = false;
    // applySettings reads the store again; the box must then drop the tick the click gave it.
    window->applySettings();
    EXPECT_FALSE(box("top")->isChecked());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
