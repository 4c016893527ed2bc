#include "language/TextStepping.h"

#include <array>

namespace {

constexpr std::array<bool, 128> makeWordTable()
{
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = true;
    for (char c : std::string_view(" \t\r\n!\"'()*+,-./:;<=>?@[\\]^{|}"))
        table[size_t(c)] = false;
    return table;
}

constexpr std::array<bool, 128> kWordTable = makeWordTable();

bool isBadChar(QChar c) { return c.unicode() >= 3 && c.unicode() <= 13; }

qsizetype lineEndFrom(QStringView text, qsizetype pos)
{
    while (pos < text.size() && !IsLineBreakChar(text[pos]))
        ++pos;
    return pos;
}

}  // namespace

bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 128 || kWordTable[u];
}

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
    const qsizetype n = text.size();
    qsizetype p = std::max<qsizetype>(caret, 0);
    // Only at the very start of the text does a word under the caret count; elsewhere the caret is taken
    // to stand in or after the current word.
    if (p > 0 && p < n) {
        if (IsWordChar(text[p])) {
            while (p < n && IsWordChar(text[p]))
                ++p;
        } else {
            ++p;
        }
    }
    while (p < n && !IsWordChar(text[p]))
        ++p;
    if (p >= n)
        return false;
    *start = p;
    while (p < n && IsWordChar(text[p]))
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
            const qsizetype open = out.indexOf(QLatin1String("/*"), from);
            if (open < 0)
                break;
            const qsizetype close = out.indexOf(QLatin1String("*/"), open + 2);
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
            const qsizetype at = all.indexOf(QLatin1String("//"), pos);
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
        const qsizetype at = text.indexOf(QLatin1String("//"), pos);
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
        const qsizetype open = all.indexOf(QLatin1String("/*"), pos);
        if (open < 0)
            break;
        const qsizetype close = all.indexOf(QLatin1String("*/"), open + 2);
        if (close < 0)
            break;  // this and every later "/*" stay
        out += all.mid(pos, open - pos);
        pos = close + 2;
    }
    out += all.mid(pos);
    return out;
}
