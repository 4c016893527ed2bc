/*
 * Runs the script parser and the semantic checker from the command line. parse and semanticCheck
 * both read their options with readOptions, load a project from the inputs with
 * Script::loadProject, and hand the diagnostics to report, which prints them and chooses the exit
 * code. semanticCheck appends the SemanticModel's findings to the parse diagnostics and sorts them
 * all by the files' compile order and then by byte offset. Both return 2 for bad options or
 * inputs, 1 when any error was reported and 0 otherwise.
 */
#include "cli/ScriptCommands.h"

#include "cli/CheckCommands.h"

#include "core/Language.h"
#include "core/TextFile.h"
#include "language/script/ScriptProject.h"
#include "language/script/SemanticChecker.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace Cli {

namespace {

// Holds what one run needs: the options passed to loadProject, whether to print statistics, and
// the arguments left over once the options were removed.
struct RunOptions {
    Script::ProjectOptions project;
    bool stats = false;
    QStringList inputs;
};

// Reads its own options (the check command's test links this file without the shared option parser).
bool readOptions(const QString& command, const QStringList& arguments, bool semantic, RunOptions* run, Io& io)
{
    QStringList args = arguments;
    // removeAll drops every copy of the flag, so a repeated flag is accepted and never reaches the
    // inputs; the result says whether there was at least one.
    const auto flag = [&args](const char* name) { return args.removeAll(QLatin1String(name)) > 0; };
    run->stats = flag("--stats");
    run->project.warnMixedLogic = flag("--warn-mixed-logic");
    QString error;
    if (semantic) {
        // Externals lookup is on unless --no-externals is given; for parse (semantic false) it is
        // always off.
        run->project.findExternals = !flag("--no-externals");
        const qsizetype at = args.indexOf(QLatin1String("--externals"));
        if (at >= 0) {
            if (at + 1 >= args.size()) {
                error = QStringLiteral("--externals needs a value");
                // A trailing --externals with no value is removed and recorded as an error, which
                // is reported only after the unknown-option scan.
                args.removeAt(at);
            } else {
                run->project.externals = args[at + 1];
                args.remove(at, 2);
            }
        }
    } else {
        run->project.findExternals = false;
    }
    // Any remaining argument that starts with -- is an unknown option; only the first one, or an
    // earlier --externals error, is reported.
    for (const QString& a : std::as_const(args)) {
        if (a.startsWith(QLatin1String("--")) && error.isEmpty())
            error = QStringLiteral("unknown option %1").arg(a);
    }
    run->inputs = args;
    if (!error.isEmpty()) {
        io.err << "mervalind-cli " << command << ": " << error << '\n';
        return false;
    }
    if (run->inputs.isEmpty()) {
        io.err << "mervalind-cli " << command << ": expects <file or .src>...\n";
        return false;
    }
    // Every input must be an existing file, so folders are rejected here and .src lists must be
    // named as files.
    for (const QString& input : std::as_const(run->inputs)) {
        if (!QFileInfo(input).isFile()) {
            io.err << "mervalind-cli " << command << ": " << QDir::toNativeSeparators(input) << " is not a file\n";
            return false;
        }
    }
    if (!run->project.externals.isEmpty() && !QFileInfo(run->project.externals).isFile()) {
        io.err << "mervalind-cli " << command << ": " << QDir::toNativeSeparators(run->project.externals)
               << " is not a file\n";
        return false;
    }
    return true;
}

int report(const std::vector<Script::Diagnostic>& diagnostics, const Script::ScriptProject& project,
           const RunOptions& run, qint64 ms, Io& io)
{
    const LanguageText lang = englishLines();
    int errors = 0;
    int warnings = 0;
    for (const Script::Diagnostic& d : diagnostics) {
        io.out << Script::formatDiagnostic(d, &lang) << '\n';
        (d.severity == Script::Severity::Error ? errors : warnings) += 1;
    }
    if (run.stats) {
        io.out << project.files.size() << " files, " << project.lineCount() << " lines, " << project.bytes << " bytes, "
               << errors << " errors, " << warnings << " warnings, " << ms << " ms\n";
    }
    // Warnings alone never fail the run; only errors give exit code 1.
    return errors > 0 ? 1 : 0;
}

int parse(const QStringList& arguments, Io& io)
{
    RunOptions run;
    if (!readOptions(QStringLiteral("parse"), arguments, false, &run, io))
        return 2;
    QElapsedTimer timer;
    timer.start();
    const Script::ScriptProject project = Script::loadProject(run.inputs, run.project);
    return report(project.allDiagnostics(), project, run, timer.elapsed(), io);
}

}  // namespace

int semanticCheck(const QStringList& arguments, Io& io)
{
    RunOptions run;
    if (!readOptions(QStringLiteral("check --semantic"), arguments, true, &run, io))
        return 2;
    QElapsedTimer timer;
    timer.start();
    const Script::ScriptProject project = Script::loadProject(run.inputs, run.project);
    std::vector<Script::Diagnostic> all = project.allDiagnostics();
    Script::SemanticModel model;
    const std::vector<Script::Diagnostic> semantic = model.checkAll(project);
    all.insert(all.end(), semantic.begin(), semantic.end());
    // File by file in compile order, each file's findings in the order of their places.
    QHash<QString, int> order;
    for (int i = 0; i < int(project.files.size()); ++i)
        order.insert(project.files[size_t(i)]->source.path(), i);
    // Example: with a.d at index 0 and b.d at index 1, a finding in b.d at byte 10 sorts after one
    // in a.d at byte 500. stable_sort keeps findings with the same file and byte in the order they
    // were appended, so parse diagnostics stay ahead of semantic ones.
    std::stable_sort(all.begin(), all.end(), [&order](const Script::Diagnostic& a, const Script::Diagnostic& b) {
        const int fa = order.value(a.path, -1);
        const int fb = order.value(b.path, -1);
        return fa != fb ? fa < fb : a.start.byte < b.start.byte;
    });
    return report(all, project, run, timer.elapsed(), io);
}

std::vector<Command> scriptCommands()
{
    return {
        {QStringLiteral("parse"), QStringLiteral("[--stats] [--warn-mixed-logic] <file or .src>..."),
         QStringLiteral("Parses script files and the files of .src lists; prints each syntax error as "
                        "path:line:column: code message and exits with 1 when there was one."),
         parse},
    };
}

}  // namespace Cli
