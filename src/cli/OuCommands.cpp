/*
 * Provides three commands for output-unit archives: "ou-update" scans a game folder's scripts and
 * writes OU.CSL and/or OU.BIN, "ou-dump" lists the units in one archive, and "dubbing" lists units
 * without a voice file. ou-update and dubbing each set up an OuUpdater with the English language
 * lines and the system ANSI code page, run one action and print its results. Errors go to stderr
 * with exit code 1.
 */
#include "cli/OuCommands.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "gamedata/ou/OuArchive.h"
#include "gamedata/ou/OuUpdater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

namespace Cli {

namespace {

QString dataFolder()
{
    // Falls back to the current directory when no application object exists.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(folder).filePath(QStringLiteral("data/"));
}

// The English language file beside the program, so the report reads as in the window; without it the
// updater's own English lines stand in.
LanguageText language()
{
    LanguageText lang;
    // When the file cannot be read, lang stays default-constructed. Line ends are turned into LF
    // and a trailing empty line is dropped, so "a\r\nb\r\n" gives ["a", "b"] and not three lines.
    const auto read = TextFile::readText(dataFolder() + QStringLiteral("lng_eng.dat"));
    if (read.ok()) {
        QString text = read.value.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines = text.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        lang.setLines(lines);
    }
    return lang;
}

// Prints the message itself; callers only need to return 1 when it gives false.
bool checkGameFolder(const QString& folder, Io& io)
{
    if (QFileInfo(folder).isDir())
        return true;
    io.err << "mervalind-cli: " << QDir::toNativeSeparators(folder) << " is not a folder\n";
    return false;
}

int ouUpdate(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("ou-update");
    Options options(args);
    const bool csl = options.flag(QStringLiteral("--csl"));
    const bool bin = options.flag(QStringLiteral("--bin"));
    const bool old = options.flag(QStringLiteral("--old"));
    const bool tests = options.flag(QStringLiteral("--include-test-scripts"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1)
        return usageError(io, command, QStringLiteral("expects <game folder>"));
    if (!checkGameFolder(pos[0], io))
        return 1;

    const LanguageText lang = language();
    // Kept on the heap in a unique_ptr so the guard below can let go of it without freeing it.
    auto owner = std::make_unique<Ou::OuUpdater>(lang);
    // The updater holds three strings for each of tens of thousands of units. When the process ends right after
    // the command, the system takes that memory back at once; giving it back string by string would cost a
    // tenth of the whole update.
    const auto keep = qScopeGuard([&] {
        // The guard is declared after owner, so it runs first at scope exit. release() then leaves
        // owner empty and the updater is never destroyed; when the process goes on, owner deletes
        // it as usual.
        if (io.processEndsAfter)
            (void)owner.release();
    });
    Ou::OuUpdater& updater = *owner;
    updater.gameFolder = pos[0];
    updater.ansiCodePage = CodePage::systemAnsiCodePage();
    // Neither flag: both archives, as the window's defaults.
    updater.options.writeCsl = csl || !bin;
    // With --csl alone only OU.CSL is written, with --bin alone only OU.BIN, and with both or
    // neither, both archives.
    updater.options.writeBin = bin || !csl;
    updater.options.old = old;
    // Test scripts are left out unless --include-test-scripts is given.
    updater.options.excludeTestScripts = !tests;
    const Ou::ActionResult result = updater.updateOutputUnits();
    // The report is printed even when the update fails, so the lines leading up to the error are
    // shown.
    for (const QString& line : updater.report().lines())
        io.out << line << '\n';
    if (!result.ok()) {
        io.err << "mervalind-cli: " << result.error << '\n';
        return 1;
    }
    io.out << result.status << '\n';
    // Only archives that were actually written have a non-empty path and get a "Wrote" line.
    for (const QString& written : {result.cslPath, result.binPath}) {
        if (!written.isEmpty())
            io.out << "Wrote " << QDir::toNativeSeparators(written) << '\n';
    }
    return 0;
}

int ouDump(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("ou-dump");
    Options options(args);
    const bool markers = options.flag(QStringLiteral("--marker-scan"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1)
        return usageError(io, command, QStringLiteral("expects <OU.BIN or OU.CSL>"));
    // --marker-scan selects the marker-scan reader; otherwise the layout reader is used.
    const auto read = Ou::ReadOUBin(pos[0], markers ? Ou::ReadMethod::MarkerScan : Ou::ReadMethod::Layout,
                                    CodePage::systemAnsiCodePage());
    if (!read.ok()) {
        io.err << "mervalind-cli: " << read.error << '\n';
        return 1;
    }
    // names and texts are read as parallel lists, one entry per unit at the same index.
    for (qsizetype i = 0; i < read.value.names.size(); ++i)
        io.out << read.value.names[i] << '\t' << read.value.texts[i] << '\n';
    return 0;
}

int dubbing(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("dubbing");
    Options options(args);
    const bool onlyDialoge = options.flag(QStringLiteral("--only-dialoge"));
    const bool special = options.flag(QStringLiteral("--special-files"));
    const bool noVdf = options.flag(QStringLiteral("--no-vdf"));
    const bool noMod = options.flag(QStringLiteral("--no-mod"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1)
        return usageError(io, command, QStringLiteral("expects <game folder>"));
    if (!checkGameFolder(pos[0], io))
        return 1;

    const LanguageText lang = language();
    // A stack object here; the early release used by ou-update is not applied.
    Ou::OuUpdater updater(lang);
    updater.gameFolder = pos[0];
    updater.ansiCodePage = CodePage::systemAnsiCodePage();
    updater.options.onlyDialogeFolder = onlyDialoge;
    updater.options.specialFiles = special;
    updater.options.scanOriginalVdf = !noVdf;
    updater.options.scanModFiles = !noMod;
    // The special-files list is optional: if it cannot be loaded, the updater keeps its own list
    // and the check still runs.
    const auto list = Ou::loadSpecialFiles(dataFolder() + Ou::FILENAMESPECIALFILES);
    if (list.ok())
        updater.specialFiles = list.value;
    const Ou::ActionResult result = updater.checkAudioDubbing();
    if (!result.ok()) {
        io.err << "mervalind-cli: " << result.error << '\n';
        return 1;
    }
    // Each problem line is a name, a tab and a file path. The status goes to stderr so stdout
    // holds only the list.
    for (const Ou::TProblemItem& p : updater.Problems())
        io.out << p.NAME << '\t' << QDir::toNativeSeparators(p.FILENAME1) << '\n';
    io.err << result.status << '\n';
    return 0;
}

}  // namespace

std::vector<Command> ouCommands()
{
    return {
        {QStringLiteral("ou-update"), QStringLiteral("<game folder> [--csl] [--bin] [--old] [--include-test-scripts]"),
         QStringLiteral("Scans the scripts for output units and writes OU.CSL and OU.BIN into the cutscene folder"),
         ouUpdate},
        {QStringLiteral("ou-dump"), QStringLiteral("<OU.BIN or OU.CSL> [--marker-scan]"),
         QStringLiteral("Lists the units of an output-unit archive: name, a tab, subtitle"), ouDump},
        {QStringLiteral("dubbing"),
         QStringLiteral("<game folder> [--only-dialoge] [--special-files] [--no-vdf] [--no-mod]"),
         QStringLiteral("Lists the output units without a voice file"), dubbing},
    };
}

}  // namespace Cli
