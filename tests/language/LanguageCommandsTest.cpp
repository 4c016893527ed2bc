/*
 * Runs the command-line program through the cli harness and checks exit codes, printed text and
 * the files written by the rescan and wordlists commands.
 */
#include "cli/CliHarness.h"
#include "language/HelpList.h"
#include "language/WordLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageCommands, RescanWritesTheHelpListAndPrintsCounts)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Scripts/AI/a.d"), "func void Start() {};\r\nconst int A = 1;\r\n");
    writeFile(dir.filePath("Scripts/b.d"), "class C_X { var int v; };\r\n");
    const QString out = dir.filePath("out/hlp_lst.dat");

    // The four declarations are Start, A, C_X and its member v; a.d lies in a subfolder and is
    // still found.
    const CliRun stats = cli({"rescan", dir.filePath("Scripts"), "--out", out, "--stats"});
    EXPECT_EQ(stats.code, 0) << stats.err.toStdString();
    EXPECT_TRUE(
        stats.out.startsWith("Files scanned: 2. Declarations found: 4. (const: 1, var: 1, func: 1, instance: 0, "
                             "prototype: 0, class: 1) - Time: "))
        << stats.out.toStdString();
    THelpList list;
    ASSERT_TRUE(HelpListLoad(list, out).ok());
    EXPECT_EQ(list.ITEMS.size(), 4u);
    // Start is the first entry, so Scripts/AI/a.d is scanned before Scripts/b.d.
    EXPECT_EQ(list.GetHelpListItemIndex(u"start"), 0);

    // Without --stats a one-line summary is printed; --progress writes one "(done/total) " line
    // per file to the error stream.
    const CliRun plain = cli({"rescan", dir.filePath("Scripts"), "--out", out, "--progress"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_TRUE(plain.out.startsWith("Wrote 4 declarations from 2 files to ")) << plain.out.toStdString();
    EXPECT_TRUE(plain.err.startsWith("(1/2) ")) << plain.err.toStdString();
    EXPECT_TRUE(plain.err.contains("(2/2) ")) << plain.err.toStdString();

    // The code page decides how unmarked bytes that are not UTF-8 read: 0xC0 is "À" in 1252 and "А" in 1251.
    writeFile(dir.filePath("Cyr/c.d"), "const string S = \"\xC0\";\r\n");
    ASSERT_EQ(cli({"rescan", dir.filePath("Cyr"), "--out", out, "--codepage", "1251"}).code, 0);
    ASSERT_TRUE(HelpListLoad(list, out).ok());
    ASSERT_EQ(list.ITEMS.size(), 1u);
    // FOURTH runs from the = through the ;, and holds the byte decoded through code page 1251.
    EXPECT_EQ(list.ITEMS[0].FOURTH, QString::fromUtf8("= \"А\";"));
}

TEST(LanguageCommands, UsageAndFailures)
{
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int code;
        const char* errorPart;
    };
    // Usage mistakes exit with code 2 and failures while running exit with code 1; each error text
    // must contain the listed part.
    const Case cases[] = {
        {{"rescan"}, 2, "expects <scripts folder>"},
        {{"rescan", "a", "b"}, 2, "expects <scripts folder>"},
        {{"rescan", dir.path(), "--out"}, 2, "--out needs a value"},
        {{"rescan", dir.path(), "--fast"}, 2, "unknown option --fast"},
        {{"rescan", dir.filePath("none")}, 1, "is not a folder"},
        {{"rescan", dir.path(), "--out", dir.path()}, 1, "mervalind-cli: "},  // a folder cannot be written as the file
        {{"rescan", dir.path(), "--codepage", "77777"}, 2, "unknown code page 77777"},
        {{"wordlists"}, 2, "expects <scripts folder>"},
        {{"wordlists", dir.filePath("none"), "--out-dir", dir.path()}, 1, "is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.errorPart)) << r.err.toStdString();
    }
}

TEST(LanguageCommands, WordListsWritesBothFiles)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("Scripts/a.d"), "const int MAX_A = 1;\r\nfunc void B_Do() { Npc_Ext(self); };\r\n");
    // Calls written in prose would add words to the object list; --skip drops this file, and its
    // name matches even though it is given in lower case.
    writeFile(dir.filePath("Scripts/Manual.d"), "Prose words (like this) would pass for calls.\r\n");
    const CliRun r =
        cli({"wordlists", dir.filePath("Scripts"), "--out-dir", dir.filePath("data"), "--skip", "manual.d"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadWordList(dir.filePath("data/") + FILENAMEWORDSCONSTANTS), QStringList({"MAX_A"}));
    // The object list holds both the declared function and the name it calls; self is not taken.
    EXPECT_EQ(ReadWordList(dir.filePath("data/") + FILENAMEWORDSOBJECTS), QStringList({"B_Do", "Npc_Ext"}));
    EXPECT_TRUE(r.out.contains("1 constants")) << r.out.toStdString();
}
