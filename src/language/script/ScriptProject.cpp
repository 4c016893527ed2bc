/*
 * Loads a script project: the inputs are resolved into files in compile order, each file is read
 * and parsed on a small pool of threads, and the results are gathered into a ScriptProject, which
 * also offers counts over what was loaded. loadProject may first parse the built-in engine text,
 * then puts an externals file (given, or found beside the first ".src" input) ahead of the other
 * inputs. Each worker writes only its own slot of a vector sized in advance, and the slots are
 * gathered afterwards in index order, so the outcome does not depend on how the threads were
 * scheduled. threadsFor and forEachIndex are the pool helpers.
 */
#include "language/script/ScriptProject.h"

#include "core/TextFile.h"
#include "language/script/EngineExternals.h"
#include "language/script/SrcResolver.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <thread>

namespace Script {

// Example: wanted 0 on a machine with 16 cores gives clamp(16, 1, 8) = 8, and with jobs 3 the
// result is 3. jobs 0 still gives 1 because of the outer clamp, and a wanted above 64 is cut to
// 64.
int threadsFor(int wanted, int jobs)
{
    const int cores = int(std::thread::hardware_concurrency());
    const int threads = wanted > 0 ? wanted : std::clamp(cores, 1, 8);
    return std::clamp(std::min(threads, jobs), 1, 64);
}

void forEachIndex(int count, int threads, const std::function<void(int index, int worker)>& work)
{
    // The shared counter hands each index out exactly once; relaxed order is enough because it
    // only divides the work, and join() makes every worker's writes visible to the caller.
    std::atomic<int> next{0};
    const auto take = [&](int worker) {
        for (int i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed))
            work(i, worker);
    };
    std::vector<std::thread> helpers;
    // Helpers start only while t < count, so with count 1 or threads 1 no thread is created at
    // all.
    for (int t = 1; t < threads && t < count; ++t)
        helpers.emplace_back(take, t);
    // This thread takes part as worker 0 and has to finish its share before joining the helpers.
    take(0);
    for (std::thread& helper : helpers)
        helper.join();
}

int ScriptProject::errorCount() const
{
    // Counts the Error diagnostics of the project's own list and of every parsed file; the engine
    // parse's diagnostics are not included.
    int count = 0;
    for (const Diagnostic& d : diagnostics)
        count += d.severity == Severity::Error ? 1 : 0;
    for (const auto& f : files) {
        for (const Diagnostic& d : f->diagnostics)
            count += d.severity == Severity::Error ? 1 : 0;
    }
    return count;
}

qint64 ScriptProject::lineCount() const
{
    qint64 lines = 0;
    for (const auto& f : files)
        lines += f->source.lineCount();
    return lines;
}

std::vector<Diagnostic> ScriptProject::allDiagnostics() const
{
    // The project-level diagnostics come first, then each file's in the order of `files`.
    std::vector<Diagnostic> all = diagnostics;
    for (const auto& f : files)
        all.insert(all.end(), f->diagnostics.begin(), f->diagnostics.end());
    return all;
}

QString findExternalsBeside(const QString& srcList)
{
    SrcResolver resolver;
    const QStringList found =
        resolver.match(QFileInfo(srcList).absolutePath(), QStringLiteral("AI/AI_Intern/Externals.d"));
    // Only the first match is used when several exist.
    return found.isEmpty() ? QString() : found.first();
}

ScriptProject loadProject(const QStringList& inputs, const ProjectOptions& options, const Progress& progress)
{
    ScriptProject project;
    if (options.builtInExternals) {
        ParseOptions engineOptions;
        // The engine text declares functions without bodies, so it is parsed the way the externals
        // file is.
        engineOptions.bodylessFunctions = true;
        project.engine = parseScript(SourceText(QStringLiteral("<engine>"), engineExternalsText()), engineOptions);
    }
    SrcResolver resolver;
    QString externals = options.externals;
    // An externals path given in the options wins; otherwise only the first ".src" input is
    // searched, and the search stops there even if nothing is found.
    if (externals.isEmpty() && options.findExternals) {
        for (const QString& input : inputs) {
            if (input.endsWith(QLatin1String(".src"), Qt::CaseInsensitive)) {
                externals = findExternalsBeside(input);
                break;
            }
        }
    }
    QStringList inputsInOrder = inputs;
    // Put ahead of every other input so that it is resolved first.
    if (!externals.isEmpty())
        inputsInOrder.prepend(externals);
    SrcResolution resolution = resolver.resolve(inputsInOrder);
    project.diagnostics = std::move(resolution.diagnostics);
    const int total = int(resolution.files.size());
    // Each file is read and parsed on its own, several at once; the project takes them in compile order.
    struct Loaded {
        std::unique_ptr<ParsedFile> parsed;
        Diagnostic unreadable;
        bool isExternals = false;
        qint64 bytes = 0;
    };
    std::vector<Loaded> loaded(static_cast<size_t>(total));
    // Each call writes only loaded[i], so the workers share no mutable state apart from the
    // read-only resolution.
    forEachIndex(total, threadsFor(options.threads, total), [&](int i, int worker) {
        const QString& path = resolution.files[i];
        // Only worker 0 reports, so the callback always runs on the calling thread; `done` can
        // jump, since helpers take the indices in between.
        if (progress && worker == 0)
            progress(i, total, path);
        Loaded& out = loaded[size_t(i)];
        auto bytes = TextFile::readBytes(path);
        if (!bytes.ok()) {
            // The diagnostic is made against an empty text that carries the path, so its empty
            // range points at the file itself.
            SourceText empty(path, QByteArray());
            out.unreadable = makeDiagnostic(Code::Unreadable, empty, Range{}, {bytes.error});
            return;
        }
        ParseOptions parseOptions;
        parseOptions.warnMixedLogic = options.warnMixedLogic;
        // The externals file is recognised by its name alone and is the only input parsed with
        // bodyless functions allowed.
        out.isExternals = isExternalsFile(path);
        parseOptions.bodylessFunctions = out.isExternals;
        out.bytes = bytes.value.size();
        out.parsed = parseScript(SourceText(path, std::move(bytes.value)), parseOptions);
    });
    project.files.reserve(size_t(total));
    // Unreadable files are left out of `files`, so an index in `files` may differ from the same
    // file's index in resolution.files.
    for (Loaded& l : loaded) {
        if (!l.parsed) {
            project.diagnostics.push_back(std::move(l.unreadable));
            continue;
        }
        project.bytes += l.bytes;
        // If several files have the externals name, only the first one loaded is marked.
        if (l.isExternals && project.externalsFile < 0)
            project.externalsFile = int(project.files.size());
        project.files.push_back(std::move(l.parsed));
    }
    // A last call with done == total and an empty name marks the end.
    if (progress)
        progress(total, total, QString());
    return project;
}

}  // namespace Script
