/*
 * Turns a ZEN file's bytes into editable lines and back, decides whether a world may make that
 * round trip, and fills in empty item instances. Lines are split on CR LF, LF or CR and written
 * back with CR LF, so whyNotRepairable is asked before loading to keep binary content out of the
 * round trip. repairInvisibleItems works on the lines joined by '\n' and edits the text in place.
 */
#include "gamedata/zen/ZenRepair.h"

namespace Zen {

QStringList loadZenLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << QString::fromLatin1(bytes.constData() + start, i - start);
        // A CR followed directly by LF is a single break: "A\r\nB" gives A and B, while "A\r\r\nB"
        // gives A, an empty line and B.
        if (bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Only text after the last break forms a line, so "A\nB\n" gives two lines, not three.
    if (start < n)
        lines << QString::fromLatin1(bytes.constData() + start, n - start);
    return lines;
}

QByteArray saveZenLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        out.append(line.toLatin1());
        out.append("\r\n");
    }
    return out;
}

QString whyNotRepairable(const QByteArray& bytes)
{
    // The format keywords are looked for only in the first 200 bytes.
    const QByteArray head = bytes.left(200);
    if (bytes.startsWith("ZenGin Archive") && !head.contains("ASCII")) {
        const QByteArray kind = head.contains("BIN_SAFE") ? "BIN_SAFE" : "BINARY";
        return QStringLiteral("the world is saved as %1, not as text").arg(QLatin1String(kind));
    }
    // A block header stands at the start of a line after tabs or blanks.
    qsizetype lineStart = 0;
    int line = 1;
    while (lineStart < bytes.size()) {
        qsizetype i = lineStart;
        while (i < bytes.size() && (bytes[i] == '\t' || bytes[i] == ' '))
            ++i;
        if (QByteArrayView(bytes).sliced(i).startsWith("[MeshAndBsp"))
            return QStringLiteral(
                       "line %1 starts a binary block ([MeshAndBsp ...]) that saving as text lines would "
                       "damage; save the world without its compiled mesh to repair it")
                .arg(line);
        const qsizetype end = bytes.indexOf('\n', i);
        if (end < 0)
            break;
        lineStart = end + 1;
        ++line;
    }
    return {};
}

RepairResult repairInvisibleItems(QString& text)
{
    RepairResult result;
    auto find = [&text](QLatin1String what, qsizetype from) { return text.indexOf(what, from, Qt::CaseInsensitive); };
    auto lineEnd = [&text](qsizetype from) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        return end < 0 ? text.size() : end;
    };
    qsizetype item = find(QLatin1String("oCItem"), 0);
    while (item >= 0) {
        // 6, 7 and 12 are the lengths of "oCItem", "vobName" and "itemInstance", so each search
        // starts just past the word that was found.
        qsizetype caret = item + 6;
        const qsizetype vob = find(QLatin1String("vobName"), caret);
        const qsizetype vobColon = vob < 0 ? -1 : find(QLatin1String(":"), vob + 7);
        if (vobColon < 0) {
            result.completed = false;
            return result;
        }
        caret = lineEnd(vobColon + 1);
        const QString vobName = text.mid(vobColon + 1, caret - vobColon - 1);
        const qsizetype instance = find(QLatin1String("itemInstance"), caret);
        const qsizetype instanceColon = instance < 0 ? -1 : find(QLatin1String(":"), instance + 12);
        if (instanceColon < 0) {
            result.completed = false;
            return result;
        }
        const qsizetype valueEnd = lineEnd(instanceColon + 1);
        caret = valueEnd;
        // Example: a vobName value "ITFO_APPLE" and an itemInstance line ending in ":" give a
        // value length of 0, so those 10 characters are written in. The caret then moves past
        // them, and the next oCItem is searched for after this item.
        if (valueEnd - instanceColon - 1 < 3) {
            text.replace(instanceColon + 1, valueEnd - instanceColon - 1, vobName);
            caret = instanceColon + 1 + vobName.size();
            ++result.repaired;
        }
        item = find(QLatin1String("oCItem"), caret);
    }
    return result;
}

}  // namespace Zen
