// The script front end over the game's scripts in the shared corpus (Gothic 2 with Ikarus and LeGo, the
// externals file first), against reading the same files. Run by hand: build/bench/bin/parser_bench
#include "core/TextFile.h"
#include "language/ScriptScanner.h"
#include "language/TextStepping.h"
#include "language/script/ScriptProject.h"
#include "language/script/SemanticChecker.h"
#include "language/script/SrcResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString contentFolder()
{
    return QStringLiteral(MERVALIND_CORPUS "/gothic2/_work/Data/Scripts/Content");
}

// The composed project: the game's list, then Ikarus, then LeGo.
QStringList projectLists()
{
    const QDir c(contentFolder());
    return {c.filePath("Gothic.src"), c.filePath("Ikarus/Ikarus_G2.src"), c.filePath("LeGo/Header_G2.src")};
}

bool corpusThere(benchmark::State& state)
{
    if (QFileInfo(QDir(contentFolder()).filePath("Gothic.src")).isFile())
        return true;
    state.SkipWithError("the script corpus is not there");
    return false;
}

// Reading and decoding the project's files as the editor reads them, nothing else.
void BM_ReadProjectFiles(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    QStringList inputs = projectLists();
    inputs.prepend(Script::findExternalsBeside(inputs.first()));
    const QStringList files = Script::SrcResolver().resolve(inputs).files;
    qint64 chars = 0;
    for (auto _ : state) {
        chars = 0;
        for (const QString& f : files) {
            auto read = TextFile::readText(f, 1252);
            chars += read.value.text.size();
            benchmark::DoNotOptimize(read);
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["chars"] = double(chars);
}
BENCHMARK(BM_ReadProjectFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

// The bytes alone, no decoding: what the parser itself takes in, for comparison.
void BM_ReadProjectBytes(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    QStringList inputs = projectLists();
    inputs.prepend(Script::findExternalsBeside(inputs.first()));
    const QStringList files = Script::SrcResolver().resolve(inputs).files;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString& f : files) {
            auto read = TextFile::readBytes(f);
            bytes += read.value.size();
            benchmark::DoNotOptimize(read);
        }
    }
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ReadProjectBytes)->UseRealTime()->Unit(benchmark::kMillisecond);

// Lists resolved, files read and parsed, on as many threads as the argument says (0: one per core). Timed by
// the clock on the wall, since the helper threads' time is not this thread's.
void BM_ParseProject(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    qint64 lines = 0;
    size_t files = 0;
    Script::ProjectOptions options;
    options.threads = int(state.range(0));
    for (auto _ : state) {
        const Script::ScriptProject project = Script::loadProject(projectLists(), options);
        files = project.files.size();
        benchmark::DoNotOptimize(project);
    }
    lines = Script::loadProject(projectLists(), options).lineCount();  // a figure, not part of the work
    state.counters["files"] = double(files);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ParseProject)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// What mervalind-cli check --semantic does: the above, then symbols and every body checked.
void BM_ParseAndCheckProject(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    size_t diagnostics = 0;
    Script::ProjectOptions options;
    options.threads = int(state.range(0));
    for (auto _ : state) {
        const Script::ScriptProject project = Script::loadProject(projectLists(), options);
        Script::SemanticModel model;
        diagnostics = model.checkAll(project, options.threads).size() + size_t(project.errorCount());
        benchmark::DoNotOptimize(model);
    }
    state.counters["diagnostics"] = double(diagnostics);
}
BENCHMARK(BM_ParseAndCheckProject)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// An edit in one file of about 3,000 lines: that file parsed again, the symbols rebuilt, its bodies checked.
void BM_RecheckOneFile(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    Script::ScriptProject project = Script::loadProject(projectLists(), {});
    int chosen = -1;
    for (int i = 0; i < int(project.files.size()); ++i) {
        const int lines = project.files[size_t(i)]->source.lineCount();
        if (chosen < 0 || std::abs(lines - 3000) < std::abs(project.files[size_t(chosen)]->source.lineCount() - 3000))
            chosen = i;
    }
    const QString path = project.files[size_t(chosen)]->source.path();
    QByteArray bytes = project.files[size_t(chosen)]->source.bytes();
    Script::SemanticModel model;
    model.build(project);
    size_t diagnostics = 0;
    for (auto _ : state) {
        bytes.append("\r\n// edited\r\n");
        project.files[size_t(chosen)] = Script::parseScript(Script::SourceText(path, bytes));
        model.build(project);
        diagnostics = model.checkFile(chosen).size();
        benchmark::DoNotOptimize(diagnostics);
    }
    state.counters["lines"] = double(project.files[size_t(chosen)]->source.lineCount());
    state.counters["diagnostics"] = double(diagnostics);
    state.SetLabel(QFileInfo(path).fileName().toStdString());
}
BENCHMARK(BM_RecheckOneFile)->Unit(benchmark::kMillisecond);

// Not a speed: every top-level declaration the parser finds in the files of every list, looked up among the
// names the scanner reads from the same files (its help list). Counted once; "missing" names are printed.
void BM_HelpListAgreement(benchmark::State& state)
{
    if (!corpusThere(state))
        return;
    const QDir scripts(QStringLiteral(MERVALIND_CORPUS "/gothic2/_work/Data/Scripts"));
    const QStringList lists = {scripts.filePath("Content/Gothic.src"),
                               scripts.filePath("Content/Fight.src"),
                               scripts.filePath("Content/Ikarus/Ikarus_G2.src"),
                               scripts.filePath("Content/Ikarus/Ikarus_G1.src"),
                               scripts.filePath("Content/LeGo/Header_G2.src"),
                               scripts.filePath("Content/LeGo/Header_G1.src"),
                               scripts.filePath("System/Camera.src"),
                               scripts.filePath("System/Menu.src"),
                               scripts.filePath("System/Music.src"),
                               scripts.filePath("System/ParticleFX.src"),
                               scripts.filePath("System/SFX.src"),
                               scripts.filePath("System/VisualFX.src"),
                               scripts.filePath("Content/AI/AI_Intern/Externals.d")};
    double decls = 0, missing = 0, listFollowers = 0, files = 0;
    for (auto _ : state) {
        Script::ProjectOptions options;
        options.findExternals = false;
        const Script::ScriptProject project = Script::loadProject(lists, options);
        decls = missing = listFollowers = 0;
        files = double(project.files.size());
        for (const auto& f : project.files) {
            QSet<QString> scanned;
            const QString text = RemoveScannerComments(TextFile::decode(f->source.bytes(), 1252).text);
            ReadDeclarations(
                text, [&scanned](const ScannedDeclaration& d) { scanned.insert(CheckString(d.third).toUpper()); });
            uint32_t previousBegin = UINT32_MAX;
            for (const Script::Decl* d : f->decls) {
                decls += 1;
                const bool follower = d->range.begin == previousBegin;  // a later name of "var int a, b;"
                previousBegin = d->range.begin;
                const QString name = QString::fromLatin1(d->name.data(), qsizetype(d->name.size())).toUpper();
                if (scanned.contains(name))
                    continue;
                if (follower) {
                    listFollowers += 1;
                } else {
                    missing += 1;
                    std::fprintf(stderr, "not in the help list: %s in %s\n", qPrintable(name),
                                 qPrintable(f->source.path()));
                }
            }
        }
    }
    state.counters["files"] = files;
    state.counters["declarations"] = decls;
    state.counters["missing"] = missing;
    state.counters["later_list_names"] = listFollowers;
}
BENCHMARK(BM_HelpListAgreement)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
