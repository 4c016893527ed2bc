/*
 * Provides two commands: "rescan" scans a scripts folder into a help list file, and "wordlists"
 * builds the highlighter's constant and object word lists from one or more folders. Each one
 * checks its options and folders first, then calls the language scanner and writes its files. By
 * default the output goes into the data folder beside the program. Files that cannot be read only
 * produce warnings on stderr; only a failed write makes the exit code 1.
 */
#include "cli/LanguageCommands.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "language/HelpList.h"
#include "language/ScriptScanner.h"
#include "language/WordLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

// The data folder beside the program, where the desktop program looks for its files.
QString programDataFile(const QString& name)
{
    // applicationDirPath is only asked when an application object exists; otherwise the current
    // directory stands in.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("data/") + name);
}

int rescan(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("rescan");
    Options options(args);
    QString out;
    const bool outGiven = options.value(QStringLiteral("--out"), &out);
    const bool stats = options.flag(QStringLiteral("--stats"));
    const bool progress = options.flag(QStringLiteral("--progress"));
    QString codePageText;
    int codePage = 0;
    // Without --codepage the value stays 0, and Rescan receives it as it is. A given value must be
    // a positive integer that CodePage supports.
    if (options.value(QStringLiteral("--codepage"), &codePageText)) {
        bool ok = false;
        codePage = codePageText.toInt(&ok);
        if (!ok || codePage <= 0 || !CodePage::isSupported(codePage))
            return usageError(io, command, QStringLiteral("unknown code page %1").arg(codePageText));
    }
    const QStringList pos = options.positional();
    // A parser error is reported before the positional count, so its message takes precedence.
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1)
        return usageError(io, command, QStringLiteral("expects <scripts folder>"));
    // The folder is checked before anything is scanned or written.
    if (!QFileInfo(pos[0]).isDir()) {
        io.err << "mervalind-cli: " << QDir::toNativeSeparators(pos[0]) << " is not a folder\n";
        return 1;
    }
    if (!outGiven)
        out = programDataFile(FILENAMEHELPLIST);

    THelpList list;
    // Stays empty without --progress. With it, calls that have no file text are skipped, and the
    // lines go to stderr so stdout keeps only the result.
    ProgressFn shown;
    if (progress) {
        shown = [&io](int done, int total, QStringView what) {
            if (!what.isEmpty())
                io.err << RescanProgressText(done, total, what.toString()) << '\n';
        };
    }
    // Rescan fills the list and saves it to `out`. Unreadable files come back as warnings and
    // leave the exit code at 0; only a save error fails the command.
    const RescanReport report = Rescan(pos[0], list, out, codePage, shown);
    for (const QString& problem : report.unreadable)
        io.err << "warning: " << problem << '\n';
    if (!report.saveError.isEmpty()) {
        io.err << "mervalind-cli: " << report.saveError << '\n';
        return 1;
    }
    // --stats replaces the single "Wrote" line with the scanner's summary of counts.
    if (stats)
        io.out << RescanSummary(report, LanguageText()) << '\n';
    else
        io.out << "Wrote " << report.entries << " declarations from " << report.files << " files to "
               << QDir::toNativeSeparators(out) << '\n';
    return 0;
}

int wordLists(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("wordlists");
    Options options(args);
    QString outDir;
    const bool outGiven = options.value(QStringLiteral("--out-dir"), &outDir);
    QStringList skipped;
    // --skip can be repeated: the loop collects each occurrence until value() returns false.
    for (QString name; options.value(QStringLiteral("--skip"), &name);)
        skipped.append(name);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.isEmpty())
        return usageError(io, command, QStringLiteral("expects <scripts folder>..."));
    if (!outGiven)
        outDir = QFileInfo(programDataFile(FILENAMEWORDSCONSTANTS)).path();

    QStringList files;
    // The first argument that is not a folder stops the command before anything is built;
    // ScanFolder appends the files of each folder to the one list.
    for (const QString& folder : pos) {
        if (!QFileInfo(folder).isDir()) {
            io.err << "mervalind-cli: " << QDir::toNativeSeparators(folder) << " is not a folder\n";
            return 1;
        }
        ScanFolder(folder, &files);
    }
    // Files that are not scripts of the set (documentation kept as "*.d"), by name, letter case ignored.
    files.removeIf(
        [&](const QString& path) { return skipped.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive); });
    const WordListSet lists = BuildWordLists(files);
    for (const QString& problem : lists.problems)
        io.err << "warning: " << problem << '\n';
    // The constants list is written before the objects list. If a write fails, the command stops
    // there, so the first file may already have been written when the second one fails.
    for (const auto& [name, words] :
         {std::pair{FILENAMEWORDSCONSTANTS, lists.constants}, std::pair{FILENAMEWORDSOBJECTS, lists.objects}}) {
        const QString error = WriteWordList(QDir(outDir).filePath(name), words);
        if (!error.isEmpty()) {
            io.err << "mervalind-cli: " << error << '\n';
            return 1;
        }
    }
    // The counts come from BuildWordLists and are printed on one line, after both files have been
    // written.
    io.out << files.size() << " files: " << lists.constants.size() << " constants (" << lists.constNames
           << " const names, " << lists.itemInstances << " item instances), " << lists.objects.size() << " objects ("
           << lists.functions << " functions, " << lists.externals << " externals, " << lists.classes << " classes, "
           << lists.classMembers << " class members, " << lists.prototypes << " prototypes) written to "
           << QDir::toNativeSeparators(outDir) << '\n';
    return 0;
}

}  // namespace

std::vector<Command> languageCommands()
{
    return {
        {QStringLiteral("rescan"),
         QStringLiteral("<scripts folder> [--out <file>] [--stats] [--progress] [--codepage <n>]"),
         QStringLiteral(
             "scan the *.d files below the folder into a help list file (default: data/hlp_lst.dat beside the "
             "program); --stats prints the counts, --progress each file, --codepage sets the ANSI code page "
             "of unmarked non-UTF-8 files"),
         rescan},
        {QStringLiteral("wordlists"),
         QStringLiteral("<scripts folder>... [--out-dir <folder>] [--skip <file name>]..."),
         QStringLiteral("build the highlighter's constant and object word lists from script folders (default: the data "
                        "folder beside the program)"),
         wordLists},
    };
}

}  // namespace Cli
