// A whole-game translation round trip over a copy of the shared Gothic 2 scripts: reading the files alone, then
// reading, exporting every text and importing a changed list (every text "PL:"-prefixed, and back in the next
// iteration), writing the changed files. And OU.BIN of the whole game through the OU Im/Exporter's panes.
// Skipped when the corpus is absent.
#include "core/CodePage.h"
#include "core/Language.h"
#include "gamedata/ou/OuArchive.h"
#include "gamedata/ou/OuUpdater.h"
#include "gamedata/translation/OuPanes.h"
#include "gamedata/translation/ScriptTexts.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The corpus root comes from the MERVALIND_CORPUS macro, so this path is fixed at compile time.
const QString kCorpus = QStringLiteral(MERVALIND_CORPUS "/gothic2");

// Prepares, once, a writable copy of the game with its script file list and the OU.BIN bytes that
// the update produces.
struct Corpus {
    QTemporaryDir dir;
    QString scripts;
    QStringList files;
    QByteArray ouBin;
    bool ok = false;

    Corpus()
    {
        // Returning early leaves ok false, and then every benchmark skips.
        if (!QFileInfo(kCorpus).isDir() || !dir.isValid())
            return;
        // The update below and the round trip write into the game folder, so both work on the copy
        // in the temporary folder.
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), kCorpus, dir.path()}) != 0)
            return;
        const QString game = dir.filePath(QStringLiteral("gothic2"));
        scripts = game + QStringLiteral("/_work/Data/Scripts/Content");
        const auto collected = Texts::collectScripts({scripts});
        files = collected.value;
        LanguageText lang;
        Ou::OuUpdater updater(lang);
        updater.gameFolder = game;
        // Only OU.BIN is needed here; its bytes are kept in memory for BM_OuReadWrite.
        updater.options.writeCsl = false;
        const Ou::ActionResult r = updater.updateOutputUnits();
        QFile bin(r.binPath);
        // ouBin stays empty when the update fails or its file cannot be opened, and ok then stays
        // false.
        if (r.ok() && bin.open(QIODevice::ReadOnly))
            ouBin = bin.readAll();
        ok = !files.isEmpty() && !ouBin.isEmpty();
    }
};

// A function-local static, so the copy and the update run once, on first use.
Corpus& corpus()
{
    static Corpus c;
    return c;
}

// Returns true after marking the benchmark skipped, so the caller only has to return.
bool skipWithoutCorpus(benchmark::State& state)
{
    if (corpus().ok)
        return false;
    state.SkipWithError("the shared corpus is absent");
    return true;
}

void BM_ReadScripts(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    for (auto _ : state) {
        // Each iteration reads and decodes every collected file from disk anew.
        const auto files = Texts::readScripts(corpus().files, 1252);
        benchmark::DoNotOptimize(files.value.size());
    }
    state.counters["files"] = double(corpus().files.size());
}
BENCHMARK(BM_ReadScripts)->Unit(benchmark::kMillisecond);

void BM_ExportImportRoundTrip(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    // Iterations alternate: one adds "PL:" to each text and the next takes it off with mid(3),
    // because "PL:" is 3 characters. "Hallo" becomes "PL:Hallo" and then "Hallo" again, so every
    // second write restores the files.
    bool prefix = true;
    int texts = 0;
    for (auto _ : state) {
        // The files are read again in each iteration, so the texts carry the prefix state left by
        // the previous iteration's write.
        const auto files = Texts::readScripts(corpus().files, 1252);
        std::vector<QString> docs;
        for (const auto& f : files.value)
            docs.push_back(f.text);
        QStringList list = Texts::exportTexts(docs, Texts::Transport::Full);
        texts = int(list.size());
        for (QString& line : list)
            line = prefix ? QStringLiteral("PL:") + line : line.mid(3);
        // Imports the changed list back into the texts that were read and writes the changed
        // files.
        const Texts::FileImport r = Texts::importIntoFiles(files.value, list, Texts::Transport::Full, 1252);
        if (!r.ok()) {
            // Both the import error and the result's own error go into the message, whichever one
            // is set.
            state.SkipWithError(qPrintable(r.error + r.result.error));
            return;
        }
        prefix = !prefix;
    }
    // Reports the text count of the last iteration.
    state.counters["texts"] = texts;
}
BENCHMARK(BM_ExportImportRoundTrip)->Unit(benchmark::kMillisecond);

void BM_OuReadWrite(benchmark::State& state)
{
    if (skipWithoutCorpus(state))
        return;
    qsizetype units = 0;
    for (auto _ : state) {
        // Reads from the bytes kept in memory, so no file access is timed.
        const auto read = Ou::readArchive(corpus().ouBin, Ou::ReadMethod::MarkerScan, 1252);
        const OuPanes::Panes panes = OuPanes::fromArchive(read.value);
        // The panes' names and texts are turned back into units and rebuilt as an archive with a
        // fixed stamp.
        const OuPanes::Units back = OuPanes::toUnits(panes.names, panes.texts, 1252);
        const QByteArray bin = Ou::buildOUBin(back.data, {"1.1.2026 10:00:00", "bench"}, 1252);
        units = qsizetype(back.data.size());
        benchmark::DoNotOptimize(bin.size());
    }
    state.counters["units"] = double(units);
}
BENCHMARK(BM_OuReadWrite)->Unit(benchmark::kMillisecond);

}  // namespace
