/*
 * Implements the basic syntax check with plain text searches instead of a lexer, so brackets,
 * quotes and ids inside comments and strings count as well. SyntaxCheck runs the pair check for
 * round brackets and braces, the quote parity check, the "}" rule and the duplicate dialogue-id
 * search in that order. Each step writes its own panel lines, and the counts come back to the
 * caller. Offsets are turned into 1-based line numbers through a ScriptBuffer built from the same
 * text.
 */
#include "language/checks/SyntaxCheck.h"

#include "core/Language.h"
#include "language/TextStepping.h"
#include "language/checks/CheckLines.h"

#include <QSet>

namespace {

constexpr QChar kQuote = u'"';

QString lineSuffix(int line, const LanguageText& l)
{
    return QStringLiteral(" - ") + l.GetLangString(CheckLine::Line) + u' ' + QString::number(line) + u'.';
}

QString wrongNumberOf(const LanguageText& l)
{
    return l.GetLangString(CheckLine::Error) + QStringLiteral(": ") + l.GetLangString(CheckLine::Wrong) + u' ' +
           l.GetLangString(CheckLine::NumberOf) + u' ';
}

QString pairText(QStringView open, QStringView close, int line, const LanguageText& l)
{
    return wrongNumberOf(l) + l.GetLangString(CheckLine::Symbols) + u' ' + open.toString() + u' ' +
           l.GetLangString(CheckLine::And) + u' ' + close.toString() + lineSuffix(line, l);
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The +1 turns the buffer's line index into the 1-based numbers shown in the panel.
int lineAt(const ScriptBuffer& lines, qsizetype offset)
{
    return lines.lineOf(offset) + 1;
}

// Occurrences of `id` standing on their own: a longer id that merely contains it does not count.
bool standsAlone(QStringView text, qsizetype at, qsizetype length)
{
    // Example: in "X_10" the id "X_1" does not stand alone, because "0" follows it.
    const auto idChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    return (at == 0 || !idChar(text[at - 1])) && (at + length >= text.size() || !idChar(text[at + length]));
}

}  // namespace

QString RoundBracketsText(int line, const LanguageText& l)
{
    return pairText(u"(", u")", line, l);
}
QString BracesText(int line, const LanguageText& l)
{
    return pairText(u"{", u"}", line, l);
}

QString QuotesText(int line, const LanguageText& l)
{
    return wrongNumberOf(l) + kQuote + kQuote + lineSuffix(line, l);
}

QString MissingSemicolonText(int line, const LanguageText& l)
{
    return l.GetLangString(CheckLine::Error) + QStringLiteral(": ") + l.GetLangString(CheckLine::Wrong) + u' ' +
           l.GetLangString(CheckLine::OrMissingSymbol) + QStringLiteral(" ;") + lineSuffix(line, l);
}

QString DuplicateIdText(const QString& id, int count, int line, const LanguageText& l)
{
    return l.GetLangString(CheckLine::Warning) + QStringLiteral(": ") + l.GetLangString(CheckLine::OutputId) + u' ' +
           kQuote + id + kQuote + u' ' + l.GetLangString(CheckLine::UsedMoreThanOnce) + QStringLiteral(" (") +
           QString::number(count) + QStringLiteral("x)") + lineSuffix(line, l);
}

// Merges two searches in offset order while tracking depth. It returns the line of the first
// closing symbol with nothing left to match, or 0 when the pairs balance. Example: ")(" fails at
// once on the line of ")".
int CheckMe(QStringView text, QStringView open, QStringView close)
{
    const ScriptBuffer lines{text.toString()};
    int depth = 0;
    qsizetype pos = 0;
    qsizetype lastTaken = -1;
    qsizetype nextOpen = text.indexOf(open, 0, Qt::CaseInsensitive);
    qsizetype nextClose = text.indexOf(close, 0, Qt::CaseInsensitive);
    while (nextOpen >= 0 || nextClose >= 0) {
        const bool takeOpen = nextOpen >= 0 && (nextClose < 0 || nextOpen < nextClose);
        const qsizetype at = takeOpen ? nextOpen : nextClose;
        depth += takeOpen ? 1 : -1;
        lastTaken = at;
        pos = at + (takeOpen ? open.size() : close.size());
        if (depth < 0)
            return lineAt(lines, lastTaken);
        // Only a search whose match lies before pos is repeated, so a pending match of the other
        // kind is kept.
        if (nextOpen >= 0 && nextOpen < pos)
            nextOpen = text.indexOf(open, pos, Qt::CaseInsensitive);
        if (nextClose >= 0 && nextClose < pos)
            nextClose = text.indexOf(close, pos, Qt::CaseInsensitive);
    }
    return depth != 0 && lastTaken >= 0 ? lineAt(lines, lastTaken) : 0;
}

int CheckMeOne(QStringView text, QStringView what)
{
    // An empty search string would match at every position, so it reports nothing.
    if (what.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype last = -1;
    for (qsizetype at = text.indexOf(what, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(what, at + what.size(), Qt::CaseInsensitive)) {
        ++count;
        last = at;
    }
    // Parity only: for three quotes the line of the third is returned, and for four nothing is
    // returned, wherever they stand.
    if (count % 2 == 0)
        return 0;
    return lineAt(ScriptBuffer(text.toString()), last);
}

int SearchForLineDot(const QString& text, const QString& path, SyntaxResults& results, const LanguageText& l)
{
    const ScriptBuffer lines{text};
    const qsizetype n = text.size();
    int written = 0;
    qsizetype brace = text.indexOf(u'}');
    while (brace >= 0) {
        qsizetype next = brace + 1;
        // "};" is accepted directly; a space before the ";" is not.
        if (next < n && text[next] == u';') {
            brace = text.indexOf(u'}', next);
            continue;
        }
        // The word after the brace starts at the first letter that follows, however far away.
        qsizetype start = next;
        // Everything up to the next ASCII letter is passed over, including other braces, which are
        // therefore never examined themselves: "}}else" accepts the first brace and searches on
        // after "else".
        while (start < n && !isAsciiLetter(text[start]))
            ++start;
        qsizetype end = start;
        while (end < n && IsWordChar(text[end]))
            ++end;
        // The comparison keeps case, so "ELSE" does not accept the brace here.
        if (QStringView(text).mid(start, end - start) != u"else") {
            results.Syntax_AddFileName(path, l);
            const int line = lineAt(lines, brace);
            results.Syntax_AddLine(MissingSemicolonText(line, l), line, path);
            ++written;
        }
        // A brace with no letter after it gets an empty word and is reported before the search
        // ends.
        if (end >= n)
            break;
        brace = text.indexOf(u'}', end);
    }
    return written;
}

int SearchForDialog(const QString& text, const QString& path, SyntaxResults& results, const LanguageText& l)
{
    static const QString call = QStringLiteral("AI_Output");
    QStringList ids;
    for (qsizetype at = text.indexOf(call, 0, Qt::CaseInsensitive); at >= 0;) {
        // The first quoted string after each AI_Output is taken as the id, even if it lies on a
        // later line.
        const qsizetype open = text.indexOf(kQuote, at + call.size());
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(kQuote, open + 1);
        if (close < 0)
            break;
        const QChar last = text[close - 1];
        // Only strings that end in a digit are kept, and an empty "" never is.
        if (close - 1 > open && last >= u'0' && last <= u'9')
            ids.append(text.mid(open + 1, close - open - 1));
        // The next call is searched for after the closing quote, so a quote can never open two
        // ids.
        at = text.indexOf(call, close + 1, Qt::CaseInsensitive);
    }

    const ScriptBuffer lines{text};
    QSet<QString> counted;
    int written = 0;
    // Each id is counted once by its upper-cased form, but across the whole text, so comments and
    // strings that repeat it count too.
    for (const QString& id : std::as_const(ids)) {
        const QString key = id.toUpper();
        if (counted.contains(key))
            continue;
        int count = 0;
        qsizetype last = -1;
        for (qsizetype at = text.indexOf(id, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(id, at + id.size(), Qt::CaseInsensitive)) {
            // The for step still moves past a rejected match, so the search cannot stall on it.
            if (!standsAlone(text, at, id.size()))
                continue;
            ++count;
            last = at;
        }
        if (count > 0)
            counted.insert(key);
        if (count > 1) {
            results.Syntax_AddFileName(path, l);
            // A duplicate is reported once, at its last occurrence, with the total count.
            const int line = lineAt(lines, last);
            results.Syntax_AddLine(DuplicateIdText(id, count, line, l), line, path);
            ++written;
        }
    }
    return written;
}

SyntaxCounts SyntaxCheck(const ScriptBuffer& editor, const QString& path, bool append, SyntaxResults& results,
                         const LanguageText& l)
{
    return SyntaxCheck(editor.text(), path, append, results, l);
}

SyntaxCounts SyntaxCheck(const QString& text, const QString& path, bool append, SyntaxResults& results,
                         const LanguageText& l)
{
    SyntaxCounts counts;
    results.FILENAMEADDED = false;
    if (!append) {
        results.clear();
        results.Syntax_AddFileName(path, l);
    }
    // A line of 0 from CheckMe or CheckMeOne means nothing was found, so nothing is written.
    const auto report = [&](int line, const QString& message) {
        if (line <= 0)
            return;
        results.Syntax_AddFileName(path, l);
        results.Syntax_AddLine(message, line, path);
        ++counts.errors;
    };
    int line = CheckMe(text, u"(", u")");
    report(line, RoundBracketsText(line, l));
    line = CheckMe(text, u"{", u"}");
    report(line, BracesText(line, l));
    line = CheckMeOne(text, u"\"");
    report(line, QuotesText(line, l));
    counts.errors += SearchForLineDot(text, path, results, l);
    // Each duplicate id found adds one warning.
    counts.warnings = SearchForDialog(text, path, results, l);
    if (results.FILENAMEADDED)
        results.Syntax_AddVoid(CheckSummaryText(counts.errors, counts.warnings, l));
    return counts;
}
