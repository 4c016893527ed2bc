/*
 * Describes the five optional packages with one table row each, indexed by package number. The
 * accessors read one column through `field`, which returns an empty string for an index outside 0
 * to 4. The installed version comes from a three-line file in the application folder, and
 * `writeInstalledVersion` writes it in the same form. Download names are built from a row's stem
 * and a version, and `recogniseArchive` parses such names back.
 */
#include "online/Packages.h"

#include "core/TextFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace Packages {

namespace {

// One row per package: shown name, install folder, installed-version file, server version file and
// the archive name's stem.
struct Row {
    const char* name;
    const char* folder;
    const char* versionFile;
    const char* serverFile;
    const char* stem;
};

// clang-format off
constexpr Row Table[Count] = {
    {"Mervalind Library", "library/",              "library/lib_dat.dat",      "Mrv_lib.txt",    "MervalindLib_"},
    {"G1 Armors ASCs",    "plugins/ascsg1armors/", "plugins/ascsg1armors.dat", "Mrv_plgG1A.txt", "ascsg1armors"},
    {"G1 Beasts ASCs",    "plugins/ascsg1beasts/", "plugins/ascsg1beasts.dat", "Mrv_plgG1B.txt", "ascsg1beasts"},
    {"G2 Armors ASCs",    "plugins/ascsg2armors/", "plugins/ascsg2armors.dat", "Mrv_plgG2A.txt", "ascsg2armors"},
    {"G2 Beasts ASCs",    "plugins/ascsg2beasts/", "plugins/ascsg2beasts.dat", "Mrv_plgG2B.txt", "ascsg2beasts"},
};
// clang-format on

const Row* row(int index)
{
    return index >= 0 && index < Count ? &Table[index] : nullptr;
}

// `member` picks the column, so the five accessors share one bounds check.
QString field(int index, const char* Row::*member)
{
    const Row* r = row(index);
    return r ? QString::fromLatin1(r->*member) : QString();
}

}  // namespace

QString GetPluginName(int index)
{
    return field(index, &Row::name);
}

QString GetPluginPath(int index)
{
    return field(index, &Row::folder);
}

QString installedVersionFile(int index)
{
    return field(index, &Row::versionFile);
}

QString serverVersionFile(int index)
{
    return field(index, &Row::serverFile);
}

QString archiveStem(int index)
{
    return field(index, &Row::stem);
}

TVersion GetPluginInstalledVersion(const QString& applicationFolder, int index)
{
    if (!row(index))
        return {};
    const QString path = applicationFolder + installedVersionFile(index);
    if (!QFileInfo(path).isFile())
        return {};
    const auto read = TextFile::readText(path);
    if (!read.ok())
        return {};
    const QStringList lines = TextFile::splitLines(read.value.text);
    TVersion v;
    int* parts[] = {&v.VERSION, &v.SUBVERSION, &v.SUBSUBVERSION};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int n = i < lines.size() ? lines[i].trimmed().toInt(&ok) : 0;
        if (!ok)
            return {};
        *parts[i] = n;
    }
    return v;
}

QString GetPluginDownloadLink(const QString& libraryBase, int index, const TVersion& version)
{
    if (!row(index))
        return {};
    // The library name uses only major and minor: 1.2.0 gives "MervalindLib_1_2.7z". Plugins join
    // all three parts with no separator: ascsg2beasts with 1.0.1 gives "ascsg2beasts101.7z", which
    // `recogniseArchive` reads back one digit per part.
    const QString part =
        index == Library
            ? QStringLiteral("%1_%2").arg(version.VERSION).arg(version.SUBVERSION)
            : QStringLiteral("%1%2%3").arg(version.VERSION).arg(version.SUBVERSION).arg(version.SUBSUBVERSION);
    return libraryBase + archiveStem(index) + part + QStringLiteral(".7z");
}

QString GetPluginAllDownloadLink(const QString& libraryBase)
{
    return libraryBase + QStringLiteral("MrvAllPlugins.7z");
}

bool IsPluginOfVersionAvailable(const QString& applicationFolder, int index, int major, int minor, int patch)
{
    return !IsGreaterVersion(TVersion{major, minor, patch}, GetPluginInstalledVersion(applicationFolder, index));
}

QString installedText(const TVersion& installed)
{
    // Only the major part is tested, so 0.x.y is shown as the placeholder too.
    return installed.VERSION == 0 ? QStringLiteral("-.-.-.") : VersionToStr(installed);
}

ArchiveName recogniseArchive(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    static const QRegularExpression library(QStringLiteral("^MervalindLib_(\\d+)_(\\d+)\\.7z$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plugin(QStringLiteral("^(ascsg[12](?:armors|beasts))(\\d)(\\d)(\\d)\\.7z$"),
                                           QRegularExpression::CaseInsensitiveOption);
    ArchiveName result;
    // A library name fixes patch at 0, since the name carries only major and minor.
    if (const auto m = library.match(name); m.hasMatch()) {
        result.index = Library;
        result.version = TVersion{m.captured(1).toInt(), m.captured(2).toInt(), 0};
        return result;
    }
    if (const auto m = plugin.match(name); m.hasMatch()) {
        // Starts at 1 because row 0 is the library. The regular expression allows only the four
        // plugin stems, so one of them always matches.
        for (int i = 1; i < Count; ++i) {
            if (m.captured(1).compare(archiveStem(i), Qt::CaseInsensitive) == 0)
                result.index = i;
        }
        result.version = TVersion{m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    }
    return result;
}

QString writeInstalledVersion(const QString& applicationFolder, int index, const TVersion& version)
{
    if (!row(index))
        return QStringLiteral("Unknown package.");
    // For 1.2.0 the file becomes "1\r\n2\r\n0\r\n", which `GetPluginInstalledVersion` reads back
    // as 1.2.0.
    const QByteArray text = QStringLiteral("%1\r\n%2\r\n%3\r\n")
                                .arg(version.VERSION)
                                .arg(version.SUBVERSION)
                                .arg(version.SUBSUBVERSION)
                                .toLatin1();
    return TextFile::writeBytes(applicationFolder + installedVersionFile(index), text);
}

}  // namespace Packages
