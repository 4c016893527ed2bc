/*
 * Text helpers working on UTF-16 code units. The two ASCII case changes share one template that
 * hands back the argument itself when no letter needs changing.
 */
#include "core/StringHelpers.h"

bool AreStringsSame(const QString& a, const QString& b)
{
    return a == b;
}

QString EraseVoidsFromString(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // Only space and tab are removed; newlines and other whitespace stay.
    for (QChar c : s)
        if (c != u' ' && c != u'\t')
            out.append(c);
    return out;
}

QString EraseNonPrintableFromString(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // Works per code unit, so both halves of a surrogate pair lie above 0x1F and are kept.
    for (QChar c : s)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F)
            out.append(c);
    return out;
}

QString GetStrOfIndex(const QString& s, int index, QChar separator)
{
    if (index < 0)
        return {};
    int start = 0;
    // Skips `index` separators; with too few of them the result is empty. For "a;b;c" and index 1,
    // start moves to 2 and end is 3, giving "b".
    for (int i = 0; i < index; ++i) {
        const qsizetype next = s.indexOf(separator, start);
        if (next < 0)
            return {};
        start = int(next) + 1;
    }
    qsizetype end = s.indexOf(separator, start);
    if (end < 0)
        end = s.size();
    return s.mid(start, end - start);
}

QString GetStrDeleteLast(const QString& s)
{
    return s.isEmpty() ? s : s.left(s.size() - 1);
}

namespace {

// A copy is made only when a letter changes; otherwise the text is shared with the argument.
template <char16_t From, char16_t To, int Shift>
QString shiftAsciiCase(const QString& s)
{
    const char16_t* c = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    qsizetype i = 0;
    // The scan reads the shared text without detaching it. Only the first letter that changes
    // forces the copy, and the loop resumes at that index.
    while (i < n && !(c[i] >= From && c[i] <= To))
        ++i;
    if (i == n)
        return s;
    QString out = s;
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (; i < n; ++i) {
        // The two cases of an ASCII letter lie 32 apart: 'a' (0x61) minus 32 is 'A' (0x41).
        if (d[i] >= From && d[i] <= To)
            d[i] = char16_t(d[i] + Shift);
    }
    return out;
}

}  // namespace

QString AsciiUpper(const QString& s)
{
    return shiftAsciiCase<u'a', u'z', -32>(s);
}

QString AsciiLower(const QString& s)
{
    return shiftAsciiCase<u'A', u'Z', 32>(s);
}
