/*
 * Command-line front ends for translation work: export and import of script texts, conversion of
 * OU.BIN to and from two line-parallel lists, and a speaker script for voice actors. The commands
 * share helpers. codePageOption reads code page options, where 0 means the system ANSI page.
 * transportOption chooses which texts move, outputRefusal keeps existing outputs unless --force,
 * and failure reports runtime errors with exit code 1 while usageError handles argument errors.
 * List and pane files are written as UTF-8 with CR LF line ends.
 */
#include "cli/TranslationCommands.h"

#include "cli/CheckCommands.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "gamedata/ou/OuArchive.h"
#include "gamedata/translation/OuPanes.h"
#include "gamedata/translation/ScriptTexts.h"
#include "gamedata/translation/SpeakerExport.h"
#include "generators/CodeConventions.h"

#include <QCoreApplication>
#include <QDateTime>

#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

int failure(Io& io, const QString& command, const QString& message)
{
    // Runtime failures print the program and command name before the message and always return 1.
    io.err << "mervalind-cli " << command << ": " << message << '\n';
    return 1;
}

// "--code-page N": a code page iconv knows; 0 when absent.
bool codePageOption(Options& options, const QString& name, int* codePage, QString* error)
{
    QString value;
    // An absent option succeeds and leaves *codePage untouched; callers start it at 0, which they
    // treat as the system ANSI code page.
    if (!options.value(name, &value))
        return true;
    bool ok = false;
    const int cp = value.toInt(&ok);
    // Non-numbers and numbers that CodePage does not support are both rejected; the message quotes
    // the value as given.
    if (!ok || !CodePage::isSupported(cp)) {
        *error = QStringLiteral("%1: unknown code page \"%2\"").arg(name, value);
        return false;
    }
    *codePage = cp;
    return true;
}

bool transportOption(Options& options, Texts::Transport* transport, QString* error)
{
    const bool comments = options.flag(QStringLiteral("--comments-only"));
    const bool keywords = options.flag(QStringLiteral("--keywords-only"));
    // Giving both flags is an error; giving neither selects Full.
    if (comments && keywords) {
        *error = QStringLiteral("--comments-only and --keywords-only exclude each other");
        return false;
    }
    *transport = comments ? Texts::Transport::CommentsOnly
                          : (keywords ? Texts::Transport::KeywordsOnly : Texts::Transport::Full);
    return true;
}

// A list file: UTF-8 without a mark, CR LF after every line (an empty last text stays a line of its own).
QByteArray listBytes(const QStringList& lines)
{
    return Texts::joinList(lines, u"\r\n").toUtf8();
}

QString outputRefusal(const QString& path, bool force)
{
    // Only existence is checked: --force allows the path to be overwritten, and an empty result
    // means the output may be written.
    if (!force && QFileInfo::exists(path))
        return QStringLiteral("%1 exists; give --force to replace it").arg(QDir::toNativeSeparators(path));
    return {};
}

int textsExport(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("texts export");
    Options options(args);
    QString out;
    QString error;
    int codePage = 0;
    Texts::Transport transport;
    const bool force = options.flag(QStringLiteral("--force"));
    const bool hasOut = options.value(QStringLiteral("--out"), &out);
    if (!codePageOption(options, QStringLiteral("--code-page"), &codePage, &error) ||
        !transportOption(options, &transport, &error))
        return usageError(io, command, error);
    const QStringList sources = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (sources.isEmpty() || !hasOut)
        return usageError(io, command, QStringLiteral("expects <scripts folder or files> --out <list>"));
    // The existing list is refused before any script is read.
    if (const QString refusal = outputRefusal(out, force); !refusal.isEmpty())
        return failure(io, command, refusal);

    const auto paths = Texts::collectScripts(sources);
    if (!paths.ok())
        return failure(io, command, paths.error);
    // Scripts are decoded with --code-page when given and with the system ANSI code page
    // otherwise.
    const auto files = Texts::readScripts(paths.value, codePage ? codePage : CodePage::systemAnsiCodePage());
    if (!files.ok())
        return failure(io, command, files.error);
    std::vector<QString> texts;
    for (const Texts::ScriptFile& f : files.value)
        texts.push_back(f.text);
    // Only the texts are passed, in the order collectScripts gave the files; import puts the lines
    // back by position in that same order.
    const QStringList lines = Texts::exportTexts(texts, transport);
    if (const QString e = TextFile::writeBytes(out, listBytes(lines)); !e.isEmpty())
        return failure(io, command, e);
    // The summary goes to standard error, leaving standard output empty.
    io.err << lines.size() << " texts from " << files.value.size() << " script files written to "
           << QDir::toNativeSeparators(out) << '\n';
    return 0;
}

int textsImport(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("texts import");
    Options options(args);
    QString error;
    int codePage = 0;
    int writeCodePage = 0;
    Texts::Transport transport;
    const bool dryRun = options.flag(QStringLiteral("--dry-run"));
    if (!codePageOption(options, QStringLiteral("--code-page"), &codePage, &error) ||
        !codePageOption(options, QStringLiteral("--write-code-page"), &writeCodePage, &error) ||
        !transportOption(options, &transport, &error))
        return usageError(io, command, error);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    // At least the list and one script source are needed; every positional after the list counts
    // as a script source.
    if (pos.size() < 2)
        return usageError(io, command, QStringLiteral("expects <list> <scripts folder or files>"));
    // Reading defaults to the system ANSI code page and writing defaults to the reading page.
    // Example: "--code-page 1250" alone reads and writes 1250; adding "--write-code-page 65001"
    // reads 1250 and writes 65001, if that page is supported.
    const int readCodePage = codePage ? codePage : CodePage::systemAnsiCodePage();
    if (!writeCodePage)
        writeCodePage = readCodePage;

    // The list is read with the same code page as the scripts.
    const auto list = TextFile::readText(pos[0], readCodePage);
    if (!list.ok())
        return failure(io, command, list.error);
    const auto paths = Texts::collectScripts(pos.mid(1));
    if (!paths.ok())
        return failure(io, command, paths.error);
    const auto files = Texts::readScripts(paths.value, readCodePage);
    if (!files.ok())
        return failure(io, command, files.error);
    const QStringList lines = TextFile::splitLines(list.value.text);

    Texts::FileImport result;
    // A dry run passes copies of the texts to importTexts and writes nothing, so changedFiles
    // stays empty and 0 changed files are printed.
    if (dryRun) {
        std::vector<QString> texts;
        for (const Texts::ScriptFile& f : files.value)
            texts.push_back(f.text);
        result.result = Texts::importTexts(texts, lines, transport);
    } else {
        result = Texts::importIntoFiles(files.value, lines, transport, writeCodePage);
    }
    const Texts::ImportResult& r = result.result;
    // The import's own error is checked before the error from writing files; either one ends the
    // command with 1.
    if (!r.ok())
        return failure(io, command, r.error);
    if (!result.error.isEmpty())
        return failure(io, command, result.error);
    io.out << "places: " << r.places << "\nlist lines: " << r.listLines << "\nchanged texts: " << r.changedPlaces
           << "\nchanged files: " << (dryRun ? 0 : result.changedFiles.size()) << '\n';
    // Warnings go to standard error and do not change the exit code.
    if (r.ignoredLines > 0)
        io.err << "warning: " << r.ignoredLines << " list lines after the last place were ignored\n";
    if (r.quotesRemoved > 0)
        io.err << "warning: " << r.quotesRemoved << " double quotes were left out of strings\n";
    for (const QString& f : result.changedFiles)
        io.out << QDir::toNativeSeparators(f) << '\n';
    return 0;
}

// Pane files: UTF-8 without a mark, CR LF after every line.
QByteArray paneBytes(const QString& pane)
{
    // Splitting and joining again turns every line break of the pane into CR LF.
    return Texts::joinList(TextFile::splitLines(pane), u"\r\n").toUtf8();
}

int ouExport(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("ou-export");
    Options options(args);
    QString names;
    QString texts;
    QString error;
    int codePage = 0;
    const bool force = options.flag(QStringLiteral("--force"));
    const bool markerScan = options.flag(QStringLiteral("--marker-scan"));
    const bool hasNames = options.value(QStringLiteral("--names"), &names);
    const bool hasTexts = options.value(QStringLiteral("--texts"), &texts);
    if (!codePageOption(options, QStringLiteral("--code-page"), &codePage, &error))
        return usageError(io, command, error);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1 || !hasNames || !hasTexts)
        return usageError(io, command, QStringLiteral("expects <OU.BIN> --names <file> --texts <file>"));
    // Both output files are checked before the archive is read, so a refusal leaves both
    // untouched.
    for (const QString& out : {names, texts}) {
        if (const QString refusal = outputRefusal(out, force); !refusal.isEmpty())
            return failure(io, command, refusal);
    }
    // --marker-scan selects the MarkerScan read method; otherwise Layout is used.
    const auto read = Ou::ReadOUBin(pos[0], markerScan ? Ou::ReadMethod::MarkerScan : Ou::ReadMethod::Layout,
                                    codePage ? codePage : CodePage::systemAnsiCodePage());
    if (!read.ok())
        return failure(io, command, read.error);
    const OuPanes::Panes panes = OuPanes::fromArchive(read.value);
    // Both panes go to a single writeTogether call; any error it returns ends the command with 1.
    const QString e = TextFile::writeTogether({{names, paneBytes(panes.names)}, {texts, paneBytes(panes.texts)}});
    if (!e.isEmpty())
        return failure(io, command, e);
    io.err << read.value.names.size() << " units written to " << QDir::toNativeSeparators(names) << " and "
           << QDir::toNativeSeparators(texts) << '\n';
    // Units that held line breaks are still written, each break replaced by a blank; the warning
    // does not change the exit code.
    if (panes.lineBreaksReplaced > 0)
        io.err << "warning: " << panes.lineBreaksReplaced << " units held a line break; it became a blank\n";
    return 0;
}

int ouImport(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("ou-import");
    Options options(args);
    QString names;
    QString texts;
    QString error;
    int codePage = 0;
    const bool force = options.flag(QStringLiteral("--force"));
    const bool hasNames = options.value(QStringLiteral("--names"), &names);
    const bool hasTexts = options.value(QStringLiteral("--texts"), &texts);
    if (!codePageOption(options, QStringLiteral("--code-page"), &codePage, &error))
        return usageError(io, command, error);
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1 || !hasNames || !hasTexts)
        return usageError(io, command, QStringLiteral("expects <OU.BIN> --names <file> --texts <file>"));
    // The output here is the OU.BIN given as the positional, so an existing archive is replaced
    // only with --force.
    if (const QString refusal = outputRefusal(pos[0], force); !refusal.isEmpty())
        return failure(io, command, refusal);
    const int cp = codePage ? codePage : CodePage::systemAnsiCodePage();
    const auto namesText = TextFile::readText(names, cp);
    if (!namesText.ok())
        return failure(io, command, namesText.error);
    const auto textsText = TextFile::readText(texts, cp);
    if (!textsText.ok())
        return failure(io, command, textsText.error);
    // Both lists are decoded with the same code page, which toUnits also gets for checking the
    // letters.
    const OuPanes::Units units = OuPanes::toUnits(namesText.value.text, textsText.value.text, cp);
    // The refusals are checked in order: different line counts, nothing to write, then letters the
    // code page cannot hold. Each stops before OU.BIN is written.
    if (units.refusal == OuPanes::Refusal::DifferentLineCounts)
        return failure(io, command,
                       QStringLiteral("the names have %1 lines and the texts %2; nothing was written")
                           .arg(units.nameLines)
                           .arg(units.textLines));
    if (units.refusal == OuPanes::Refusal::NothingToWrite)
        return failure(io, command, QStringLiteral("there is nothing to write"));
    if (!units.unrepresentable.isEmpty())
        return failure(io, command,
                       QStringLiteral("the code page %1 cannot hold every letter of %2 units; nothing was written:\n%3")
                           .arg(cp)
                           .arg(units.unrepresentable.size())
                           .arg(units.unrepresentable.join(u'\n')));
    const Ou::WriteResult result =
        Ou::WriteOUBin(pos[0], units.data, Ou::makeStamp(AppIdentity{}, QDateTime::currentDateTime()), cp);
    if (!result.ok())
        return failure(io, command, result.error);
    io.err << result.written << " units written to " << QDir::toNativeSeparators(pos[0]) << '\n';
    // Units too long for OU.BIN are left out while the rest are written, and the command still
    // ends with 1.
    if (!result.skipped.empty()) {
        io.err << "error: " << result.skipped.size() << " units were too long for OU.BIN and left out\n";
        return 1;
    }
    return 0;
}

int speakers(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("speakers");
    Options options(args);
    QString out;
    QString voicesText;
    Speakers::Options exportOptions;
    const bool force = options.flag(QStringLiteral("--force"));
    const bool hasOut = options.value(QStringLiteral("--out"), &out);
    if (options.value(QStringLiteral("--voices"), &voicesText)) {
        bool ok = false;
        // --voices must be an integer from 1 to 20; for example 0 or 21 is a usage error.
        exportOptions.whichVoice = voicesText.toInt(&ok);
        if (!ok || exportOptions.whichVoice < 1 || exportOptions.whichVoice > 20)
            return usageError(io, command, QStringLiteral("--voices takes a number from 1 to 20"));
    }
    // File names, dialogue names, dubbed marks and the hint are on unless switched off;
    // --only-non-dubbed is opt-in.
    exportOptions.addFileNames = !options.flag(QStringLiteral("--no-file-names"));
    exportOptions.addDialogNames = !options.flag(QStringLiteral("--no-dialog-names"));
    exportOptions.onlyNonDubbed = options.flag(QStringLiteral("--only-non-dubbed"));
    exportOptions.denoteDubbed = !options.flag(QStringLiteral("--no-dubbed-marks"));
    exportOptions.addHint = !options.flag(QStringLiteral("--no-hint"));
    const QStringList pos = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (pos.size() != 1 || !hasOut)
        return usageError(io, command, QStringLiteral("expects <game folder> --out <file>"));
    if (!QFileInfo(pos[0]).isDir())
        return failure(io, command, QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(pos[0])));
    if (const QString refusal = outputRefusal(out, force); !refusal.isEmpty())
        return failure(io, command, refusal);
    const LanguageText lang = englishLines();
    const int cp = CodePage::systemAnsiCodePage();
    QSet<QString> dubbed;
    // The dubbed voices are scanned only when one of the two options needs them; otherwise dubbed
    // stays empty.
    if (exportOptions.onlyNonDubbed || exportOptions.denoteDubbed) {
        const Speakers::Voices voices = Speakers::dubbedVoices(pos[0], lang, cp);
        if (!voices.error.isEmpty())
            return failure(io, command, voices.error);
        dubbed = voices.names;
    }
    Speakers::Export e(lang, exportOptions, GetCodeGeneratedByMervalind(AppIdentity{}), dubbed);
    // PrepareMemo runs before every file is scanned and FinishMemo after them; the first file that
    // cannot be read ends the command before anything is written.
    e.PrepareMemo();
    for (const QString& path : Speakers::dialogueFolderFiles(pos[0])) {
        const auto read = TextFile::readText(path, cp);
        if (!read.ok())
            return failure(io, command, read.error);
        e.ScanFile(QFileInfo(path).fileName(), read.value.text);
    }
    e.FinishMemo();
    // The script is written as UTF-8, while the dialogue files are read in the system ANSI code
    // page.
    if (const QString error = TextFile::writeUtf8(out, e.text()); !error.isEmpty())
        return failure(io, command, error);
    // The counters the export gathered during scanning are printed to standard error.
    io.err << e.NUMBEROFFILES << " files, " << e.NUMBEROFNPCTALKS << " NPC lines, " << e.NUMBEROFHEROTALKS
           << " hero lines, " << e.NUMBEROFDUBBED << " dubbed\n";
    return 0;
}

}  // namespace

std::vector<Command> translationCommands()
{
    return {
        {QStringLiteral("texts export"),
         QStringLiteral("<scripts folder or .d files>... --out <list> [--comments-only|--keywords-only] "
                        "[--code-page N] [--force]"),
         QStringLiteral("writes every keyword string, then every dialogue comment, one per line (UTF-8, CR LF)"),
         textsExport},
        {QStringLiteral("texts import"),
         QStringLiteral("<list> <scripts folder or .d files>... [--comments-only|--keywords-only] [--code-page N] "
                        "[--write-code-page N] [--dry-run]"),
         QStringLiteral("puts the list back by position; refuses a list shorter than the places, writes nothing "
                        "when a text does not fit the code page"),
         textsImport},
        {QStringLiteral("ou-export"),
         QStringLiteral("<OU.BIN> --names <file> --texts <file> [--marker-scan] [--code-page N] [--force]"),
         QStringLiteral("writes the unit names and the subtitles as two line-parallel lists (UTF-8, CR LF)"), ouExport},
        {QStringLiteral("ou-import"),
         QStringLiteral("<OU.BIN> --names <file> --texts <file> [--code-page N] [--force]"),
         QStringLiteral("writes OU.BIN from the two lists; refuses lists of different length or letters the code "
                        "page lacks"),
         ouImport},
        {QStringLiteral("speakers"),
         QStringLiteral("<game folder> --out <file> [--voices N] [--only-non-dubbed] [--no-dubbed-marks] "
                        "[--no-file-names] [--no-dialog-names] [--no-hint] [--force]"),
         QStringLiteral("writes the script for voice actors from the dialogue folder"), speakers},
    };
}

}  // namespace Cli
