/*
 * Tests the semantic checker on small projects written to temporary folders. checkCase writes an
 * externals file, a base file with a class, two instances and a prototype, the case file and a
 * Gothic.src list, loads the list with loadProject and runs SemanticModel::checkAll. Findings from
 * loading and parsing come first, then the checker's, and the tests compare codes, ranges and
 * first arguments. Other tests check that findings do not depend on the thread count, that the
 * model answers look-ups, that parser and scanner agree on declarations, and that each code has
 * its line in every language file.
 */
#include "language/ScriptScanner.h"
#include "language/TextStepping.h"
#include "language/script/ScriptProject.h"
#include "language/script/SemanticChecker.h"

#include "core/Language.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Script;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small game: the engine functions in an externals file, a class with its object variables, a prototype.
const QByteArray kExternals =
    "// \xC4u\xDF"
    "ere Funktionen\r\n"
    "FUNC INT Hlp_Random (VAR INT n) { return 0; };\r\n"
    "FUNC VOID Print (VAR STRING text) { };\r\n"
    "FUNC INT Hlp_IsValidNpc (VAR C_NPC npc)\r\n";
// Declares C_NPC with attribute[4], used by the index cases, the instances self and other, the
// prototype Npc_Default, and SPEED, a float constant set from an int literal; its comment and
// string hold Windows-1252 bytes.
const QByteArray kBase =
    "// Gr\xFC\xDF"
    "e\r\n"
    "CLASS C_NPC { VAR INT id; VAR STRING name; VAR INT attribute[4]; };\r\n"
    "INSTANCE self, other (C_NPC);\r\n"
    "PROTOTYPE Npc_Default (C_NPC) { id = 1; name = \"M\xE4nner\"; };\r\n"
    "CONST FLOAT SPEED = 1;\r\n";

// Keeps the diagnostics in the order found, and the same findings as text for failure messages.
struct Checked {
    std::vector<Diagnostic> diagnostics;
    QString text;
};

// Writes a project (externals, base, the case) and checks it as mervalind-cli check --semantic does.
Checked checkCase(const QTemporaryDir& dir, const QByteArray& caseText, const QByteArray& extraSrcLine = {})
{
    const QString root = dir.path();
    write(root + "/AI/AI_Intern/Externals.d", kExternals);
    write(root + "/_intern/Base.d", kBase);
    write(root + "/Story/Case.d", caseText);
    write(root + "/Gothic.src", "_INTERN\\BASE.D\r\nstory\\*.d\r\n" + extraSrcLine);
    ProjectOptions options;
    // With the built-in externals off, engine functions come only from the Externals.d written
    // above.
    options.builtInExternals = false;
    const ScriptProject project = loadProject({root + "/Gothic.src"}, options);
    Checked out;
    out.diagnostics = project.allDiagnostics();
    SemanticModel model;
    // Appended after the loading diagnostics, so syntax findings come before semantic ones in the
    // output.
    const std::vector<Diagnostic> semantic = model.checkAll(project);
    out.diagnostics.insert(out.diagnostics.end(), semantic.begin(), semantic.end());
    for (const Diagnostic& d : out.diagnostics)
        out.text += formatDiagnostic(d) + QLatin1Char('\n');
    return out;
}

}  // namespace

// One seeded fault a fixture: each gives exactly one diagnostic, with its code and its exact range
// (line, first column, line and column after the end; columns count characters, as an editor does).
TEST(SemanticCheck, SeededFaultsGiveOneDiagnosticEach)
{
    // Example, argument count: "x = Hlp_Random(1, 2);" starts its call at column 6, and the call
    // is 16 characters long, so the range ends at column 22. The duplicate local X clashes with x
    // because names ignore letter case.
    struct Case {
        const char* what;
        QByteArray text;
        QByteArray srcLine;
        const char* code;
        // Start is the first character and end the place after the last, so a missing ";" has
        // start equal to end.
        int line, column, endLine, endColumn;
        const char* file;
    };
    const QByteArray head =
        "// Gr\xFC\xDF"
        "e, M\xE4nner\r\nFUNC VOID Test () {\r\n\tVAR INT x; VAR STRING s;\r\n";
    const QByteArray tail = "};\r\n";
    // clang-format off
    const Case cases[] = {
        {"missing ;", head + "\tx = 1\r\n" + tail, {}, "D101", 4, 7, 4, 7, "Case.d"},
        {"unknown name", head + "\tx = y\xE4;\r\n" + tail, {}, "D301", 4, 6, 4, 8, "Case.d"},
        {"unknown function", head + "\tPrunt(\"\xFC\");\r\n" + tail, {}, "D301", 4, 2, 4, 7, "Case.d"},
        {"argument count", head + "\tx = Hlp_Random(1, 2);\r\n" + tail, {}, "D302", 4, 6, 4, 22, "Case.d"},
        {"argument type", head + "\tPrint(5);\r\n" + tail, {}, "D303", 4, 8, 4, 9, "Case.d"},
        {"string += 1", head + "\ts += 1;\r\n" + tail, {}, "D304", 4, 2, 4, 3, "Case.d"},
        {"int to string", head + "\ts = x;\r\n" + tail, {}, "D304", 4, 6, 4, 7, "Case.d"},
        {"int variable to float", "// \xFC\r\nCONST FLOAT F = SPEED;\r\nVAR FLOAT G;\r\nFUNC VOID T () { G = Hlp_Random(2); };\r\n",
         {}, "D304", 4, 22, 4, 35, "Case.d"},
        {"duplicate function", "// \xFC\r\nFUNC VOID Test () { };\r\nfunc void TEST () { };\r\n", {}, "D305", 3, 11, 3, 15, "Case.d"},
        {"duplicate local", head + "\tVAR INT X;\r\n" + tail, {}, "D305", 4, 10, 4, 11, "Case.d"},
        {"unknown member", head + "\tself.nam = \"\xFC\";\r\n" + tail, {}, "D306", 4, 7, 4, 10, "Case.d"},
        {"unknown parent", "// \xFC\r\nINSTANCE Hero (C_NCP) { };\r\n", {}, "D307", 2, 16, 2, 21, "Case.d"},
        {"unknown type", "// \xFC\r\nVAR C_ITEM item;\r\n", {}, "D310", 2, 5, 2, 11, "Case.d"},
        {"not a function", head + "\tx = Npc_Default(1);\r\n" + tail, {}, "D308", 4, 6, 4, 17, "Case.d"},
        {"src entry without a file", "// \xFC\r\n", "Missing\\Nothing.d\r\n", "D201", 3, 1, 3, 18, "Gothic.src"},
        {"unclosed string", head + "\tPrint(\"Gr\xFC\xDF" "e);\r\n" + tail, {}, "D102", 4, 8, 4, 16, "Case.d"},
        {"index out of range", head + "\tself.attribute[4] = 1;\r\n" + tail, {}, "D311", 4, 17, 4, 18, "Case.d"},
        {"array sized by a variable", "// \xFC\r\nVAR INT n;\r\nVAR INT list[n];\r\n", {}, "D312", 3, 14, 3, 15, "Case.d"},
        {"initialiser count", "// \xFC\r\nCONST INT LIST[3] = {1, 2};\r\n", {}, "D313", 2, 21, 2, 27, "Case.d"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A fresh folder per case, so no file of an earlier case is caught by the story wildcard.
        QTemporaryDir dir;
        const Checked got = checkCase(dir, c.text, c.srcLine);
        ASSERT_EQ(got.diagnostics.size(), 1u) << c.what << "\n" << got.text.toStdString();
        const Diagnostic& d = got.diagnostics[0];
        EXPECT_EQ(codeName(d.code), QLatin1String(c.code)) << c.what << "\n" << got.text.toStdString();
        // The D201 case points at Gothic.src, every other case at Case.d.
        EXPECT_EQ(QFileInfo(d.path).fileName(), QLatin1String(c.file)) << c.what;
        EXPECT_EQ(d.start.line, c.line) << c.what;
        EXPECT_EQ(d.start.column, c.column) << c.what;
        EXPECT_EQ(d.end.line, c.endLine) << c.what;
        EXPECT_EQ(d.end.column, c.endColumn) << c.what;
    }
}

// What the shipped scripts do and the game's compiler takes: none of it is reported.
TEST(SemanticCheck, WhatTheGamesCompilerTakes)
{
    // Besides the habits marked inline, these must pass: an instance compared with an int, a
    // function passed as a value, NOFUNC, slf inside an instance and an if block closed without
    // ";" before else.
    const QByteArray text =
        "// \xFC\r\n"
        "CONST INT MAX = 3;\r\n"
        "CONST STRING NAMES[MAX] = {\"a\", \"b\", \"c\"};\r\n"
        "CONST FLOAT F = 1; CONST FLOAT G = -2; CONST FLOAT H = -0.5;\r\n"
        "VAR C_NPC player;\r\n"
        "FUNC INT Helper (VAR C_NPC n, VAR FUNC f, VAR INT item) { return n.id; };\r\n"
        "INSTANCE Hero (Npc_Default) { name = NAMES[0]; attribute[1] = 5; Helper(slf, Helper, Hero); };\r\n"
        "FUNC VOID Test () {\r\n"
        "\tother = player; player = Hero; self.attribute[2] += 1;\r\n"
        "\tMAX = 4;\r\n"                          // constants can be assigned
        "\tlater = Hlp_Random(MAX) * 2 % 3;\r\n"  // locals belong to the whole function
        "\tVAR INT later; VAR INT helper; helper = Helper(self, NOFUNC, 0);\r\n"
        "\tif Hlp_IsValidNpc(other) && (later == Hero) { return; }\r\n"
        "\telse if !later { Print(\"x\"); };\r\n"
        "};\r\n";
    QTemporaryDir dir;
    const Checked got = checkCase(dir, text);
    EXPECT_TRUE(got.diagnostics.empty()) << got.text.toStdString();
}

// Array sizes and constant indexes are worked out as the game's compiler does: literals, integer constants
// (through other constants), operators; an index or size that is no constant is not judged.
TEST(SemanticCheck, ConstantArraySizesAndIndexes)
{
    struct Case {
        const char* what;
        QByteArray declarations;
        QByteArray statement;
        const char* code;  // nullptr: no finding
        // firstArg is compared with the diagnostic's first argument: the index for D311, the
        // quoted name for the other codes.
        const char* firstArg;
    };
    // clang-format off
    const Case cases[] = {
        {"last element", "", "x = L[MAX - 1];", nullptr, nullptr},
        {"one past the end", "", "x = L[MAX];", "D311", "3"},
        {"negative", "", "x = L[-1];", "D311", "-1"},
        {"operators and parentheses", "", "x = L[(1 + 1) * 2 - 4];", nullptr, nullptr},
        {"through a chain of constants", "CONST INT A = 1; CONST INT B = A << 2;\r\n", "x = L[B];", "D311", "4"},
        {"a variable index", "", "x = L[x];", nullptr, nullptr},
        {"a division by zero", "", "x = L[1 / 0];", nullptr, nullptr},
        {"a constant defined through itself", "CONST INT Q = Q + 1;\r\n", "x = L[Q];", nullptr, nullptr},
        {"a local array", "", "VAR INT l[2]; l[2] = 1;", "D311", "2"},
        {"a member array by a constant", "CONST INT ATR = 4;\r\n", "self.attribute[ATR] = 1;", "D311", "4"},
        {"a member array inside", "", "self.attribute[3] = 1;", nullptr, nullptr},
        {"size from constants", "VAR INT V[MAX * 2];\r\n", "x = V[5];", nullptr, nullptr},
        {"size zero", "VAR INT V[0];\r\n", "", "D312", "\"V\""},
        {"size from a float", "VAR FLOAT V[1.5];\r\n", "", "D312", "\"V\""},
        {"size from a string", "VAR STRING V[\"3\"];\r\n", "", "D312", "\"V\""},
        {"size from a call", "VAR INT V[Hlp_Random(3)];\r\n", "", "D312", "\"V\""},
        {"size of a local array", "", "VAR INT l[-MAX];", "D312", "\"l\""},
        {"size of a member", "CLASS C_Y { VAR INT m[MAX - 3]; };\r\n", "", "D312", "\"m\""},
        {"size from an unknown name", "VAR INT V[NOPE];\r\n", "", "D301", "\"NOPE\""},
        {"more values than elements", "CONST INT L2[2] = {1, 2, 3};\r\n", "", "D313", "\"L2\""},
        {"values of a constant size", "CONST STRING N[MAX] = {\"\xE4\", \"b\", \"c\"};\r\n", "", nullptr, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // L has MAX = 3 elements; the case's declarations follow it and its statement goes into
        // Test after VAR INT x. For example, B = A << 2 = 4 is past L's end, while (1 + 1) * 2 - 4
        // = 0 is inside, and MAX - 3 = 0 as a member's size gives D312.
        const QByteArray text =
            "// Gr\xFC\xDF"
            "e\r\nCONST INT MAX = 3; CONST INT L[MAX] = {1, 2, 3};\r\n" +
            c.declarations + "FUNC VOID Test () {\r\n\tVAR INT x;\r\n\t" + c.statement + "\r\n};\r\n";
        QTemporaryDir dir;
        const Checked got = checkCase(dir, text);
        // A null code expects no finding at all, not merely none of some code.
        if (!c.code) {
            EXPECT_TRUE(got.diagnostics.empty()) << c.what << "\n" << got.text.toStdString();
            continue;
        }
        ASSERT_EQ(got.diagnostics.size(), 1u) << c.what << "\n" << got.text.toStdString();
        EXPECT_EQ(codeName(got.diagnostics[0].code), QLatin1String(c.code)) << c.what;
        EXPECT_EQ(got.diagnostics[0].args.value(0), QLatin1String(c.firstArg)) << c.what;
    }
}

// Without an externals file, calls to names no file declares are taken as engine functions.
TEST(SemanticCheck, WithoutExternalsCallsToUndeclaredNamesPass)
{
    QTemporaryDir dir;
    // Engine_Call is declared nowhere and passes as an engine call, while missing, read as a
    // value, stays an unknown name.
    write(dir.filePath("a.d"), "func void A() { var int x; x = Engine_Call(1, \"s\"); x = missing; };\r\n");
    ProjectOptions options;
    options.builtInExternals = false;
    const ScriptProject project = loadProject({dir.filePath("a.d")}, options);
    SemanticModel model;
    const auto diagnostics = model.checkAll(project);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].code, Code::UnknownName);
    EXPECT_EQ(diagnostics[0].args.value(0), QStringLiteral("\"missing\""));
}

// Files are read, parsed and checked several at once; the project and its findings come out the same, in
// compile order, whatever the number of threads (one is the plain loop).
TEST(SemanticCheck, SameFindingsWhateverTheNumberOfThreads)
{
    QTemporaryDir dir;
    // checkCase writes the base project with a clean Case.d; the numbered files below join it
    // through the story wildcard.
    checkCase(dir, "// \xFC\r\n");
    const QByteArray faults[] = {
        "\tx = 1\r\n",
        "\tx = y\xE4;\r\n",
        "\tPrunt(\"\xFC\");\r\n",
        "\tx = Hlp_Random(1, 2);\r\n",
        "\tPrint(5);\r\n",
        "\ts += 1;\r\n",
        "\tself.nam = 1;\r\n",
        "\tPrint(\"Gr\xFC\xDF"
        "e);\r\n",
        "\tx = other.id;\r\n",
        "\tx = $;\r\n",
        "\ts = x;\r\n",
        "\tself.attribute[4] = 1;\r\n",
    };
    // 36 files cycle through the 12 faults, each file also declaring an instance of C_NPC; some
    // faults are syntax errors, the others checker findings.
    for (int i = 0; i < 36; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Two-digit numbers let the order be read back from the two characters after "Story/Case".
        write(dir.filePath(QStringLiteral("Story/Case%1.d").arg(i, 2, 10, QLatin1Char('0'))),
              "// M\xE4nner " + n + "\r\nFUNC VOID Test" + n + " () {\r\n\tVAR INT x; VAR STRING s;\r\n" +
                  faults[i % std::size(faults)] + "};\r\nINSTANCE Npc" + n + " (C_NPC) { id = " + n + "; };\r\n");
    }
    // Collects everything that could differ between thread counts: the counts of files, lines and
    // bytes, the externals file, the file order and both lists of diagnostics.
    const auto run = [&dir](int threads) {
        ProjectOptions options;
        options.builtInExternals = false;
        options.threads = threads;
        const ScriptProject project = loadProject({dir.filePath("Gothic.src")}, options);
        SemanticModel model;
        QString text = QStringLiteral("%1 files, %2 lines, %3 bytes, externals %4\n")
                           .arg(project.files.size())
                           .arg(project.lineCount())
                           .arg(project.bytes)
                           .arg(project.externalsFile);
        for (const auto& f : project.files)
            text += f->source.path() + QLatin1Char('\n');
        for (const Diagnostic& d : project.allDiagnostics())
            text += formatDiagnostic(d) + QLatin1Char('\n');
        for (const Diagnostic& d : model.checkAll(project, threads))
            text += formatDiagnostic(d) + QLatin1Char('\n');
        return text;
    };
    const QString alone = run(1);
    // The syntax errors, then the checker's findings, each part in compile order.
    std::vector<int> order;
    // Takes the case number from each diagnostic line that names a numbered case file;
    // "Story/Case" is 10 characters long.
    for (const QString& line : alone.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(QStringLiteral("Story/Case"));
        if (at >= 0 && line.contains(QStringLiteral(": D")))
            order.push_back(line.mid(at + 10, 2).toInt());
    }
    EXPECT_GE(order.size(), 30u) << alone.toStdString();
    int descents = 0;
    for (size_t i = 1; i < order.size(); ++i)
        descents += order[i] < order[i - 1] ? 1 : 0;
    // Exactly one descent: the numbers rise through the syntax errors, fall once where the
    // checker's findings begin, and rise again.
    EXPECT_EQ(descents, 1) << alone.toStdString();
    // Every other thread count must give the same text, character for character, as the
    // single-thread run.
    for (int threads : {2, 3, 8, 0})
        EXPECT_EQ(run(threads), alone) << threads << " threads";
}

// The model answers look-ups: globals, members through the prototype chain, and a file re-checked alone.
TEST(SemanticCheck, ModelLookups)
{
    QTemporaryDir dir;
    // Hero takes its class through the prototype Npc_Default, so classOf has to follow the
    // prototype to C_NPC.
    checkCase(dir, "// \xFC\r\nINSTANCE Hero (Npc_Default) { };\r\n");
    ProjectOptions options;
    options.builtInExternals = false;
    const ScriptProject project = loadProject({dir.filePath("Gothic.src")}, options);
    SemanticModel model;
    model.build(project);
    // Look-ups ignore letter case: "HERO" finds Hero, "Name" finds the member name, and
    // "hlp_random" finds the externals function.
    const Symbol* hero = model.global("HERO");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->kind, SymbolKind::Instance);
    const Symbol* cls = model.classOf(hero);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->name, "C_NPC");
    ASSERT_NE(model.member(cls, "Name"), nullptr);
    EXPECT_EQ(model.member(cls, "nothing"), nullptr);
    EXPECT_NE(model.global("hlp_random"), nullptr);
    // checkFile re-checks one file alone, given by its place in the project, here two after the
    // externals file, and finds nothing there.
    EXPECT_TRUE(model.checkFile(project.externalsFile + 2).empty());
}

// Every top-level declaration the parser finds is in the scanner's help list of the same files, except the
// second and later names of a list ("var int a, b;", "instance self, other (C_NPC);"), of which the scanner
// keeps the first only.
TEST(SemanticCheck, DeclarationsAgreeWithTheScannersHelpList)
{
    // The third file holds a block comment, a string containing declaration text, a list of
    // variables and a list of instances.
    const QByteArray files[] = {
        kBase,
        kExternals,
        "// Gr\xFC\xDF"
        "e\r\n/* block\r\n comment */\r\nconst int A = 1; const string S[2] = {\"var int fake;\", \"\"};\r\n"
        "var int b, c;\r\nfunc void F(var int p) { var int local; };\r\nprototype P(C_NPC) { };\r\n"
        "instance I(P) { }; instance J1, J2 (C_NPC);\r\nclass C_Y { var int m; };\r\n",
    };
    for (const QByteArray& bytes : files) {
        ParseOptions options;
        // Bodyless functions are allowed so that kExternals, whose last function has no body,
        // parses without errors.
        options.bodylessFunctions = true;
        const auto parsed = parseScript(SourceText(QStringLiteral("x.d"), bytes), options);
        ASSERT_FALSE(parsed->hasErrors()) << formatDiagnostic(parsed->diagnostics[0]).toStdString();
        QSet<QString> scanned;
        // The scanner reads decoded text with comments removed, so the bytes are first decoded as
        // code page 1252.
        const QString text = RemoveScannerComments(TextFile::decode(bytes, 1252).text);
        ReadDeclarations(text,
                         [&scanned](const ScannedDeclaration& d) { scanned.insert(CheckString(d.third).toUpper()); });
        QStringList missing;
        for (const Decl* d : parsed->decls) {
            const QString name = QString::fromLatin1(d->name.data(), qsizetype(d->name.size())).toUpper();
            if (!scanned.contains(name))
                missing << name;
        }
        // The allowed gaps are the second names of lists: OTHER in kBase, C and J2 in the third
        // file, none in kExternals.
        EXPECT_TRUE(missing.isEmpty() || missing == QStringList({"OTHER"}) || missing == QStringList({"C", "J2"}))
            << missing.join(' ').toStdString();
    }
}

// Every code's message is its line of the shipped language files: the English line is the built-in text, and
// every translation has the line.
TEST(SemanticCheck, MessagesAreLinesOfTheShippedLanguageFiles)
{
    // Each of the seven shipped language files is read from the data folder.
    for (const char* code : {"eng", "deu", "cze", "svk", "rus", "pol", "fra"}) {
        QFile file(QStringLiteral(MERVALIND_DATA_DIR "data/lng_%1.dat").arg(QLatin1String(code)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code;
        LanguageText lang;
        // Lines are split at "\r\n" only, so the files are expected with Windows line ends.
        lang.setLines(QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")));
        // Every code below Code::Count must have a non-empty line.
        for (int c = 0; c < int(Code::Count); ++c) {
            Diagnostic d;
            d.code = Code(c);
            ASSERT_TRUE(lang.has(languageLineOf(d.code))) << code << " " << codeName(d.code).toStdString();
            const QString text = lang.GetLangString(languageLineOf(d.code));
            EXPECT_FALSE(text.isEmpty()) << code << " " << codeName(d.code).toStdString();
            if (QLatin1String(code) == QLatin1String("eng"))
                EXPECT_EQ(text, englishMessage(d.code)) << codeName(d.code).toStdString();
            // diagnosticMessage, given a language, uses that language's line for the code, so each
            // file's text is what it returns.
            EXPECT_EQ(diagnosticMessage(d, &lang), text) << code;
        }
    }
}
