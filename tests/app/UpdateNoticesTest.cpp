/*
 * Drives the main window's start-up update check against a local fixture server and checks the
 * question, menu items, labels and links it produces. Each test serves version files first.
 * start() then configures the application context, swaps in a recording opener and a scripted
 * answer hook, shows the window, and runs the version-check and library-settings start-up hooks in
 * that order. Helpers find actions and labels by object name. opened() reads back every link the
 * recording opener received in place of launching it. The download-base environment variable is
 * process-wide state, so start() sets it and TearDown() resets it.
 */
#include "app/MainWindow.h"
#include "platform/RecordingFakes.h"

#include "../online/FixtureServer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Creates the one QApplication on the first call and returns it on later calls. The offscreen
// platform is chosen only when none is set, so the tests run without a display while an explicit
// choice still wins.
QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for its whole life.
    static int argc = 1;
    static char name[] = "update_notice_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

class UpdateNoticesTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }

    // Builds the window against the local server and runs the two start-up steps that ask it.
    void start(bool searchForUpdates = true)
    {
        // Version and download requests go to the fixture server, so this must be set before the
        // hooks below run.
        qputenv("MERVALIND_DOWNLOAD_BASE", server.base().toUtf8());
        // Version 4.9.0 is what the served version files are compared against; together with 64
        // below it gives the "64bit v4.9.0" of the expected question.
        context.identity.SetVersion(4, 9, 0, "Emberfall");
        context.identity.BITAPPLICATION = 64;
        context.setUp(dir.path() + "/");
        context.language.setLines({"New version available", "You are using Mervalind", "A newer version",
                                   "is available. Do you want to download it now?"});
        // Ownership of the opener moves into the context while the test keeps a raw pointer for
        // opened(); the pointer stays valid as long as context holds the object.
        auto recording = std::make_unique<RecordingOpener>();
        opener = recording.get();
        context.opener = std::move(recording);
        context.settings().SEARCHFORUPDATES = searchForUpdates;
        window = std::make_unique<MainWindow>(context);
        // Every question is recorded and gets the test's scripted answer, so no dialog blocks the
        // run; answer starts as false, meaning No.
        window->answerQuestion = [this](const QString& q) {
            asked << q;
            return answer;
        };
        window->show();
        window->startupHooks.versionCheck();
        window->startupHooks.readLibrarySettings();
    }

    // Leaves the variable pointing at local port 9 rather than at this test's server, which is
    // destroyed with the fixture.
    void TearDown() override { qputenv("MERVALIND_DOWNLOAD_BASE", "http://127.0.0.1:9/"); }

    QAction* menuItem(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QLabel* label(const char* name) const { return window->findChild<QLabel*>(QString::fromLatin1(name)); }
    // Returns false for an unknown name. For a label, every widget from it up to the window, or up
    // to the first tool bar, must not be hidden; isHidden looks only at each widget's own flag,
    // hence the walk.
    bool shown(const char* name) const
    {
        // A tool-bar label shows with its action; whether the bar itself shows is the layout's choice.
        if (QAction* a = window->findChild<QAction*>(QString::fromLatin1(name) + "Action"))
            return a->isVisible();
        QLabel* l = label(name);
        if (!l)
            return false;
        for (QWidget* w = l; w && w != window.get() && !qobject_cast<QToolBar*>(w); w = w->parentWidget()) {
            if (w->isHidden())
                return false;
        }
        return true;
    }
    QStringList opened() const
    {
        QStringList links;
        for (const QUrl& u : opener->opened)
            links << u.toString();
        return links;
    }

    // Members are built in declaration order, so this initialiser runs app() before server's
    // constructor.
    bool appReady_ = (app(), true);  // before the server: its sockets need the application
    FixtureServer server;
    QTemporaryDir dir;
    AppContext context;
    RecordingOpener* opener = nullptr;
    std::unique_ptr<MainWindow> window;
    QStringList asked;
    bool answer = false;
};

TEST_F(UpdateNoticesTest, NewerReleaseAnsweredNoStillLeavesEveryNotice)
{
    // The expectations read the first three lines as release v4.9.1 and the next three as
    // candidate 4.10.0; one newer release means exactly one question.
    server.serve("/Mervalind.txt", "4\r\n9\r\n1\r\n4\r\n10\r\n0\r\n");
    server.serve("/Mrv_lib.txt", "1\r\n5\r\n0\r\n");
    start();
    // Waiting for the library file as well ensures both start-up requests have been answered
    // before anything is checked.
    waitUntil([&] { return menuItem("menu.update_release") && server.hits.contains("/Mrv_lib.txt"); });
    ASSERT_TRUE(menuItem("menu.update_release"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              "You are using Mervalind 64bit v4.9.0. A newer version (v4.9.1) is available. Do you want "
              "to download it now?");
    EXPECT_TRUE(opened().isEmpty());  // answered No

    EXPECT_EQ(menuItem("menu.update_release")->text(), "Update v4.9.1.");
    EXPECT_EQ(label("updateNotice")->text(), "New version of Mervalind available. Download here. (4.9.0 --> 4.9.1)");
    EXPECT_EQ(label("updateAvailable")->text(), "  Update available (4.9.0 --> 4.9.1)  ");
    EXPECT_TRUE(shown("updateNotice"));
    EXPECT_TRUE(shown("updateAvailable"));
    EXPECT_TRUE(shown("updateUp"));
    ASSERT_TRUE(menuItem("menu.update_rc"));
    EXPECT_EQ(menuItem("menu.update_rc")->text(), "Update 4.10.0. RC");
    EXPECT_TRUE(shown("updateRc"));

    const QString base = server.base();
    // The release item and the notice open the .zip archive, the up label opens the .7z, and the
    // RC label opens the releases page. Both archive names carry only the major and minor version.
    menuItem("menu.update_release")->trigger();
    QTest::mouseClick(label("updateNotice"), Qt::LeftButton);
    QTest::mouseClick(label("updateUp"), Qt::LeftButton);
    QTest::mouseClick(label("updateRc"), Qt::LeftButton);
    EXPECT_EQ(opened(), QStringList({base + "Mervalind_4_9.zip", base + "Mervalind_4_9.zip", base + "Mervalind_4_9.7z",
                                     "https://mervalind.net/forum/releases/"}));

    QTest::mouseClick(label("updateNoticeHide"), Qt::LeftButton);
    EXPECT_FALSE(shown("updateNotice"));

    // The blink timer colours the labels.
    const QString before = label("updateUp")->styleSheet();
    QTest::qWait(80);
    EXPECT_NE(label("updateUp")->styleSheet(), before);
}

TEST_F(UpdateNoticesTest, YesOpensTheArchive)
{
    // Only three lines: a release 5.0.0 and no candidate, so neither the RC item nor its label
    // appears.
    server.serve("/Mervalind.txt", "5\r\n0\r\n0\r\n");
    answer = true;
    start();
    waitUntil([&] { return menuItem("menu.update_release") != nullptr; });
    // With a Yes answer the archive opens right away, before any click.
    EXPECT_EQ(opened(), QStringList({server.base() + "Mervalind_5_0.7z"}));
    EXPECT_FALSE(menuItem("menu.update_rc"));
    EXPECT_FALSE(shown("updateRc"));
}

TEST_F(UpdateNoticesTest, SameVersionOrNoAnswerStaysSilent)
{
    // Same version as installed, and the library file is not served at all.
    server.serve("/Mervalind.txt", "4\r\n9\r\n0\r\n");
    start();
    waitUntil([&] { return server.hits.contains("/Mervalind.txt") && server.hits.contains("/Mrv_lib.txt"); });
    // The extra wait gives a late question or notice time to appear before the absence checks.
    QTest::qWait(50);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(menuItem("menu.update_release"));
    EXPECT_FALSE(shown("updateNotice"));
    EXPECT_FALSE(shown("updateUp"));
    EXPECT_EQ(server.hits["/Mrv_lib.txt"], 1);  // 404 is an answer: not asked again
}

TEST_F(UpdateNoticesTest, UpdatesOffSendsNoRequest)
{
    // A far newer version is served, so any request that went out would lead to a notice.
    server.serve("/Mervalind.txt", "9\r\n9\r\n9\r\n");
    start(false);
    // The questions would go out a second after start.
    QTest::qWait(1500);
    // The check is that no request reached the server at all, not merely that no notice appeared.
    EXPECT_EQ(server.totalHits(), 0);
    EXPECT_FALSE(menuItem("menu.update_release"));
    EXPECT_FALSE(shown("updateUp"));
}

}  // namespace
