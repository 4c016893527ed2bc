#include "language/script/ScriptProject.h"

#include "core/TextFile.h"
#include "language/script/EngineExternals.h"
#include "language/script/SrcResolver.h"

#include <QFileInfo>

namespace Script {

int ScriptProject::errorCount() const
{
    int count = 0;
    for (const Diagnostic& d : diagnostics)
        count += d.severity == Severity::Error ? 1 : 0;
    for (const auto& f : files) {
        for (const Diagnostic& d : f->diagnostics)
            count += d.severity == Severity::Error ? 1 : 0;
    }
    return count;
}

std::vector<Diagnostic> ScriptProject::allDiagnostics() const
{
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
    return found.isEmpty() ? QString() : found.first();
}

ScriptProject loadProject(const QStringList& inputs, const ProjectOptions& options, const Progress& progress)
{
    ScriptProject project;
    if (options.builtInExternals) {
        ParseOptions engineOptions;
        engineOptions.bodylessFunctions = true;
        project.engine = parseScript(SourceText(QStringLiteral("<engine>"), engineExternalsText()), engineOptions);
    }
    SrcResolver resolver;
    QString externals = options.externals;
    if (externals.isEmpty() && options.findExternals) {
        for (const QString& input : inputs) {
            if (input.endsWith(QLatin1String(".src"), Qt::CaseInsensitive)) {
                externals = findExternalsBeside(input);
                break;
            }
        }
    }
    QStringList inputsInOrder = inputs;
    if (!externals.isEmpty())
        inputsInOrder.prepend(externals);
    SrcResolution resolution = resolver.resolve(inputsInOrder);
    project.diagnostics = std::move(resolution.diagnostics);
    const int total = int(resolution.files.size());
    project.files.reserve(size_t(total));
    for (int i = 0; i < total; ++i) {
        const QString& path = resolution.files[i];
        if (progress)
            progress(i, total, path);
        auto bytes = TextFile::readBytes(path);
        if (!bytes.ok()) {
            SourceText empty(path, QByteArray());
            project.diagnostics.push_back(makeDiagnostic(Code::Unreadable, empty, Range{}, {bytes.error}));
            continue;
        }
        ParseOptions parseOptions;
        parseOptions.warnMixedLogic = options.warnMixedLogic;
        const bool isExternals = isExternalsFile(path);
        parseOptions.bodylessFunctions = isExternals;
        project.bytes += bytes.value.size();
        auto parsed = parseScript(SourceText(path, std::move(bytes.value)), parseOptions);
        project.lines += parsed->source.lineCount();
        if (isExternals && project.externalsFile < 0)
            project.externalsFile = int(project.files.size());
        project.files.push_back(std::move(parsed));
    }
    if (progress)
        progress(total, total, QString());
    return project;
}

}  // namespace Script
