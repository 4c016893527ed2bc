/*
 * Finds the first B_SetNpcVisual call in a script's text, reports its five values after self with
 * their offsets, and writes new values back or builds a fresh call for the clipboard.
 * findNpcVisualCall walks the text with skipSpace, which steps over blanks and comments, and hands
 * the argument list to readArguments. The offsets it stores are what replaceNpcVisualWords uses
 * later, so both calls must get the same unchanged text. npcVisualCallText needs no scan: it
 * builds its text from the values alone.
 */
#include "generators/NpcAppearance.h"

#include <QStringList>

#include <vector>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Moves `i` over blanks and comments.
qsizetype skipSpace(const QString& t, qsizetype i)
{
    const qsizetype n = t.size();
    while (i < n) {
        if (t.at(i).isSpace()) {
            ++i;
        } else if (t.mid(i, 2) == QLatin1String("//")) {
            while (i < n && t.at(i) != QLatin1Char('\n') && t.at(i) != QLatin1Char('\r'))
                ++i;
        } else if (t.mid(i, 2) == QLatin1String("/*")) {
            // An unclosed block comment swallows the rest of the text, so the caller gets n back.
            const qsizetype end = t.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

struct Argument {
    QString word;
    // For a string this is the first character after the opening quote, so a replacement leaves
    // the quotes in place.
    qsizetype start = 0;
    bool single = false;  // one word or one string, nothing else
};

// Reads the arguments from just after "(" to the closing ")"; false when the call does not close.
bool readArguments(const QString& t, qsizetype i, std::vector<Argument>& arguments)
{
    const qsizetype n = t.size();
    Argument current;
    // pieces counts the tokens of the current argument, and only the first token at depth 0 sets
    // word and start. "a + 1" counts three pieces and "-5" counts two, so neither is single; an
    // empty argument counts none and is not single either.
    int pieces = 0;
    auto finish = [&] {
        current.single = pieces == 1;
        arguments.push_back(current);
        current = Argument();
        pieces = 0;
    };
    // depth counts open inner parentheses, so commas inside an inner call do not split arguments
    // and its ")" does not end the list. The "(" itself counts as a piece, so an argument like
    // f(x) is never single.
    int depth = 0;
    while (true) {
        i = skipSpace(t, i);
        if (i >= n)
            return false;
        const QChar c = t.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = t.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return false;
            if (pieces++ == 0 && depth == 0) {
                current.word = t.mid(i + 1, end - i - 1);
                current.start = i + 1;
            }
            i = end + 1;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < n && isWordChar(t.at(end)))
                ++end;
            if (pieces++ == 0 && depth == 0) {
                current.word = t.mid(i, end - i);
                current.start = i;
            }
            i = end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++pieces;
            ++i;
        } else if (c == QLatin1Char(')')) {
            if (depth == 0) {
                finish();
                return true;
            }
            --depth;
            ++i;
        } else if (c == QLatin1Char(',') && depth == 0) {
            finish();
            ++i;
        } else {
            ++pieces;  // an operator: the argument is more than one word
            ++i;
        }
    }
}

}  // namespace

NpcVisualCall findNpcVisualCall(const QString& t)
{
    static const QString name = QStringLiteral("B_SetNpcVisual");
    NpcVisualCall call;
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool afterWord = false;  // a name right after a word is declared ("func void B_SetNpcVisual"), not called
    while (i < n) {
        const qsizetype after = skipSpace(t, i);
        if (after != i) {
            i = after;
            continue;
        }
        const QChar c = t.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype end = t.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? n : end + 1;
            afterWord = false;
            continue;
        }
        if (!isWordChar(c)) {
            ++i;
            afterWord = false;
            continue;
        }
        qsizetype end = i;
        while (end < n && isWordChar(t.at(end)))
            ++end;
        // Blanks and comments do not clear afterWord, so a name separated from the previous word
        // only by space is skipped, as in "func void B_SetNpcVisual".
        const bool declared = afterWord;
        afterWord = true;
        if (!declared && end - i == name.size() &&
            QStringView(t).mid(i, end - i).compare(name, Qt::CaseInsensitive) == 0) {
            // The first call decides: whatever it holds, no later one is taken instead.
            const qsizetype open = skipSpace(t, end);
            std::vector<Argument> arguments;
            // The call is accepted only if "(" follows the name, the list closes, there are
            // exactly six arguments and the first is the single word self in any case; then each
            // of the other five must be single and non-empty.
            if (open < n && t.at(open) == QLatin1Char('(') && readArguments(t, open + 1, arguments) &&
                arguments.size() == 6 && arguments[0].single &&
                arguments[0].word.compare(QLatin1String("self"), Qt::CaseInsensitive) == 0) {
                bool single = true;
                for (std::size_t a = 1; a < 6; ++a)
                    single = single && arguments[a].single && !arguments[a].word.isEmpty();
                if (single) {
                    call.found = true;
                    // Argument 0 (self) is dropped, so words[0] holds the gender and starts[0] its
                    // offset.
                    for (std::size_t a = 0; a < 5; ++a) {
                        call.words[a] = arguments[a + 1].word;
                        call.starts[a] = arguments[a + 1].start;
                    }
                }
            }
            return call;
        }
        i = end;
    }
    return call;
}

QString replaceNpcVisualWords(const QString& text, const NpcVisualCall& call, const NpcVisualValues& values)
{
    if (!call.found)
        return text;
    QString out = text;
    // Replacing from the last word to the first keeps the earlier offsets valid when lengths
    // change. Growing a four-letter word at offset 20 to six letters would shift every later start
    // by two, but those later words have already been replaced.
    for (int a = 4; a >= 0; --a)
        out.replace(call.starts[std::size_t(a)], call.words[std::size_t(a)].size(), values[std::size_t(a)]);
    return out;
}

QString npcVisualCallText(const NpcVisualValues& v, bool oneLine)
{
    // Only the head, index 1, is put in quotes; the other four values go in as given.
    const QString head = QLatin1Char('"') + v[1] + QLatin1Char('"');
    if (oneLine)
        return QStringLiteral("B_SetNpcVisual(self,") + v[0] + QLatin1Char(',') + head + QLatin1Char(',') + v[2] +
               QLatin1Char(',') + v[3] + QLatin1Char(',') + v[4] + QStringLiteral(");");
    return QStringList{QStringLiteral("B_SetNpcVisual(self,") + v[0] + QLatin1Char(','), head + QLatin1Char(','),
                       v[2] + QLatin1Char(','), v[3] + QLatin1Char(','), v[4] + QStringLiteral(");")}
        .join(QLatin1Char('\n'));
}
