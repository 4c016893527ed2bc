/*
 * Holds the snippet menu's table and the text of each script skeleton. snippetEntries pairs every
 * Snippet with its menu action, caption line and English caption, in menu order. SnippetLines
 * builds one snippet's lines from two shapes, a braced body and an if-chain, plus a few fixed
 * lists. Indentation uses SPACESCODE, one copy per level.
 */
#include "generators/Snippets.h"

#include "generators/CodeConventions.h"

const std::vector<SnippetEntry>& snippetEntries()
{
    // Built once, on the first call, and returned by reference after that. The language lines run
    // from 145 to 163, one per entry in this order.
    static const std::vector<SnippetEntry> entries = {
        {Snippet::VarInt, QStringLiteral("dialog.snippets.var_int"), 145, QStringLiteral("variable - integer")},
        {Snippet::VarString, QStringLiteral("dialog.snippets.var_string"), 146, QStringLiteral("variable - string")},
        {Snippet::ConstInt, QStringLiteral("dialog.snippets.const_int"), 147, QStringLiteral("constant - integer")},
        {Snippet::ConstString, QStringLiteral("dialog.snippets.const_string"), 148,
         QStringLiteral("constant - string")},
        {Snippet::FuncVoid, QStringLiteral("dialog.snippets.func_void"), 149, QStringLiteral("function - void")},
        {Snippet::FuncInt, QStringLiteral("dialog.snippets.func_int"), 150, QStringLiteral("function - integer")},
        {Snippet::FuncString, QStringLiteral("dialog.snippets.func_string"), 151, QStringLiteral("function - string")},
        {Snippet::Instance, QStringLiteral("dialog.snippets.instance"), 152, QStringLiteral("instance")},
        {Snippet::Prototype, QStringLiteral("dialog.snippets.prototype"), 153, QStringLiteral("prototype")},
        {Snippet::Class, QStringLiteral("dialog.snippets.class"), 154, QStringLiteral("class")},
        {Snippet::If, QStringLiteral("dialog.snippets.if"), 155, QStringLiteral("if")},
        {Snippet::IfElse, QStringLiteral("dialog.snippets.if_else"), 156, QStringLiteral("if else")},
        {Snippet::IfElseIf, QStringLiteral("dialog.snippets.if_elseif"), 157, QStringLiteral("if else if")},
        {Snippet::IfElseIfElse, QStringLiteral("dialog.snippets.if_elseif_else"), 158,
         QStringLiteral("if else if else")},
        {Snippet::IfElseIfElseIf, QStringLiteral("dialog.snippets.if_elseif_elseif"), 159,
         QStringLiteral("if else if else if")},
        {Snippet::IfElseIfElseIfElse, QStringLiteral("dialog.snippets.if_elseif_elseif_else"), 160,
         QStringLiteral("if else if else if else")},
        {Snippet::ForLoop, QStringLiteral("dialog.snippets.for_loop"), 161, QStringLiteral("for loop (Ikarus)")},
        {Snippet::WhileLoop, QStringLiteral("dialog.snippets.while_loop"), 162, QStringLiteral("while loop (Ikarus)")},
        {Snippet::Commentary, QStringLiteral("dialog.snippets.commentary"), 163, QStringLiteral("Commentary")},
    };
    return entries;
}

namespace {

// in1 and in2 indent by one and two SPACESCODE levels.
QString in1(const QString& text)
{
    return SPACESCODE + text;
}
QString in2(const QString& text)
{
    return SPACESCODE + SPACESCODE + text;
}

// The head and braces stay unindented and only the placeholder is indented; trailingEmpty adds a
// blank line after "};".
QStringList body(const QString& head, bool trailingEmpty)
{
    QStringList lines = {head, QStringLiteral("{"), in1(QStringLiteral("// code")), QStringLiteral("};")};
    if (trailingEmpty)
        lines << QString();
    return lines;
}

// An if-chain: the first branch is "if (condition)", then one line per further branch head ("else if (...)"
// or "else"). Every branch is a brace block with one code line; only the last closes with "};".
QStringList ifChain(const QStringList& laterHeads)
{
    // For IfElse the heads are "if (condition)" and "else", and the loop writes if, {, // code, },
    // else, {, // code, };. Every head and brace sits at one level and the placeholders at two.
    QStringList heads = {QStringLiteral("if (condition)")};
    heads << laterHeads;
    QStringList lines;
    for (int i = 0; i < heads.size(); ++i) {
        lines << in1(heads[i]) << in1(QStringLiteral("{")) << in2(QStringLiteral("// code"));
        lines << in1(i + 1 == heads.size() ? QStringLiteral("};") : QStringLiteral("}"));
    }
    return lines;
}

}  // namespace

QStringList SnippetLines(Snippet snippet)
{
    const QString elseIf2 = QStringLiteral("else if (condition2)");
    const QString elseIf3 = QStringLiteral("else if (condition3)");
    const QString otherwise = QStringLiteral("else");
    // func int and func string get no trailing blank line; func void, instance, prototype and
    // class do.
    switch (snippet) {
    case Snippet::VarInt: return {in1(QStringLiteral("var int myvar;"))};
    case Snippet::VarString: return {in1(QStringLiteral("var string myvar;"))};
    case Snippet::ConstInt: return {in1(QStringLiteral("const int myconst = 1;"))};
    case Snippet::ConstString: return {in1(QStringLiteral("const string myconst = \"text\";"))};
    case Snippet::FuncVoid: return body(QStringLiteral("func void myfunc()"), true);
    case Snippet::FuncInt: return body(QStringLiteral("func int myfunc()"), false);
    case Snippet::FuncString: return body(QStringLiteral("func string myfunc()"), false);
    case Snippet::Instance: return body(QStringLiteral("instance myinstance()"), true);
    case Snippet::Prototype: return body(QStringLiteral("prototype myprototype()"), true);
    case Snippet::Class: return body(QStringLiteral("class myclass()"), true);
    case Snippet::If: return ifChain({});
    case Snippet::IfElse: return ifChain({otherwise});
    case Snippet::IfElseIf: return ifChain({elseIf2});
    case Snippet::IfElseIfElse: return ifChain({elseIf2, otherwise});
    case Snippet::IfElseIfElseIf: return ifChain({elseIf2, elseIf3});
    case Snippet::IfElseIfElseIfElse: return ifChain({elseIf2, elseIf3, otherwise});
    // The loop heads and "end;" are unindented; only the placeholder between them is indented.
    case Snippet::ForLoop:
        return {QStringLiteral("repeat(i,5);"), in1(QStringLiteral("// code")), QStringLiteral("end;")};
    case Snippet::WhileLoop:
        return {QStringLiteral("while(condition);"), in1(QStringLiteral("// code")), QStringLiteral("end;")};
    case Snippet::Commentary: {
        // The comment block is a line of 80 slashes, the caption line, another 80 slashes and a
        // blank line.
        const QString slashes(80, QLatin1Char('/'));
        return {slashes, QStringLiteral("////    Comment here"), slashes, QString()};
    }
    }
    // Reached only for a value outside the listed enumerators, which yields no lines.
    return {};
}
