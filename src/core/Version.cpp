/*
 * Compares versions through their value() key, and formats the three numbers joined by dots,
 * VersionToStr with one more dot at the end.
 */
#include "core/Version.h"

bool IsEqual(const TVersion& a, const TVersion& b)
{
    return a.value() == b.value();
}

bool IsGreaterVersion(const TVersion& a, const TVersion& b)
{
    return a.value() > b.value();
}

QString VersionToStr(const TVersion& v)
{
    return QStringLiteral("%1.%2.%3.").arg(v.VERSION).arg(v.SUBVERSION).arg(v.SUBSUBVERSION);
}

QString VersionToDottedStr(const TVersion& v)
{
    return QStringLiteral("%1.%2.%3").arg(v.VERSION).arg(v.SUBVERSION).arg(v.SUBSUBVERSION);
}
