#include "language/script/ScriptParser.h"

#include <gtest/gtest.h>

using namespace Script;

namespace {

std::unique_ptr<ParsedFile> parse(const QByteArray& text, ParseOptions options = {})
{
    return parseScript(SourceText(QStringLiteral("t.d"), text), options);
}

QString diagnosticsOf(const ParsedFile& f)
{
    QStringList lines;
    for (const Diagnostic& d : f.diagnostics)
        lines << formatDiagnostic(d);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Every form the game's scripts use parses without a word of complaint.
TEST(ScriptParser, LanguageAsTheScriptsUseIt)
{
    const char* cases[] = {
        "CONST INT A = 1; const int b = -A + 2 * (3 - 1) % 4;",
        "const float F = 1.5; const float G = -0.25; const float H = 1.;",
        "const string NAMES[2] = {\"a\", \"b\"}; const int SIZES[A] = {1, 2};",
        "var int a, b[3]; var int c, var int d; var string s;",
        "var C_NPC self;",
        "class C_X { var int v; var string list[4]; var func f; var int a, b; };",
        "prototype P(C_X) { v = 1; list[0] = \"x\"; };",
        "instance I(P) { v = 2; B_Do(slf); };",
        "instance I2(C_X);",
        "instance self, other (C_NPC);",
        "func int F(var int a, var C_NPC n) { return a; };",
        "func void V() { return; };",
        "func void G() { if a { b = 1; } else if (c) { d = 2; } else { e = 3; }; };",
        "func void H() { if (a) && (b) || !c { x(); } };",  // no ";" after the if: the game takes it
        "func void K() { x = 1; x += 1; x -= 1; x *= 2; x /= 2; self.attribute[ATR_HP] = 5; };",
        "func void L() { a = b.c; d = b.e[F]; f = (1 << 2) | (8 >> 1) & ~0; g = a <= b && a >= c || a != d; };",
        "func void 1hAttack() { _@(x); MEM_Read^Int(_@s(y)); };",
        "func void M() { var int string; string = 1; var int if; };",  // keywords are not reserved
        "func int N() { return Hlp_Random(5) + Foo(1, \"s\", 2.5); };",
        "FUNC VOID Upper() { IF X { RETURN; }; };",
        "func void O() { ;; };",
        "// only a comment\r\n/* and a block */",
        "func void P() {}; /* a block comment open at the end",
        "var int x; // a line comment at the end",
    };
    for (const char* text : cases) {
        const auto f = parse(text);
        EXPECT_TRUE(f->diagnostics.empty()) << text << "\n" << diagnosticsOf(*f).toStdString();
    }
}

TEST(ScriptParser, TreeShapeAndPrecedence)
{
    const auto f = parse(
        "func int F(var int a) { var int x, y; x = a + 2 * 3 == 7 && !a; if a { return 1; } "
        "else { return 2; }; };\r\ninstance A, B (C_NPC);");
    ASSERT_TRUE(f->diagnostics.empty()) << diagnosticsOf(*f).toStdString();
    ASSERT_EQ(f->decls.size(), 3u);
    const Decl* fn = f->decls[0];
    EXPECT_EQ(fn->kind, DeclKind::Func);
    EXPECT_EQ(fn->name, "F");
    EXPECT_EQ(fn->type.kind, TypeKind::Int);
    ASSERT_EQ(fn->paramCount, 1u);
    EXPECT_EQ(fn->params[0]->name, "a");
    ASSERT_EQ(fn->body->count, 4u);  // x, y, the assignment, the if
    EXPECT_EQ(fn->body->stmts[1]->decl->name, "y");
    const Stmt* assign = fn->body->stmts[2];
    ASSERT_EQ(assign->kind, StmtKind::Assign);
    // ((a + (2 * 3)) == 7) && (!a)
    const Expr* e = assign->value;
    ASSERT_EQ(e->kind, ExprKind::Binary);
    EXPECT_EQ(e->op, Tok::AndAnd);
    EXPECT_EQ(e->b->kind, ExprKind::Unary);
    const Expr* eq = e->a;
    EXPECT_EQ(eq->op, Tok::Equal);
    EXPECT_EQ(eq->a->op, Tok::Plus);
    EXPECT_EQ(eq->a->b->op, Tok::Star);
    EXPECT_EQ(f->text(e->range), "a + 2 * 3 == 7 && !a");
    const Stmt* branch = fn->body->stmts[3];
    ASSERT_EQ(branch->kind, StmtKind::If);
    ASSERT_EQ(branch->branchCount, 2u);
    EXPECT_EQ(branch->branches[1].condition, nullptr);
    EXPECT_EQ(f->decls[1]->name, "A");
    EXPECT_EQ(f->decls[2]->name, "B");
    EXPECT_EQ(f->decls[2]->parent, "C_NPC");
    EXPECT_EQ(f->decls[2]->body, nullptr);
}

// Byte offsets stay byte offsets; lines, columns and UTF-16 offsets count what an editor shows.
TEST(ScriptParser, RangesInBytesAndUtf16)
{
    // Windows-1252: one byte per character.
    const auto ansi = parse(
        "// Gr\xFC\xDF"
        "e\r\nfunc void A() { x = 1 };\r\n");
    ASSERT_EQ(ansi->diagnostics.size(), 1u);
    const Diagnostic& a = ansi->diagnostics[0];
    EXPECT_EQ(a.start.line, 2);
    EXPECT_EQ(a.start.column, 22);
    EXPECT_EQ(a.start.byte, 31u);
    EXPECT_EQ(a.start.utf16, 31u);
    // UTF-8: "ü" and "ß" are two bytes and one UTF-16 unit each; "𝄞" four bytes and two units.
    const auto utf8 = parse(
        "// Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9D\x84\x9E\r\nfunc void A() { s = \"\xC3\xBC\" 1; };");
    ASSERT_EQ(utf8->diagnostics.size(), 1u) << diagnosticsOf(*utf8).toStdString();
    const Diagnostic& u = utf8->diagnostics[0];
    EXPECT_EQ(u.start.line, 2);
    EXPECT_EQ(u.start.column, 24);  // right after the string: a missing ";"
    EXPECT_EQ(u.start.byte, 41u);
    EXPECT_EQ(u.start.utf16, 13u + 23u);
}

// Each fault is reported once, where it is; the parser finds its feet again and reports the next one.
TEST(ScriptParser, RecoversAndReportsEachFaultOnce)
{
    struct Case {
        const char* text;
        QStringList expected;  // line:column code
    };
    const Case cases[] = {
        {"func void A() {\n x = ;\n y = 2 z = 3;\n};\nfunc void B() { q(; };\n", {"2:6 D101", "3:7 D101", "5:19 D101"}},
        {"func void A() {\n if x { y = 1;\n};\nfunc void B() { };\n", {"4:1 D101"}},  // if block not closed
        {"instance X(C_NPC { };\nconst int A = 1;\nclass Y { int v; };\n", {"1:18 D101", "3:11 D101"}},
        {"const int A = 1;$\nvar int b;\n", {"1:17 D103"}},
        {"func void A() { s = \"open;\n};\n", {"1:21 D102"}},
        {"func void A() { x = 1; }\nfunc void B() { };\n", {"1:25 D101"}},
        {"Just some prose, as a manual would have it.\n", {"1:1 D101"}},
    };
    for (const Case& c : cases) {
        const auto f = parse(c.text);
        QStringList got;
        for (const Diagnostic& d : f->diagnostics)
            got << QStringLiteral("%1:%2 %3").arg(d.start.line).arg(d.start.column).arg(codeName(d.code));
        EXPECT_EQ(got.join(' ').toStdString(), c.expected.join(' ').toStdString()) << c.text << "\n"
                                                                                   << diagnosticsOf(*f).toStdString();
    }
}

TEST(ScriptParser, MessagesNameWhatWasExpected)
{
    const auto f = parse("func void A() {\r\n\tx = 1\r\n};");
    ASSERT_EQ(f->diagnostics.size(), 1u);
    EXPECT_EQ(formatDiagnostic(f->diagnostics[0]), QStringLiteral("t.d:2:7: D101 Expected \";\", found \"}\""));
    EXPECT_EQ(f->diagnostics[0].end.byte, f->diagnostics[0].start.byte);  // a place, not a stretch of text
}

TEST(ScriptParser, MixedLogicWarnsOnlyOnRequest)
{
    const QByteArray text = "func void A() { if a && b || c { }; if (a && b) || c { }; if a || (b && c) { }; };";
    EXPECT_TRUE(parse(text)->diagnostics.empty());
    ParseOptions options;
    options.warnMixedLogic = true;
    const auto f = parse(text, options);
    ASSERT_EQ(f->diagnostics.size(), 1u) << diagnosticsOf(*f).toStdString();
    EXPECT_EQ(f->diagnostics[0].code, Code::MixedLogic);
    EXPECT_EQ(f->diagnostics[0].severity, Severity::Warning);
    EXPECT_EQ(f->text(Range{f->diagnostics[0].start.byte, f->diagnostics[0].end.byte}), "a && b || c");
}

// The engine's externals file has its own habits: no bodies, "var" for "func", parameters without "var".
TEST(ScriptParser, ExternalsFileForms)
{
    const QByteArray text =
        "FUNC INT Hlp_IsItem (VAR C_Item item, VAR INT id)\r\n"
        "FUNC C_NPC Hlp_GetNpc (VAR INT id) { };\r\n"
        "VAR INT Wld_DetectNpcEx (VAR C_NPC self, VAR INT id)\r\n"
        "func void PrintDebugCh (int ch, String text) { };\r\n";
    EXPECT_FALSE(parse(text)->diagnostics.empty());
    ParseOptions options;
    options.bodylessFunctions = true;
    const auto f = parse(text, options);
    EXPECT_TRUE(f->diagnostics.empty()) << diagnosticsOf(*f).toStdString();
    ASSERT_EQ(f->decls.size(), 4u);
    EXPECT_EQ(f->decls[2]->kind, DeclKind::Func);
    EXPECT_EQ(f->decls[2]->paramCount, 2u);
    EXPECT_EQ(f->decls[3]->params[1]->type.kind, TypeKind::String);
    EXPECT_TRUE(isExternalsFile(QStringLiteral("/x/AI/AI_INTERN/EXTERNALS.D")));
}

// Names compare and hash with ASCII letter case ignored and every other byte as it is, whatever their length
// (the comparison works eight bytes at a time, so lengths around 8 and 16 matter).
TEST(ScriptNames, LetterCaseOnlyForAsciiLetters)
{
    const auto reference = [](const std::string& a, const std::string& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
            if (up(a[i]) != up(b[i]))
                return false;
        }
        return true;
    };
    // Bytes next to the letters' edges ("@" "[" "`" "{"), the 0x20 pairs that are no letters ("^" "~", "_"
    // DEL), digits and code-page letters (Windows-1252 "ä" "Ä").
    const std::string alphabet =
        "aAzZ@[`{^~_\x7F"
        "09\xE4\xC4mM";
    for (size_t length = 0; length <= 19; ++length) {
        for (size_t k = 0; k < alphabet.size(); ++k) {
            std::string a(length, 'x');
            for (size_t i = 0; i < length; ++i)
                a[i] = alphabet[(i * 7 + k) % alphabet.size()];
            for (size_t at = 0; at < length; ++at) {
                for (char other : alphabet) {
                    std::string b = a;
                    b[at] = other;
                    const bool same = reference(a, b);
                    ASSERT_EQ(sameName(a, b), same) << a << " / " << b;
                    if (same)
                        ASSERT_EQ(nameHash(a), nameHash(b)) << a << " / " << b;
                }
            }
        }
    }
    EXPECT_FALSE(sameName("abc", "abcd"));
    EXPECT_TRUE(sameName("Hlp_GetNpc", "HLP_GETNPC"));
    EXPECT_FALSE(sameName("MEM_@", "MEM_`"));
}

// Lines end at "\n", "\r\n" and a lone "\r", wherever they fall among the blocks of bytes the index reads,
// and at the end of the text; every byte offset gets the line and column counted one byte at a time.
TEST(ScriptSource, LinesEndWhereverTheLineEndsFall)
{
    const char* ends[] = {"\n", "\r\n", "\r"};
    for (int seed = 0; seed < 60; ++seed) {
        QByteArray text;
        for (int part = 0; part < 12 + seed % 24; ++part) {
            text += QByteArray((seed * 5 + part * 3) % 11, 'a' + char(part));
            text += ends[(seed + part) % 3];
        }
        text += QByteArray(seed % 9, 'z');
        if (seed % 4 == 0)
            text += "\r";
        const SourceText source(QStringLiteral("t.d"), text);
        // Counted before any place is asked for (the lines are then counted, not indexed), and after.
        const int counted = source.lineCount();
        int line = 1, column = 1;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const Position p = source.position(uint32_t(i));
            ASSERT_EQ(p.line, line) << "seed " << seed << " offset " << i;
            ASSERT_EQ(p.column, column) << "seed " << seed << " offset " << i;
            if (i == text.size())
                break;
            const bool crlf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            if ((text[i] == '\n' || text[i] == '\r') && !crlf) {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        EXPECT_EQ(source.lineCount(), line) << "seed " << seed;
        EXPECT_EQ(counted, line) << "seed " << seed;
    }
}

// Strings and "//" comments end at their quote or at the line's end, whatever their length (they are searched
// many bytes at a time): the token after them starts where it should.
TEST(ScriptLexer, StringsAndCommentsEndWhereTheyShould)
{
    for (int length = 0; length <= 35; ++length) {
        const QByteArray body(length, '\xE4');
        struct Case {
            QByteArray text;
            Tok first;
            int firstEnd;  // -1: no token before the name "x"
        };
        const Case cases[] = {
            {"\"" + body + "\"x", Tok::String, length + 2},
            {"\"" + body + "\r\nx", Tok::UnclosedString, length + 1},
            {"\"" + body + "\rx", Tok::UnclosedString, length + 1},
            {"\"" + body + "\nx", Tok::UnclosedString, length + 1},
            {"//" + body + "\"\r\nx", Tok::End, -1},
            {"//" + body + "\nx", Tok::End, -1},
            {"/*" + body + "*/x", Tok::End, -1},
        };
        for (const Case& c : cases) {
            const std::vector<Token> tokens = lexScript(c.text.constData(), uint32_t(c.text.size()));
            const size_t nameAt = c.firstEnd < 0 ? 0 : 1;
            ASSERT_EQ(tokens.size(), nameAt + 2) << length << ": " << c.text.toStdString();
            if (c.firstEnd >= 0) {
                EXPECT_EQ(tokens[0].kind, c.first) << length;
                EXPECT_EQ(tokens[0].end, uint32_t(c.firstEnd)) << length;
            }
            EXPECT_EQ(tokens[nameAt].kind, Tok::Name) << length << ": " << c.text.toStdString();
            EXPECT_EQ(tokens[nameAt].begin, uint32_t(c.text.size() - 1)) << length;
        }
        // Open at the end of the text.
        const QByteArray open = "\"" + body;
        const std::vector<Token> tokens = lexScript(open.constData(), uint32_t(open.size()));
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].kind, Tok::UnclosedString);
        EXPECT_EQ(tokens[0].end, uint32_t(open.size()));
    }
}

// A name runs over letters, digits, "_", "@", "^" and every byte above ASCII, and ends at any other byte,
// wherever that byte falls among the blocks of bytes the lexer reads.
TEST(ScriptLexer, NamesEndAtTheFirstByteOutsideThem)
{
    const auto inName = [](int b) {
        return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '@' ||
               b == '^' || b >= 0x80;
    };
    for (int b = 0; b < 256; ++b) {
        for (int before = 1; before <= 20; ++before) {
            const QByteArray text = QByteArray(before, 'k') + char(b) + QByteArray(17, 'q');
            const std::vector<Token> tokens = lexScript(text.constData(), uint32_t(text.size()));
            ASSERT_GE(tokens.size(), 2u);
            EXPECT_EQ(tokens[0].kind, Tok::Name) << b;
            EXPECT_EQ(tokens[0].end, uint32_t(inName(b) ? text.size() : before)) << "byte " << b << " after " << before;
        }
    }
}
