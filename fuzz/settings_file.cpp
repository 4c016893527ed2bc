// The settings file reader: any bytes decode to lines that fill the record without a crash, and what the
// record then writes reads back to the same record.
#include "core/TextFile.h"
#include "settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TSettings settings;
    TVersion last;
    SettingsInit(settings, last);
    const SettingsParse parse = parseSettingsLines(TextFile::splitLines(TextFile::decode(bytes, 1252).text), settings);
    (void)parse.lastVersion.value();
    if (parse.tooOld || parse.empty)
        return 0;
    const QStringList written = settingsToLines(settings, TVersion{4, 9, 0});
    TSettings again;
    SettingsInit(again, last);
    const SettingsParse reread = parseSettingsLines(written, again);
    if (!reread.damagedLines.isEmpty() || settingsToLines(again, TVersion{4, 9, 0}) != written)
        __builtin_trap();  // a saved file must read back as it was saved
    return 0;
}
