/*
 * Tests for the package, ASC-menu, basic-script and help windows, run against a real MainWindow on
 * an offscreen QApplication. A FixtureServer serves version files, a temporary directory is the
 * app's data folder, and a RecordingOpener records each URL the window asks to open. Each test
 * calls start() once before touching the window. The window's question and folder prompts are
 * replaced by lambdas: questions are always answered yes, and a folder or file prompt returns
 * whatever folderAnswer holds at that moment. Tests change folderAnswer between clicks, and an
 * empty value stands for a cancelled choice.
 */
#include "app/MainWindow.h"
#include "app/SmallDialogs.h"
#include "online/widgets/BasicScriptsWindow.h"
#include "online/widgets/HelpWindow.h"
#include "online/widgets/PluginsWindow.h"
#include "platform/RecordingFakes.h"

#include "../online/ArchiveMaker.h"
#include "../online/FixtureServer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Creates the single QApplication for the process on first call and returns it on every later
// call. It picks the offscreen platform only when none is set in the environment.
QApplication& packagesApp()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for its whole
    // lifetime, so locals would dangle.
    static int argc = 1;
    static char name[] = "packages_window_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// Writes the bytes to the path, creating missing parent folders first. ASSERT_TRUE in a void
// helper returns only from put, not from the calling test.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class PackagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {}
    // Resets the download base after each test, so the local server address set by start(true)
    // does not carry over into the next test.
    void TearDown() override { qputenv("MERVALIND_DOWNLOAD_BASE", "http://127.0.0.1:9/"); }

    // With a local server, downloads are pointed at it and update searching is switched on;
    // without one, update searching is off.
    void start(bool localServer)
    {
        if (localServer)
            qputenv("MERVALIND_DOWNLOAD_BASE", server.base().toUtf8());
        context.setUp(dir.path() + "/");
        context.settings().SEARCHFORUPDATES = localServer;
        auto recording = std::make_unique<RecordingOpener>();
        // Keeps a raw pointer before ownership moves into the context, so tests can still read
        // what was opened.
        opener = recording.get();
        context.opener = std::move(recording);
        window = std::make_unique<MainWindow>(context);
        window->answerQuestion = [](const QString&) { return true; };
        window->answerFolder = [this](const QString&, const QString&) { return folderAnswer; };
        window->show();
    }

    // Opens the plugins window through its action. It then waits until the server has answered at
    // least five requests, the window has hidden, or 3000 ms have passed, whichever comes first.
    PluginsWindow* plugins()
    {
        window->action("settings.plugins")->trigger();
        auto* w = window->findChild<PluginsWindow*>();
        if (w)
            waitUntil([&] { return server.totalHits() >= 5 || !w->isVisible(); }, 3000);
        QApplication::processEvents();
        return w;
    }

    // Declared first so that the comma expression builds the QApplication before the server,
    // context and window members are constructed.
    bool appReady_ = (packagesApp(), true);
    FixtureServer server;
    QTemporaryDir dir;
    AppContext context;
    RecordingOpener* opener = nullptr;
    std::unique_ptr<MainWindow> window;
    QString folderAnswer;
};

TEST_F(PackagesWindowTest, NothingInstalledAndNoServer)
{
    start(false);
    PluginsWindow* w = plugins();
    ASSERT_TRUE(w);
    QTest::qWait(300);
    // With no package files and no server, each of the five rows shows no installed version, a
    // zero available version and a download button.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w->installedText(i), "-.-.-.");
        EXPECT_EQ(w->availableText(i), "0.0.0.");
        EXPECT_TRUE(w->downloadVisible(i));
    }
}

TEST_F(PackagesWindowTest, VersionsFromTheServerAndInstallingADroppedArchive)
{
    // Row 1 has both a served version and an installed .dat holding the same 1.0.0, so its
    // download button hides. Row 3 is served 1.0.1 with nothing installed, so its button stays.
    server.serve("/Mrv_plgG1A.txt", "1\r\n0\r\n0\r\n");
    server.serve("/Mrv_plgG2A.txt", "1\r\n0\r\n1\r\n");
    put(dir.filePath("plugins/ascsg1armors.dat"), "1\r\n0\r\n0\r\n");
    start(true);
    PluginsWindow* w = plugins();
    ASSERT_TRUE(w);
    waitUntil([&] { return w->availableText(3) == "1.0.1."; }, 5000);
    EXPECT_EQ(w->installedText(1), "1.0.0.");
    EXPECT_EQ(w->availableText(1), "1.0.0.");
    EXPECT_FALSE(w->downloadVisible(1));
    EXPECT_TRUE(w->downloadVisible(3));
    w->findChild<QPushButton*>("download3")->click();
    ASSERT_EQ(opener->opened.size(), 1);
    // The download URL joins the server base, the package name and the version digits: 1.0.1 gives
    // ascsg2armors101.7z.
    EXPECT_EQ(opener->opened[0].toString(), server.base() + "ascsg2armors101.7z");

    // The user downloaded it; installing it from the window unpacks it and records the version.
    QTemporaryDir downloads;
    const QString archive = downloads.filePath("ascsg2armors101.7z");
    ASSERT_TRUE(makeArchive(archive, {{"Orc_Armor.7z", "inner"}, {"readme.txt", "hello"}}));
    // The install button reads its file through the folder prompt, so folderAnswer carries the
    // archive path.
    folderAnswer = archive;
    w->findChild<QPushButton*>("installFromFile")->click();
    waitUntil([&] { return w->installedText(3) == "1.0.1."; }, 5000);
    EXPECT_EQ(w->installedText(3), "1.0.1.");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("plugins/ascsg2armors/Orc_Armor.7z")));

    // A hostile archive is refused and changes nothing.
    const QString bad = downloads.filePath("ascsg2beasts100.7z");
    // An entry whose path climbs out of the target folder must make the whole install fail. Row 4
    // stays uninstalled, and neither the escaped file nor a version record appears.
    ASSERT_TRUE(makeArchive(bad, {{"../../escaped.txt", "x"}}));
    folderAnswer = bad;
    w->findChild<QPushButton*>("installFromFile")->click();
    EXPECT_EQ(w->installedText(4), "-.-.-.");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("escaped.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("plugins/ascsg2beasts.dat")));
}

TEST_F(PackagesWindowTest, AscMenuForAMissingPackageShowsTheMissingWindow)
{
    start(false);
    QMenu* menu = window->findChild<QMenu*>("edit.ascs.g2.armors");
    ASSERT_TRUE(menu);
    QString shown;
    // A zero-delay timer fires inside the modal dialog's own event loop. It captures the
    // missing-package text and closes the dialog so that the emit below can return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = window->missingWindow()->textLine();
            modal->close();
        }
    });
    emit menu->aboutToShow();
    EXPECT_TRUE(shown.contains("G2 Armors ASCs v1.0.0.")) << shown.toStdString();
    // When the package is missing, the menu is left holding a single action with empty text.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_TRUE(menu->actions()[0]->text().isEmpty());
}

TEST_F(PackagesWindowTest, AscMenuListsArchivesAndUnpacksIntoTheChosenFolder)
{
    put(dir.filePath("plugins/ascsg1beasts.dat"), "1\r\n0\r\n0\r\n");
    ASSERT_TRUE(makeArchive(dir.filePath("plugins/ascsg1beasts/Wolf.7z"), {{"Wolf.asc", "wolf"}}));
    ASSERT_TRUE(makeArchive(dir.filePath("plugins/ascsg1beasts/Scavenger.7Z"), {{"Scavenger.asc", "bird"}}));
    // Only .7z files are listed, in either letter case, so notes.txt must not appear.
    put(dir.filePath("plugins/ascsg1beasts/notes.txt"), "not an archive");
    start(false);
    QMenu* menu = window->findChild<QMenu*>("edit.ascs.g1.beasts");
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text();
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Scavenger.7Z", "Wolf.7z"}));

    QAction* wolf = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Wolf.7z")
            wolf = a;
    ASSERT_TRUE(wolf);
    folderAnswer.clear();  // cancelled: nothing happens
    wolf->trigger();
    const QString target = dir.filePath("anims");
    EXPECT_FALSE(QFileInfo::exists(target));
    folderAnswer = target;
    wolf->trigger();
    EXPECT_TRUE(QFileInfo::exists(target + "/Wolf.asc"));
    // After unpacking, the window reports the count of unpacked files in its notice label.
    auto* notice = window->findChild<QLabel*>("notice");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->text().contains("1 files unpacked")) << notice->text().toStdString();
}

TEST_F(PackagesWindowTest, BasicScriptCreatorNeedsTheLibraryAndOffersThePacketForGothic2Only)
{
    start(false);
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = window->missingWindow()->textLine();
            modal->close();
        }
    });
    // Without the library's .dat file the creator does not open; the missing window names the
    // required version instead.
    window->action("tools.basic_scripts")->trigger();
    EXPECT_TRUE(shown.contains("v1.1.0.")) << shown.toStdString();
    EXPECT_FALSE(window->findChild<BasicScriptsWindow*>());

    put(dir.filePath("library/lib_dat.dat"), "1\r\n1\r\n0\r\n");
    window->action("tools.basic_scripts")->trigger();
    auto* w = window->findChild<BasicScriptsWindow*>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->SCRIPTSTYPE(), 17);
    // The packet option is refused for type 2, leaving it off with nothing opened. For type 13 it
    // is accepted and opens the packet page once.
    w->chooseType(2);
    w->setPacket(true);
    EXPECT_FALSE(w->packet());
    EXPECT_TRUE(opener->opened.isEmpty());
    w->chooseType(13);
    w->setPacket(true);
    EXPECT_TRUE(w->packet());
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].toString(), BasicScriptsWindow::PacketPage);

    // Cancelling the folder choice leaves only the first report.
    folderAnswer.clear();
    w->findChild<QPushButton*>("install")->click();
    // The report keeps only its first line, built from two language strings and a trailing " ...".
    EXPECT_EQ(w->report(), context.language.GetLangString(628) + ": " + context.language.GetLangString(631) + " ...");
}

}  // namespace

namespace {

TEST_F(PackagesWindowTest, AboutShowsLibrariesAndHelpFindsSections)
{
    start(false);
    // The window's own texts come from the language file, its table's heads included.
    QStringList lines(1114);
    lines[1109] = QStringLiteral("Über Mervalind");
    lines[1110] = QStringLiteral("von %1");
    lines[1111] = QStringLiteral("Bibliothek");
    lines[1113] = QStringLiteral("Lizenz");
    context.language.setLines(lines);
    window->action("help.about")->trigger();
    auto* about = window->findChild<QDialog*>("AboutWindow");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->windowTitle(), "Über Mervalind");
    EXPECT_TRUE(about->findChild<QLabel*>("aboutMaker")->text().startsWith("von "))
        << about->findChild<QLabel*>("aboutMaker")->text().toStdString();
    auto* libraries = about->findChild<QLabel*>("aboutLibraries");
    ASSERT_TRUE(libraries);
    for (const char* name : {"Qt", "QScintilla", "Hunspell", "libarchive", ">Bibliothek<", ">Version<", ">Lizenz<"})
        EXPECT_TRUE(libraries->text().contains(QString::fromUtf8(name))) << name;
    // Clearing the lines again lets the later dialogs fall back to their English texts.
    context.language.setLines({});
    EXPECT_FALSE(about->findChild<QLabel*>("aboutReleaseCandidate")->isVisibleTo(about));

    // Contribute says where to report and lets its showing at start be switched off.
    ASSERT_TRUE(context.settings().CONTRIBUTEONSTART);
    window->action("help.contribute")->trigger();
    auto* contribute = window->findChild<QDialog*>("ContributeWindow");
    ASSERT_TRUE(contribute);
    EXPECT_EQ(contribute->windowTitle(), "Contribute");  // no language file here: the English text stands in
    EXPECT_TRUE(contribute->findChild<QTextBrowser*>("contributeText")->toPlainText().contains("/issues"));
    auto* atStart = contribute->findChild<QCheckBox*>("contributeOnStart");
    ASSERT_TRUE(atStart);
    EXPECT_TRUE(atStart->isChecked());
    atStart->click();
    EXPECT_FALSE(context.settings().CONTRIBUTEONSTART);

    // The guide splits at its headings into three sections: the top one and the two second-level
    // ones. "spell" matches section 1 by its title and section 2 by its body. "F9 check" matches
    // only section 1, the one holding both words, and an empty query returns every section.
    const QList<HelpWindow::Section> sections = HelpWindow::splitGuide(
        "# Guide\n\nWelcome.\n\n## Spell checking\n\nPress F9 to check.\n\n## The command line\n\nmervalind-cli "
        "spell\n");
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[1].title, "Spell checking");
    EXPECT_EQ(HelpWindow::search(sections, "spell"), (QList<int>{1, 2}));
    EXPECT_EQ(HelpWindow::search(sections, "F9 check"), QList<int>{1});
    EXPECT_EQ(HelpWindow::search(sections, ""), (QList<int>{0, 1, 2}));

    // The guide that ships: every section title is found and the search narrows the contents.
    HelpWindow help(QStringLiteral(MERVALIND_DATA_TREE "/help/guide.md"));
    EXPECT_GT(help.visibleTitles().size(), 5);
    help.setQuery("dictionary");
    EXPECT_TRUE(help.visibleTitles().contains("Spell checking"));
    EXPECT_FALSE(help.visibleTitles().contains("Updates"));
}

}  // namespace
