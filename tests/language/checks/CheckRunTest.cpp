/*
 * Drives AdvancedCheckRun over a temporary folder of script files and compares what it gathers in
 * SyntaxResults with the program's English texts. A run is used in the order start, then
 * CheckFiles, CheckFile or CheckText, then finish. Finish adds the closing timing line, and start
 * clears what an earlier run found. Each file with findings adds a block: a file line, a folder
 * line, its problems and a summary, while results.items keeps one entry per line.
 */
#include "EnglishLines.h"

#include "language/checks/CheckRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Missing parent folders are made first so nested paths such as sub/C.d can be written; a failed
// open ends only this helper, through ASSERT_TRUE.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CheckRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing separator matters: the expected folder lines and report labels below are
        // built by appending to root.
        root = dir.path() + u'/';
        // A.d and B.D use one output ID with different comment texts; c.txt, .hidden.d and sub/C.d
        // show which names and folders a run leaves out.
        writeFile(root + "A.d", "AI_Output(self, other, \"DIA_X_15_01\"); //Hello\n");
        writeFile(root + "B.D", "x;\nAI_Output(self, other, \"DIA_X_15_01\"); //Bye\n");
        writeFile(root + "c.txt", "}\n");
        writeFile(root + ".hidden.d", "}\nx;\n");
        writeFile(root + "sub/C.d", "if (x) {\n}\nfunc void f() {};\n");
    }

    QTemporaryDir dir;
    QString root;
    SyntaxResults results;
};

TEST_F(CheckRunTest, DuplicateIdsAcrossFilesOfOneRun)
{
    AdvancedCheckRun run(results, EnglishLines());
    QStringList labels;
    run.report = [&](const QString& label) { labels << label; };
    run.start();
    run.CheckFiles(root, false);
    run.finish();
    // Without subfolders only the two visible .d files are checked, in this order, B.D's
    // upper-case extension included.
    EXPECT_EQ(run.CHECKEDFILES, (QStringList{root + "A.d", root + "B.D"}));
    EXPECT_EQ(results.lines,
              (QStringList{"File: \"B.D\".", "Folder: \"" + root + "\".",
                           "Warning: Output ID \"DIA_X_15_01\" is used with a different text! (line 2)",
                           "Other use in file \"A.d\". (line 1)", "Check finished. No errors. Found 1 warning(s).",
                           "Check finished in 0 min 0 s. Errors: 0. Warnings: 1."}));
    EXPECT_EQ(results.items[3].FILENAMEPATH, root + "A.d");
    EXPECT_EQ(results.items[3].LINE, 1);
    EXPECT_EQ(results.items[5].LINE, -1);
    EXPECT_EQ(labels, (QStringList{"Report: Checking A.d\n" + root, "Report: Checking B.D\n" + root}));
    EXPECT_EQ(run.WARNINGS, 1);

    // The next run starts afresh: B alone has nothing to compare with.
    run.start();
    // No finish follows, so no timing line is added, and a file without findings adds no block.
    run.CheckFile(root + "B.D");
    EXPECT_EQ(run.WARNINGS, 0);
    EXPECT_TRUE(results.lines.isEmpty());
}

TEST_F(CheckRunTest, SubfoldersOpenDocumentsOnceAndTheOldAlgorithm)
{
    AdvancedCheckRun run(results, EnglishLines());
    run.start();
    // An open document with unsaved changes is checked as it stands, and its file is not read again; so B.D,
    // whose comment differs from the saved A.d, has nothing to be compared with.
    run.CheckText(root + "A.d", QStringLiteral("if (a) {\n}\nx;\n"));
    run.CheckText(root + "A.d", QStringLiteral("ignored"));
    // The folder lines still show root with its separator, and A.d stays once in CHECKEDFILES
    // although the folder reaches it too.
    run.CheckFiles(root.chopped(1), true);  // a folder without its trailing separator
    run.finish();
    EXPECT_EQ(run.CHECKEDFILES, (QStringList{root + "A.d", root + "B.D", root + "sub/C.d"}));
    EXPECT_EQ(
        results.lines,
        (QStringList{
            "File: \"A.d\".", "Folder: \"" + root + "\".", "Error: Missing \";\" or \"else\" after \"}\" (line 3)",
            "Check finished. Found 1 error(s). No warnings.", "File: \"C.d\".", "Folder: \"" + root + "sub/\".",
            "Error: Missing \";\" or \"else\" after \"}\" (line 3)", "Check finished. Found 1 error(s). No warnings.",
            "Check finished in 0 min 0 s. Errors: 2. Warnings: 0."}));

    // The old algorithm removes comments first, then runs the basic check.
    writeFile(root + "old/D.d", "x; // }\n/* { */\nif (a) {\n} ;\n");
    run.oldAlgorithm = true;
    run.start();
    run.CheckFiles(root + "old/", false);
    run.finish();
    EXPECT_EQ(results.lines, (QStringList{"File: \"D.d\".", "Folder: \"" + root + "old/\".",
                                          "Error: Wrong or missing symbol ; - line 4.",
                                          "Check finished. Found 1 error(s). No warnings.",
                                          "Check finished in 0 min 0 s. Errors: 1. Warnings: 0."}));
}

TEST(CheckTiming, Line)
{
    EXPECT_EQ(CheckTimingText({1, 5}, 2, 3, EnglishLines()),
              QStringLiteral("Check finished in 1 min 5 s. Errors: 2. Warnings: 3."));
    EXPECT_EQ(CheckFinishedReportText(EnglishLines()), QStringLiteral("Report: Check finished"));
}

}  // namespace
