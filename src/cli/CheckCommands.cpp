#include "cli/CheckCommands.h"

#include "cli/ScriptCommands.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "language/checks/CheckRun.h"
#include "language/search/FilesSearch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Cli {

namespace {

// Takes the flags out of `args`; anything else starting with "--" is an unknown option.
bool takeFlags(QStringList& args, const QStringList& known, QStringList* given, QString* unknown)
{
    for (qsizetype i = 0; i < args.size();) {
        if (known.contains(args[i])) {
            given->append(args.takeAt(i));
        } else if (args[i].startsWith(QLatin1String("--"))) {
            *unknown = args[i];
            return false;
        } else {
            ++i;
        }
    }
    return true;
}

// Bytes in UTF-8 for the output, gathered into blocks of 64 KiB. Where the stream writes UTF-8 to a device,
// each block goes to the device at once, behind what the stream already holds; else through the stream.
class PrintedOutput {
public:
    explicit PrintedOutput(QTextStream& stream) : stream_(stream)
    {
        buffer_.reserve(kBlock + 4096);
        raw_ = stream.device() && stream.encoding() == QStringConverter::Utf8 && !stream.generateByteOrderMark();
    }
    ~PrintedOutput() { flush(); }

    void add(QByteArrayView bytes)
    {
        buffer_.append(bytes);
        if (buffer_.size() >= kBlock)
            flush();
    }

    void flush()
    {
        if (buffer_.isEmpty())
            return;
        if (raw_) {
            stream_.flush();
            stream_.device()->write(buffer_);
        } else {
            stream_ << QString::fromUtf8(buffer_);
        }
        buffer_.clear();
    }

private:
    static constexpr qsizetype kBlock = 1 << 16;
    QTextStream& stream_;
    QByteArray buffer_;
    bool raw_ = false;
};

int check(const QStringList& arguments, Io& io)
{
    const QString command = QStringLiteral("check");
    QStringList args = arguments;
    if (args.removeAll(QStringLiteral("--semantic")) > 0)
        return semanticCheck(args, io);
    QStringList flags;
    QString unknown;
    if (!takeFlags(args, {QStringLiteral("--old"), QStringLiteral("--kinds")}, &flags, &unknown))
        return usageError(io, command, QStringLiteral("unknown option %1").arg(unknown));
    if (args.isEmpty())
        return usageError(io, command, QStringLiteral("expects <file or folder>..."));
    const LanguageText lang = englishLines();
    SyntaxResults results;
    AdvancedCheckRun run(results, lang);
    run.oldAlgorithm = flags.contains(QStringLiteral("--old"));
    run.start();
    for (const QString& path : std::as_const(args)) {
        const QFileInfo info(path);
        if (info.isDir()) {
            run.CheckFiles(QDir::cleanPath(info.absoluteFilePath()), true);
        } else if (info.exists()) {
            // Pipes and devices too: the reader refuses them at once and says why.
            if (!run.IsAlreadyChecked(info.absoluteFilePath()))
                run.CheckFile(info.absoluteFilePath());
        } else {
            io.err << "mervalind-cli: " << QDir::toNativeSeparators(path) << " does not exist\n";
            return 1;
        }
    }
    run.finish();
    printResults(results, io);
    io.out << results.lines.last() << '\n';
    for (const QString& problem : std::as_const(run.unreadable))
        io.err << "mervalind-cli: cannot read " << problem << '\n';
    if (flags.contains(QStringLiteral("--kinds"))) {
        io.out << run.filesChecked() << " files checked\n";
        if (!run.oldAlgorithm) {
            for (int k = 0; k < int(AdvancedProblem::Count); ++k)
                io.out << run.tally[size_t(k)] << ' ' << ProblemKindName(AdvancedProblem(k)) << '\n';
        }
    }
    // A file that could not be read was not checked: that is no success either.
    return run.ERRORS > 0 || !run.unreadable.isEmpty() ? 1 : 0;
}

int search(const QStringList& arguments, Io& io)
{
    const QString command = QStringLiteral("search");
    QStringList args = arguments;
    QStringList flags;
    QString unknown;
    if (!takeFlags(args,
                   {QStringLiteral("--match-case"), QStringLiteral("--whole-word"), QStringLiteral("--only-d"),
                    QStringLiteral("--no-subfolders")},
                   &flags, &unknown))
        return usageError(io, command, QStringLiteral("unknown option %1").arg(unknown));
    if (args.size() != 2 || args[0].isEmpty())
        return usageError(io, command, QStringLiteral("expects <text> <folder>"));
    if (!QFileInfo(args[1]).isDir()) {
        io.err << "mervalind-cli: " << QDir::toNativeSeparators(args[1]) << " is not a folder\n";
        return 1;
    }
    FilesSearchRequest request;
    request.what = args[0];
    request.options = (flags.contains(QStringLiteral("--match-case")) ? SEARCHMATCHCASE : 0) |
                      (flags.contains(QStringLiteral("--whole-word")) ? SEARCHWHOLEWORD : 0);
    request.onlyD = flags.contains(QStringLiteral("--only-d"));
    request.subfolders = !flags.contains(QStringLiteral("--no-subfolders"));
    const LanguageText lang = englishLines();
    SyntaxResults results;
    FilesSearch searcher(results, lang);
    // A search may print tens of thousands of lines: they are made in UTF-8 as they are found.
    PrintedOutput output(io.out);
    searcher.printed = [&](QByteArrayView lines, int) { output.add(lines); };
    searcher.SearchInFolder(args[1], request, false);
    output.flush();
    io.out << searcher.summary << '\n';
    for (const QString& problem : std::as_const(searcher.failures))
        io.err << "mervalind-cli: cannot read " << problem << '\n';
    return searcher.FOUNDOBJECTS > 0 ? 0 : 1;
}

}  // namespace

// The lines that lead somewhere, with their file and line in front; the others (headers, summaries) are left
// to the panel. A search may print tens of thousands of lines: they are gathered into blocks and each block
// goes to the stream at once, and a file's name is put in its printed form once for all its lines.
void printResults(const SyntaxResults& results, Io& io)
{
    constexpr qsizetype kBlock = 1 << 16;
    QString block;
    block.reserve(kBlock + 1024);
    const QString* lastPath = nullptr;
    QString shownPath;
    for (int i = 0; i < results.lineCount(); ++i) {
        const TSyntaxItem& item = results.items[size_t(i)];
        if (item.LINE <= 0)
            continue;
        if (!lastPath || *lastPath != item.FILENAMEPATH) {
            shownPath = QDir::toNativeSeparators(item.FILENAMEPATH) + u':';
            lastPath = &item.FILENAMEPATH;
        }
        block += shownPath;
        char16_t digits[12];
        int n = 0;
        for (unsigned v = unsigned(item.LINE); v > 0; v /= 10)
            digits[n++] = char16_t(u'0' + v % 10);
        while (n > 0)
            block += QChar(digits[--n]);
        block += QLatin1StringView(": ");
        block += results.lines[i];
        block += u'\n';
        if (block.size() >= kBlock) {
            io.out << block;
            block.clear();
        }
    }
    if (!block.isEmpty())
        io.out << block;
}

LanguageText englishLines()
{
    QString file = qEnvironmentVariable("MERVALIND_LANGUAGE_FILE");
    if (file.isEmpty()) {
        const QString folder =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        file = QDir(folder).filePath(QStringLiteral("data/lng_eng.dat"));
    }
    LanguageText lang;
    const auto read = TextFile::readText(file);
    if (read.ok()) {
        QString text = read.value.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lang.setLines(text.split(u'\n'));
    }
    return lang;
}

std::vector<Command> checkCommands()
{
    return {
        {QStringLiteral("check"),
         QStringLiteral("[--old] [--kinds] <file or folder>... | --semantic [--externals <file>] [--no-externals] "
                        "[--stats] [--warn-mixed-logic] <.src or file>..."),
         QStringLiteral("Advanced syntax check (--old: the basic one) of .d files and folders with their "
                        "subfolders; exits with 1 when errors were found. --kinds counts the problems by kind. "
                        "--semantic parses the files of .src lists (composed in the given order, the engine's "
                        "Externals.d first) and checks names, calls, types and declarations."),
         check},
        {QStringLiteral("search"),
         QStringLiteral("[--match-case] [--whole-word] [--only-d] [--no-subfolders] <text> <folder>"),
         QStringLiteral("Lists every occurrence of the text in the files of the folder; exits with 1 when there is "
                        "none."),
         search},
    };
}

}  // namespace Cli
