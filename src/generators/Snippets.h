#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The nineteen script skeletons of the snippet menu (Dialog > Snippets, and the "New" button of the second
// status line), in menu order.
enum class Snippet {
    VarInt,
    VarString,
    ConstInt,
    ConstString,
    FuncVoid,
    FuncInt,
    FuncString,
    Instance,
    Prototype,
    Class,
    If,
    IfElse,
    IfElseIf,
    IfElseIfElse,
    IfElseIfElseIf,
    IfElseIfElseIfElse,
    ForLoop,
    WhileLoop,
    Commentary,
};

struct SnippetEntry {
    Snippet snippet;
    QString menuId;   // the main menu action that inserts it
    int langLine;     // its caption's language line
    QString caption;  // built-in English caption
};

// All entries in menu order.
const std::vector<SnippetEntry>& snippetEntries();

// The lines one snippet writes, in order.
QStringList SnippetLines(Snippet snippet);
