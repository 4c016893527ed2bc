/*
 * Runs the command-line tool in-process through Cli::run and checks the start and ini new commands
 * by exit code, by captured output and by the files left in a fake game tree. In the cases below,
 * 0 is success, 2 is a malformed call and 1 is a failure while working.
 */
#include "FakeGameTree.h"

#include "cli/Cli.h"

#include <gtest/gtest.h>

namespace {

// Captures both output streams into the given strings; the flushes move any buffered text into
// them before the caller reads them.
int runCli(const QStringList& args, QString* out, QString* err)
{
    QTextStream o(out), e(err);
    Cli::Io io{o, e};
    const int code = Cli::run(args, io);
    o.flush();
    e.flush();
    return code;
}

}  // namespace

TEST(StartCommand, StartsTheModWaitsForTheGameAndPutsEverythingBack)
{
    FakeGameTree tree;
    tree.write(QStringLiteral("System/MyMod.ini"), "[FILES]\r\nVDF=MyMod.mod\r\n");
    tree.write(QStringLiteral("Data/ModVDF/MyMod.mod"), "archive");
    tree.program(QStringLiteral("System/GothicMod.exe"), 0.2);
    // The snapshot taken before the run lets the last check prove that the tree ends exactly as it
    // was.
    const auto before = tree.snapshot();

    QString out, err;
    // --window shows up as -zwindow in the printed command line, after -game: with the INI name.
    const int code = runCli({"start", tree.game(), "MyMod.ini", "--gothic1", "--window", "--zspy", "0", "--launcher",
                             "", "--journal", tree.journal()},
                            &out, &err);
    EXPECT_EQ(code, 0) << qPrintable(err);
    EXPECT_TRUE(out.contains(QStringLiteral("-game:MyMod.ini -zwindow"))) << qPrintable(out);
    const QStringList log = tree.logLines();
    EXPECT_TRUE(log.contains(QStringLiteral("data ModVDF MyMod.mod "))) << qPrintable(log.join(u'\n'));
    EXPECT_EQ(tree.snapshot(), before);
}

TEST(StartCommand, RefusesWhatItCannotStart)
{
    FakeGameTree tree;
    QString out, err;
    // A call without an INI name and a --zspy value of 3 both give 2, while a well-formed call
    // whose INI does not exist gives 1 and names the file in the error text.
    EXPECT_EQ(runCli({"start", tree.game()}, &out, &err), 2);
    EXPECT_EQ(runCli({"start", tree.game(), "MyMod.ini", "--zspy", "3"}, &out, &err), 2);
    err.clear();
    EXPECT_EQ(runCli({"start", tree.game(), "MyMod.ini", "--journal", tree.journal()}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("MyMod.ini"))) << qPrintable(err);
}

TEST(IniNewCommand, WritesTheModIniAndNeverReplacesAFile)
{
    FakeGameTree tree;
    QString out, err;
    // Without --out the INI goes to standard output with CR LF line ends, and --no-subtitles
    // writes force_Subtitles=0.
    EXPECT_EQ(runCli({"ini", "new", "--title", "MyMod", "--vdf", "MyMod.mod", "--no-subtitles"}, &out, &err), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("\r\nTitle=MyMod\r\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("\r\nVDF=MyMod.mod\r\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("\r\nforce_Subtitles=0\r\n")));

    QDir().mkpath(tree.game() + QStringLiteral("/System"));
    const QString system = tree.game() + QStringLiteral("/System");
    EXPECT_EQ(runCli({"ini", "new", "--title", "MyMod", "--out", system}, &out, &err), 0) << qPrintable(err);
    EXPECT_TRUE(tree.read(QStringLiteral("System/MyMod.ini")).contains("Title=MyMod\r\n"));
    tree.write(QStringLiteral("System/Gothic.ini"), "[GAME]\r\n");
    // An existing file is never overwritten and a title that would lead out of the folder is
    // refused, both with 1; a call with no title at all gives 2.
    EXPECT_EQ(runCli({"ini", "new", "--title", "Gothic", "--out", system}, &out, &err), 1);
    EXPECT_EQ(tree.read(QStringLiteral("System/Gothic.ini")), "[GAME]\r\n");
    EXPECT_EQ(runCli({"ini", "new", "--title", "../x", "--out", system}, &out, &err), 1);
    EXPECT_EQ(runCli({"ini", "new"}, &out, &err), 2);
}
