#include "language/TextStepping.h"

#include <array>

namespace {

bool isBadChar(QChar c)
{
    return c.unicode() >= 3 && c.unicode() <= 13;
}

// Where the two-character marker `a b` ("//", "/*", "*/") next starts at or after `from`, or -1. Searching
// for the first character alone is much faster than a general substring search.
qsizetype findPair(QStringView t, qsizetype from, char16_t a, char16_t b)
{
    while (true) {
        const qsizetype at = t.indexOf(QChar(a), from);
        if (at < 0 || at + 1 >= t.size())
            return -1;
        if (t[at + 1] == QChar(b))
            return at;
        from = at + 1;
    }
}

qsizetype lineEndFrom(QStringView text, qsizetype pos)
{
    while (pos < text.size() && !IsLineBreakChar(text[pos]))
        ++pos;
    return pos;
}

}  // namespace

QString CheckStringBadChars(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!isBadChar(c))
            out.append(c);
    return out;
}

bool IsOnlyBadChars(QStringView text)
{
    for (QChar c : text)
        if (!isBadChar(c))
            return false;
    return true;
}

bool SearchForward(ScriptBuffer& buffer, QStringView what)
{
    if (what.isEmpty())
        return false;
    const qsizetype at = QStringView(buffer.text()).indexOf(what, buffer.caret(), Qt::CaseInsensitive);
    if (at < 0)
        return false;
    buffer.select(at, at + what.size());
    return true;
}

bool FindNextWord(QStringView text, qsizetype caret, qsizetype* start, qsizetype* end)
{
    const QChar* const d = text.data();
    const qsizetype n = text.size();
    qsizetype p = std::max<qsizetype>(caret, 0);
    // Only at the very start of the text does a word under the caret count; elsewhere the caret is taken
    // to stand in or after the current word.
    if (p > 0 && p < n) {
        if (IsWordChar(d[p])) {
            while (p < n && IsWordChar(d[p]))
                ++p;
        } else {
            ++p;
        }
    }
    while (p < n && !IsWordChar(d[p]))
        ++p;
    if (p >= n)
        return false;
    *start = p;
    while (p < n && IsWordChar(d[p]))
        ++p;
    *end = p;
    return true;
}

bool SynSelectNextWord(ScriptBuffer& buffer)
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype caret = buffer.caret();
    const QStringView text(buffer.text());
    while (FindNextWord(text, caret, &start, &end)) {
        buffer.select(start, end);
        if (!IsOnlyBadChars(text.mid(start, end - start)))
            return true;
        caret = end;
    }
    return false;
}

void SynSelectToEndOfLine(ScriptBuffer& buffer)
{
    const qsizetype from = buffer.caret();
    buffer.select(from, lineEndFrom(buffer.text(), from));
}

QString OverwriteWithoutCommentary(QStringView text, int mode)
{
    QString out = text.toString();
    if (mode == TOEBOTH || mode == TOELONG) {
        qsizetype from = 0;
        while (true) {
            const qsizetype open = findPair(out, from, u'/', u'*');
            if (open < 0)
                break;
            const qsizetype close = findPair(out, open + 2, u'*', u'/');
            if (close < 0)
                break;  // no later "/*" can have a closing "*/" either
            for (qsizetype i = open; i < close + 2; ++i)
                if (!IsLineBreakChar(out[i]))
                    out[i] = u' ';
            from = close + 2;
        }
    }
    if (mode == TOEBOTH || mode == TOESHORT) {
        QString kept;
        kept.reserve(out.size());
        const QStringView all(out);
        qsizetype pos = 0;
        while (pos < all.size()) {
            const qsizetype at = findPair(all, pos, u'/', u'/');
            if (at < 0) {
                kept += all.mid(pos);
                break;
            }
            kept += all.mid(pos, at + 2 - pos);
            pos = lineEndFrom(all, at + 2);
        }
        out = std::move(kept);
    }
    return out;
}

void SynOverwriteFileWithoutCommentary(ScriptBuffer& buffer, int mode)
{
    buffer.setText(OverwriteWithoutCommentary(buffer.text(), mode));
}

QString RemoveScannerComments(QStringView text)
{
    // Line comments first: the rest of each line after its first "//".
    QString lines;
    lines.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = findPair(text, pos, u'/', u'/');
        if (at < 0) {
            lines += text.mid(pos);
            break;
        }
        lines += text.mid(pos, at + 2 - pos);
        pos = lineEndFrom(text, at + 2);
    }
    // Then block comments, line breaks inside included. After a deletion the search goes on from the
    // deletion point, so a "/" before the comment and a "*" after it never make a new "/*".
    const QStringView all(lines);
    QString out;
    out.reserve(all.size());
    pos = 0;
    while (pos < all.size()) {
        const qsizetype open = findPair(all, pos, u'/', u'*');
        if (open < 0)
            break;
        const qsizetype close = findPair(all, open + 2, u'*', u'/');
        if (close < 0)
            break;  // this and every later "/*" stay
        out += all.mid(pos, open - pos);
        pos = close + 2;
    }
    out += all.mid(pos);
    return out;
}
