/*
 * Tests for the command-line check and search commands, run in-process through Cli::checkCommands
 * with their output captured in strings. The check prints each problem as a path:line line, then a
 * timed summary and, on request, counts per problem kind. It exits with 0 when clean, 1 for
 * problems or unreadable inputs, and 2 when it rejects the arguments. The last test rebuilds the
 * expected bytes from FilesSearch and Cli::printResults and requires the search command to print
 * exactly those.
 */
#include "cli/CheckCommands.h"

#include "language/search/FilesSearch.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Creates parent folders so nested paths such as sub/B.d can be written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Captured result of one command: exit code, standard output split into non-empty lines, and the
// raw error text.
struct CommandRun {
    int code = 0;
    QStringList out;
    QString err;
};

CommandRun runCommand(const QString& name, const QStringList& args)
{
    // Points the commands at the English language file that the expected messages are written in.
    qputenv("MERVALIND_LANGUAGE_FILE", MERVALIND_DATA_TREE "/data/lng_eng.dat");
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    Cli::Io io{outStream, errStream};
    CommandRun run;
    // Runs every command with a matching name. If none matches, the code stays 0.
    for (const Cli::Command& c : Cli::checkCommands()) {
        if (c.name == name)
            run.code = c.handler(args, io);
    }
    // QTextStream buffers its writes, so both streams are flushed before the strings are read.
    outStream.flush();
    errStream.flush();
    // Dropping empty lines lets the indexes below count printed text only.
    run.out = out.split(u'\n', Qt::SkipEmptyParts);
    run.err = err;
    return run;
}

TEST(CheckCommands, CheckPrintsProblemsWithFileAndLine)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + "A.d", "if (a) {\n}\nx;\n");
    writeFile(root + "sub/B.d", "AI_Output(self, other, \"DIA_1\");\n");
    writeFile(root + "clean.d", "x;\n");

    // --kinds adds a files-checked line and one count per problem kind after the summary. Two
    // problems, the summary, the file count and eight kind counts make the 12 lines.
    CommandRun run = runCommand("check", {"--kinds", dir.path()});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.out.size(), 12);  // the summary lines, then one count per kind of problem
    EXPECT_EQ(run.out[0], root + "A.d:3: Error: Missing \";\" or \"else\" after \"}\" (line 3)");
    EXPECT_EQ(run.out[1], root + "sub/B.d:1: Warning: Dialog line without comment (spoken text) (line 1)");
    EXPECT_EQ(run.out[2], "Check finished in 0 min 0 s. Errors: 1. Warnings: 1.");
    EXPECT_EQ(run.out[3], "3 files checked");
    EXPECT_EQ(run.out[4], "1 missing \";\" or \"else\" after \"}\"");
    EXPECT_EQ(run.out[5], "1 dialog line without comment");
    EXPECT_EQ(run.out[11], "0 output name used twice in a file");

    run = runCommand("check", {root + "clean.d"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, QStringList{"Check finished in 0 min 0 s. Errors: 0. Warnings: 0."});

    run = runCommand("check", {"--old", root + "A.d"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out.value(0), root + "A.d:2: Error: Wrong or missing symbol ; - line 2.");

    // No path and the --fast option both give 2. A missing file gives 1, like a check that found
    // problems.
    EXPECT_EQ(runCommand("check", {}).code, 2);
    EXPECT_EQ(runCommand("check", {"--fast", root}).code, 2);
    EXPECT_EQ(runCommand("check", {root + "missing.d"}).code, 1);
}

// What could not be read was not checked: the check says why and fails.
TEST(CheckCommands, CheckRefusesPipesAndDevicesAndFailsWhenAFileWasNotRead)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + "clean.d", "x;\n");
    const QString fifo = root + "pipe.d";
    // mkfifo makes a named pipe in the temporary folder, which every case below either names or
    // reaches through the folder walk.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QStringList args;
        const char* error;
    };
    // The pipe is refused whether named alone, listed next to a readable file, or found while
    // walking the folder. /dev/zero shows devices are refused too, and every case must end with
    // code 1.
    const std::vector<Case> cases = {
        {{fifo}, "pipe.d: not a regular file"},
        {{"/dev/zero"}, "/dev/zero: not a regular file"},
        {{root + "clean.d", fifo}, "pipe.d: not a regular file"},
        {{dir.path()}, "pipe.d: not a regular file"},  // found by the walk over the folder
        {{root + "gone.d"}, "gone.d does not exist"},
    };
    for (const Case& c : cases) {
        const CommandRun run = runCommand("check", c.args);
        EXPECT_EQ(run.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.error)) << c.args.join(' ').toStdString() << ": " << run.err.toStdString();
    }
}

TEST(CheckCommands, SearchPrintsHits)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + "A.d", "var int Gold;\nGold = gold + 1;\n");
    writeFile(root + "notes.txt", "gold\n");
    writeFile(root + "sub/B.d", "golden\n");

    CommandRun run = runCommand("search", {"--whole-word", "--only-d", "gold", dir.path()});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(
        run.out,
        (QStringList{root + "A.d:1: (line 1) var int Gold;", root + "A.d:2: (line 2) Gold = gold + 1;",
                     root + "A.d:2: (line 2) Gold = gold + 1;",
                     "Search finished in 0min 0s. Occurrences found: 3. Files with a hit: 1. Files searched: 2."}));

    // --match-case keeps only the lowercase gold, and --no-subfolders leaves out sub/B.d, so the
    // two files searched are A.d and notes.txt.
    run = runCommand("search", {"--match-case", "--no-subfolders", "gold", dir.path()});
    EXPECT_EQ(
        run.out,
        (QStringList{root + "A.d:2: (line 2) Gold = gold + 1;", root + "notes.txt:1: (line 1) gold",
                     "Search finished in 0min 0s. Occurrences found: 2. Files with a hit: 2. Files searched: 2."}));

    // No hit gives 1, and a search without a folder argument gives 2.
    EXPECT_EQ(runCommand("search", {"silver", dir.path()}).code, 1);
    EXPECT_EQ(runCommand("search", {"gold"}).code, 2);
}

// The search prints its lines in UTF-8 as it finds them; the bytes are those of the lines the panel holds,
// printed as the check prints its own: every encoding, line break and option, to a device and to a text.
TEST(CheckCommands, SearchPrintsTheLinesOfThePanelByteForByte)
{
    qputenv("MERVALIND_LANGUAGE_FILE", MERVALIND_DATA_TREE "/data/lng_eng.dat");
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    writeFile(root + "ascii.d", "self x\r\nmyself self\r\n\r\nnone\r\nSELF");
    writeFile(root + "utf8.d", "gold \xC3\xA4 self\nSELF \xE2\x82\xAC\n");
    writeFile(root + "mark.d", "\xEF\xBB\xBFself \xC3\xB6\rbad \xFF self\r\xEF\xBB\xBF self\r");
    writeFile(root + "ansi.d", "Gr\xFC\xDF self\n\x80 self \x81\n\xE4self self\n");
    // The explicit lengths keep the embedded zero bytes at which a plain C string would end.
    writeFile(root + "utf16.d", QByteArray("\xFF\xFEs\0e\0l\0f\0\r\0\n\0\xE4\0s\0e\0l\0f\0", 22));
    writeFile(root + "zero.d", QByteArray("self\0x\nx self", 13));
    writeFile(root + QStringLiteral("sub/Gr\u00FC\u00DFe.d"), "x self_y\r\n");
    writeFile(root + "sub/notes.txt", "self\n");

    // The last entry of each case is the searched text; the options before it are turned into
    // request fields below.
    const std::vector<QStringList> cases = {
        {"self"},
        {"--match-case", "SELF"},
        {"--whole-word", "self"},
        {"--whole-word", "--match-case", "self"},
        {"--only-d", "--no-subfolders", "SeLf"},
        {QStringLiteral("\u00E4")},
        {"e"},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.join(' ').toStdString());
        const QStringList args = c + QStringList{dir.path()};
        // The panel's lines, printed as the check prints them.
        QBuffer expected;
        // The expected bytes come from FilesSearch and Cli::printResults directly, written through
        // a QTextStream on a QBuffer in the same way the command writes to a device.
        expected.open(QIODevice::WriteOnly);
        {
            QTextStream out(&expected);
            QString err;
            QTextStream errStream(&err);
            Cli::Io io{out, errStream};
            SyntaxResults results;
            const LanguageText lang = Cli::englishLines();
            FilesSearch search(results, lang);
            FilesSearchRequest request;
            request.what = c.last();
            // An option absent from the case leaves its flag at 0.
            request.options =
                (c.contains("--match-case") ? SEARCHMATCHCASE : 0) | (c.contains("--whole-word") ? SEARCHWHOLEWORD : 0);
            request.onlyD = c.contains("--only-d");
            request.subfolders = !c.contains("--no-subfolders");
            search.SearchInFolder(dir.path(), request, false);
            Cli::printResults(results, io);
            // The summary line follows the hits, as in the command output.
            out << search.summary << '\n';
        }
        // More than one line break means at least one hit line besides the summary, so every case
        // compares real hits.
        ASSERT_GT(expected.data().count('\n'), 1);
        // The command, to a device and to a text.
        QBuffer printed;
        printed.open(QIODevice::WriteOnly);
        QString text;
        // Pass 0 writes through a QTextStream on the QBuffer, pass 1 into the QString; both
        // results are compared with the expected bytes.
        for (int toText = 0; toText < 2; ++toText) {
            QTextStream out(&printed);
            QTextStream outText(&text);
            QString err;
            QTextStream errStream(&err);
            Cli::Io io{toText ? outText : out, errStream};
            for (const Cli::Command& command : Cli::checkCommands()) {
                if (command.name == "search") {
                    EXPECT_EQ(command.handler(args, io), 0);
                }
            }
        }
        // The device must receive the same UTF-8 bytes, and the text must hold the same characters
        // once those bytes are decoded.
        EXPECT_EQ(printed.data(), expected.data());
        EXPECT_EQ(text, QString::fromUtf8(expected.data()));
    }
}

}  // namespace
