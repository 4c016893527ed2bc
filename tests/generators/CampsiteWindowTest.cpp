/*
 * Drives CampsiteWindow through its child widgets, found by object name. The fixture builds the
 * window over a temporary application folder and settings store. It replaces the window's error
 * display and file dialogs with lambdas that record errors and return a chosen path. The tests
 * cover the counter labels as lists change, saving under the camps folder, clearing, loading back,
 * ignoring a broken file or a cancelled dialog, and storing the stay-on-top box.
 */
#include "generators/pages/CampsiteWindow.h"

#include "PageFixture.h"
#include "QtPrinters.h"
#include "core/CodePage.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CampsiteFixture {
    QTemporaryDir dir;
    QString appFolder;
    std::unique_ptr<SettingsStore> store;
    CaptionRegistry captions;
    LanguageText language;
    std::unique_ptr<CampsiteWindow> window;
    QStringList errors;
    // Returned by both file dialogs; an empty value acts as a cancelled dialog.
    QString nextFile;
    // Records the folder the window offered to the last dialog, so the save location can be
    // checked.
    QString askedFolder;

    CampsiteFixture()
    {
        testApplication();
        // Fixing the ANSI code page to 1252 makes the saved bytes predictable. The destructor sets
        // it back to 0 so other tests are not affected.
        CodePage::setAnsiCodePageOverride(1252);
        // The trailing slash is needed because the tests build paths by plain concatenation onto
        // appFolder.
        appFolder = dir.path() + QLatin1Char('/');
        store = std::make_unique<SettingsStore>(appFolder, TVersion{4, 9, 0});
        window = std::make_unique<CampsiteWindow>(*store, captions, language, appFolder);
        window->showError = [this](const QString& e) { errors << e; };
        window->chooseSaveFile = [this](const QString& folder) {
            askedFolder = folder;
            return nextFile;
        };
        // Open and save share one lambda, so both read nextFile and both record askedFolder.
        window->chooseOpenFile = window->chooseSaveFile;
    }
    ~CampsiteFixture() { CodePage::setAnsiCodePageOverride(0); }
    QPlainTextEdit* list(const char* name) { return window->findChild<QPlainTextEdit*>(QLatin1String(name)); }
    // label and click dereference findChild's result without a check, so a renamed widget crashes
    // the test instead of failing one expectation.
    QString label(const char* name) { return window->findChild<QLabel*>(QLatin1String(name))->text(); }
    void click(const char* name) { window->findChild<QPushButton*>(QLatin1String(name))->click(); }
};

}  // namespace

TEST(CampsiteWindow, CountersFollowTheLists)
{
    CampsiteFixture f;
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Campsite"));
    EXPECT_EQ(f.label("countSleep"), QStringLiteral("WPs: 0"));
    EXPECT_EQ(f.label("noteSleep"), QStringLiteral("Waypoints of the beds"));

    f.list("wpsSleep")->setPlainText(QStringLiteral("BED1\nBED2\nBED3"));
    // The trailing newline does not count as an entry, so the guard list holds one waypoint and
    // needs 2 NPCs.
    f.list("wpsGuard")->setPlainText(QStringLiteral("GATE\n"));
    EXPECT_EQ(f.label("countSleep"), QStringLiteral("WPs: 3"));
    EXPECT_EQ(f.label("countGuard"), QStringLiteral("WPs: 1"));
    // One post needs 2 NPCs, and 3 beds plus the 1 guard who can also sleep give 4.
    EXPECT_EQ(f.label("neededNpcs"), QStringLiteral("Needed: 2 NPCs."));
    EXPECT_EQ(f.label("canSleep"), QStringLiteral("Can sleep: 4 NPCs."));

    f.list("wpsSleep")->clear();
    EXPECT_EQ(f.label("canSleep"), QStringLiteral("Can sleep: 0 NPCs."));
    // Needed depends only on the guard posts, so emptying the beds leaves it at 2.
    EXPECT_EQ(f.label("neededNpcs"), QStringLiteral("Needed: 2 NPCs."));
}

TEST(CampsiteWindow, SaveLoadAndClear)
{
    CampsiteFixture f;
    f.window->findChild<QLineEdit*>(QStringLiteral("campName"))->setText(QStringLiteral("Mühle"));
    f.list("wpsSleep")->setPlainText(QStringLiteral("BED1\nBED2"));
    f.list("wpsPee")->setPlainText(QStringLiteral("WP_BAUM"));
    f.window->findChild<QRadioButton*>(QStringLiteral("inTriples"))->setChecked(true);
    const TCampsite shown = f.window->camp();

    // The chosen name has no extension; the window adds ".cmp", which is where the file is then
    // opened.
    f.nextFile = f.appFolder + QStringLiteral("saves/camps/muehle");
    f.click("saveCamp");
    EXPECT_EQ(f.askedFolder, f.appFolder + QStringLiteral("saves/camps/"));
    // The save dialog is offered the camps folder under the application folder, and that folder
    // must already exist when the dialog is asked.
    EXPECT_TRUE(QDir(f.askedFolder).exists());
    const QString file = f.nextFile + QStringLiteral(".cmp");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The name is saved in code page 1252, with the umlaut as one byte.
    EXPECT_TRUE(written.readAll().startsWith("[Campsite Name]\r\nM\xFChle\r\n[Sleep WPs]\r\n2\r\nBED1\r\n"));

    f.click("clearCamp");
    EXPECT_EQ(f.window->camp(), TCampsite());
    // Clearing restores the default camp, including the pairs grouping.
    EXPECT_TRUE(f.window->findChild<QRadioButton*>(QStringLiteral("inPairs"))->isChecked());
    EXPECT_EQ(f.label("countSleep"), QStringLiteral("WPs: 0"));

    f.nextFile = file;
    f.click("loadCamp");
    // Loading the saved file brings back the camp exactly as shown before saving, including
    // triples.
    EXPECT_EQ(f.window->camp(), shown);
    EXPECT_EQ(f.label("countSleep"), QStringLiteral("WPs: 2"));
    EXPECT_TRUE(f.errors.isEmpty());
}

TEST(CampsiteWindow, BrokenFileLeavesTheCampAsItWas)
{
    CampsiteFixture f;
    f.list("wpsGuard")->setPlainText(QStringLiteral("GATE"));
    const TCampsite before = f.window->camp();
    const QString file = f.appFolder + QStringLiteral("broken.cmp");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The Guard count promises 9 entries but the file ends after one, so parsing fails on the
    // Guard section.
    out.write("[Campsite Name]\r\nNew\r\n[Sleep WPs]\r\n1\r\nBED\r\n[Guard WPs]\r\n9\r\nX\r\n");
    out.close();
    f.nextFile = file;
    f.click("loadCamp");
    ASSERT_EQ(f.errors.size(), 1);
    EXPECT_TRUE(f.errors[0].contains(QStringLiteral("Guard"))) << f.errors[0].toStdString();
    // After a failed load the window keeps the camp it showed before; nothing from the new file
    // replaces it.
    EXPECT_EQ(f.window->camp(), before);

    f.nextFile.clear();  // cancelled dialogs do nothing
    f.click("loadCamp");
    f.click("saveCamp");
    // With an empty path from the dialogs, neither load nor save reports a new error.
    EXPECT_EQ(f.errors.size(), 1);
}

TEST(CampsiteWindow, TopBoxIsStored)
{
    CampsiteFixture f;
    QCheckBox* top = f.window->findChild<QCheckBox*>(QStringLiteral("top"));
    ASSERT_NE(top, nullptr);
    top->click();
    // Clicking the box must write the campsite's stay-on-top flag into the settings store right
    // away.
    EXPECT_TRUE(f.store->SETTINGS.STAYONTOP.CAMPSITE);
}
