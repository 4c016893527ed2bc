/*
 * Keeps the settings record in a CRLF text file under the application folder, the library version
 * in a second file, and writes the Redefix settings file. Every load starts from the defaults and
 * then reads the file over them, so any early return leaves a complete record. An unreadable file
 * is renamed aside, a file from a too-old version is deleted, and a file with damaged lines gets a
 * byte copy beside it. Saving is driven by the caller through `applySavingRule` and
 * `setSettingsSaved`, which share the `SETTINGS`, `LASTVERSION` and `NOSAVEPERIOD` members with
 * the load.
 */
#include "settings/SettingsStore.h"

#include "core/GamePaths.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Every line, the last included, ends in "\r\n", so {"a","b"} gives "a\r\nb\r\n" and an empty list
// gives an empty array.
QByteArray joinCrLf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

}  // namespace

SettingsStore::SettingsStore(QString applicationFolder, TVersion version)
    : applicationFolder_(std::move(applicationFolder)), version_(version)
{
    // Defaults right away, so the record is usable before any load.
    SettingsInit(SETTINGS, LASTVERSION);
}

QString SettingsStore::settingsFile() const
{
    // Plain concatenation, so `applicationFolder_` must already end with a separator.
    return applicationFolder_ + QStringLiteral("data/dat_dat.dat");
}

QString SettingsStore::libraryFile() const
{
    return applicationFolder_ + QStringLiteral("library/lib_dat.dat");
}

namespace {

// The backups of a damaged settings file sit beside it: dat_dat.dat.bak, then dat_dat.dat.bak2 ... Returns
// the first free name, or the one that already holds exactly `bytes` (`alreadyKept`).
QString backupName(const QString& file, const QByteArray* bytes, bool* alreadyKept)
{
    *alreadyKept = false;
    // Tries ".bak", ".bak2" … ".bak99" and gives up with an empty name after that. A dangling
    // symlink counts as taken, because `exists()` is false for it but `isSymLink()` is true.
    for (int n = 1; n <= 99; ++n) {
        const QString name = file + QStringLiteral(".bak") + (n == 1 ? QString() : QString::number(n));
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return name;
        // With `bytes` null no content is compared, so only a free name can come back.
        if (bytes && info.isFile()) {
            const auto kept = TextFile::readBytes(name);
            if (kept.ok() && kept.value == *bytes) {
                *alreadyKept = true;
                return name;
            }
        }
    }
    return {};
}

// Indices are 0-based and shown 1-based, at most ten of them: {0,4} gives "1, 5", and twelve
// entries give ten numbers followed by " ...".
QString lineList(const QList<int>& lines)
{
    QStringList numbers;
    for (int line : lines.mid(0, 10))
        numbers << QString::number(line + 1);
    return numbers.join(QStringLiteral(", ")) + (lines.size() > 10 ? QStringLiteral(" ...") : QString());
}

}  // namespace

void SettingsStore::SettingsLoad(QString* warning)
{
    SettingsInit(SETTINGS, LASTVERSION);
    const QString file = settingsFile();
    const QFileInfo info(file);
    // A missing file is normal: the defaults stay and there is no warning.
    if (!info.exists() && !info.isSymLink())
        return;
    const QString shown = QDir::toNativeSeparators(file);
    const auto read = TextFile::readText(file);
    if (!read.ok()) {
        // Moved aside rather than left to the next save, which would replace it with the defaults.
        bool kept = false;
        // No content to match, so this is the first free name; if there is none or the rename
        // fails, the file stays in place and the message leaves out where it went.
        const QString backup = backupName(file, nullptr, &kept);
        QString message =
            QStringLiteral("The settings file could not be read (%1); the default settings are used.").arg(read.error);
        if (!backup.isEmpty() && QFile::rename(file, backup))
            message += QStringLiteral(" The file was kept as %1.").arg(QDir::toNativeSeparators(backup));
        if (warning)
            *warning = message;
        return;
    }
    const SettingsParse parse = parseSettingsLines(TextFile::splitLines(read.value.text), SETTINGS);
    // An empty parse keeps the defaults, and `LASTVERSION` keeps what `SettingsInit` gave it.
    if (parse.empty)
        return;
    LASTVERSION = parse.lastVersion;
    if (parse.tooOld) {
        // Written by a version whose file meant something else: start over with the defaults.
        QFile::remove(file);
        // `SettingsInit` is handed `LASTVERSION` too, so the file's version is kept around the
        // call and put back for the caller.
        const TVersion last = LASTVERSION;
        SettingsInit(SETTINGS, LASTVERSION);
        LASTVERSION = last;
        return;
    }
    if (parse.damagedLines.isEmpty())
        return;
    // The next save replaces the damaged lines by their defaults: a copy of the file as it was stays beside
    // it. The user hears of it once, when that copy is made.
    const auto bytes = TextFile::readBytes(file);
    bool kept = false;
    // If the bytes cannot be read there is no backup name, and the message ends with "No copy of
    // it could be kept".
    const QString backup = bytes.ok() ? backupName(file, &bytes.value, &kept) : QString();
    // An identical copy already exists, so the user was told on an earlier run; stay silent.
    if (kept)
        return;
    QString message = QStringLiteral(
                          "The settings file %1 is damaged: %2 %3 could not be read, so those settings have their "
                          "defaults.")
                          .arg(shown, parse.damagedLines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                               lineList(parse.damagedLines));
    // `writeBytes` returns an empty string on success; `bytes.value` is only used when a name
    // exists, which needs `bytes.ok()`.
    if (!backup.isEmpty() && TextFile::writeBytes(backup, bytes.value).isEmpty())
        message += QStringLiteral(" A copy of the file as it was is kept as %1.").arg(QDir::toNativeSeparators(backup));
    else
        message += QStringLiteral(" No copy of it could be kept.");
    if (warning)
        *warning = message;
}

QString SettingsStore::SettingsSave()
{
    // The result of `mkpath` is ignored; if the folder could not be made, the write's error text
    // reports it.
    QDir().mkpath(applicationFolder_ + QStringLiteral("data"));
    return TextFile::writeBytes(settingsFile(), joinCrLf(settingsToLines(SETTINGS, version_)));
}

void SettingsStore::applySavingRule()
{
    if (!NOSAVEPERIOD && SETTINGS.SETTINGSSAVED)
        SettingsSave();
}

void SettingsStore::setSettingsSaved(bool on)
{
    SETTINGS.SETTINGSSAVED = on;
    // Turning saving off deletes the file, so the next load finds nothing and keeps the defaults.
    if (on)
        SettingsSave();
    else
        QFile::remove(settingsFile());
}

void SettingsStore::ReadLibrarySettings()
{
    // Reset first, so a missing or short file leaves no old version behind.
    VERSIONLIB = TVersion{0, 0, 0};
    if (!QFile::exists(libraryFile()))
        return;
    const auto read = TextFile::readText(libraryFile());
    // An unreadable file counts as having no lines, which turns on `CONTRIBUTEONSTART` below.
    const QStringList lines = read.ok() ? TextFile::splitLines(read.value.text) : QStringList{};
    int* parts[] = {&VERSIONLIB.VERSION, &VERSIONLIB.SUBVERSION, &VERSIONLIB.SUBSUBVERSION};
    // The first three lines are `VERSION`, `SUBVERSION` and `SUBSUBVERSION`. A non-number leaves
    // its part at 0, and fewer than three lines stop the loop with `CONTRIBUTEONSTART` set:
    // "2\n1\n" gives 2.1.0 and turns it on.
    for (int i = 0; i < 3; ++i) {
        if (i >= lines.size()) {
            SETTINGS.CONTRIBUTEONSTART = true;
            break;
        }
        bool ok = false;
        const int v = lines[i].trimmed().toInt(&ok);
        if (ok)
            *parts[i] = v;
    }
}

void SettingsStore::selectGame(bool gothic2)
{
    SETTINGS.USEGOTHIC2 = gothic2;
    // A copy taken now; a later change to `PATHGOTHIC1` or `PATHGOTHIC2` is not followed until
    // this runs again.
    SETTINGS.PATHGOTHIC = gothic2 ? SETTINGS.PATHGOTHIC2 : SETTINGS.PATHGOTHIC1;
}

QStringList SettingsStore::redefixSettingsLines() const
{
    const QString src = QDir::toNativeSeparators(
        GamePaths::resolve(SETTINGS.PATHGOTHIC, QStringLiteral("_work\\Data\\Scripts\\Content\\Gothic.src")));
    // Both paths are HTML-escaped, so characters such as "&" or "<" in a folder name keep the XML
    // well-formed.
    return {
        QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>"),
        QStringLiteral("<Settings>"),
        QStringLiteral("  <GothicPath>") + SETTINGS.PATHGOTHIC.toHtmlEscaped() + QStringLiteral("</GothicPath>"),
        QStringLiteral("  <SrcFile>") + src.toHtmlEscaped() + QStringLiteral("</SrcFile>"),
        QStringLiteral("  <OUFile>OU</OUFile>"),
        QStringLiteral("  <FilterComments>False</FilterComments>"),
        QStringLiteral("  <ShowDoubles>True</ShowDoubles>"),
        QStringLiteral("  <UseHotkey>True</UseHotkey>"),
        QStringLiteral("  <Hotkey>123|False|False|False</Hotkey>"),
        QStringLiteral("  <Mode>2</Mode>"),
        QStringLiteral("  <OULengthEnabled>False</OULengthEnabled>"),
        QStringLiteral("  <PathSpeech />"),
        QStringLiteral("  <PathSubSpeech />"),
        QStringLiteral("  <CharsPerSecond>15</CharsPerSecond>"),
        QStringLiteral("  <MinLength>1</MinLength>"),
        QStringLiteral("  <MaxLength>30</MaxLength>"),
        QStringLiteral("  <BaseLength>0</BaseLength>"),
        QStringLiteral("</Settings>"),
    };
}

QString SettingsStore::ResetRedefix() const
{
    const QString folder = applicationFolder_ + QStringLiteral("progs/Redefix/");
    // Without the Redefix folder nothing is written, and the empty return reads the same as a
    // successful write.
    if (!QDir(folder).exists())
        return {};
    return TextFile::writeBytes(folder + QStringLiteral("Settings.xml"), joinCrLf(redefixSettingsLines()));
}
