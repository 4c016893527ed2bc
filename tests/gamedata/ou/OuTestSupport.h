#pragma once

#include "core/Language.h"
#include "gamedata/ou/OuData.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Printing helpers so that a failing comparison shows the units.
namespace Ou {
inline void PrintTo(const TOUDataItem& i, std::ostream* os)
{
    *os << '{' << i.NAME.toStdString() << " | " << i.TEXT.toStdString() << " | " << i.FILENAME.toStdString() << ':'
        << i.LINE << '}';
}
inline bool operator==(const TOUDataItem& a, const TOUDataItem& b)
{
    return a.NAME == b.NAME && a.NAMEUP == b.NAMEUP && a.TEXT == b.TEXT && a.FILENAME == b.FILENAME && a.LINE == b.LINE;
}
inline bool operator==(const TSyntaxItem& a, const TSyntaxItem& b)
{
    return a.FILENAMEPATH == b.FILENAMEPATH && a.LINE == b.LINE;
}
inline void PrintTo(const TSyntaxItem& i, std::ostream* os)
{
    *os << i.FILENAMEPATH.toStdString() << ':' << i.LINE;
}
}  // namespace Ou

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[';
    for (const QString& s : l)
        *os << '"' << s.toStdString() << "\" ";
    *os << ']';
}
QT_END_NAMESPACE

// Language lines with markers instead of the English words, so a test sees which line went where.
inline LanguageText markedLanguage()
{
    QStringList lines;
    for (int i = 0; i < 951; ++i)
        lines << QStringLiteral("L%1").arg(i);
    LanguageText lang;
    lang.setLines(lines);
    return lang;
}
