/*
 * Table tests for SyntaxCheckA, which checks one script text for brace, bracket, semicolon, string
 * and comment problems and for dialog output ids. Each run yields a header naming the file and
 * folder, one line per problem, and a summary line. results.items runs parallel to results.lines,
 * so every printed line can point at a file and line. OUTPUTITEMS collects the AI_Output ids and
 * texts seen. In append mode they persist across calls, so ids are compared across files;
 * single-file mode starts over.
 */
#include "EnglishLines.h"

#include "language/checks/AdvancedCheck.h"

#include <gtest/gtest.h>

namespace {

// The expected header lines for kPath are the file name alone, then its folder with a trailing
// slash.
const QString kPath = QStringLiteral("/mods/Scripts/DIA_Test.d");
const QString kFile = QStringLiteral("File: \"DIA_Test.d\".");
const QString kFolder = QStringLiteral("Folder: \"/mods/Scripts/\".");

// One table row: script text, the problem lines expected between header and summary, and the
// expected summary.
struct Row {
    const char* name;
    const char* text;
    QStringList problems;  // the lines between the header and the summary
    const char* summary;
};

const char* const kClean = "Check finished. No errors. No warnings.";
const char* const kOneError = "Check finished. Found 1 error(s). No warnings.";
const char* const kOneWarning = "Check finished. No errors. Found 1 warning(s).";

TEST(AdvancedCheck, SingleFileTable)
{
    const QString semicolon = QStringLiteral("Error: Missing \";\" or \"else\" after \"}\" (line %1)");
    // An else or a ; after the }, even on a later line, keeps the rule quiet. Brackets left open
    // are not reported, but a surplus ) or } is, at its own line. Output ids compare ignoring
    // case, so dia_a_15_01 matches DIA_A_15_01. Each repeat is reported once against the use just
    // before it.
    const std::vector<Row> rows = {
        {"func after a brace", "func void a()\n{\n}\nfunc void b()\n{\n};\n", {semicolon.arg(4)}, kOneError},
        {"brace and semicolon", "if (x) {\n};\n", {}, kClean},
        {"brace, line break, semicolon", "if (x) {\n}\n;\n", {}, kClean},
        {"else", "if (x) {\n} else {\n};\n", {}, kClean},
        {"ELSE", "if (x) {\n}\nELSE {\n};\n", {}, kClean},
        {"else without blanks", "if(x){y();}else{z();};\n", {}, kClean},
        {"two braces", "if (x) {\n  if (y) {\n  }\n};\n", {semicolon.arg(4)}, kOneError},
        {"brace before a string",
         "}\n\"x\";",
         {"Error: More \"}\" than \"{\" (line 1)", semicolon.arg(2)},
         "Check finished. Found 2 error(s). No warnings."},
        {"more closing brackets", "a());\n", {"Error: More \")\" than \"(\" (line 1)"}, kOneError},
        {"more closing braces", "x;\n};\n", {"Error: More \"}\" than \"{\" (line 2)"}, kOneError},
        {"brackets left open are not reported", "a((;\n{\n", {}, kClean},
        {"dialog line without comment",
         "AI_Output(self, other, \"DIA_A_15_01\");\nx;\n",
         {"Warning: Dialog line without comment (spoken text) (line 1)"},
         kOneWarning},
        {"dialog line without comment at the end",
         "x;\nAI_Output(self, other, \"DIA_A_15_01\");",
         {"Warning: Dialog line without comment (spoken text) (line 2)"},
         kOneWarning},
        {"same id, same text: still one voice file for two lines",
         "AI_Output(self, other, \"DIA_A_15_01\"); //Hello\nAI_Output(self, other, \"DIA_A_15_01\"); //Hello\n",
         {"Warning: Output name used more than once: \"DIA_A_15_01\" (line 2)",
          "Other use in file \"DIA_Test.d\". (line 1)"},
         kOneWarning},
        {"same id, same text, three times: each repeat once",
         "AI_Output(self, other, \"DIA_A_15_01\"); //Hi\nAI_Output(self, other, \"DIA_A_15_01\"); //Hi\n"
         "AI_Output(self, other, \"DIA_A_15_01\"); //Hi\n",
         {"Warning: Output name used more than once: \"DIA_A_15_01\" (line 2)",
          "Other use in file \"DIA_Test.d\". (line 1)",
          "Warning: Output name used more than once: \"DIA_A_15_01\" (line 3)",
          "Other use in file \"DIA_Test.d\". (line 2)"},
         "Check finished. No errors. Found 2 warning(s)."},
        {"names that only share a beginning",
         "AI_Output(other, self, \"DIA_A_15_01\"); //Hi\nAI_Output(self, other, \"DIA_A_12_01\"); //Hi\n",
         {},
         kClean},
        {"same id, other text",
         "AI_Output(self, other, \"DIA_A_15_01\"); //Hello\nx;\nAI_Output(self, other, \"dia_a_15_01\"); //Bye\n",
         {"Warning: Output ID \"dia_a_15_01\" is used with a different text! (line 3)",
          "Other use in file \"DIA_Test.d\". (line 1)"},
         kOneWarning},
        {"string not closed",
         "x = \"abc;\ny = 1;\n)\n",
         {"Error: String not closed on its line (line 1)", "Error: More \")\" than \"(\" (line 3)"},
         "Check finished. Found 2 error(s). No warnings."},
        {"string opened at the end of a line",
         "x = \"\ny;\n",
         {"Error: String not closed on its line (line 1)"},
         kOneError},
        {"string open at the end of the text",
         "x;\ny = \"abc",
         {"Error: String not closed on its line (line 2)"},
         kOneError},
        {"block comment not closed", "a;\n/* x\ny\n", {"Warning: Block comment not closed (line 3)"}, kOneWarning},
        {"brace inside comments and strings", "/* } */ x = \"}\"; // }\ny;\n", {}, kClean},
        {"comment closed by its own star", "/*/ x;\n}\n*/ y;\n", {}, kClean},
        {"blank lines with line feeds", "a;\n\n\n{\n}\nx;", {semicolon.arg(6)}, kOneError},
        {"blank lines with CR LF", "a;\r\n\r\n{\r\n}\r\nx;", {semicolon.arg(5)}, kOneError},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SyntaxResults results;
        OUTPUTITEMS outputs;
        const SyntaxCounts counts =
            SyntaxCheckA(QString::fromUtf8(row.text), kPath, false, results, outputs, EnglishLines());
        // Expected output: the two header lines, the problem lines in order, then the summary.
        QStringList expected = {kFile, kFolder};
        expected += row.problems;
        expected << QString::fromUtf8(row.summary);
        EXPECT_EQ(results.lines, expected);
        // items needs one entry per printed line, or the index i + 2 used below would not reach
        // the problem rows.
        ASSERT_EQ(results.items.size(), size_t(results.lines.size()));
        for (int i = 0; i < row.problems.size(); ++i)
            EXPECT_EQ(results.items[size_t(i + 2)].LINE, row.problems[i].section(u' ', -1).chopped(1).toInt());
        int secondLines = 0;
        for (const QString& p : row.problems)
            secondLines += p.startsWith(QStringLiteral("Other use")) ? 1 : 0;
        // "Other use" lines follow a warning as its second line and are not counted. Two repeats
        // with two pointers therefore give 2 warnings, not 4.
        EXPECT_EQ(counts.errors + counts.warnings, row.problems.size() - secondLines);
    }
}

TEST(AdvancedCheck, AppendModeComparesAcrossFilesAndLeavesCleanFilesOut)
{
    SyntaxResults results;
    OUTPUTITEMS outputs;
    // The tally counts problems by kind and is shared by both append-mode runs.
    ProblemTally tally{};
    const QString a = QStringLiteral("/mods/A.d");
    const QString b = QStringLiteral("/mods/sub/B.d");
    SyntaxCheckA(QStringLiteral("x;\nAI_Output(self, other, \"DIA_X_15_01\"); //Hello\n"), a, true, results, outputs,
                 EnglishLines(), &tally);
    // In append mode a file without problems prints no lines at all, yet its output id and text
    // stay in outputs for the next file.
    EXPECT_TRUE(results.lines.isEmpty());
    const SyntaxCounts counts = SyntaxCheckA(QStringLiteral("AI_Output(self, other, \"DIA_X_15_01\"); //Bye\n"), b,
                                             true, results, outputs, EnglishLines(), &tally);
    // B.d reuses DIA_X_15_01 with other text, which is found only because outputs still holds the
    // entry from A.d.
    EXPECT_EQ(counts.warnings, 1);
    EXPECT_EQ(results.lines,
              (QStringList{"File: \"B.d\".", "Folder: \"/mods/sub/\".",
                           "Warning: Output ID \"DIA_X_15_01\" is used with a different text! (line 1)",
                           "Other use in file \"A.d\". (line 2)", "Check finished. No errors. Found 1 warning(s)."}));
    EXPECT_EQ(results.items[2].FILENAMEPATH, b);
    EXPECT_EQ(results.items[2].LINE, 1);
    ASSERT_TRUE(results.target(3));
    EXPECT_EQ(results.target(3)->FILENAMEPATH, a);  // the other use opens the first file
    EXPECT_EQ(results.target(3)->LINE, 2);
    EXPECT_EQ(tally[size_t(AdvancedProblem::SameIdDifferentText)], 1);
    // Both uses stay in outputs, the first with the text taken from its line comment.
    EXPECT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].NAME, QStringLiteral("DIA_X_15_01"));
    EXPECT_EQ(outputs[0].TEXT, QStringLiteral("Hello"));

    // Single-file mode forgets the ids of earlier files.
    SyntaxCheckA(QStringLiteral("AI_Output(self, other, \"DIA_X_15_01\"); //Again\n"), a, false, results, outputs,
                 EnglishLines());
    // With append off, outputs starts empty, so the same id with new text is clean and only this
    // file's entry remains.
    EXPECT_EQ(results.lines, (QStringList{"File: \"A.d\".", "Folder: \"/mods/\".", kClean}));
    EXPECT_EQ(outputs.size(), 1u);
}

}  // namespace
