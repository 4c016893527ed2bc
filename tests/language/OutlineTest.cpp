/*
 * Checks BuildOutlineEntries, which sorts the declarations of a text into categories and keeps
 * only the keyword, type and name of each.
 */
#include "language/Outline.h"

#include <gtest/gtest.h>

namespace {

// All entries, each prefixed with its category number: "2:func void Foo".
QStringList flat(const OutlineEntries& entries)
{
    // Categories are walked in number order, so entries of one kind group together whatever their
    // order in the text.
    QStringList out;
    for (int k = 0; k < OutlineCategoryCount; ++k)
        for (const QString& e : entries.categories[k])
            out << QString::number(k) + u':' + e;
    return out;
}

}  // namespace

TEST(Outline, ReadsDeclarationsByKind)
{
    struct Row {
        const char* text;
        QStringList expected;
    };
    // Category numbers here are 0 const, 1 var, 2 func, 3 prototype, 4 instance and 5 class. Only
    // the first name is kept, and characters other than ASCII letters, digits and underscore are
    // dropped from it ("arr[MAX]" becomes "arrMAX"). Comments and strings hide keywords, a removed
    // comment joins the two halves of a name, and an unclosed string ends at its line.
    const Row rows[] = {
        {"", {}},
        {"// nothing here\r\n", {}},
        {"var int a, b;", {"1:var int a"}},
        {"const int MAX = 5;", {"0:const int MAX"}},
        {"instance DIA_Orlun_Hello (C_INFO)\r\n{\r\n};", {"4:instance DIA_Orlun_Hello"}},
        {"var int arr[MAX];", {"1:var int arrMAX"}},
        {"FUNC VOID Init_Hero() { var string s; };", {"1:var string s", "2:FUNC VOID Init_Hero"}},
        {"prototype Mil_Proto(C_NPC) {}; class C_Foo { var int x; };",
         {"1:var int x", "3:prototype Mil_Proto", "5:class C_Foo"}},
        {"/* func void Hidden() */\r\n// var int h;\r\nfunc int Shown()", {"2:func int Shown"}},
        {"s = \"func void InString()\";\r\nfunc void After()", {"2:func void After"}},
        {"func void\r\nFoo()", {"2:func void Foo"}},
        {"func\tint Get()", {}},  // "funcint" is no keyword
        {"Foo/*x*/Bar", {}},
        {"var int Foo/*x*/Bar;", {"1:var int FooBar"}},
        {"x = \"open\r\nvar int y;", {"1:var int y"}},
        {"x = \"abc\r\nvar int y;", {"1:var int y"}},
        {"instance Ärger_Ö1(C_NPC)", {"4:instance rger_1"}},
    };
    for (const Row& row : rows) {
        const OutlineEntries entries = BuildOutlineEntries(QString::fromUtf8(row.text));
        EXPECT_EQ(flat(entries), row.expected) << row.text;
        EXPECT_EQ(entries.total(), row.expected.size()) << row.text;
    }
}

TEST(Outline, UnclosedStringEndsAtItsLineWithoutLeakingItsLastCharacter)
{
    // The string's last character is not code: it must not become a declaration's word.
    const OutlineEntries entries = BuildOutlineEntries(u"var int \"x\r\nName;");
    ASSERT_EQ(entries.categories[OutlineVar].size(), 1);
    EXPECT_EQ(entries.categories[OutlineVar].first(), QStringLiteral("var int Name"));
}
