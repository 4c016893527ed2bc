// The whole "Update OU" (listing, reading, scanning, writing OU.CSL and OU.BIN) over a copy of the shared Gothic 2
// scripts, against the bare reading of the same script files. Skipped when the corpus is absent.
#include "core/Language.h"
#include "core/TextFile.h"
#include "gamedata/ou/OuArchive.h"
#include "gamedata/ou/OuUpdater.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kCorpus = QStringLiteral(MERVALIND_CORPUS "/gothic2");

struct Corpus {
    QTemporaryDir dir;
    QString game;
    QStringList files;  // the update's file list
    bool ok = false;

    Corpus()
    {
        if (!QFileInfo(kCorpus).isDir() || !dir.isValid())
            return;
        // The update writes into the game folder, so it runs on a copy.
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), kCorpus, dir.path()}) != 0)
            return;
        game = dir.filePath(QStringLiteral("gothic2"));
        LanguageText lang;
        Ou::OuUpdater updater(lang);
        updater.gameFolder = game;
        updater.CreateFileList();
        files = updater.fileList();
        ok = !files.isEmpty();
    }
};

Corpus& corpus()
{
    static Corpus c;
    return c;
}

bool skipWithoutCorpus(benchmark::State& state)
{
    if (corpus().ok)
        return false;
    state.SkipWithError("the shared corpus is absent");
    return true;
}

// The floor: every script file read and decoded, nothing else.
void BM_ReadScripts(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& path : corpus().files) {
            const auto text = TextFile::readText(path, 1252);
            bytes += text.value.text.size();
            benchmark::DoNotOptimize(text.value.text.constData());
        }
    }
    state.counters["files"] = double(corpus().files.size());
    state.SetBytesProcessed(state.iterations() * bytes * 2);
}
BENCHMARK(BM_ReadScripts)->Unit(benchmark::kMillisecond);

// The scanner alone, in memory, on one thread: the files' bytes as they are (`Arg(0)`, as the update reads the
// game's scripts) and decoded first (`Arg(1)`, as it reads UTF-16 files).
void BM_FindUnits(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    std::vector<std::pair<Ou::FileKind, QByteArray>> bytes;
    std::vector<QString> texts;
    qint64 size = 0;
    for (const QString& path : corpus().files) {
        const auto read = TextFile::readBytes(path);
        bytes.emplace_back(Ou::fileKind(path), read.value);
        texts.push_back(TextFile::decode(read.value, 1252).text);
        size += read.value.size();
    }
    const bool decoded = state.range(0) == 1;
    size_t units = 0;
    for (auto _ : state) {
        units = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            const Ou::FoundUnits found = decoded ? Ou::findUnits(bytes[i].first, texts[i])
                                                 : Ou::findUnits(bytes[i].first, bytes[i].second, 1252);
            units += found.size();
        }
    }
    state.counters["units"] = double(units);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_FindUnits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void runUpdate(benchmark::State& state, bool writeArchives, Ou::DuplicateSearch search)
{
    if (skipWithoutCorpus(state))
        return;
    LanguageText lang;
    Ou::OuUpdater updater(lang);
    updater.gameFolder = corpus().game;
    updater.options.writeCsl = writeArchives;
    updater.options.writeBin = writeArchives;
    updater.duplicateSearch = search;
    for (auto _ : state) {
        const Ou::ActionResult r = updater.updateOutputUnits();
        if (!r.ok()) {
            state.SkipWithError(r.error.toStdString().c_str());
            return;
        }
    }
    state.counters["units"] = double(updater.OUData().size());
}

// "Update OU" as the window runs it: list, read, scan, write both archives.
void BM_UpdateOutputUnits(benchmark::State& state)
{
    runUpdate(state, true, Ou::DuplicateSearch::Indexed);
}
BENCHMARK(BM_UpdateOutputUnits)->Unit(benchmark::kMillisecond);

void BM_ScanOnly(benchmark::State& state)
{
    runUpdate(state, false, Ou::DuplicateSearch::Indexed);
}
BENCHMARK(BM_ScanOnly)->Unit(benchmark::kMillisecond);

// The same scan with the backwards duplicate search, to show what the name index saves.
void BM_ScanBackwardsDuplicateSearch(benchmark::State& state)
{
    runUpdate(state, false, Ou::DuplicateSearch::Backwards);
}
BENCHMARK(BM_ScanBackwardsDuplicateSearch)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildArchives(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    LanguageText lang;
    Ou::OuUpdater updater(lang);
    updater.gameFolder = corpus().game;
    updater.options.writeCsl = updater.options.writeBin = false;
    updater.updateOutputUnits();
    const Ou::ArchiveStamp stamp{QStringLiteral("13.12.2026 01:35:01"), QStringLiteral("Mervalind 64bit, v4.9")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(Ou::buildOUCSL(updater.OUData(), stamp, 1252).size());
        benchmark::DoNotOptimize(Ou::buildOUBin(updater.OUData(), stamp, 1252).size());
    }
}
BENCHMARK(BM_BuildArchives)->Unit(benchmark::kMillisecond);

void BM_ReadOUBin(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    LanguageText lang;
    Ou::OuUpdater updater(lang);
    updater.gameFolder = corpus().game;
    updater.options.writeCsl = false;
    const Ou::ActionResult r = updater.updateOutputUnits();
    const Ou::ReadMethod method = state.range(0) == 0 ? Ou::ReadMethod::Layout : Ou::ReadMethod::MarkerScan;
    for (auto _ : state)
        benchmark::DoNotOptimize(Ou::ReadOUBin(r.binPath, method, 1252).value.names.size());
}
BENCHMARK(BM_ReadOUBin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The scanner over twelve megabytes of one kind of line: comment lines (0), code (1), spoken lines with their
// unit (2) and empty lines (3); shows what each kind costs.
void BM_FindUnitsByLineKind(benchmark::State& state)
{
    const char* lines[] = {"\t// Eine Bemerkung über das, was hier geschieht, und noch mehr\r\n",
                           "\tif (Npc_KnowsInfo(other, DIA_Addon_Vatras_Hello) && (x == 1)) { B_GiveInvItems(self, "
                           "other, ItMi_Gold, 5); };\r\n",
                           "\tAI_Output (self, other, \"DIA_Addon_Vatras_Hello_05_00\"); //Sei gegrüßt, Fremder.\r\n",
                           "\r\n"};
    QByteArray bytes;
    while (bytes.size() < 12'000'000)
        bytes += lines[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(Ou::findUnits(Ou::FileKind::Calls, bytes, 1252).size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_FindUnitsByLineKind)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
