/*
 * Checks SyntaxCheck one text at a time: each call appends to SyntaxResults a file line, a folder
 * line, one line per problem and a summary, and results.items holds one entry per line. The table
 * test compares whole blocks and the line stored in each problem's item. Other tests cover append
 * mode, which leaves clean texts out, the bracket counters CheckMe and CheckMeOne, and target,
 * which maps a result line to the place it points at.
 */
#include "EnglishLines.h"

#include "language/checks/SyntaxCheck.h"

#include <gtest/gtest.h>

namespace {

// The header lines split this path into its file name and its folder, which keeps its trailing
// separator.
const QString kPath = QStringLiteral("/mods/Scripts/DIA_Test.d");
const QString kFile = QStringLiteral("File: \"DIA_Test.d\".");
const QString kFolder = QStringLiteral("Folder: \"/mods/Scripts/\".");

struct Row {
    const char* name;
    const char* text;
    QStringList problems;  // the lines between the header and the summary
    const char* summary;
};

TEST(SyntaxCheck, SingleFileTable)
{
    // The rows pin the rules: a "}" needs ";" right after it or a lower-case "else" on the next
    // line. Output IDs compare without letter case and count only when they end in a digit. An ID
    // that is only the start of a longer one is no second use.
    const std::vector<Row> rows = {
        {"second closing bracket",
         "a ( b ) )",
         {"Error: Wrong number of symbols ( and ) - line 1."},
         "Check finished. Found 1 error(s). No warnings."},
        {"bracket left open on line 3",
         "x\ny\nz (\n",
         {"Error: Wrong number of symbols ( and ) - line 3."},
         "Check finished. Found 1 error(s). No warnings."},
        {"unmatched closing brace",
         "x;\n};\ny;",
         {"Error: Wrong number of symbols { and } - line 2."},
         "Check finished. Found 1 error(s). No warnings."},
        {"odd quotes",
         "a = \"x\";\nb = \"y;\nc;",
         {"Error: Wrong number of \"\" - line 2."},
         "Check finished. Found 1 error(s). No warnings."},
        {"brace and semicolon", "func void a() {\n};\n", {}, "Check finished. No errors. No warnings."},
        {"else on the next line", "if (a) {\n}\nelse {\n};", {}, "Check finished. No errors. No warnings."},
        {"blank before semicolon",
         "if (a) {\n} ;",
         {"Error: Wrong or missing symbol ; - line 2."},
         "Check finished. Found 1 error(s). No warnings."},
        {"Else with a capital",
         "if (a) {\n}\nElse {\n};",
         {"Error: Wrong or missing symbol ; - line 2."},
         "Check finished. Found 1 error(s). No warnings."},
        {"brace at the very end",
         "if (a) {\n}",
         {"Error: Wrong or missing symbol ; - line 2."},
         "Check finished. Found 1 error(s). No warnings."},
        {"letters far after the brace",
         "if (a) {\n} 1 + 2 ;\nx;",
         {"Error: Wrong or missing symbol ; - line 2."},
         "Check finished. Found 1 error(s). No warnings."},
        {"same id twice",
         "AI_Output(self, other, \"DIA_A_15_01\");\nx;\nAI_Output(self, other, \"DIA_A_15_01\");\n",
         {"Warning: Output ID \"DIA_A_15_01\" is used more than once (2x) - line 3."},
         "Check finished. No errors. Found 1 warning(s)."},
        {"ids differ in letter case only",
         "AI_Output(self, other, \"dia_a_15_01\");\nAI_Output(self, other, \"DIA_A_15_01\");\n",
         {"Warning: Output ID \"dia_a_15_01\" is used more than once (2x) - line 2."},
         "Check finished. No errors. Found 1 warning(s)."},
        {"id without a final digit",
         "AI_Output(self, other, \"DIA_A\");\nAI_Output(self, other, \"DIA_A\");\n",
         {},
         "Check finished. No errors. No warnings."},
        {"an id inside a longer id does not count",
         "AI_Output(self, other, \"DIA_A_15_01\");\nAI_Output(self, other, \"DIA_A_15_010\");\n",
         {},
         "Check finished. No errors. No warnings."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SyntaxResults results;
        // With append false the header and summary are written even for a clean text, so every row
        // expects both.
        const SyntaxCounts counts = SyntaxCheck(QString::fromUtf8(row.text), kPath, false, results, EnglishLines());
        QStringList expected = {kFile, kFolder};
        expected += row.problems;
        expected << QString::fromUtf8(row.summary);
        EXPECT_EQ(results.lines, expected);
        // One item per result line is what lets the loop below index items by line position.
        ASSERT_EQ(results.items.size(), size_t(results.lines.size()));
        for (int i = 0; i < row.problems.size(); ++i) {
            // Problems start at index 2, after the file and folder lines.
            const TSyntaxItem& item = results.items[size_t(i + 2)];
            EXPECT_EQ(item.FILENAMEPATH, kPath);
            EXPECT_EQ(item.LINE, row.problems[i].section(u' ', -1).chopped(1).toInt());
        }
        EXPECT_EQ(results.items.front().LINE, -1);
        EXPECT_EQ(results.items.back().LINE, -1);
        // The returned counts must match the problem lines, each error or warning adding exactly
        // one.
        EXPECT_EQ(counts.errors + counts.warnings, row.problems.size());
    }
}

TEST(SyntaxCheck, AppendModeLeavesCleanFilesOut)
{
    SyntaxResults results;
    results.Syntax_AddVoid(QStringLiteral("earlier"));
    // In append mode a text with no findings adds nothing, not even a header; a faulty one adds
    // its full block after the earlier line.
    SyntaxCheck(QStringLiteral("func void a() {\n};\n"), kPath, true, results, EnglishLines());
    EXPECT_EQ(results.lines, QStringList{QStringLiteral("earlier")});
    SyntaxCheck(QStringLiteral("a ( b ) )"), kPath, true, results, EnglishLines());
    EXPECT_EQ(results.lines, (QStringList{QStringLiteral("earlier"), kFile, kFolder,
                                          QStringLiteral("Error: Wrong number of symbols ( and ) - line 1."),
                                          QStringLiteral("Check finished. Found 1 error(s). No warnings.")}));
}

TEST(SyntaxCheck, Pieces)
{
    // CheckMe returns the line of an unmatched bracket, or 0 when opening and closing counts
    // agree.
    EXPECT_EQ(CheckMe(u"a ( b ) )", u"(", u")"), 1);
    EXPECT_EQ(CheckMe(u"(\n(\n)", u"(", u")"), 3);  // the last bracket taken
    EXPECT_EQ(CheckMe(u"()", u"(", u")"), 0);
    EXPECT_EQ(CheckMe(u"no brackets", u"(", u")"), 0);
    EXPECT_EQ(CheckMeOne(u"\"\n\"\n\"", u"\""), 3);
    EXPECT_EQ(CheckMeOne(u"\"\"", u"\""), 0);
}

TEST(SyntaxCheck, StartedLineAndNavigation)
{
    EXPECT_EQ(CheckStartedText(kPath, EnglishLines()),
              QStringLiteral("Checking file: \"/mods/Scripts/DIA_Test.d\" ... please wait."));
    SyntaxResults results;
    SyntaxCheck(QStringLiteral("x;\n(\n"), kPath, false, results, EnglishLines());
    // Only problem lines have a target; the file and folder lines, the summary and indexes past
    // the end give none.
    EXPECT_FALSE(results.target(0));  // header
    EXPECT_FALSE(results.target(1));
    ASSERT_TRUE(results.target(2));
    EXPECT_EQ(results.target(2)->LINE, 2);
    EXPECT_EQ(results.target(2)->FILENAMEPATH, kPath);
    EXPECT_FALSE(results.target(3));  // summary
    EXPECT_FALSE(results.target(4));  // past the end
}

}  // namespace
