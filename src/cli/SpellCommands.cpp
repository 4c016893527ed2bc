/*
 * Provides "spell", which checks words against a dictionary session and prints each unknown word
 * with its place and suggestions. It also provides the two "letters" commands, which convert Czech
 * letters to or from substitute letters in place. spell resolves the language, opens a
 * SpellLanguageSession over the dictionary folders and optionally loads a personal word list. It
 * then collects the files and runs checkSpelling on each with a predicate that accepts
 * identifier-like and known words. letters decodes a file, converts its text with
 * RuneshiftConvertTo and writes it back in the encoding it was read in, refusing encodings it
 * cannot write.
 */
#include "cli/SpellCommands.h"

#include "core/CodePage.h"
#include "core/TextFile.h"
#include "language/spelling/Letters.h"
#include "language/spelling/SpellCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace Cli {

namespace {

QString programFolder()
{
    // Without a QCoreApplication instance there is no application folder, so the current folder is
    // used; the result always ends in a slash.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                        : QDir::currentPath() + QLatin1Char('/');
}

bool parseRegions(const QString& text, SpellRegions& regions)
{
    // Starts from no regions so only the named ones are switched on; "all" sets every region, and
    // later parts can only add to it.
    regions = SpellRegions{false, false, false, false};
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().toLower();
        if (p == u"code")
            regions.code = true;
        else if (p == u"strings")
            regions.strings = true;
        else if (p == u"comments")
            regions.lineComments = true;
        else if (p == u"block")
            regions.blockComments = true;
        else if (p == u"all")
            regions = SpellRegions::everything();
        else
            return false;
    }
    // An empty or comma-only list such as "" or ",," turns no region on and is rejected like an
    // unknown name.
    return regions.code || regions.strings || regions.lineComments || regions.blockComments;
}

// Words that are names in the scripts rather than prose: with an underscore or a digit (output ids such as
// DIA_Cavalorn_HALLO_15_00), written in capitals, or with capitals inside (BragoBanditsDead).
bool looksLikeIdentifier(const QString& word)
{
    // allUpper starts true and is cleared only by a lowercase letter, so a word without lowercase
    // letters counts as a name. Example: "BragoBanditsDead" has lowercase letters and a capital at
    // index 5, giving true, while "Hallo" has only its first capital and is checked.
    bool lower = false, upperInside = false, allUpper = true;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c == u'_' || c.isDigit())
            return true;
        if (c.isLower()) {
            lower = true;
            allUpper = false;
        } else if (c.isUpper() && i > 0 && word[i - 1] != u'\'') {
            upperInside = true;
        }
    }
    return allUpper || (lower && upperInside);
}

// The files to check: files as given, folders walked for their .d files in name order.
QStringList collectFiles(const QStringList& paths, Io& io, bool& missing)
{
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo fi(path);
        if (fi.isFile()) {
            files << path;
        } else if (fi.isDir()) {
            QStringList found;
            // Both letter cases of the extension are listed so either form is found; subfolders
            // are walked too.
            QDirIterator it(path, {QStringLiteral("*.d"), QStringLiteral("*.D")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            // The case-insensitive sort gives a name order that ignores letter case.
            // removeDuplicates works only within one folder's list, so a file named twice across
            // arguments is checked twice.
            found.sort(Qt::CaseInsensitive);
            found.removeDuplicates();
            files << found;
        } else {
            io.err << "mervalind-cli spell: " << QDir::toNativeSeparators(path) << " is neither a file nor a folder\n";
            // missing is only ever set, never cleared, so the caller must start it at false; the
            // other paths are still collected.
            missing = true;
        }
    }
    return files;
}

int spell(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("spell");
    Options options(args);
    // By default the German dictionary is used and strings plus both kinds of comments are
    // checked; code is opt-in through --regions.
    QString lang = QStringLiteral("de_DE"), regionsText = QStringLiteral("strings,comments,block"), dictDir;
    options.value(QStringLiteral("--lang"), &lang);
    options.value(QStringLiteral("--regions"), &regionsText);
    const bool haveDictDir = options.value(QStringLiteral("--dict-dir"), &dictDir);
    const bool noSuggestions = options.flag(QStringLiteral("--no-suggestions"));
    const bool allWords = options.flag(QStringLiteral("--all-words"));
    QString wordsFile;
    const bool haveWords = options.value(QStringLiteral("--words"), &wordsFile);
    const QStringList paths = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (paths.isEmpty())
        return usageError(io, command, QStringLiteral("give at least one file or folder"));
    SpellRegions regions;
    if (!parseRegions(regionsText, regions))
        return usageError(io, command, QStringLiteral("--regions takes code, strings, comments, block or all"));

    // An unknown dictionary name still builds a language, with -1 and the given name in both other
    // fields. cs_PSEUDO, matched in any letter case, takes the CzechPseudo entry instead.
    SpellLanguage language{-1, lang, lang};
    if (lang.compare(QLatin1String("cs_PSEUDO"), Qt::CaseInsensitive) == 0)
        language = *SpellLanguages::find(SpellLanguages::CzechPseudo, 0);
    else if (const SpellLanguage* known = SpellLanguages::byDictionary(lang))
        language = *known;
    QStringList folders;
    // A --dict-dir folder is searched before the standard folders next to the program.
    if (haveDictDir)
        folders << dictDir;
    folders << SpellLanguages::searchFolders(programFolder());
    QString error;
    auto session = SpellLanguageSession::open(language, folders, &error);
    if (!session) {
        io.err << "mervalind-cli spell: " << error << '\n';
        return 1;
    }

    // A word list that fails to load ends the run with 2. The existence check runs only after a
    // successful load, so a missing file that loadPersonal accepted is still rejected.
    if (haveWords && !session->dictionary().loadPersonal(wordsFile, &error)) {
        io.err << "mervalind-cli spell: " << error << '\n';
        return 2;
    }
    if (haveWords && !QFileInfo::exists(wordsFile)) {
        io.err << "mervalind-cli spell: " << QDir::toNativeSeparators(wordsFile) << " does not exist\n";
        return 2;
    }
    bool failed = false;
    // failed starts out true when a path was neither file nor folder; the remaining paths are
    // still checked.
    const QStringList files = collectFiles(paths, io, failed);
    QHash<QString, QStringList> suggestions;
    int misspelled = 0;
    for (const QString& file : files) {
        const auto read = TextFile::readText(file);
        if (!read.ok()) {
            io.err << "mervalind-cli spell: " << read.error << '\n';
            failed = true;
            continue;
        }
        const QString& text = read.value.text;
        // Only .d files are limited to the chosen regions; every other file is checked in every
        // region.
        const bool scriptFile = file.endsWith(QLatin1String(".d"), Qt::CaseInsensitive);
        const SpellCheckResult result = checkSpelling(
            text, scriptFile ? regions : SpellRegions::everything(), 0, INT_MAX,
            [&](const QString& w) { return (!allWords && looksLikeIdentifier(w)) || session->IsKnownWord(w); });
        // Columns count from 1 within the line.
        QList<qsizetype> lineStarts{0};
        if (!result.places.isEmpty()) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                if (text[i] == u'\r' || text[i] == u'\n')
                    lineStarts.append(i + 1);
            }
        }
        for (const SpellWord& w : result.places) {
            // w.line is zero-based and indexes lineStarts; an index past the end falls back to
            // start 0.
            const qsizetype lineStart = lineStarts.value(w.line, 0);
            io.out << QDir::toNativeSeparators(file) << ':' << (w.line + 1) << ':' << (w.offset - lineStart + 1) << ": "
                   << w.word;
            if (!noSuggestions) {
                // Suggestions are cached per word across all files and cut to the first five, so a
                // word misspelled many times asks the session once.
                auto it = suggestions.find(w.word);
                if (it == suggestions.end())
                    it = suggestions.insert(w.word, session->Suggest(w.word).mid(0, 5));
                io.out << " -> " << it->join(QStringLiteral(", "));
            }
            io.out << '\n';
            ++misspelled;
        }
    }
    io.out.flush();
    // Exit code 1 when any word was misspelled, even if some files failed; 2 when files failed and
    // nothing was found; otherwise 0.
    if (failed)
        return misspelled > 0 ? 1 : 2;
    return misspelled > 0 ? 1 : 0;
}

int letters(const QStringList& args, Io& io, bool toPseudo)
{
    const QString command = toPseudo ? QStringLiteral("letters to-pseudo") : QStringLiteral("letters from-pseudo");
    Options options(args);
    const QStringList files = options.positional();
    if (!options.error().isEmpty())
        return usageError(io, command, options.error());
    if (files.size() != 1)
        return usageError(io, command, QStringLiteral("give one file"));
    const QString file = files.first();
    const auto bytes = TextFile::readBytes(file);
    if (!bytes.ok()) {
        io.err << "mervalind-cli " << command << ": " << bytes.error << '\n';
        return 1;
    }
    // The substitute letters exist in Windows-1250 and UTF-8 files; the file keeps its own encoding and its
    // line breaks.
    const int ansi = CodePage::systemAnsiCodePage();
    // The system ANSI code page is passed to decode and reused below to write Ansi files back.
    const TextFile::Decoded decoded = TextFile::decode(bytes.value, ansi);
    const QString converted = RuneshiftConvertTo(decoded.text, toPseudo);
    // Unchanged text is not written, and the run still succeeds.
    if (converted == decoded.text) {
        io.out << QDir::toNativeSeparators(file) << ": nothing to convert\n";
        return 0;
    }
    QByteArray out;
    switch (decoded.encoding) {
    case TextFile::Encoding::Ansi: {
        int replaced = 0;
        // replaced counts letters the code page cannot hold; any such letter aborts before
        // writing, so the file stays as it was.
        out = CodePage::fromUnicode(converted, ansi, &replaced);
        if (replaced > 0) {
            io.err << "mervalind-cli " << command << ": the code page " << ansi << " of "
                   << QDir::toNativeSeparators(file)
                   << " cannot write every converted letter; nothing was written (set MERVALIND_ANSI_CODEPAGE=1250 "
                      "for Czech files)\n";
            return 1;
        }
        break;
    }
    case TextFile::Encoding::Utf8: out = converted.toUtf8(); break;
    // The UTF-8 byte order mark is written again in front, so the file keeps its encoding.
    case TextFile::Encoding::Utf8Bom: out = "\xEF\xBB\xBF" + converted.toUtf8(); break;
    default:
        io.err << "mervalind-cli " << command << ": " << QDir::toNativeSeparators(file)
               << " is UTF-16 or UTF-32; convert it to UTF-8 or the ANSI code page first\n";
        return 1;
    }
    // The converted bytes replace the file's contents in place.
    const QString error = TextFile::writeBytes(file, out);
    if (!error.isEmpty()) {
        io.err << "mervalind-cli " << command << ": " << error << '\n';
        return 1;
    }
    io.out << QDir::toNativeSeparators(file) << ": converted\n";
    return 0;
}

}  // namespace

std::vector<Command> spellCommands()
{
    return {
        {QStringLiteral("spell"),
         QStringLiteral("[--lang de_DE] [--regions strings,comments,block,code|all] [--dict-dir D] [--words F] "
                        "[--all-words] [--no-suggestions] <file or folder>..."),
         QStringLiteral("Prints file:line:column: word -> suggestions for each misspelled word (.d files of "
                        "folders; exit 1 when any). Names with _ or digits, in capitals or with inner capitals are "
                        "skipped unless --all-words; --words adds a list of the mod's own words, one a line"),
         spell},
        {QStringLiteral("letters to-pseudo"), QStringLiteral("<file>"),
         QStringLiteral("Converts the Czech letters of a file to the substitute letters, in place"),
         [](const QStringList& a, Io& io) { return letters(a, io, true); }},
        {QStringLiteral("letters from-pseudo"), QStringLiteral("<file>"),
         QStringLiteral("Converts the substitute letters of a file back to Czech letters, in place"),
         [](const QStringList& a, Io& io) { return letters(a, io, false); }},
    };
}

}  // namespace Cli
