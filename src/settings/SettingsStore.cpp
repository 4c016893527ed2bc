#include "settings/SettingsStore.h"

#include "core/GamePaths.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>

namespace {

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
    SettingsInit(SETTINGS, LASTVERSION);
}

QString SettingsStore::settingsFile() const
{
    return applicationFolder_ + QStringLiteral("data/dat_dat.dat");
}

QString SettingsStore::libraryFile() const
{
    return applicationFolder_ + QStringLiteral("library/lib_dat.dat");
}

void SettingsStore::SettingsLoad(QString* warning)
{
    SettingsInit(SETTINGS, LASTVERSION);
    if (!QFile::exists(settingsFile()))
        return;
    const auto read = TextFile::readText(settingsFile());
    if (!read.ok()) {
        if (warning)
            *warning = read.error;
        return;
    }
    const SettingsParse parse = parseSettingsLines(TextFile::splitLines(read.value.text), SETTINGS);
    if (parse.empty)
        return;
    LASTVERSION = parse.lastVersion;
    if (parse.tooOld) {
        // Written by a version whose file meant something else: start over with the defaults.
        QFile::remove(settingsFile());
        const TVersion last = LASTVERSION;
        SettingsInit(SETTINGS, LASTVERSION);
        LASTVERSION = last;
    }
}

QString SettingsStore::SettingsSave()
{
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
    if (on)
        SettingsSave();
    else
        QFile::remove(settingsFile());
}

void SettingsStore::ReadLibrarySettings()
{
    VERSIONLIB = TVersion{0, 0, 0};
    if (!QFile::exists(libraryFile()))
        return;
    const auto read = TextFile::readText(libraryFile());
    const QStringList lines = read.ok() ? TextFile::splitLines(read.value.text) : QStringList{};
    int* parts[] = {&VERSIONLIB.VERSION, &VERSIONLIB.SUBVERSION, &VERSIONLIB.SUBSUBVERSION};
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
    SETTINGS.PATHGOTHIC = gothic2 ? SETTINGS.PATHGOTHIC2 : SETTINGS.PATHGOTHIC1;
}

QStringList SettingsStore::redefixSettingsLines() const
{
    const QString src = QDir::toNativeSeparators(
        GamePaths::resolve(SETTINGS.PATHGOTHIC, QStringLiteral("_work\\Data\\Scripts\\Content\\Gothic.src")));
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
    if (!QDir(folder).exists())
        return {};
    return TextFile::writeBytes(folder + QStringLiteral("Settings.xml"), joinCrLf(redefixSettingsLines()));
}
