// mervalind-cli as a modder runs it: the front that runs the checks, the search and the output-unit commands
// itself and hands every other command line to mervalind-cli-full. Both programs are run as they are built.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Ran {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

Ran runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Ran r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every command line gives what the full program gives: output, messages and exit code, whether the front runs
// it or hands it on.
TEST(CliFront, EveryCommandLineAnswersAsTheFullProgram)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + "A.d", "var int Gold;\r\nGold = gold + 1;\r\nif (a) {\r\n}\r\nx;\r\n");
    writeFile(root + "sub/B.d", "AI_Output(self, other, \"DIA_1\"); //Gr\xFC\xDF\n");
    const std::vector<QStringList> lines = {
        {"search", "gold", dir.path()},
        {"search", "--whole-word", "silver", dir.path()},
        {"search", "--help"},
        {"check", "--kinds", dir.path()},
        {"ou-dump", root + "missing.bin"},
        {"ou-update"},
        {"--help"},
        {},
        {"no-such-command"},
        {"vdf", "list"},
        {"vdf", "list", "--help"},
        {"tex", "info", root + "missing.tex"},
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(' ').toStdString());
        const Ran front = runProgram(QStringLiteral(MERVALIND_CLI), line);
        const Ran full = runProgram(QStringLiteral(MERVALIND_CLI_FULL), line);
        ASSERT_GE(full.code, 0);
        EXPECT_EQ(front.code, full.code);
        EXPECT_EQ(front.out, full.out);
        EXPECT_EQ(front.err, full.err);
    }
}

}  // namespace
