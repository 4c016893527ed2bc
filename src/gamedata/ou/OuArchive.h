#pragma once

#include "core/AppInfo.h"
#include "core/TextFile.h"
#include "gamedata/ou/OuData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// The game's output-unit library in its archive forms: OU.CSL (a zCArchiverGeneric ASCII archive) and OU.BIN
// (a zCArchiverBinSafe BIN_SAFE archive) are written here; OU.BIN and OU.CSL are read back, and so is the
// zCArchiverGeneric BINARY archive the first game ships as its OU.BIN.
namespace Ou {

// The two variable header lines: "date <date>" and "user <user>".
struct ArchiveStamp {
    QString date;  // date and time, e.g. "13.12.2026 01:35:01"
    QString user;  // e.g. "Mervalind 64bit, v4.9 Emberfall"
};

// The stamp of this program at `when`: the system's short date format and long time format (without a time
// zone name), and the program's bitness, first two version numbers and release name.
ArchiveStamp makeStamp(const AppIdentity& app, const QDateTime& when);

// The longest string a 16-bit length can carry.
constexpr int MaxBinString = 65535;

struct WriteResult {
    QString error;               // empty on success
    std::vector<int> skipped;    // indices of units left out because a string did not fit its 16-bit length
    quint32 keyTableOffset = 0;  // OU.BIN: where the key table starts
    int written = 0;             // units in the archive
    bool ok() const { return error.isEmpty(); }
};

// The bytes of OU.CSL: CR LF lines in the ANSI code page (the game reads the file's bytes in it), no byte-order
// mark. A letter the code page lacks becomes "?", as in OU.BIN.
QByteArray buildOUCSL(const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage);
// The bytes of OU.BIN; names and subtitles are converted to `ansiCodePage`. Units with a string longer than
// MaxBinString bytes are left out and listed in `result`.
QByteArray buildOUBin(const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage, WriteResult* result = nullptr);

// WriteOUCSL / WriteOUBin: build the archive and replace the file atomically (a temporary file is renamed into
// place only when everything was written).
WriteResult WriteOUCSL(const QString& path, const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage);
WriteResult WriteOUBin(const QString& path, const TOUData& data, const ArchiveStamp& stamp, int ansiCodePage);

enum class ArchiveMode { BinSafe, Binary, Ascii };

// How the units of a BIN_SAFE archive are read: Layout walks the fields at the places the writer puts them;
// MarkerScan looks only for the object headers' type letters and takes a string up to the next key reference.
enum class ReadMethod { Layout, MarkerScan };

struct ArchiveContent {
    ArchiveMode mode = ArchiveMode::BinSafe;
    QString header;           // the text header up to and including "END"
    QString date;             // the date line without "date "
    QString creator;          // the user line without "user "
    bool headerCrLf = false;  // the header's last line ends in CR LF ("->"), else LF ("-|")
    quint32 objectCount = 0;
    quint32 keyTableOffset = 0;  // BIN_SAFE only
    quint32 blocks = 0;          // number of units the archive declares
    QStringList names;           // unit names, in archive order
    QStringList texts;           // subtitles, line-parallel to names
};

// ReadOUBin: reads an OU archive of any of the three modes (the mode is taken from the header; `method` applies to
// BIN_SAFE). Strings are decoded from `ansiCodePage`; an ASCII archive that is valid UTF-8 is read as UTF-8.
// A damaged or truncated archive is an error; the units read before the damage are kept in the value, but the
// result is not ok().
TextFile::Result<ArchiveContent> readArchive(const QByteArray& bytes, ReadMethod method, int ansiCodePage);
TextFile::Result<ArchiveContent> ReadOUBin(const QString& path, ReadMethod method, int ansiCodePage);

}  // namespace Ou
