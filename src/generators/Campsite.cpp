/*
 * Reads and writes the camp file and does two small camp sums. The file is a "[Campsite Name]"
 * header and the name, then for each section in sectionNames a header, a count line and that many
 * waypoint lines, and last the smalltalk grouping flag. campFileLines builds those lines,
 * encodeCampFile turns them into bytes, and writeCampFile first refuses any name or waypoint
 * holding a line break. readCampFile goes the other way through decodeCampFile and parseCampFile,
 * which skips header lines by position without checking their text.
 */
#include "generators/Campsite.h"

#include "core/CodePage.h"
#include "core/TextFile.h"

#include <algorithm>

namespace Campsite {

const QStringList& sectionNames()
{
    static const QStringList names = {QStringLiteral("Sleep"),     QStringLiteral("Guard"),
                                      QStringLiteral("Stand"),     QStringLiteral("Sit Campfire"),
                                      QStringLiteral("Sit Bench"), QStringLiteral("Smalltalk"),
                                      QStringLiteral("Pee")};
    return names;
}

const QStringList& captions()
{
    // Built once from sectionNames, so each caption stays in the same order as its section.
    static const QStringList names = [] {
        QStringList c;
        for (const QString& s : sectionNames())
            c << s + QLatin1Char(':');
        return c;
    }();
    return names;
}

}  // namespace Campsite

bool TCampsite::isSet() const
{
    // Only the waypoint lists count; a camp with a name but no waypoints is not set.
    return std::any_of(lists.begin(), lists.end(), [](const QStringList& l) { return !l.isEmpty(); });
}

int neededNpcs(int guardPosts)
{
    return 2 * guardPosts;
}

int canSleep(int beds, int guardPosts)
{
    // Extra sleepers are capped by the number of beds: 3 beds and 5 guard posts give 3 + 3 = 6, 4
    // beds and 1 post give 5, and no beds give 0 whatever the posts.
    return beds == 0 ? 0 : beds + std::min(guardPosts, beds);
}

QStringList campListLines(const QString& text)
{
    return TextFile::splitLines(text);
}

QStringList campFileLines(const TCampsite& camp)
{
    QStringList lines = {QStringLiteral("[Campsite Name]"), camp.name};
    for (int i = 0; i < Campsite::ListCount; ++i) {
        lines << QLatin1Char('[') + Campsite::sectionNames().at(i) + QStringLiteral(" WPs]")
              << QString::number(camp.lists[std::size_t(i)].size()) << camp.lists[std::size_t(i)];
    }
    lines << QStringLiteral("[Smalltalk in Pairs]") << (camp.inPairs ? QStringLiteral("1") : QStringLiteral("0"));
    return lines;
}

namespace {

// A whole number as the camp file writes it: decimal digits with an optional sign, blanks around allowed.
bool wholeNumber(const QString& line, qint64& value)
{
    bool ok = false;
    // Base 10 with blanks trimmed; an empty line or any non-digit text fails.
    value = line.trimmed().toLongLong(&ok, 10);
    return ok;
}

QString lineError(int index, const QString& what)
{
    return QStringLiteral("Line %1: %2").arg(index + 1).arg(what);
}

}  // namespace

CampParse parseCampFile(const QStringList& lines)
{
    CampParse result;
    const qint64 size = lines.size();
    if (size < 2) {
        result.error = lineError(int(size), QStringLiteral("the file ends before the camp name."));
        return result;
    }
    TCampsite camp;
    camp.name = lines.at(1);
    qint64 p = 3;
    for (int i = 0; i < Campsite::ListCount; ++i) {
        const QString& section = Campsite::sectionNames().at(i);
        if (p >= size) {
            result.error =
                lineError(int(p), QStringLiteral("the file ends before the number of %1 waypoints.").arg(section));
            return result;
        }
        qint64 count = 0;
        if (!wholeNumber(lines.at(int(p)), count) || count < 0) {
            result.error = lineError(int(p), QStringLiteral("the number of %1 waypoints is not a whole number: \"%2\".")
                                                 .arg(section, lines.at(int(p))));
            return result;
        }
        // The announced waypoints must fit in what follows: with 10 lines and p = 3, at most 6.
        if (count > size - p - 1) {
            result.error =
                lineError(int(p), QStringLiteral("%1 %2 waypoints are announced, but the file ends after %3.")
                                      .arg(count)
                                      .arg(section)
                                      .arg(size - p - 1));
            return result;
        }
        camp.lists[std::size_t(i)] = lines.mid(int(p) + 1, int(count));
        // Steps over the waypoints and the next header: p = 3 and count 2 put the waypoints at 4
        // and 5, a header at 6 and the next count at 7.
        p += count + 2;
    }
    qint64 pairs = 0;
    if (p >= size) {
        result.error = lineError(int(p), QStringLiteral("the file ends before the smalltalk grouping."));
        return result;
    }
    if (!wholeNumber(lines.at(int(p)), pairs)) {
        result.error = lineError(
            int(p), QStringLiteral("the smalltalk grouping is not a whole number: \"%1\".").arg(lines.at(int(p))));
        return result;
    }
    // Any value other than 1, including negative numbers, reads as not in pairs.
    camp.inPairs = pairs == 1;
    result.camp = camp;
    return result;
}

QByteArray encodeCampFile(const TCampsite& camp, int codePage)
{
    const QString text = campFileLines(camp).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    int replaced = 0;
    QByteArray bytes = CodePage::fromUnicode(text, codePage, &replaced);
    // Keeps the code page only if no character was replaced and decoding gives the same text back;
    // otherwise it writes UTF-8 behind a byte-order mark.
    if (replaced == 0 && CodePage::toUnicode(bytes, codePage) == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

CampParse decodeCampFile(const QByteArray& bytes, int codePage)
{
    // Bytes starting with a UTF-8 or UTF-16 byte-order mark go to TextFile::decode; unmarked bytes
    // are read in the given code page, as encodeCampFile writes them.
    const bool marked =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const QString text = marked ? TextFile::decode(bytes, codePage).text : CodePage::toUnicode(bytes, codePage);
    return parseCampFile(TextFile::splitLines(text));
}

QString writeCampFile(const QString& path, const TCampsite& camp, int codePage)
{
    // A line break inside an entry would add lines and shift every later count on reading.
    auto oneLine = [](const QString& s) { return !s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')); };
    if (!oneLine(camp.name))
        return QStringLiteral("The camp name must be a single line.");
    for (int i = 0; i < Campsite::ListCount; ++i)
        for (const QString& wp : camp.lists[std::size_t(i)])
            if (!oneLine(wp))
                return QStringLiteral("A %1 waypoint holds a line break.").arg(Campsite::sectionNames().at(i));
    return TextFile::writeBytes(path, encodeCampFile(camp, codePage));
}

CampParse readCampFile(const QString& path, int codePage)
{
    const TextFile::Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes.ok()) {
        CampParse result;
        result.error = bytes.error;
        return result;
    }
    CampParse result = decodeCampFile(bytes.value, codePage);
    if (!result.ok())
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}
