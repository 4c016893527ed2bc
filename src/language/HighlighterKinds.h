#pragma once

#include <QString>
#include <QStringList>

// Highlighter and completion kinds of a document (TEdit::HIGHLIGHT, TEdit::AUTOCOMPLETOR). Plain integers, as
// they are stored in the document record.
enum HighlighterKind : int {
    HIGHNONE = 0,
    HIGHGOTHIC = 1,
    HIGHPASCAL = 2,
    HIGHFREEPASCAL = 3,
    HIGHCPP = 4,
    HIGHJAVA = 5,
    HIGHTEX = 6,
    HIGHVB = 7,
    HIGHPERL = 8,
    HIGHHTML = 9,
    HIGHXML = 10,
    HIGHLFM = 11,
    HIGHSQL = 12,
    HIGHUNIXSHELL = 13,
    HIGHCSS = 14,
    HIGHPHP = 15,
    HIGHPYTHON = 16,
    HIGHINI = 17,
    HighlighterKindCount = 18,
};

enum CompletionKind : int { AUTONONE = 0, AUTOGOTHIC = 1 };

struct HighlighterChoice {
    int HIGHLIGHT = HIGHNONE;
    int AUTOCOMPLETOR = AUTONONE;
    bool operator==(const HighlighterChoice&) const = default;
};

// The kinds a file gets from its name: the extension from the last "." on, lower-cased; an extension of one
// character or none gives no highlighter; the kinds are tried in their order, so ".inc" is Free Pascal, not
// PHP; only the Gothic kind brings completion.
HighlighterChoice HighlighterChoiceForFile(const QString& fileName);

// The extensions a kind is chosen for automatically (with the dot, lower case); empty for None and Pascal.
const QStringList& HighlighterExtensions(int kind);

// The kinds in the order of the "Syntax Highlighter" submenu.
const QList<int>& HighlighterMenuOrder();
// The built-in English caption of a kind's menu item ("None" for anything outside 1..17).
QString HighlighterCaption(int kind);
// A value outside 1..17 is None.
inline int NormalizedHighlighterKind(int kind)
{
    return kind >= 1 && kind < HighlighterKindCount ? kind : HIGHNONE;
}
