/*
 * Runs the command-line tool through cli on a small project in a temporary folder and checks its
 * exit codes: 0 when clean, 1 with errors, 2 for a usage or path error. Its output lines give
 * path, line, column, code and message.
 */
#include "cli/CliHarness.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// parse and check --semantic print compiler-style lines and exit with 1 on errors, for a mod team's CI.
TEST(ScriptCommands, ParseAndSemanticCheck)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("AI/AI_Intern/Externals.d"), "FUNC VOID Print (VAR STRING s) { };\r\n");
    writeFile(dir.filePath("Good.d"),
              "// Gr\xFC\xDF"
              "e\r\nfunc void A() { Print(\"\xE4\"); };\r\n");
    writeFile(dir.filePath("Bad.d"), "func void B() {\r\n\tPrint(1)\r\n};\r\n");
    writeFile(dir.filePath("Gothic.src"), "good.d\r\n");
    writeFile(dir.filePath("All.src"), "good.d\r\nbad.d\r\n");

    const CliRun good = cli({"parse", dir.filePath("Good.d")});
    EXPECT_EQ(good.code, 0) << good.out.toStdString();
    EXPECT_TRUE(good.out.isEmpty());

    // --stats adds counts of files, errors and warnings after the findings.
    const CliRun bad = cli({"parse", "--stats", dir.filePath("All.src")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.out.startsWith(QDir::toNativeSeparators(dir.filePath("Bad.d")) +
                                   ":2:10: D101 Expected \";\", found \"}\"\n"))
        << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains("2 files, ")) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains(" 1 errors, 0 warnings, ")) << bad.out.toStdString();

    // The externals file beside the list is found by itself; the wrong argument then shows.
    const CliRun semanticGood = cli({"check", "--semantic", dir.filePath("Gothic.src")});
    EXPECT_EQ(semanticGood.code, 0) << semanticGood.out.toStdString();
    const CliRun semanticBad = cli({"check", "--semantic", dir.filePath("All.src")});
    EXPECT_EQ(semanticBad.code, 1);
    // Column 8 is the argument 1 itself, an int passed where Print takes a string.
    EXPECT_TRUE(semanticBad.out.contains("Bad.d:2:8: D303 Argument 1 of \"Print\" must be string, not int"))
        << semanticBad.out.toStdString();

    const CliRun usage = cli({"parse"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_TRUE(usage.err.contains("expects <file or .src>")) << usage.err.toStdString();
    // A .src path that does not exist is a usage failure with exit code 2, not a finding.
    const CliRun missing = cli({"check", "--semantic", dir.filePath("none.src")});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains("is not a file")) << missing.err.toStdString();
}
