// The advanced syntax check and the search in files over the game's scripts in the shared corpus, each against
// its yardstick: the check against the bare reading of the same files, the search against ripgrep
// ("rg -i -F", when installed) over the same folder. Run by hand: build-*/bench/bin/checks_bench
#include "core/CodePage.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "language/checks/CheckRun.h"
#include "language/search/FilesSearch.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

QString scriptsFolder()
{
    return QStringLiteral(MERVALIND_CORPUS "/gothic2/_work/Data/Scripts");
}

bool corpusThere(benchmark::State& state)
{
    if (QFileInfo(scriptsFolder()).isDir())
        return true;
    state.SkipWithError("the script corpus is not there");
    return false;
}

const char* const kCommonWord = "self";

// Reading and decoding every .d file the check reads, nothing else.
void BM_ReadScripts(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    QStringList files;
    for (QDirIterator it(scriptsFolder(), {QStringLiteral("*.d"), QStringLiteral("*.D")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    const int codePage = CodePage::systemAnsiCodePage();
    qint64 chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (const QString& f : files) {
            auto read = TextFile::readText(f, codePage);
            chars += read.value.text.size();
            benchmark::DoNotOptimize(read);
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_ReadScripts)->Unit(benchmark::kMillisecond);

// The Advanced Syntax Check window's run over the whole scripts folder, reading included.
void BM_AdvancedCheckScripts(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    const LanguageText lang;
    SyntaxResults results;
    AdvancedCheckRun run(results, lang);
    for (auto _ : state) {
        run.start();
        run.CheckFiles(scriptsFolder(), true);
        run.finish();
    }
    state.counters["files"] = double(run.filesChecked());
    state.counters["errors"] = double(run.ERRORS);
    state.counters["warnings"] = double(run.WARNINGS);
}
BENCHMARK(BM_AdvancedCheckScripts)->Unit(benchmark::kMillisecond);

// "Search In Files" for a word, letter case ignored, every file, with subfolders: first argument 0 a common
// word (tens of thousands of hits), 1 one that is nowhere (reading and scanning alone); second argument the
// threads that read the files.
void BM_SearchInFiles(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    const LanguageText lang;
    SyntaxResults results;
    FilesSearch search(results, lang);
    search.readerThreads = int(state.range(1));
    FilesSearchRequest request;
    request.what = QString::fromLatin1(state.range(0) == 0 ? kCommonWord : "zqxjv");
    request.onlyD = false;
    for (auto _ : state)
        search.SearchInFolder(scriptsFolder(), request, false);
    state.counters["files"] = double(search.SEARCHEDFILES);
    state.counters["hits"] = double(search.FOUNDOBJECTS);
}
BENCHMARK(BM_SearchInFiles)->ArgsProduct({{0, 1}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: ripgrep over the same folder, its output thrown away.
void BM_RipgrepSearch(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    const QString rg = QStandardPaths::findExecutable(QStringLiteral("rg"));
    if (rg.isEmpty()) {
        state.SkipWithError("rg is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(rg,
                      {QStringLiteral("-i"), QStringLiteral("-F"), QString::fromLatin1(kCommonWord), scriptsFolder()});
        process.waitForFinished(-1);
    }
}
BENCHMARK(BM_RipgrepSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
