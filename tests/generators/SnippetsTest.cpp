/*
 * Checks the code snippets: the exact lines each snippet writes, the menu order with its ids,
 * captions and language lines, and where inserted lines land relative to the caret. Expected text
 * is written with '\n' line breaks and split into lines for comparison.
 */
#include "generators/Snippets.h"

#include "TabsHost.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Splitting keeps empty parts, so a trailing '\n' becomes an empty last line.
QStringList split(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

TEST(Snippets, EveryEntryWritesItsSkeleton)
{
    // Lines joined by '\n'; a trailing '\n' is the empty last line.
    const std::pair<Snippet, const char*> rows[] = {
        {Snippet::VarInt, "  var int myvar;"},
        {Snippet::VarString, "  var string myvar;"},
        {Snippet::ConstInt, "  const int myconst = 1;"},
        {Snippet::ConstString, "  const string myconst = \"text\";"},
        {Snippet::FuncVoid, "func void myfunc()\n{\n  // code\n};\n"},
        {Snippet::FuncInt, "func int myfunc()\n{\n  // code\n};"},
        {Snippet::FuncString, "func string myfunc()\n{\n  // code\n};"},
        {Snippet::Instance, "instance myinstance()\n{\n  // code\n};\n"},
        {Snippet::Prototype, "prototype myprototype()\n{\n  // code\n};\n"},
        {Snippet::Class, "class myclass()\n{\n  // code\n};\n"},
        {Snippet::If, "  if (condition)\n  {\n    // code\n  };"},
        {Snippet::IfElse, "  if (condition)\n  {\n    // code\n  }\n  else\n  {\n    // code\n  };"},
        {Snippet::IfElseIf, "  if (condition)\n  {\n    // code\n  }\n  else if (condition2)\n  {\n    // code\n  };"},
        {Snippet::IfElseIfElse,
         "  if (condition)\n  {\n    // code\n  }\n  else if (condition2)\n  {\n    // code\n  }\n"
         "  else\n  {\n    // code\n  };"},
        {Snippet::IfElseIfElseIf,
         "  if (condition)\n  {\n    // code\n  }\n  else if (condition2)\n  {\n    // code\n  }\n"
         "  else if (condition3)\n  {\n    // code\n  };"},
        {Snippet::IfElseIfElseIfElse,
         "  if (condition)\n  {\n    // code\n  }\n  else if (condition2)\n  {\n    // code\n  }\n"
         "  else if (condition3)\n  {\n    // code\n  }\n  else\n  {\n    // code\n  };"},
        {Snippet::ForLoop, "repeat(i,5);\n  // code\nend;"},
        {Snippet::WhileLoop, "while(condition);\n  // code\nend;"},
        {Snippet::Commentary,
         "////////////////////////////////////////////////////////////////////////////////\n"
         "////    Comment here\n"
         "////////////////////////////////////////////////////////////////////////////////\n"},
    };
    // The row count must equal the number of snippet entries, so a new snippet without a row makes
    // the test fail.
    ASSERT_EQ(std::size(rows), snippetEntries().size());
    for (const auto& [snippet, expected] : rows)
        EXPECT_EQ(SnippetLines(snippet), split(expected)) << expected;
}

TEST(Snippets, MenuOrderIdsAndCaptions)
{
    const auto& entries = snippetEntries();
    ASSERT_EQ(entries.size(), 19u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(int(entries[i].snippet), int(i));
        EXPECT_EQ(entries[i].langLine, 145 + int(i));
        EXPECT_TRUE(entries[i].menuId.startsWith(QLatin1String("dialog.snippets.")));
    }
    EXPECT_EQ(entries.front().caption, QStringLiteral("variable - integer"));
    EXPECT_EQ(entries.back().caption, QStringLiteral("Commentary"));
    EXPECT_EQ(entries[15].menuId, QStringLiteral("dialog.snippets.if_elseif_elseif_else"));
}

TEST(Snippets, InsertedAboveTheCaretLine)
{
    {
        OneDocument doc;  // an empty document: the caret on line 1
        doc.insert(SnippetLines(Snippet::FuncVoid));
        EXPECT_EQ(doc.plainText(), QStringLiteral("func void myfunc()\n{\n  // code\n};\n\n"));
        EXPECT_EQ(doc.editor()->caretLine(), 5);
    }
    {
        OneDocument doc(QStringLiteral("first\nsecond line\nthird"));
        doc.editor()->setCaret(1, 4);  // in the middle of "second line"
        doc.insert(SnippetLines(Snippet::VarInt));
        EXPECT_EQ(doc.editor()->text(), QStringLiteral("first\n  var int myvar;\nsecond line\nthird"));
        EXPECT_EQ(doc.editor()->caretLine(), 2);
    }
}

}  // namespace
