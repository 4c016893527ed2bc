/*
 * Checks how OuScanner finds output units in script text and how it treats names used more than
 * once. The table test gives single scripts to FindOutputsA and compares each unit's name, text
 * and line. The duplicate tests give several files to one scanner and compare the kept units with
 * the report's lines and problem targets, for both DuplicateSearch modes; a random fixture then
 * compares the two modes with each other. Further tests cover the older FindOutputs with
 * SearchForDoubles, and findUnits on undecoded bytes against findUnits on decoded text.
 */
#include "gamedata/ou/OuScanner.h"

#include "OuTestSupport.h"
#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <QDir>

#include <random>

using namespace Ou;

namespace {

// Keeps only a unit's name, text and line, so expected results can be written as short brace
// lists.
struct Unit {
    QString name;
    QString text;
    qint32 line;
};

std::vector<Unit> units(const TOUData& data)
{
    std::vector<Unit> out;
    for (const TOUDataItem& i : data)
        out.push_back({i.NAME, i.TEXT, i.LINE});
    return out;
}

bool operator==(const Unit& a, const Unit& b)
{
    return a.name == b.name && a.text == b.text && a.line == b.line;
}
// Lets gtest print a Unit when a comparison fails.
void PrintTo(const Unit& u, std::ostream* os)
{
    *os << '{' << u.name.toStdString() << " | " << u.text.toStdString() << " | " << u.line << '}';
}

// The file name in path matters. SVM files yield the fields inside an SVM instance, while
// EXTERNALS and Trialoge files yield nothing.
struct ScanCase {
    const char* label;
    const char* path;
    const char* script;
    std::vector<Unit> expected;
};

}  // namespace

TEST(OuScanner, FindsUnitsAsTheScannerTableSays)
{
    // Lines count from 1, and a lone CR, a LF or a CR LF each ends one line. A unit takes the line
    // of its AI_Output word, its name from the last string before the comment, and its text from
    // everything after the two slashes, blanks included.
    const ScanCase cases[] = {
        {"call with comment",
         "/g/DIA_Test.d",
         "AI_Output (self, other, \"DIA_X_15_00\"); //Hello",
         {{"DIA_X_15_00", "Hello", 1}}},
        {"blank after the slashes is kept",
         "/g/DIA_Test.d",
         "AI_Output(self, other, \"A\"); // Hello",
         {{"A", " Hello", 1}}},
        {"CR LF lines", "/g/DIA_Test.d", "\r\n\r\nAI_Output(self,other,\"A\");//t\r\n", {{"A", "t", 3}}},
        {"LF lines", "/g/DIA_Test.d", "x\nAI_Output(self,other,\"A\");//t\n", {{"A", "t", 2}}},
        {"lone CR ends a line", "/g/DIA_Test.d", "x\rAI_Output(self,other,\"A\");//t\r", {{"A", "t", 2}}},
        {"line of the AI_Output word", "/g/DIA_Test.d", "AI_Output(self, other,\n\"A\"); //t", {{"A", "t", 1}}},
        {"inside a block comment", "/g/DIA_Test.d", "/* AI_Output(self,other,\"A\"); //t */", {}},
        {"after a block comment over lines",
         "/g/DIA_Test.d",
         "/*\nAI_Output(self,other,\"A\"); //t\n*/\nAI_Output(self,other,\"B\");//u",
         {{"B", "u", 4}}},
        {"inside a string", "/g/DIA_Test.d", "Print(\"AI_Output\"); //t", {}},
        {"tab before the bracket", "/g/DIA_Test.d", "AI_Output\t(self,other,\"A\");//t", {{"A", "t", 1}}},
        {"letter case of the call", "/g/DIA_Test.d", "ai_OUTPUT(self,other,\"A\");//t", {{"A", "t", 1}}},
        {"part of a longer word", "/g/DIA_Test.d", "MyAI_Output(self,other,\"A\");//t", {}},
        {"dot glues words", "/g/DIA_Test.d", "x.AI_Output(self,other,\"A\");//t", {}},
        {"without a comment",
         "/g/DIA_Test.d",
         "AI_Output(self,other,\"A\");\nAI_Output(self,other,\"B\");//u",
         {{"A", "", 1}, {"B", "u", 2}}},
        {"a later comment closes the open call",
         "/g/DIA_Test.d",
         "AI_Output(self,other,\"A\");\n//later",
         {{"A", "later", 1}}},
        {"the last string names the unit",
         "/g/DIA_Test.d",
         "AI_Output(self,other,\"A\"); F(\"B\"); //t",
         {{"B", "t", 1}}},
        {"comment keeps quotes and slashes",
         "/g/DIA_Test.d",
         "AI_Output(self,other,\"A\");//He said \"hi\" // twice",
         {{"A", "He said \"hi\" // twice", 1}}},
        {"comment at the end of the text", "/g/DIA_Test.d", "AI_Output(self,other,\"A\");//t", {{"A", "t", 1}}},
        {"unterminated string keeps the line count",
         "/g/DIA_Test.d",
         "s = \"\nAI_Output(self,other,\"A\");//t",
         {{"A", "t", 2}}},
        {"unterminated string in CR LF text",
         "/g/DIA_Test.d",
         "s = \"ab\r\nAI_Output(self,other,\"A\");//t",
         {{"A", "t", 2}}},
        {"svm field",
         "/g/Story/SVM.d",
         "instance SVM_1 (C_SVM)\r\n{\r\n\tSmalltalk01 = \"SVM_1_Smalltalk01\"; //Text\r\n};",
         {{"SVM_1_Smalltalk01", "Text", 3}}},
        {"svm strings before instance",
         "/g/Story/Svm.D",
         "const string X = \"A\"; //a\ninstance SVM_1 (C_SVM)\n{\nB = \"B\";//b\n};",
         {{"B", "b", 4}}},
        {"svm instance followed by a tab", "/g/SVM.d", "instance\tSVM_1 (C_SVM)\n{\nB = \"B\";//b\n};", {}},
        {"AI_Output in a passive svm file", "/g/SVM.d", "AI_Output(self,other,\"A\");//t", {}},
        {"externals are skipped", "/g/EXTERNALS.D", "AI_Output(self,other,\"A\");//t", {}},
        {"trialogues are skipped", "/g/Trialoge.d", "AI_Output(self,other,\"A\");//t", {}},
    };
    const LanguageText lang = markedLanguage();
    for (const ScanCase& c : cases) {
        Report report;
        OuScanner scanner(lang, report);
        // The third argument turns reporting on. None of these scripts has a clash, so the report
        // must stay empty.
        scanner.FindOutputsA(QString::fromUtf8(c.path), QString::fromUtf8(c.script), true);
        EXPECT_EQ(units(scanner.OUData()), c.expected) << c.label;
        EXPECT_EQ(report.size(), 0) << c.label;
        for (const TOUDataItem& item : scanner.OUData()) {
            EXPECT_EQ(item.FILENAME, QString::fromUtf8(c.path)) << c.label;
            // Every unit carries the path it came from and its name in upper case.
            EXPECT_EQ(item.NAMEUP, item.NAME.toUpper()) << c.label;
        }
    }
}

namespace {

struct File {
    const char* path;
    const char* script;
};

// targets pairs each report line with a file and a line; the entries for the first two lines are
// empty.
struct DuplicateCase {
    const char* label;
    std::vector<File> files;
    std::vector<Unit> expected;
    QStringList reportLines;
    std::vector<TSyntaxItem> targets;
};

}  // namespace

TEST(OuScanner, DuplicateNamesGiveTheProblemLines)
{
    const QString folder = QDir::toNativeSeparators(QStringLiteral("/g/"));
    // A name clashes, in any letter case, when its text differs from the most recent earlier unit
    // of that name. Then both units are kept and reported. The same text as that unit is dropped
    // without a report.
    const DuplicateCase cases[] = {
        {"same text in two files, other letter case",
         {{"/g/f1.d", "AI_Output(self,other,\"DIA_A\");//Hi"}, {"/g/f2.d", "AI_Output(self,other,\"dia_a\");//Hi"}},
         {{"DIA_A", "Hi", 1}},
         {},
         {}},
        {"different texts in two files",
         {{"/g/f1.d", "AI_Output(self,other,\"DIA_A\");//Hi"}, {"/g/f2.d", "\nAI_Output(self,other,\"DIA_A\");//Ho"}},
         {{"DIA_A", "Hi", 1}, {"DIA_A", "Ho", 2}},
         {"L207: \"f2.d\".", "L741: \"" + folder + "\".", "L725 \"DIA_A\" L726! (L720 2)", "L727 \"f1.d\". (L720 1)"},
         {{}, {}, {"/g/f2.d", 2}, {"/g/f1.d", 1}}},
        {"the most recent earlier unit decides",
         {{"/g/f1.d", "AI_Output(s,o,\"A\");//t1\nAI_Output(s,o,\"A\");//t2\nAI_Output(s,o,\"A\");//t1"}},
         {{"A", "t1", 1}, {"A", "t2", 2}, {"A", "t1", 3}},
         {"L207: \"f1.d\".", "L741: \"" + folder + "\".", "L725 \"A\" L726! (L720 2)", "L727 \"f1.d\". (L720 1)",
          "L725 \"A\" L726! (L720 3)", "L727 \"f1.d\". (L720 2)"},
         {{}, {}, {"/g/f1.d", 2}, {"/g/f1.d", 1}, {"/g/f1.d", 3}, {"/g/f1.d", 2}}},
        {"a repeat of the most recent text is dropped",
         {{"/g/f1.d", "AI_Output(s,o,\"A\");//t1\nAI_Output(s,o,\"A\");//t2\nAI_Output(s,o,\"A\");//t2"}},
         {{"A", "t1", 1}, {"A", "t2", 2}},
         {"L207: \"f1.d\".", "L741: \"" + folder + "\".", "L725 \"A\" L726! (L720 2)", "L727 \"f1.d\". (L720 1)"},
         {{}, {}, {"/g/f1.d", 2}, {"/g/f1.d", 1}}},
        {"an svm field clashes with a call",
         {{"/g/a.d", "AI_Output(s,o,\"SVM_1_X\");//x"},
          {"/g/SVM.d", "instance SVM_1(C_SVM)\n{\nX=\"SVM_1_X\";//y\n};"}},
         {{"SVM_1_X", "x", 1}, {"SVM_1_X", "y", 3}},
         {"L207: \"SVM.d\".", "L741: \"" + folder + "\".", "L725 \"SVM_1_X\" L726! (L720 3)", "L727 \"a.d\". (L720 1)"},
         {{}, {}, {"/g/SVM.d", 3}, {"/g/a.d", 1}}},
    };
    const LanguageText lang = markedLanguage();
    for (DuplicateSearch search : {DuplicateSearch::Indexed, DuplicateSearch::Backwards}) {
        for (const DuplicateCase& c : cases) {
            Report report;
            OuScanner scanner(lang, report);
            scanner.setDuplicateSearch(search);
            for (const File& f : c.files)
                scanner.FindOutputsA(QString::fromUtf8(f.path), QString::fromUtf8(f.script), true);
            EXPECT_EQ(units(scanner.OUData()), c.expected) << c.label;
            EXPECT_EQ(report.lines(), c.reportLines) << c.label;
            EXPECT_EQ(report.ProblemItems(), c.targets) << c.label;
            // The first two report lines give a file name and the folder, so the problem count is
            // the number of report lines less those two.
            EXPECT_EQ(scanner.ProblemsNum(), c.reportLines.isEmpty() ? 0 : (c.reportLines.size() - 2)) << c.label;

            // Without reporting the units are the same and the report stays empty.
            Report quiet;
            OuScanner silent(lang, quiet);
            silent.setDuplicateSearch(search);
            for (const File& f : c.files)
                silent.FindOutputsA(QString::fromUtf8(f.path), QString::fromUtf8(f.script), false);
            EXPECT_EQ(units(silent.OUData()), c.expected) << c.label;
            EXPECT_EQ(quiet.size(), 0) << c.label;
            EXPECT_EQ(silent.ProblemsNum(), 0) << c.label;
        }
    }
}

TEST(OuScanner, IndexedDuplicateSearchMatchesTheBackwardsSearch)
{
    // Many files full of clashing names: calls with and without comments, renamed calls, comments on the next
    // line, names in other letter cases, a few texts shared between names.
    std::mt19937 random(20261213);
    // pick(n) gives a number from 0 to n - 1.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QStringList names = {"DIA_A", "dia_a", "DIA_B", "DIA_C_15_00", "Dia_C_15_00", "SVM_1_X", "DIA_D"};
    const QStringList texts = {"Hello", " Hello", "Bye", "Grüß dich", ""};
    std::vector<std::pair<QString, QString>> files;
    for (int f = 0; f < 40; ++f) {
        QString script;
        for (int l = 0; l < 150; ++l) {
            const QString name = names[pick(names.size())];
            const QString text = texts[pick(texts.size())];
            // Cases 3 to 5 all fall to default, so about half the lines are calls with a comment
            // on the same line.
            switch (pick(6)) {
            case 0: script += QStringLiteral("AI_Output(self, other, \"%1\");\r\n").arg(name); break;
            case 1:
                script += QStringLiteral("AI_Output(self, other, \"%1\"); F(\"%2\");//%3\r\n")
                              .arg(name, names[pick(names.size())], text);
                break;
            case 2: script += QStringLiteral("// %1\r\n").arg(text); break;
            default: script += QStringLiteral("\tAI_Output (other, self, \"%1\"); //%2\r\n").arg(name, text); break;
            }
        }
        // Every seventh file, starting with the fourth, is an SVM file whose calls are turned into
        // assignments inside one instance.
        const QString path = f % 7 == 3 ? QStringLiteral("/g/f%1/SVM.d").arg(f) : QStringLiteral("/g/f%1/DIA.d").arg(f);
        if (f % 7 == 3)
            script = "instance SVM_1 (C_SVM)\r\n{\r\n" +
                     script.replace(QStringLiteral("AI_Output"), QStringLiteral("X =")) + "};";
        files.emplace_back(path, script);
    }

    const LanguageText lang = markedLanguage();
    Report indexedReport, backwardsReport;
    OuScanner indexed(lang, indexedReport), backwards(lang, backwardsReport);
    indexed.setDuplicateSearch(DuplicateSearch::Indexed);
    backwards.setDuplicateSearch(DuplicateSearch::Backwards);
    for (const auto& [path, script] : files) {
        indexed.FindOutputsA(path, script, true);
        backwards.FindOutputsA(path, script, true);
    }
    ASSERT_GT(backwards.ProblemsNum(), 100);  // the fixture really is full of clashes
    ASSERT_GT(backwards.OUData().size(), 500u);
    // Both modes must agree on the kept units, every report line, every problem target and the
    // problem count.
    EXPECT_EQ(indexed.OUData(), backwards.OUData());
    EXPECT_EQ(indexedReport.lines(), backwardsReport.lines());
    EXPECT_EQ(indexedReport.ProblemItems(), backwardsReport.ProblemItems());
    EXPECT_EQ(indexed.ProblemsNum(), backwards.ProblemsNum());
}

TEST(OuScanner, OlderScannerFindsAndSavesUnits)
{
    const LanguageText lang = markedLanguage();
    Report report;
    OuScanner scanner(lang, report);
    // The older method has no reporting flag. A comment on a later line gives its text to the open
    // call, and the unit takes the comment's line: 4 for B, where FindOutputsA keeps the call's
    // line.
    scanner.FindOutputs(
        QStringLiteral("/g/f1.d"),
        QStringLiteral("AI_Output(self, other, \"A\"); //Hi\r\n\r\n  ai_output(self,other,\"B\");\r\n  // Ho\r\n"
                       "MyAI_Output(self,other,\"C\"); //no\r\n"));
    scanner.FindOutputs(QStringLiteral("/g/f2.d"),
                        QStringLiteral("AI_Output(self,other,\"a\");//Hi\nAI_Output(self,other,\"A\");//Other\n"));
    scanner.FindOutputs(
        QStringLiteral("/g/SVM.d"),
        QStringLiteral("X = \"N\"; //n\ninstance SVM_1(C_SVM)\n{\nX = \"S1\"; //a\nY = \"S2\"; //b\n};"));
    scanner.FindOutputs(QStringLiteral("/g/EXTERNALS.D"), QStringLiteral("AI_Output(self,other,\"E\");//e"));
    // The "a" unit from f2.d is missing because its text repeats that of A. The assignment before
    // the instance and the EXTERNALS file give nothing.
    const std::vector<Unit> expected = {
        {"A", "Hi", 1}, {"B", " Ho", 4}, {"A", "Other", 2}, {"S1", "a", 4}, {"S2", "b", 5}};
    EXPECT_EQ(units(scanner.OUData()), expected);
    EXPECT_EQ(report.size(), 0);

    // Duplicates are looked for only at this point. A with "Hi" and A with "Other" make one clash,
    // reported once with both file names.
    EXPECT_EQ(scanner.SearchForDoubles(), 1);
    EXPECT_EQ(report.lines(), QStringList{"L392: \"A\" (2x) L393 \"f1.d\" L394 \"f2.d\"."});
    EXPECT_EQ(report.ProblemItems(), (std::vector<TSyntaxItem>{{"/g/f1.d", 1}}));
    ASSERT_EQ(scanner.Problems().size(), 1u);
    EXPECT_EQ(scanner.Problems()[0].NAME, "A");
    EXPECT_EQ(scanner.Problems()[0].FILENAME2, "/g/f2.d");
    EXPECT_EQ(scanner.Problems()[0].LINE, 1);
}

TEST(OuScanner, SearchForDoublesReportsEveryPairInOrder)
{
    const LanguageText lang = markedLanguage();
    Report report;
    OuScanner scanner(lang, report);
    scanner.FindOutputs(QStringLiteral("/g/a.d"),
                        QStringLiteral("AI_Output(s,o,\"X\");//1\nAI_Output(s,o,\"Y\");//1\n"));
    scanner.FindOutputs(QStringLiteral("/g/b.d"),
                        QStringLiteral("AI_Output(s,o,\"x\");//2\nAI_Output(s,o,\"X\");//3\n"));
    // A line added first shows that the search appends to the report instead of starting a new
    // one.
    report.Problem_AddVoid(QStringLiteral("before"));
    // Compared without letter case, X in a.d and x and X in b.d give three pairs, in this order:
    // a.X with b.x, a.X with b.X, then b.x with b.X. Y has no partner.
    EXPECT_EQ(scanner.SearchForDoubles(), 3);
    const QStringList expected = {"before", "L392: \"X\" (2x) L393 \"a.d\" L394 \"b.d\".",
                                  "L392: \"X\" (2x) L393 \"a.d\" L394 \"b.d\".",
                                  "L392: \"x\" (2x) L393 \"b.d\" L394 \"b.d\"."};
    EXPECT_EQ(report.lines(), expected);
    ASSERT_EQ(scanner.Problems().size(), 3u);
    // The LINE values 2 and 4 equal the one-based places of the first and third clash among the
    // report's lines, which begin with "before".
    EXPECT_EQ(scanner.Problems()[0].LINE, 2);
    EXPECT_EQ(scanner.Problems()[2].LINE, 4);
    EXPECT_EQ(report.ProblemItems()[3], (TSyntaxItem{"/g/b.d", 1}));
}

TEST(OuScanner, BytesGiveWhatTheDecodedTextGives)
{
    // Scripts stitched from the pieces that steer the scanner, next to letters outside ASCII: the search over
    // undecoded bytes must find the same units, names, comments and lines as the search over decoded text, in a
    // one-byte code page and in UTF-8.
    const std::vector<QString> pieces = {"AI_Output",
                                         "ai_OUTPUT",
                                         "AI_Out",
                                         "put",
                                         "INSTANCE",
                                         "instance",
                                         "SVM_1",
                                         "(",
                                         ")",
                                         ";",
                                         ",",
                                         "=",
                                         " ",
                                         "\t",
                                         ".",
                                         "\"",
                                         "\"DIA_\u00C4_15\"",
                                         "//",
                                         "/",
                                         "*",
                                         "/*",
                                         "*/",
                                         "\r\n",
                                         "\n",
                                         "\r",
                                         "\u00E4\u00DF",
                                         "\u0416",
                                         "x",
                                         "self",
                                         "//Gr\u00FC\u00DF dich",
                                         "\u20AC",
                                         "AI_OUTPUTS"};
    std::mt19937 random(1312);
    const LanguageText lang = markedLanguage();
    int units = 0;
    for (int script = 0; script < 3000; ++script) {
        QString text;
        const int length = int(random() % 60);
        for (int k = 0; k < length; ++k)
            text += pieces[random() % pieces.size()];
        // Each script is searched once as a call file and once as an SVM file.
        for (const char* path : {"/g/DIA.d", "/g/SVM.d"}) {
            const FileKind kind = fileKind(QString::fromUtf8(path));
            // Cyrillic letters where the page has them, or the page's stand-in: either way the same text is
            // decoded again from the bytes, so both sides see the same characters.
            for (int codePage : {1252, 1251, 65001}) {
                // 65001 is UTF-8 and goes through Qt's own conversion; the other pages go through
                // CodePage both ways.
                const QByteArray bytes = codePage == 65001 ? text.toUtf8() : CodePage::fromUnicode(text, codePage);
                const QString decoded = codePage == 65001 ? text : CodePage::toUnicode(bytes, codePage);
                // The byte search is given the code page to decode names and texts; the text
                // search is given the already decoded string.
                const FoundUnits fromBytes = findUnits(kind, bytes, codePage);
                const FoundUnits fromText = findUnits(kind, decoded);
                ASSERT_EQ(fromBytes.size(), fromText.size()) << script << ' ' << codePage << ' ' << path;
                for (size_t u = 0; u < fromText.size(); ++u) {
                    EXPECT_EQ(fromBytes[u].name, fromText[u].name) << script;
                    EXPECT_EQ(fromBytes[u].nameUp, fromText[u].nameUp) << script;
                    EXPECT_EQ(fromText[u].nameUp, fromText[u].name.toUpper()) << script;
                    EXPECT_EQ(fromBytes[u].text, fromText[u].text) << script;
                    EXPECT_EQ(fromBytes[u].line, fromText[u].line) << script;
                    EXPECT_EQ(fromBytes[u].closed, fromText[u].closed) << script;
                }
                units += int(fromText.size());
            }
        }
        // And the text search adds up to what FindOutputsA finds.
        Report report;
        // Both scanners share one report, which stays empty because reporting is off.
        OuScanner whole(lang, report), parts(lang, report);
        whole.FindOutputsA(QStringLiteral("/g/DIA.d"), text, false);
        // addUnits takes units as findUnits returns them, so FindOutputsA must give what these two
        // steps give together.
        parts.addUnits(QStringLiteral("/g/DIA.d"), findUnits(FileKind::Calls, text), false);
        EXPECT_EQ(whole.OUData(), parts.OUData());
    }
    EXPECT_GT(units, 3000);  // the pieces really do make units
}
