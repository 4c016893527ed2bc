#include "FakeGameTree.h"

#include "cli/Cli.h"

#include <gtest/gtest.h>

namespace {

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
    const auto before = tree.snapshot();

    QString out, err;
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
    EXPECT_EQ(runCli({"start", tree.game()}, &out, &err), 2);
    EXPECT_EQ(runCli({"start", tree.game(), "MyMod.ini", "--zspy", "3"}, &out, &err), 2);
    err.clear();
    EXPECT_EQ(runCli({"start", tree.game(), "MyMod.ini", "--journal", tree.journal()}, &out, &err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("MyMod.ini"))) << qPrintable(err);
}
