#include "core/StringHelpers.h"

bool AreStringsSame(const QString& a, const QString& b)
{
    return a == b;
}

QString EraseVoidsFromString(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s)
        if (c != u' ' && c != u'\t')
            out.append(c);
    return out;
}

QString EraseNonPrintableFromString(const QString& s)
{
    QString out;
    out.reserve(s.size());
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

QString AsciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return out;
}

QString AsciiLower(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}
