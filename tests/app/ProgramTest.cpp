/*
 * Starts the built program as a child process, offscreen and with its own temporary runtime
 * folder, and checks its query mode: given "1" and a file name, it writes a fixed answer there and
 * exits with 0. Program holds the environment that each run in a test shares, and run returns the
 * exit code, or -1000 after a timeout. The second test first starts a normal instance and waits
 * for its ready file. It then checks that query starts still answer, resolve relative names
 * against their own folder, and leave that instance running.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The real program, offscreen, with a private runtime folder so it has its own instance channel.
struct Program {
    QTemporaryDir runtime;
    // Copied from the test process. The constructor overrides three keys, and the second test adds
    // a fourth to its own copy only.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    Program()
    {
        // XDG runtime folders are expected to be readable only by their owner, and Qt warns about
        // a runtime folder with wider permissions.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("MERVALIND_NO_SPLASH", "1");
    }

    // An empty workingFolder keeps the test's current folder. On timeout the child is killed and
    // reaped before -1000 is returned, so it does not outlive the test.
    int run(const QStringList& args, int timeoutMs = 20000, const QString& workingFolder = {})
    {
        QProcess p;
        p.setProcessEnvironment(env);
        if (!workingFolder.isEmpty())
            p.setWorkingDirectory(workingFolder);
        p.start(MERVALIND_PROGRAM, args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return -1000;
        }
        return p.exitCode();
    }
};

QByteArray expectedAnswer()
{
    // Three CRLF-terminated lines ending with the pointer width in bits, e.g. "4\r\n9\r\n64\r\n"
    // on a 64-bit build.
    return "4\r\n9\r\n" + QByteArray::number(int(sizeof(void*) * 8)) + "\r\n";
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returns a marker instead of an empty array, so a failure message tells a missing file from
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(Program, QueryModeWritesTheVersionAndEnds)
{
    Program program;
    QTemporaryDir out;
    const QString answer = out.filePath("version.txt");
    QFile old(answer);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This text is longer than the answer, so leftover bytes would show if the file were not
    // truncated.
    old.write("an older, longer answer that must be replaced");
    old.close();
    EXPECT_EQ(program.run({"1", answer}), 0);
    EXPECT_EQ(readAll(answer), expectedAnswer());
    // A relative name is taken in the folder the program was started in.
    EXPECT_EQ(program.run({"1", "relative.txt"}, 20000, out.path()), 0);
    EXPECT_EQ(readAll(out.filePath("relative.txt")), expectedAnswer());
}

TEST(Program, QueryModeWithARunningInstanceStillAnswersAndHandsOver)
{
    Program program;
    QTemporaryDir work;
    const QString ready = work.filePath("ready");
    const QString script = work.filePath("Dia.d");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("instance A {};\r\n");
    s.close();

    QProcess running;
    QProcessEnvironment env = program.env;
    env.insert("MERVALIND_READY_FILE", ready);
    running.setProcessEnvironment(env);
    running.start(MERVALIND_PROGRAM, {script});
    ASSERT_TRUE(running.waitForStarted());
    // Up to 200 polls of 50 ms each, about 10 seconds.
    for (int i = 0; i < 200 && !QFile::exists(ready); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(ready)) << "the first instance did not come up";

    const QString answer = work.filePath("version.txt");
    EXPECT_EQ(program.run({"1", answer}, 10000), 0);
    EXPECT_EQ(readAll(answer), expectedAnswer());
    // A relative name goes to the folder the second start was made in, not the program's.
    QTemporaryDir elsewhere;
    EXPECT_EQ(program.run({"1", "relative.txt"}, 10000, elsewhere.path()), 0);
    EXPECT_EQ(readAll(elsewhere.filePath("relative.txt")), expectedAnswer());
    // The running instance is still there; the second start did not replace it.
    EXPECT_FALSE(running.waitForFinished(300));
    running.kill();
    running.waitForFinished();
}
