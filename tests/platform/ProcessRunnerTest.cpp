/*
 * Checks how a program request is wrapped for a Windows launcher such as Wine, how the system
 * runner starts, waits for, times out and checks on real processes, and that the recording fakes
 * keep what they would have run or opened. The script-based process tests are compiled only
 * outside Windows, and the Wine test skips itself where the launcher is not available.
 */
#include "platform/ProcessRunner.h"
#include "platform/RecordingFakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// A "program" that writes its working folder and arguments to log.txt beside itself, then sleeps or ends.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QString& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The #!/bin/sh line lets the system run the file directly as a program.
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    // Adds owner execute permission; without it, starting the script fails.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

}  // namespace

// Outside Windows, a program ending in .exe or .bat, in any letter case, runs through the launcher
// with its own path as the first argument, while a native program or an empty launcher leaves the
// request as it was. The working folder is kept in every case, and on Windows nothing is wrapped.
TEST(WindowsLauncher, PutsItselfInFrontOfWindowsProgramsOnly)
{
    struct Row {
        QString launcher;
        QString program;
        QStringList wantArguments;
        QString wantProgram;
    };
    const QStringList args{QStringLiteral("-game:mod.ini"), QStringLiteral("-zwindow")};
#ifdef Q_OS_WIN
    const Row rows[] = {{"wine", "C:/G/System/Gothic2.exe", args, "C:/G/System/Gothic2.exe"}};
#else
    const Row rows[] = {
        {"wine", "/g/System/Gothic2.exe", QStringList{"/g/System/Gothic2.exe"} + args, "wine"},
        {"wine", "/g/System/GOTHICMOD.EXE", QStringList{"/g/System/GOTHICMOD.EXE"} + args, "wine"},
        {"/opt/wine/bin/wine64", "/g/tools/pack.bat", QStringList{"/g/tools/pack.bat"} + args, "/opt/wine/bin/wine64"},
        {"wine", "/usr/bin/true", args, "/usr/bin/true"},              // a native program starts directly
        {"", "/g/System/Gothic2.exe", args, "/g/System/Gothic2.exe"},  // no launcher configured
    };
#endif
    for (const Row& row : rows) {
        WindowsLauncher launcher;
        launcher.program = row.launcher;
        ProcessRequest request{row.program, args, QStringLiteral("/g/System")};
        const ProcessRequest real = launcher.wrap(request);
        EXPECT_EQ(real.program, row.wantProgram) << row.program.toStdString();
        EXPECT_EQ(real.arguments, row.wantArguments) << row.program.toStdString();
        EXPECT_EQ(real.workingFolder, QStringLiteral("/g/System"));
    }
    // A prefix is passed on as WINEPREFIX; without one, the variable is not added.
    WindowsLauncher prefixed;
    prefixed.prefix = QStringLiteral("/home/m/.wine-gothic");
    EXPECT_EQ(prefixed.environment({}).value(QStringLiteral("WINEPREFIX")), QStringLiteral("/home/m/.wine-gothic"));
    EXPECT_FALSE(WindowsLauncher{}.environment({}).contains(QStringLiteral("WINEPREFIX")));
}

#ifndef Q_OS_WIN
// The script writes pwd and then each argument on its own line, so an argument with a space must
// arrive as a single line. Exit code 3 counts as finished but not ok, and the script's standard
// output is captured.
TEST(SystemProcessRunner, StartsInTheWorkingFolderWithTheArgumentsInOrder)
{
    QTemporaryDir dir;
    QTemporaryDir work;
    const QString script =
        writeScript(dir, QStringLiteral("game.sh"),
                    QStringLiteral("pwd > \"$(dirname \"$0\")/log.txt\"\n"
                                   "for a in \"$@\"; do echo \"$a\" >> \"$(dirname \"$0\")/log.txt\"; done\n"
                                   "echo said; exit 3"));
    SystemProcessRunner runner;
    const ProcessResult r =
        runner.run({script, {QStringLiteral("-game:my mod.ini"), QStringLiteral("b")}, work.path(), true, 10000});
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.output.trimmed(), "said");
    QFile log(dir.filePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // pwd may print the folder with symbolic links resolved, so the expected path is the canonical
    // one.
    EXPECT_EQ(lines, (QStringList{QDir(work.path()).canonicalPath(), "-game:my mod.ini", "b"}));
}

// exec makes sleep replace the shell, so the process stopped on timeout is the sleeper itself. The
// 200 ms limit against a 30 s sleep gives timedOut and an error that names the script.
TEST(SystemProcessRunner, StopsAProgramThatOutlivesItsTimeoutAndNamesWhatFailed)
{
    QTemporaryDir dir;
    const QString sleeper = writeScript(dir, QStringLiteral("sleeper.sh"), QStringLiteral("exec sleep 30"));
    SystemProcessRunner runner;
    const ProcessResult slow = runner.run({sleeper, {}, {}, true, 200});
    EXPECT_TRUE(slow.started);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_FALSE(slow.ok());
    EXPECT_TRUE(slow.error.contains(QStringLiteral("sleeper.sh"))) << slow.error.toStdString();

    // A program that does not exist is never started, and an error text is given.
    const ProcessResult missing = runner.run({dir.filePath(QStringLiteral("nothing-here")), {}, {}, true, 1000});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.isEmpty());

    // Not waiting: it starts and we return at once.
    const ProcessResult detached = runner.run({sleeper, {}, {}, false, 0});
    // The detached sleeper is ok and has a process id; it is killed afterwards so that it does not
    // run on for 30 s.
    EXPECT_TRUE(detached.started);
    EXPECT_GT(detached.processId, 0);
    EXPECT_TRUE(detached.ok());
    ::kill(pid_t(detached.processId), SIGTERM);
}
#endif

// The fake hands out queued answers in order: the first run gets the refused result, and once the
// queue is empty a run counts as ok. Every request is recorded in call order.
TEST(RecordingFakes, RememberWhatWouldHaveStartedAndOpened)
{
    RecordingProcessRunner runner;
    ProcessResult refused;
    refused.error = QStringLiteral("no");
    runner.answers.push_back(refused);
    EXPECT_FALSE(runner.run({QStringLiteral("a.exe"), {QStringLiteral("x")}, QStringLiteral("/w"), true}).ok());
    EXPECT_TRUE(runner.run({QStringLiteral("b.exe"), {}, {}, false}).ok());
    ASSERT_EQ(runner.requests.size(), 2);
    EXPECT_EQ(runner.requests[0].arguments, QStringList{QStringLiteral("x")});
    EXPECT_EQ(runner.requests[1].program, QStringLiteral("b.exe"));

    // The opened folder is kept as a local-file URL.
    RecordingOpener opener;
    opener.openFolder(QStringLiteral("/g/_work/Data"));
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toLocalFile(), QStringLiteral("/g/_work/Data"));
}

// Where Wine is installed, one of its own programs starts through the launcher and ends within the timeout.
TEST(SystemProcessRunner, StartsAWindowsProgramThroughWine)
{
    // Skipped where the launcher is not available.
    SystemProcessRunner runner;
    if (!runner.launcher.available())
        GTEST_SKIP() << "Wine is not installed; the launcher's smoke test needs it.";
    ProcessRequest request;
    request.program = QStringLiteral("hostname.exe");  // built into Wine
    request.wait = true;
    request.timeoutMs = 120000;
    const ProcessResult r = runner.run(request);
    EXPECT_TRUE(r.started) << qPrintable(r.error);
    EXPECT_TRUE(r.finished) << qPrintable(r.error);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.output.trimmed().isEmpty());
}

// After SIGTERM the test polls for up to 500 × 10 ms = 5 s until the runner no longer sees the
// process; id 0 never counts as running.
TEST(SystemProcessRunner, KnowsWhetherAProgramItStartedStillRuns)
{
    SystemProcessRunner runner;
    ProcessRequest request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), QStringLiteral("exec sleep 30")};  // stopped below
    const ProcessResult r = runner.run(request);
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(runner.isRunning(r.processId));
    ::kill(pid_t(r.processId), SIGTERM);
    for (int i = 0; i < 500 && runner.isRunning(r.processId); ++i)
        QThread::msleep(10);
    EXPECT_FALSE(runner.isRunning(r.processId));
    EXPECT_FALSE(runner.isRunning(0));
}
