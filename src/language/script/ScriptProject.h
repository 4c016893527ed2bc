#pragma once

#include "language/script/ScriptDiagnostics.h"
#include "language/script/ScriptParser.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace Script {

struct ProjectOptions {
    // The engine's externals file; empty: "AI/AI_Intern/Externals.d" beside the first ".src" list, if any.
    QString externals;
    bool findExternals = true;
    bool warnMixedLogic = false;
    // The engine's functions known without any file (EngineExternals.h).
    bool builtInExternals = true;
    // Files read and parsed at once: 0 for one per processor core (at most eight), 1 for this thread alone. The
    // result is the same whatever the number.
    int threads = 0;
};

// The number of threads `wanted` stands for (see ProjectOptions::threads), for `jobs` pieces of work.
int threadsFor(int wanted, int jobs);

// Calls work(i, worker) for every i from 0 to count - 1, on up to `threads` threads that each take the next i not
// yet taken. Worker 0 is this thread, the helpers are 1 and up.
void forEachIndex(int count, int threads, const std::function<void(int index, int worker)>& work);

using Progress = std::function<void(int done, int total, QStringView what)>;

// A script project: the files of its ".src" lists (and any ".d" files named directly), read and parsed in
// compile order, the externals file first.
struct ScriptProject {
    std::vector<std::unique_ptr<ParsedFile>> files;
    std::unique_ptr<ParsedFile> engine;   // the built-in engine functions, declared before every file
    std::vector<Diagnostic> diagnostics;  // from the lists and from reading
    int externalsFile = -1;               // index in `files`, -1 without one
    qint64 bytes = 0;

    // The files' lines, counted when asked: a figure for reports, which loading and checking do not need.
    qint64 lineCount() const;

    int errorCount() const;
    // Every diagnostic of the lists and the parsed files, in file order.
    std::vector<Diagnostic> allDiagnostics() const;
};

ScriptProject loadProject(const QStringList& inputs, const ProjectOptions& options, const Progress& progress = {});

// "AI/AI_Intern/Externals.d" below the folder of a ".src" list, found whatever the letter case; empty if none.
QString findExternalsBeside(const QString& srcList);

}  // namespace Script
