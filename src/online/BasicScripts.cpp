/*
 * Sets up a modification's script folder. `install` checks that the type's 7z archive exists,
 * lists it, asks before overwriting files already in the destination, and unpacks it. For Gothic 2
 * sets with the packet, it then copies two packet files in and runs each of `patchesFor`'s patches
 * through `applyPatch`. `applyPatch` reads a file and returns without writing it when the marker
 * is already there or the position is missing. Otherwise it inserts the text and writes the file
 * back in the encoding it was read in. `offsetOf` and `lineBreakOf` turn a line and column into an
 * offset and choose the line break the inserted text gets.
 */
#include "online/BasicScripts.h"

#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/TextFile.h"
#include "online/Unpacker.h"

#include <QDir>
#include <QFileInfo>

namespace BasicScripts {

const QList<int>& offeredTypes()
{
    // The same nine types as `offeredTypes` documents; every one of them maps through
    // `GetPathOfArchive` to a valid column and row.
    static const QList<int> types{1, 2, 3, 4, 12, 13, 16, 17, 19};
    return types;
}

bool isGothic2(int type)
{
    // Types 12 and up are the Gothic 2 sets; `install` applies the packet only to these.
    return type > 10;
}

QString GetPathOfArchive(const QString& applicationFolder, int type)
{
    // Types run in blocks of five, one language per row. Type 17 gives column 3 and row 1, so
    // "scripts/alone/" + "G2" + "DEU": library/scripts/alone/G2DEU.7z. Type 12 gives column 2 and
    // row 1: scripts/extended/G2DEU.7z.
    const int column = (type - 1) / 5;  // 0 G1 extension, 1 G1 stand-alone, 2 G2 extension, 3 G2 stand-alone
    const int row = (type - 1) % 5;
    static const char* languages[] = {"ENG", "DEU", "CZE", "POL", "RUS"};
    const QString folder = (column % 2 == 0) ? QStringLiteral("scripts/extended/") : QStringLiteral("scripts/alone/");
    const QString game = column < 2 ? QStringLiteral("G1") : QStringLiteral("G2");
    return applicationFolder + QStringLiteral("library/") + folder + game + QString::fromLatin1(languages[row]) +
           QStringLiteral(".7z");
}

QString packetFolder(const QString& applicationFolder)
{
    return applicationFolder + QStringLiteral("library/scripts/packets/KestrovarScriptPacket/");
}

QString packetReadMe(const QString& applicationFolder)
{
    return packetFolder(applicationFolder) + QStringLiteral("ReadMe.txt");
}

QList<Patch> patchesFor(int type)
{
    // Each text's "\n" is turned into the target file's own line break by `applyPatch`.
    const QString textA = QStringLiteral(
        "const string PRINT_LearnHP1 = \"HP + 1\";\n"
        "const string PRINT_LearnHP5 = \"HP + 5\";\n\n");
    // The 41 spaces after the last "else" end it at column 51, as the other branches end. For
    // example, six spaces plus "else if (oth.attribute[ATR_HITPOINTS] >= 90) " is 51 characters,
    // so every "{ kosten" starts at column 52.
    const QString textB = QString::fromUtf8(
                              "  // ------ Kosten für HITPOINTS MAX ------\n"
                              "  if (attribut == ATR_HITPOINTS_MAX)\n"
                              "  {\n"
                              "    if (oth.attribute[ATR_HITPOINTS] >= 120)       { kosten = (5); }\n"
                              "      else if (oth.attribute[ATR_HITPOINTS] >= 90) { kosten = (4); }\n"
                              "      else if (oth.attribute[ATR_HITPOINTS] >= 60) { kosten = (3); }\n"
                              "      else if (oth.attribute[ATR_HITPOINTS] >= 30) { kosten = (2); }\n") +
                          QStringLiteral("      else") + QString(41, u' ') +
                          QStringLiteral("{ kosten = (1); };\n  };\n\n");
    const QString textC = QStringLiteral(
        "\n  else if (attrib == ATR_HITPOINTS_MAX) { realAttribute = oth.attribute[ATR_HITPOINTS_MAX]; }");
    const QString textD = QStringLiteral(" && (attrib!=ATR_HITPOINTS_MAX)");

    const int srcLine = type == 12 ? 302 : type == 13 ? 1261 : type == 19 ? 294 : 352;
    const int costLine = type == 12 ? 41 : (type == 13 || type == 16 || type == 19) ? 75 : 352;
    QList<Patch> list;
    // The marker is matched case-insensitively, so a Gothic.src that already mentions
    // STORY\MyFunctions.d in any case is left alone.
    list << Patch{QStringLiteral("Content/Gothic.src"), srcLine, 1, QStringLiteral("STORY\\MyFunctions.d\n"),
                  QStringLiteral("STORY\\MyFunctions.d")};
    list << Patch{QStringLiteral("Content/Story/Text.d"), 891, 1, textA, QStringLiteral("PRINT_LearnHP1")};
    list << Patch{QStringLiteral("Content/Story/B_Story/B_GetLearnCostAttribute.d"), costLine, 1, textB,
                  QString::fromUtf8("Kosten für HITPOINTS MAX")};
    const QString teach = QStringLiteral("Content/Story/B_Story/B_TeachAttributePoints.d");
    // Each file gets the higher line first, so inserting there leaves the earlier line's position
    // unchanged.
    if (type == 13) {
        list << Patch{teach, 24, 3, textC, QStringLiteral("attrib == ATR_HITPOINTS_MAX")};
        list << Patch{teach, 8, 87, textD, QStringLiteral("attrib!=ATR_HITPOINTS_MAX")};
    } else {
        list << Patch{teach, 31, 83, textC, QStringLiteral("attrib == ATR_HITPOINTS_MAX")};
        list << Patch{teach, 21, 80, textD, QStringLiteral("attrib!=ATR_HITPOINTS_MAX")};
    }
    return list;
}

namespace {

QString lineBreakOf(const QString& text)
{
    // A file's first kind of break wins, with CR LF checked first; a text without any break gets
    // CR LF.
    if (text.contains(QStringLiteral("\r\n")))
        return QStringLiteral("\r\n");
    if (text.contains(u'\n'))
        return QStringLiteral("\n");
    if (text.contains(u'\r'))
        return QStringLiteral("\r");
    return QStringLiteral("\r\n");  // the game's scripts
}

// The offset of (line, column) in the text, both from 1, or -1 when the line is missing or too short.
qsizetype offsetOf(const QString& text, int line, int column)
{
    qsizetype start = 0;
    for (int l = 1; l < line; ++l) {
        qsizetype i = start;
        while (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            ++i;
        // The text ran out before line `line` began.
        if (i >= text.size())
            return -1;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    // A text ending in a break has an empty last line, which only column 1 may address, so text
    // can be appended there.
    if (start > text.size() || (start == text.size() && line > 1 && column > 1))
        return -1;
    // The column may be one past the line's last character, so text can go at the end of a line.
    // For "ab" the columns 1 to 3 are valid.
    if (end - start < column - 1)
        return -1;
    return start + column - 1;
}

}  // namespace

PatchResult applyPatch(const QString& scriptFolder, const Patch& patch, int ansiCodePage)
{
    PatchResult r;
    // An empty resolved path is treated as a missing file.
    const QString path = GamePaths::resolve(scriptFolder, patch.file);
    const QString shown = QDir::toNativeSeparators(patch.file);
    const auto bytes =
        path.isEmpty() ? TextFile::Result<QByteArray>{{}, QStringLiteral("missing")} : TextFile::readBytes(path);
    if (!bytes.ok() || !QFileInfo(path).isFile()) {
        r.message = QStringLiteral("%1: not found, not patched.").arg(shown);
        return r;
    }
    const TextFile::Decoded decoded = TextFile::decode(bytes.value, ansiCodePage);
    QString text = decoded.text;
    // Checked before the position so that running the patches a second time changes nothing, even
    // after the first run moved the lines.
    if (text.contains(patch.marker, Qt::CaseInsensitive)) {
        r.message = QStringLiteral("%1: already patched (%2), left as it is.").arg(shown, patch.marker);
        return r;
    }
    const qsizetype at = offsetOf(text, patch.line, patch.column);
    if (at < 0) {
        r.message = QStringLiteral(
                        "%1: line %2 column %3 does not exist; this file is not the one the packet "
                        "expects, not patched.")
                        .arg(shown)
                        .arg(patch.line)
                        .arg(patch.column);
        return r;
    }
    QString insert = patch.text;
    insert.replace(u'\n', lineBreakOf(text));
    // Nothing is written until the encoding step below succeeds, so each refusal leaves the file
    // as it was.
    text.insert(at, insert);
    QByteArray out;
    switch (decoded.encoding) {
    case TextFile::Encoding::Utf8: out = text.toUtf8(); break;
    // The byte order mark is written back ahead of the text, so the file keeps its UTF-8-with-BOM
    // form.
    case TextFile::Encoding::Utf8Bom: out = "\xEF\xBB\xBF" + text.toUtf8(); break;
    case TextFile::Encoding::Ansi: {
        int replaced = 0;
        out = CodePage::fromUnicode(text, ansiCodePage, &replaced);
        // A single letter the code page cannot hold refuses the whole patch rather than writing a
        // substitute.
        if (replaced > 0) {
            r.message = QStringLiteral("%1: the patch has letters the file's code page lacks, not patched.").arg(shown);
            return r;
        }
        break;
    }
    default: r.message = QStringLiteral("%1: UTF-16 or UTF-32 file, not patched.").arg(shown); return r;
    }
    // An empty string means the write succeeded; otherwise it is the reason shown to the user.
    const QString error = TextFile::writeBytes(path, out);
    if (!error.isEmpty()) {
        r.message = error;
        return r;
    }
    r.applied = true;
    r.message = QStringLiteral("%1: patched at line %2.").arg(shown).arg(patch.line);
    return r;
}

InstallResult install(const QString& applicationFolder, int type, const QString& destination, bool packet,
                      int ansiCodePage, const InstallSteps& steps)
{
    InstallResult result;
    // The stage callback is optional; without it the stages are not reported.
    auto stage = [&](int line) {
        if (steps.stage)
            steps.stage(line);
    };
    stage(632);
    const QString archive = GetPathOfArchive(applicationFolder, type);
    if (!QFileInfo(archive).isFile()) {
        result.messages << QStringLiteral("The script set %1 is not installed.").arg(QDir::toNativeSeparators(archive));
        return result;
    }
    const UnpackResult listed = listArchive(archive);
    if (!listed.ok()) {
        result.messages << listed.error;
        return result;
    }
    // Counts only the archive's regular files that already exist in the destination; folders that
    // exist do not count.
    int existing = 0;
    for (const QString& f : listed.written)
        existing += QFileInfo::exists(QDir(destination).filePath(f)) ? 1 : 0;
    UnpackOptions options;
    if (existing > 0) {
        // Without a `confirmReplace` callback, existing files always stop the install.
        if (!steps.confirmReplace || !steps.confirmReplace(existing)) {
            result.messages
                << QStringLiteral("%1 files of the set exist in the folder; nothing was unpacked.").arg(existing);
            return result;
        }
        options.replaceExisting = true;
    }
    const UnpackResult unpacked = Un7zip(archive, destination, options);
    if (!unpacked.ok()) {
        result.messages << unpacked.error;
        return result;
    }
    // From here on, missing or unwritable copies end the install with `ok` false, but a refused
    // patch only adds its message and the install still succeeds.
    if (packet && isGothic2(type)) {
        stage(633);
        stage(634);
        const QString from = packetFolder(applicationFolder);
        const struct {
            const char* source;
            const char* target;
        } copies[] = {{"Myfunctions.d", "Content/Story/Myfunctions.d"}, {"myspawn.d", "Content/Story/NPC/myspawn.d"}};
        for (const auto& c : copies) {
            const auto bytes = TextFile::readBytes(from + QString::fromLatin1(c.source));
            const QString target = GamePaths::resolve(destination, QString::fromLatin1(c.target));
            if (!bytes.ok()) {
                result.messages << bytes.error;
                return result;
            }
            // Only the target's folder is checked; it is expected to come from the unpacked set,
            // and a missing folder stops the install before any patch runs.
            if (target.isEmpty() || !QFileInfo(QFileInfo(target).absolutePath()).isDir()) {
                result.messages
                    << QStringLiteral("The folder of %1 does not exist.").arg(QString::fromLatin1(c.target));
                return result;
            }
            const QString error = TextFile::writeBytes(target, bytes.value);
            if (!error.isEmpty()) {
                result.messages << error;
                return result;
            }
        }
        for (const Patch& p : patchesFor(type)) {
            const PatchResult r = applyPatch(destination, p, ansiCodePage);
            if (!r.applied)
                result.messages << r.message;
        }
    }
    stage(635);
    result.ok = true;
    return result;
}

}  // namespace BasicScripts
