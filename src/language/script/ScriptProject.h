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
};

using Progress = std::function<void(int done, int total, QStringView what)>;

// A script project: the files of its ".src" lists (and any ".d" files named directly), read and parsed in
// compile order, the externals file first.
struct ScriptProject {
    std::vector<std::unique_ptr<ParsedFile>> files;
    std::unique_ptr<ParsedFile> engine;   // the built-in engine functions, declared before every file
    std::vector<Diagnostic> diagnostics;  // from the lists and from reading
    int externalsFile = -1;               // index in `files`, -1 without one
    qint64 bytes = 0;
    qint64 lines = 0;

    int errorCount() const;
    // Every diagnostic of the lists and the parsed files, in file order.
    std::vector<Diagnostic> allDiagnostics() const;
};

ScriptProject loadProject(const QStringList& inputs, const ProjectOptions& options, const Progress& progress = {});

// "AI/AI_Intern/Externals.d" below the folder of a ".src" list, found whatever the letter case; empty if none.
QString findExternalsBeside(const QString& srcList);

}  // namespace Script
