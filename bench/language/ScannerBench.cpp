// The rescan against the bare reading of the same files (warm cache), over the game's scripts in the
// shared corpus. Run by hand: build-*/bench/bin/language_bench
#include "core/CodePage.h"
#include "core/TextFile.h"
#include "language/GothicTokens.h"
#include "language/Outline.h"
#include "language/ScriptScanner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString scriptsFolder()
{
    return QStringLiteral(MERVALIND_CORPUS "/gothic2/_work/Data/Scripts");
}

const QStringList& scriptFiles()
{
    static const QStringList files = [] {
        QStringList list;
        if (QFileInfo(scriptsFolder()).isDir())
            ScanFolder(scriptsFolder(), &list);
        return list;
    }();
    return files;
}

// Reading and decoding every file the rescan reads, nothing else.
void BM_ReadScripts(benchmark::State& state)
{
    const QStringList& files = scriptFiles();
    if (files.isEmpty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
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

// Only the folder walk.
void BM_ListScripts(benchmark::State& state)
{
    if (scriptFiles().isEmpty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    for (auto _ : state) {
        QStringList files;
        ScanFolder(scriptsFolder(), &files);
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(BM_ListScripts)->Unit(benchmark::kMillisecond);

// The whole rescan: folder walk, reading, comment removal, declaration reader, statistics, ids.
void BM_Rescan(benchmark::State& state)
{
    if (scriptFiles().isEmpty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    RescanReport report;
    for (auto _ : state) {
        THelpList list;
        report = Rescan(scriptsFolder(), list, QString());
        benchmark::DoNotOptimize(list);
    }
    state.counters["files"] = double(report.files);
    state.counters["entries"] = double(report.entries);
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond);

// The same with the help list file written, as the panel's "Rescan" does.
void BM_RescanAndSave(benchmark::State& state)
{
    if (scriptFiles().isEmpty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("hlp_lst.dat"));
    for (auto _ : state) {
        THelpList list;
        const RescanReport report = Rescan(scriptsFolder(), list, out);
        if (!report.saveError.isEmpty())
            state.SkipWithError(qPrintable(report.saveError));
    }
    state.counters["bytes"] = double(QFileInfo(out).size());
}
BENCHMARK(BM_RescanAndSave)->Unit(benchmark::kMillisecond);

// Only writing the help list of the corpus: the text and its file.
void BM_SaveHelpList(benchmark::State& state)
{
    if (scriptFiles().isEmpty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    THelpList list;
    Rescan(scriptsFolder(), list, QString());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("hlp_lst.dat"));
    const bool toFile = state.range(0) != 0;
    for (auto _ : state) {
        if (toFile)
            HelpListSave(list, out);
        else
            benchmark::DoNotOptimize(HelpListToBytes(list));
    }
}
BENCHMARK(BM_SaveHelpList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading the symbol database of the whole corpus (42,000-odd entries), as the program does at its start:
// the file's text into the list and the upper-cased ids.
void BM_LoadHelpList(benchmark::State& state)
{
    if (scriptFiles().isEmpty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hlp_lst.dat"));
    {
        THelpList list;
        Rescan(scriptsFolder(), list, file);
    }
    THelpList list;
    for (auto _ : state) {
        const LoadResult result = HelpListLoad(list, file);
        if (!result.ok())
            state.SkipWithError(qPrintable(result.error));
    }
    state.counters["entries"] = double(list.ITEMS.size());
    state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_LoadHelpList)->Unit(benchmark::kMillisecond);

// Every script's text, read once for the benchmarks that work on text in memory.
const std::vector<QString>& scriptTexts()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> read;
        for (const QString& f : scriptFiles())
            read.push_back(TextFile::readText(f).value.text);
        return read;
    }();
    return texts;
}

// The scanner's own work on text already in memory: comment removal and the declaration reader.
void BM_ScanTextOnly(benchmark::State& state)
{
    const std::vector<QString>& texts = scriptTexts();
    if (texts.empty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    for (auto _ : state) {
        THelpList list;
        ScriptScanner scanner;
        for (const QString& t : texts)
            scanner.ScanText(t, QStringLiteral("x.d"), QStringLiteral("/"), list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ScanTextOnly)->Unit(benchmark::kMillisecond);

// The outline of every script in memory (the program builds one for each tab it opens).
void BM_OutlineOfScripts(benchmark::State& state)
{
    const std::vector<QString>& texts = scriptTexts();
    if (texts.empty()) {
        state.SkipWithError("the script corpus is not there");
        return;
    }
    qint64 chars = 0;
    for (const QString& t : texts)
        chars += t.size();
    for (auto _ : state) {
        int entries = 0;
        for (const QString& t : texts)
            entries += BuildOutlineEntries(t).total();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_OutlineOfScripts)->Unit(benchmark::kMillisecond);

// The highlighter's word table from the lists the program ships (read at every start).
void BM_HighlightVocabulary(benchmark::State& state)
{
    const QString data = QStringLiteral(MERVALIND_SOURCE_DIR "/data/data");
    if (!QFileInfo::exists(data + QStringLiteral("/highlight_objects.txt"))) {
        state.SkipWithError("the shipped word lists are not there");
        return;
    }
    int words = 0;
    for (auto _ : state) {
        const GothicVocabulary vocabulary = GothicVocabulary::fromDataFolder(data);
        words = vocabulary.size();
        benchmark::DoNotOptimize(words);
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_HighlightVocabulary)->Unit(benchmark::kMillisecond);

}  // namespace
