/*
 * Tests the game launcher. It reads a mod INI for archive names and a Base settings file, builds
 * the command line, and runs the launch cycle: make the mod's archives active, put the Base copy
 * and the mod's dump in place, start zSpy and then the game from System, and put the tree back
 * when the game ends. Most tests use RecordingProcessRunner, whose queued answers decide what each
 * start returns and whose running set decides which IDs poll still sees alive; one test runs
 * FakeGameTree's shell scripts for real. The launcher keeps a journal so that a later launcher can
 * undo a launch whose end it never saw, and snapshots show the tree unchanged afterwards.
 */
#include "FakeGameTree.h"

#include "gamedata/start/GameLaunch.h"
#include "platform/RecordingFakes.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace GameStart;

namespace {

// A mod tree: Gothic 2's programs, archives in ModVDF and the mod's INI.
void addMod(const FakeGameTree& tree, const QByteArray& ini, const QString& iniName = QStringLiteral("MyMod.ini"))
{
    tree.write(QStringLiteral("System/") + iniName, ini);
    tree.write(QStringLiteral("System/Gothic.ini"), "[GAME]\r\nplayerName=Hero\r\n");
    tree.write(QStringLiteral("Data/Textures.vdf"), "vdf");
    tree.write(QStringLiteral("Data/ModVDF/A.mod"), "archive A");
    tree.write(QStringLiteral("Data/ModVDF/B.mod"), "archive B");
    // Writes a placeholder only where no file exists yet, so a script written earlier by program()
    // survives a second addMod.
    for (const char* exe : {"System/Gothic2.exe", "System/Spacer2.exe", "System/GothicMod.exe", "System/Spacer.exe",
                            "_work/tools/zSpy/zSpy.exe", "system/zSpy.exe"})
        if (!tree.exists(QString::fromLatin1(exe)))
            tree.write(QString::fromLatin1(exe), "not run");
}

// Waits for the game to end; the bound only keeps a broken test from hanging.
void waitForEnd(GameLauncher& launcher, RestoreReport* report = nullptr)
{
    // 1500 tries of 20 ms each give about thirty seconds.
    for (int i = 0; i < 1500 && launcher.active(); ++i) {
        const RestoreReport r = launcher.poll();
        // Keeps the report of the poll that did the restore. Once that happens, active() turns
        // false and the loop ends.
        if (r.restored && report)
            *report = r;
        QThread::msleep(20);
    }
}

// A successful start with the given process ID, ready to queue as a runner answer.
ProcessResult startedAs(qint64 pid)
{
    ProcessResult r;
    r.started = true;
    r.processId = pid;
    return r;
}

}  // namespace

TEST(GameLaunch, ReadsTheArchivesAndTheBaseOfAModIni)
{
    struct Row {
        const char* ini;
        QStringList archives;
        QString base;
        bool refused;
    };
    // Names are checked against Data/ModVDF. In the first row Missing.mod is dropped, and in the
    // third row Textures.vdf is dropped because it is not there, while a.MOD comes back as A.mod.
    const Row rows[] = {
        {"VDF=A.mod  Missing.mod\r\nBase=Temp.ini\r\n", {"A.mod"}, "Temp.ini", false},
        {"VDF=A.mod\r\nBase=Temp.txt\r\n", {"A.mod"}, "", false},                        // only an INI is a base
        {"[FILES]\r\nvdf=a.MOD b.mod Textures.vdf\r\n", {"A.mod", "B.mod"}, "", false},  // the archive's own spelling
        {"VDF=.mod\r\n", {}, "", false},                                                 // four characters: nothing
        {"VDF=../A.mod Data/ModVDF/B.mod\r\n", {}, "", false},                           // never a path
        {"Base= Te mp.ini\t\r\n", {}, "Temp.ini", false},  // blanks and control characters go
        {"Base=..\\Gothic.ini\r\n", {}, "", true},
        {"Base=sub/Temp.ini\r\n", {}, "", true},
        {"; Database=old\r\nBase=Temp.ini\r\n", {}, "", false},  // the first "Base" anywhere, also inside a word
    };
    FakeGameTree tree;
    // The tree holds A.mod and B.mod in Data/ModVDF, which readModIni checks the names against.
    addMod(tree, "");
    for (const Row& row : rows) {
        const ModIni mod = readModIni(QString::fromLatin1(row.ini), tree.game());
        EXPECT_EQ(mod.archives, row.archives) << row.ini;
        EXPECT_EQ(mod.base, row.base) << row.ini;
        // A refused Base is reported through baseProblem and leaves base empty.
        EXPECT_EQ(!mod.baseProblem.isEmpty(), row.refused) << row.ini;
    }
}

TEST(GameLaunch, BuildsTheCommandLineInItsOrder)
{
    TGothic all;
    all.SPACER = all.REPARSE = all.WINDOW = all.NOMUSIC = all.NOSOUND = true;
    all.ZSPY = 5;
    all.CONVERTTEXTURES = all.CONVERTDATA = all.CONVERTALL = all.VDFSPHYSFIRST = all.FPSLIMIT = true;
    // The order is fixed: the game INI first, then the options. SPACER adds no argument, and ZSPY
    // 5 becomes -zlog:5,s.
    EXPECT_EQ(
        commandLine(QStringLiteral("MyMod.ini"), all),
        (QStringList{"-game:MyMod.ini", "-zreparse", "-zwindow", "-znomusic", "-znosound", "-zlog:5,s", "ztexconvert",
                     "-zautoconvertdata", "-zconvertall", "-vdfs:physicalfirst", "-zmaxframerate:50"}));
    EXPECT_EQ(commandLine(QStringLiteral("Temp.ini"), TGothic()), QStringList{"-game:Temp.ini"});
}

TEST(GameLaunch, StartsTheProgramOfTheGameInItsSystemFolder)
{
    struct Row {
        bool gothic2;
        bool spacer;
        const char* program;
    };
    // gothic2 and spacer together choose one of four programs in System.
    const Row rows[] = {{true, false, "Gothic2.exe"},
                        {true, true, "Spacer2.exe"},
                        {false, false, "GothicMod.exe"},
                        {false, true, "Spacer.exe"}};
    for (const Row& row : rows) {
        FakeGameTree tree;
        addMod(tree, "VDF=A.mod\r\n");
        RecordingProcessRunner runner;
        GameLauncher launcher(runner, tree.journal());
        // The fields are the game folder, the mod INI, whether the game is Gothic 2, and the
        // options.
        LaunchRequest request{tree.game(), QStringLiteral("MyMod.ini"), row.gothic2, {}};
        request.options.SPACER = row.spacer;
        const LaunchResult r = launcher.launch(request);
        ASSERT_TRUE(r.started) << qPrintable(r.error);
        ASSERT_EQ(runner.requests.size(), 1);
        EXPECT_EQ(QFileInfo(runner.requests[0].program).fileName(), QLatin1String(row.program));
        EXPECT_EQ(QFileInfo(runner.requests[0].workingFolder).canonicalFilePath(),
                  QFileInfo(tree.game() + QStringLiteral("/System")).canonicalFilePath());
        EXPECT_EQ(runner.requests[0].arguments, QStringList{"-game:MyMod.ini"});
    }
}

// The real thing: the programs are scripts started by the system's process runner, and the launch waits for
// the game's end by asking the system.
TEST(GameLaunch, RunsZSpyBeforeTheGameAndPutsEverythingBackWhenTheGameEnds)
{
    FakeGameTree tree;
    addMod(tree, "[FILES]\r\nVDF=A.mod B.mod\r\nBase=Temp.ini\r\n");
    // The game script sleeps 0.3 seconds; zSpy ends at once.
    tree.program(QStringLiteral("System/Gothic2.exe"), 0.3);
    tree.program(QStringLiteral("_work/tools/zSpy/zSpy.exe"), 0);
    const auto before = tree.snapshot();

    SystemProcessRunner runner;
    runner.launcher.program.clear();  // the scripts start directly
    GameLauncher launcher(runner, tree.journal());
    QList<int> delays;
    // The launcher waits kZSpyDelayMs between zSpy and the game through this hook. The test
    // records the requested wait and sleeps only 100 ms.
    launcher.delay = [&delays](int ms) {
        delays << ms;
        QThread::msleep(100);  // let zSpy write its lines first
    };
    LaunchRequest request{tree.game(), QStringLiteral("MyMod.ini"), true, {}};
    request.options.ZSPY = 5;
    request.options.WINDOW = true;
    const LaunchResult r = launcher.launch(request);
    ASSERT_TRUE(r.started) << qPrintable(r.error);
    EXPECT_EQ(delays, QList<int>{kZSpyDelayMs});
    RestoreReport report;
    waitForEnd(launcher, &report);
    EXPECT_FALSE(launcher.active());
    EXPECT_TRUE(report.restored);
    EXPECT_TRUE(report.problems.isEmpty()) << qPrintable(report.problems.join(u'\n'));

    const QString system = QFileInfo(tree.game() + QStringLiteral("/System")).canonicalFilePath();
    const QStringList log = tree.logLines();
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log[0], QStringLiteral("program zSpy.exe"));
    // zSpy's lines come first, and the game's block is found by its program line.
    const qsizetype game = log.indexOf(QStringLiteral("program Gothic2.exe"));
    ASSERT_GT(game, 0);
    // Base=Temp.ini makes the game start with -game:Temp.ini instead of the mod INI, followed by
    // the window and log options.
    EXPECT_EQ(log.mid(game + 1, 3), (QStringList{"cwd " + system, "arg -game:Temp.ini", "arg -zwindow"}));
    EXPECT_EQ(log[game + 4], QStringLiteral("arg -zlog:5,s"));
    // While the game ran, its archives were active and the Base copy was in place.
    EXPECT_EQ(log[game + 5], QStringLiteral("data A.mod B.mod ModVDF Textures.vdf "));
    EXPECT_TRUE(log[game + 6].contains(QStringLiteral(" Temp.ini "))) << qPrintable(log[game + 6]);
    // Afterwards the tree is as it was.
    EXPECT_EQ(tree.snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(tree.journal()));
}

TEST(GameLaunch, NeverReplacesAFileItDidNotCreate)
{
    struct Row {
        QByteArray existing;  // System/<Base> before the launch; empty: none
        bool starts;
    };
    const QByteArray ini = "[INFO]\r\nTitle=My Mod\r\n[FILES]\r\nVDF=A.mod\r\nBase=Gothic.ini\r\n";
    const Row rows[] = {
        {"[GAME]\r\nplayerName=Hero\r\n", false},  // the game's own settings: refused, untouched
        {ini, true},                               // an identical copy is used and kept
    };
    for (const Row& row : rows) {
        FakeGameTree tree;
        addMod(tree, ini);
        tree.write(QStringLiteral("System/Gothic.ini"), row.existing);
        const auto before = tree.snapshot();
        RecordingProcessRunner runner;
        runner.answers.push_back(startedAs(11));
        GameLauncher launcher(runner, tree.journal());
        // The Base is Gothic.ini itself, which already exists in System.
        const LaunchResult r = launcher.launch({tree.game(), QStringLiteral("MyMod.ini"), true, {}});
        EXPECT_EQ(r.started, row.starts) << qPrintable(r.error);
        if (!row.starts) {
            EXPECT_TRUE(r.error.contains(QStringLiteral("Gothic.ini"))) << qPrintable(r.error);
            EXPECT_TRUE(runner.requests.isEmpty());
            // The refusal happens before anything moves or starts.
            EXPECT_EQ(tree.snapshot(), before);
            continue;
        }
        EXPECT_EQ(runner.requests[0].arguments, QStringList{"-game:Gothic.ini"});
        launcher.poll();  // process 11 is not running: the game ended
        EXPECT_FALSE(launcher.active());
        // The identical copy that was already there stays, with its bytes unchanged.
        EXPECT_EQ(tree.read(QStringLiteral("System/Gothic.ini")), row.existing);
    }
}

TEST(GameLaunch, AFailedStartLeavesTheTreeExactlyAsItWas)
{
    FakeGameTree tree;
    addMod(tree, "VDF=A.mod B.mod\r\nBase=Temp.ini\r\n");
    tree.write(QStringLiteral("Data/Old.mod"), "archive that was active");  // moved aside, then back
    tree.write(QStringLiteral("VDFS.DMP"), "the game's dump");
    tree.write(QStringLiteral("vdfs_Temp.dmp"), "the mod's dump");
    const auto before = tree.snapshot();

    struct Row {
        int zSpy;
        std::deque<ProcessResult> answers;
    };
    ProcessResult refused;
    refused.error = QStringLiteral("no such program");
    // Three points of failure: the game is refused without zSpy, zSpy itself is refused, and zSpy
    // starts as process 3 but the game is refused. Each case must undo every move.
    const Row rows[] = {{0, {refused}}, {4, {refused}}, {4, {startedAs(3), refused}}};
    for (const Row& row : rows) {
        RecordingProcessRunner runner;
        runner.answers = row.answers;
        GameLauncher launcher(runner, tree.journal());
        // No waiting between zSpy and the game.
        launcher.delay = [](int) {};
        LaunchRequest request{tree.game(), QStringLiteral("MyMod.ini"), true, {}};
        request.options.ZSPY = row.zSpy;
        const LaunchResult r = launcher.launch(request);
        EXPECT_FALSE(r.started);
        EXPECT_TRUE(r.error.contains(QStringLiteral("no such program"))) << qPrintable(r.error);
        EXPECT_FALSE(launcher.active());
        // The snapshot includes Old.mod, both dumps and any Base copy, so all moves were undone.
        EXPECT_EQ(tree.snapshot(), before) << row.zSpy;
        EXPECT_FALSE(QFileInfo::exists(tree.journal()));
    }
}

TEST(GameLaunch, RefusesASecondLaunchWhileTheGameRuns)
{
    FakeGameTree tree;
    addMod(tree, "VDF=A.mod\r\n");
    addMod(tree, "VDF=B.mod\r\n", QStringLiteral("Other.ini"));
    RecordingProcessRunner runner;
    runner.answers = {startedAs(21), startedAs(22)};
    // Only process 21 counts as running, so poll sees the first game alive until the set is
    // cleared.
    runner.running = {21};
    GameLauncher launcher(runner, tree.journal());
    ASSERT_TRUE(launcher.launch({tree.game(), QStringLiteral("MyMod.ini"), true, {}}).started);
    const LaunchResult second = launcher.launch({tree.game(), QStringLiteral("Other.ini"), true, {}});
    EXPECT_FALSE(second.started);
    EXPECT_FALSE(second.error.isEmpty());
    EXPECT_EQ(runner.requests.size(), 1);
    // The refused second launch left the first mod's archive in place.
    EXPECT_TRUE(tree.exists(QStringLiteral("Data/A.mod")));

    EXPECT_FALSE(launcher.poll().restored);  // still running
    runner.running.clear();
    EXPECT_TRUE(launcher.poll().restored);
    EXPECT_TRUE(launcher.launch({tree.game(), QStringLiteral("Other.ini"), true, {}}).started);
    EXPECT_TRUE(tree.exists(QStringLiteral("Data/B.mod")));
    // After the restore, the other mod's archive takes A.mod's place in Data.
    EXPECT_FALSE(tree.exists(QStringLiteral("Data/A.mod")));
}

TEST(GameLaunch, TheJournalUndoesALaunchWhoseEndWasNeverSeen)
{
    for (const bool stillRunning : {false, true}) {
        FakeGameTree tree;
        addMod(tree, "VDF=A.mod B.mod\r\nBase=Temp.ini\r\n");
        const auto before = tree.snapshot();
        RecordingProcessRunner runner;
        runner.answers = {startedAs(31)};
        runner.running = {31};
        {
            GameLauncher crashed(runner, tree.journal());
            ASSERT_TRUE(crashed.launch({tree.game(), QStringLiteral("MyMod.ini"), false, {}}).started);
        }  // the workbench went away without seeing the game end
        // The journal and the active archive outlive the launcher that wrote them.
        ASSERT_TRUE(QFileInfo::exists(tree.journal()));
        EXPECT_TRUE(tree.exists(QStringLiteral("Data/A.mod")));

        if (!stillRunning)
            runner.running.clear();
        GameLauncher next(runner, tree.journal());
        const RestoreReport r = next.recover();
        // The new launcher takes over a game that still runs and waits for it, or restores at once
        // if the game has ended.
        EXPECT_EQ(next.active(), stillRunning);
        if (stillRunning) {
            EXPECT_TRUE(tree.exists(QStringLiteral("System/Temp.ini")));  // the game still needs it
            runner.running.clear();
            EXPECT_TRUE(next.poll().restored);
        } else {
            EXPECT_TRUE(r.restored);
            EXPECT_TRUE(r.problems.isEmpty()) << qPrintable(r.problems.join(u'\n'));
        }
        EXPECT_EQ(tree.snapshot(), before);
        EXPECT_FALSE(QFileInfo::exists(tree.journal()));
    }
}

TEST(GameLaunch, TheModKeepsItsOwnArchiveIndexDump)
{
    FakeGameTree tree;
    addMod(tree, "VDF=A.mod\r\n");
    tree.write(QStringLiteral("VDFS.DMP"), "the game's dump");
    tree.write(QStringLiteral("vdfs_MyMod.dmp"), "the mod's dump");
    RecordingProcessRunner runner;
    runner.answers = {startedAs(41)};
    runner.running = {41};
    GameLauncher launcher(runner, tree.journal());
    ASSERT_TRUE(launcher.launch({tree.game(), QStringLiteral("MyMod.ini"), true, {}}).started);
    // The mod's own dump, vdfs_MyMod.dmp, takes the place of VDFS.DMP at launch.
    EXPECT_EQ(tree.read(QStringLiteral("VDFS.DMP")), "the mod's dump");
    // The dump it replaced is kept beside the journal.
    QFile backup(QFileInfo(tree.journal()).absolutePath() + QStringLiteral("/VDFS.DMP.bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), "the game's dump");

    // The game rewrote the dump while running, and the restore carries that newer content back to
    // the mod's file.
    tree.write(QStringLiteral("VDFS.DMP"), "the mod's dump, as the game rewrote it");
    runner.running.clear();
    EXPECT_TRUE(launcher.poll().restored);
    EXPECT_EQ(tree.read(QStringLiteral("vdfs_MyMod.dmp")), "the mod's dump, as the game rewrote it");
}

TEST(GameLaunch, ReportsWhatIsMissingAndChangesNothing)
{
    struct Row {
        const char* iniName;
        bool removeGame;
        int zSpy;
        const char* named;
    };
    const Row rows[] = {{"Missing.ini", false, 0, "Missing.ini"},
                        {"MyMod.ini", true, 0, "Gothic2.exe"},
                        {"../MyMod.ini", false, 0, "MyMod.ini"}};
    for (const Row& row : rows) {
        FakeGameTree tree;
        addMod(tree, "VDF=A.mod\r\n");
        if (row.removeGame)
            QFile::remove(tree.game() + QStringLiteral("/System/Gothic2.exe"));
        const auto before = tree.snapshot();
        RecordingProcessRunner runner;
        GameLauncher launcher(runner, tree.journal());
        const LaunchResult r = launcher.launch({tree.game(), QString::fromLatin1(row.iniName), true, {}});
        EXPECT_FALSE(r.started);
        EXPECT_TRUE(r.error.contains(QLatin1String(row.named))) << qPrintable(r.error);
        // Nothing is written, moved or started when something is missing.
        EXPECT_EQ(tree.snapshot(), before);
        EXPECT_TRUE(runner.requests.isEmpty());
    }
}
