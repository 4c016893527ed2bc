/*
 * Maps each highlighter kind to a menu caption and the file extensions that select it, through one
 * table indexed by the kind's value. Choosing a kind for a file looks its lower-cased extension up
 * in that table. The caption and extension getters normalize the kind first, so any integer can be
 * passed to them.
 */
#include "language/HighlighterKinds.h"

#include <array>

namespace {

struct KindRow {
    const char* caption;
    QStringList extensions;
};

// Rows stand in HighlighterKind order, with row k for kind k; the static table is built on the
// first call.
const std::array<KindRow, HighlighterKindCount>& kindTable()
{
    static const std::array<KindRow, HighlighterKindCount> rows = {{
        {"None", {}},
        {"Gothic File (*.d, *.src, *.mds, *.asc, *.pml, *.zen)", {".d", ".src", ".pml", ".mds", ".asc", ".zen"}},
        {"Pascal (*.pas,*.dpr,*.dpk,*.inc)", {}},
        {"Free Pascal (*.pas,*.dpr,*.dpk,*.inc)", {".pas", ".dpr", ".dpk", ".inc"}},
        {"C++ (*.c,*.cpp,*.h,*.hpp,*.hh)", {".c", ".cpp", ".h", ".hpp", ".hh"}},
        {"Java (*.java)", {".java"}},
        {"TeX (*.tex)", {".tex"}},
        {"Visual Basic (*.bas)", {".bas"}},
        {"Perl (*.pl,*.pm,*.cgi)", {".pl", ".pm", ".cgi"}},
        {"HTML Document (*.htm,*.html)", {".html", ".htm"}},
        {"XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)", {".xml", ".xsd", ".xsl", ".xslt", ".dtd"}},
        {"Lazarus Form Files (*.lfm)", {".lfm"}},
        {"SQL (*.sql)", {".sql"}},
        {"UNIX Shell Files (*.sh)", {".sh"}},
        {"CSS (*.css)", {".css"}},
        {"PHP (*.php,*.php3,*.phtml,*.inc)", {".php", ".php3", ".phtml"}},
        {"Python (*.py)", {".py"}},
        {"Ini File (*.ini, *.vm)", {".ini", ".vm"}},
    }};
    return rows;
}

}  // namespace

HighlighterChoice HighlighterChoiceForFile(const QString& fileName)
{
    HighlighterChoice choice;
    // The extension runs from the last dot, dot included: "Story.D" gives ".d", which is Gothic
    // and also brings Gothic completion.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return choice;
    const QString extension = fileName.mid(dot).toLower();
    // A name ending in a dot yields just "." and no highlighter.
    if (extension.size() <= 1)
        return choice;
    // Starting at HIGHGOTHIC skips None's empty row; the first row that matches wins.
    for (int kind = HIGHGOTHIC; kind < HighlighterKindCount; ++kind) {
        if (kindTable()[kind].extensions.contains(extension)) {
            choice.HIGHLIGHT = kind;
            if (kind == HIGHGOTHIC)
                choice.AUTOCOMPLETOR = AUTOGOTHIC;
            break;
        }
    }
    return choice;
}

const QStringList& HighlighterExtensions(int kind)
{
    // Normalizing keeps the index inside the table, so any out-of-range kind gets None's empty
    // list.
    return kindTable()[NormalizedHighlighterKind(kind)].extensions;
}

const QList<int>& HighlighterMenuOrder()
{
    // Each of the 18 kinds appears once, in an order that differs from their values.
    static const QList<int> order = {HIGHNONE, HIGHGOTHIC, HIGHINI, HIGHPASCAL, HIGHFREEPASCAL, HIGHLFM,
                                     HIGHJAVA, HIGHCPP,    HIGHVB,  HIGHHTML,   HIGHXML,        HIGHPHP,
                                     HIGHPERL, HIGHPYTHON, HIGHSQL, HIGHCSS,    HIGHTEX,        HIGHUNIXSHELL};
    return order;
}

QString HighlighterCaption(int kind)
{
    return QString::fromLatin1(kindTable()[NormalizedHighlighterKind(kind)].caption);
}
