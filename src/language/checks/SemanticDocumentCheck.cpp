/*
 * Checks one open document semantically within the project that compiles it. FindProjectListOf
 * climbs from the file's folder to find a .src list whose resolved files include it.
 * SemanticCheckDocument loads that project, swaps the file's parse for a parse of the editor text,
 * builds the semantic model over the whole project and writes this document's findings, ordered by
 * position, to the panel. Without a list, the model is built from the document alone.
 */
#include "language/checks/SemanticDocumentCheck.h"

#include "core/Language.h"
#include "language/checks/SyntaxResults.h"
#include "language/script/ScriptProject.h"
#include "language/script/SemanticChecker.h"
#include "language/script/SrcResolver.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Lists sit at most a few folders above the scripts they name (Content/Gothic.src over Content/Story/...).
constexpr int kLevelsUp = 8;

}  // namespace

QString FindProjectListOf(const QString& path)
{
    // Absolute paths make relative and absolute spellings of the same file compare equal.
    const QString target = QFileInfo(path).absoluteFilePath();
    QDir dir = QFileInfo(path).absoluteDir();
    // Level 0 is the file's own folder, so up to seven folders above it are searched too.
    for (int level = 0; level < kLevelsUp; ++level) {
        // Three patterns can return the same file more than once where names ignore case, hence
        // removeDuplicates.
        QStringList lists = dir.entryList({QStringLiteral("*.src"), QStringLiteral("*.SRC"), QStringLiteral("*.Src")},
                                          QDir::Files, QDir::Name | QDir::IgnoreCase);
        lists.removeDuplicates();
        // The game's own list first: a package's list (Ikarus, LeGo) beside it compiles fewer files.
        std::stable_sort(lists.begin(), lists.end(), [](const QString& a, const QString& b) {
            const bool ga = a.compare(QLatin1String("Gothic.src"), Qt::CaseInsensitive) == 0;
            const bool gb = b.compare(QLatin1String("Gothic.src"), Qt::CaseInsensitive) == 0;
            return ga && !gb;
        });
        for (const QString& list : std::as_const(lists)) {
            const QString listPath = dir.filePath(list);
            // Each list is fully resolved; the first one that names the file wins, so a list
            // nearer the file beats one further up.
            const QStringList files = Script::SrcResolver().resolve({listPath}).files;
            for (const QString& f : files) {
                if (QFileInfo(f).absoluteFilePath() == target)
                    return listPath;
            }
        }
        // Stops at the root, where there is no folder above.
        if (!dir.cdUp())
            break;
    }
    return {};
}

SemanticDocumentReport SemanticCheckDocument(const QString& text, const QString& path, SyntaxResults& results,
                                             const LanguageText& lang)
{
    SemanticDocumentReport report;
    report.project = FindProjectListOf(path);
    const QString target = QFileInfo(path).absoluteFilePath();
    Script::ProjectOptions options;
    Script::ScriptProject project =
        report.project.isEmpty() ? Script::ScriptProject{} : Script::loadProject({report.project}, options);
    // The editor's text stands in for the file (it may hold changes not yet saved); it comes as UTF-8, which
    // the parser reads as well as the code page on disk.
    const QByteArray bytes = text.toUtf8();
    // The editor text is parsed under the file's own path, so its diagnostics name this document.
    auto parsed = Script::parseScript(Script::SourceText(path, bytes));
    int index = -1;
    // Finds the document's slot in the project. If the project lacks it, including when no list
    // was found, a new slot is added so the model still sees the document and checkFile gets a
    // valid index.
    for (int i = 0; i < int(project.files.size()); ++i) {
        if (QFileInfo(project.files[size_t(i)]->source.path()).absoluteFilePath() == target) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = int(project.files.size());
        project.files.push_back(nullptr);
    }
    project.files[size_t(index)] = std::move(parsed);
    // The parse diagnostics are copied out before the model is built.
    std::vector<Script::Diagnostic> found = project.files[size_t(index)]->diagnostics;
    Script::SemanticModel model;
    model.build(project);
    // Declaration diagnostics cover every file of the project; only those of this document are
    // kept.
    for (const Script::Diagnostic& d : model.declarationDiagnostics()) {
        if (QFileInfo(d.path).absoluteFilePath() == target)
            found.push_back(d);
    }
    const std::vector<Script::Diagnostic> body = model.checkFile(index);
    found.insert(found.end(), body.begin(), body.end());
    // The sort is stable, so at the same byte offset parse, declaration and body findings keep
    // that order.
    std::stable_sort(found.begin(), found.end(), [](const Script::Diagnostic& a, const Script::Diagnostic& b) {
        return a.start.byte < b.start.byte;
    });

    results.Syntax_AddFileName(path, lang);
    for (const Script::Diagnostic& d : found) {
        (d.severity == Script::Severity::Error ? report.errors : report.warnings) += 1;
        // Each line reads "line:column: code message" and leads to its line in the document.
        results.Syntax_AddLine(QStringLiteral("%1:%2: %3 %4")
                                   .arg(d.start.line)
                                   .arg(d.start.column)
                                   .arg(Script::codeName(d.code), Script::diagnosticMessage(d, &lang)),
                               d.start.line, path);
    }
    // The summary is written even when nothing was found, directly below the header.
    results.Syntax_AddVoid(CheckSummaryText(report.errors, report.warnings, lang));
    return report;
}
