// The ZEN tools over any bytes: the world names of the updater (one relative path per line) and the
// repairer's load, refusal check, repair and save; lines saved and loaded again stay the same.
#include "gamedata/zen/ZenRepair.h"
#include "gamedata/zen/ZenUpdater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = Zen::loadZenLines(bytes);
    QList<Zen::TZenWorld> worlds;
    for (const QString& line : lines.mid(0, 200))
        Zen::ScanZenName(worlds, line);
    (void)Zen::planLines(worlds);
    (void)Zen::whyNotRepairable(bytes);
    QString text = lines.join(QLatin1Char('\n'));
    (void)Zen::repairInvisibleItems(text);
    const QStringList repaired = text.split(QLatin1Char('\n'));
    if (Zen::loadZenLines(Zen::saveZenLines(repaired)) != repaired && !(repaired.size() == 1 && text.isEmpty()))
        __builtin_trap();  // saving and loading again must not change a line
    return 0;
}
