/*
 * Tests FindHits and FilesSearch. FindHits searches one text and, given a replacement, rewrites it
 * in place while returning one TFoundItem per hit. FilesSearch runs such searches over opened
 * documents or a folder tree and fills SyntaxResults. For each file with hits it writes a file
 * line, a folder line and one line per hit, and it ends with a summary. It reports progress
 * through labels and on replace writes changed files through writer. Tests set ansiCodePage to
 * 1252 so that decoding does not depend on the machine.
 */
#include "../checks/EnglishLines.h"

#include "core/CodePage.h"
#include "language/search/FilesSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <random>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as "<missing>", so it shows as a mismatch, not as empty content.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each count says what it counts: occurrences, files with at least one, files searched.
QString summaryLine(int found, int withHits, int searched)
{
    // For example, summaryLine(6, 4, 5) is the folder fixture's line: six occurrences in four
    // files out of five searched.
    return QStringLiteral(
               "Search finished in 0min 0s. Occurrences found: %1. Files with a hit: %2. Files searched: %3.")
        .arg(found)
        .arg(withHits)
        .arg(searched);
}

TEST(FindHits, Table)
{
    // items are the expected ITEM strings in hit order; textAfter is the text after FindHits,
    // which changes it only when replacing.
    struct Row {
        const char* name;
        const char* text;
        const char* what;
        const char* replacement;  // nullptr: search only
        int options;
        QStringList items;
        const char* textAfter;
    };
    const std::vector<Row> rows = {
        {"three hits on one line",
         "x\ngold gold gold\n",
         "gold",
         nullptr,
         0,
         {"(line 2) gold gold gold", "(line 2) gold gold gold", "(line 2) gold gold gold"},
         "x\ngold gold gold\n"},
        {"each line as it reads after its replacement",
         "a\r\nGold gold\r\ngold\r\n",
         "gold",
         "silver",
         0,
         {"(line 2) silver gold", "(line 2) silver silver", "(line 3) silver"},
         "a\r\nsilver silver\r\nsilver\r\n"},
        {"whole word and match case",
         "Npc npc npcs _npc npc",
         "npc",
         "X",
         SEARCHWHOLEWORD | SEARCHMATCHCASE,
         {"(line 1) Npc X npcs _npc npc", "(line 1) Npc X npcs _npc X"},
         "Npc X npcs _npc X"},
        {"a replacement with a line break", "a b a", "a", "x\ny", 0, {"(line 2) y b a", "(line 3) y"}, "x\ny b x\ny"},
        {"scope, direction and selection bits are left out",
         "a a",
         "a",
         nullptr,
         SEARCHBACKWARDS | SEARCHENTIRESCOPE | SEARCHSELECTEDONLY,
         {"(line 1) a a", "(line 1) a a"},
         "a a"},
        {"no hit", "abc", "x", "y", 0, {}, "abc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString text = QString::fromUtf8(row.text);
        const QString replacement = row.replacement ? QString::fromUtf8(row.replacement) : QString();
        // A null replacement pointer means search only, so those rows leave the text as it was.
        const auto hits = FindHits(text, QString::fromUtf8(row.what), row.replacement ? &replacement : nullptr,
                                   row.options, EnglishLines());
        QStringList items;
        for (const TFoundItem& hit : hits) {
            items << hit.ITEM;
            EXPECT_EQ(hit.LINE, hit.ITEM.section(u' ', 1, 1).chopped(1).toInt());
        }
        EXPECT_EQ(items, row.items);
        EXPECT_EQ(text, QString::fromUtf8(row.textAfter));
    }
}

TEST(FilesSearch, OpenedFilesSkipOtherExtensionsAndNeverChangeThem)
{
    SyntaxResults results;
    FilesSearch search(results, EnglishLines());
    QStringList fileLabels;
    search.labels = [&](const QString& file, const QString&) { fileLabels << file; };
    std::vector<OpenDocument> docs = {
        {"A.d", "/m/", "x;\nGOLD = 1;\n"}, {"notes.txt", "/m/", "gold\n"}, {"B.D", "/m/sub/", "nothing here\n"}};
    FilesSearchRequest request;
    request.what = QStringLiteral("gold");
    request.replacement = QStringLiteral("silver");
    // Only .d documents are searched, in any letter case of the extension, so notes.txt is skipped
    // and B.D is searched without a hit. "GOLD" is found ignoring case, and the text stays
    // unchanged although a replacement is set.
    search.SearchInOpenedFiles(docs, request);
    EXPECT_EQ(results.lines,
              (QStringList{"File: \"A.d\". (1)", "Folder: \"/m/\".", "(line 2) GOLD = 1;", summaryLine(1, 1, 2)}));
    // items run parallel to lines, so index 2 is the hit, whose path joins the document's folder
    // and name.
    EXPECT_EQ(results.items[2].FILENAMEPATH, QStringLiteral("/m/A.d"));
    EXPECT_EQ(results.items[2].LINE, 2);
    // Every document gets a progress label, the skipped one too, while the summary counts only the
    // two searched.
    EXPECT_EQ(fileLabels, (QStringList{"Searching ...", "File (1/3): A.d", "File (2/3): notes.txt", "File (3/3): B.D",
                                       summaryLine(1, 1, 2)}));
    EXPECT_EQ(search.folderLabelAtEnd, QStringLiteral("Folder: "));
    EXPECT_EQ(search.highlightText, QStringLiteral("gold"));
    EXPECT_EQ(docs[0].text, QStringLiteral("x;\nGOLD = 1;\n"));

    // Replace In Opened Files takes every document, whatever its extension.
    EXPECT_EQ(FilesSearch::ReplaceInOpenedFiles(docs, request), 2);
    EXPECT_EQ(docs[0].text, QStringLiteral("x;\nsilver = 1;\n"));
    EXPECT_EQ(docs[1].text, QStringLiteral("silver\n"));
}

// Most files are searched in their bytes, the others in their decoded text; both give the same lines.
TEST(FilesSearch, LinesOfEveryEncodingAndLineBreak)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        const char* what;
        int options;
        QStringList hits;
    };
    const std::vector<Row> rows = {
        {"lone CR, CR LF, LF and an empty line",
         "a\rb gold\r\nc\n\ngold",
         "gold",
         0,
         {"(line 2) b gold", "(line 5) gold"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFgold \xC3\xA4", "GOLD", 0, {QStringLiteral("(line 1) gold \u00E4")}},
        {"Windows-1252", "Gr\xFC\xDF gold\n", "gold", 0, {QStringLiteral("(line 1) Gr\u00FC\u00DF gold")}},
        {"whole word next to an umlaut",
         "\xE4gold \xE4 gold_ gold\n",
         "gold",
         SEARCHWHOLEWORD,
         {QStringLiteral("(line 1) \u00E4gold \u00E4 gold_ gold")}},
        {"at the very start and end", "self x\nmyself", "self", 0, {"(line 1) self x", "(line 2) myself"}},
        {"match case", "Self self", "self", SEARCHMATCHCASE, {"(line 1) Self self"}},
        {"UTF-16", QByteArray("\xFF\xFEg\0o\0l\0d\0", 10), "gold", 0, {"(line 1) gold"}},
        {"a text beyond ASCII",
         "f\xFCr gold\nF\xDCR\n",
         "\xC3\xBCr",
         0,
         {QStringLiteral("(line 1) f\u00FCr gold"), QStringLiteral("(line 2) F\u00DCR")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        writeFile(dir.filePath("x.d"), row.bytes);
        SyntaxResults results;
        FilesSearch search(results, EnglishLines());
        search.ansiCodePage = 1252;
        FilesSearchRequest request;
        request.what = QString::fromUtf8(row.what);
        request.options = row.options;
        search.SearchInFolder(dir.path(), request, false);
        // Dropping the file and folder lines at the start and the summary at the end leaves the
        // hit lines of the single file.
        EXPECT_EQ(results.lines.mid(2, results.lines.size() - 3), row.hits);
        // With hits, items hold the two file lines and the summary besides the hits, so the hit
        // count is items minus 3.
        EXPECT_EQ(search.FOUNDOBJECTS, row.hits.isEmpty() ? 0 : int(results.items.size()) - 3);
    }
}

// The fixture tree holds b.d with three hits, A.D with none, c.txt outside .d and a hidden
// .skip.d. Under sub it holds one file each in ASCII, Windows-1252 and UTF-16.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + u'/';
        writeFile(root + "b.d", "Gold\r\nno\r\ngold gold\r\n");
        writeFile(root + "A.D", "none\n");
        writeFile(root + "c.txt", "gold\n");
        writeFile(root + ".skip.d", "gold\n");
        writeFile(root + "sub/d.d", "x gold\n");
        // Windows-1252 with an umlaut, and UTF-16 with its mark: both stay in their encoding.
        writeFile(root + "sub/e.d", QByteArray("M\xE4gold\n"));
        // UTF-16 little-endian: the FF FE mark, then each ASCII byte followed by a zero byte.
        QByteArray utf16("\xFF\xFE", 2);
        for (char c : QByteArray("gold\n")) {
            utf16.append(c);
            utf16.append('\0');
        }
        writeFile(root + "sub/f.d", utf16);
    }

    QTemporaryDir dir;
    QString root;
    SyntaxResults results;
};

TEST_F(FolderTest, SearchListsHitsPerFile)
{
    FilesSearch search(results, EnglishLines());
    search.ansiCodePage = 1252;
    FilesSearchRequest request;
    request.what = QStringLiteral("gold");
    // Only files with hits get lines, so A.D has none. The count is 3+1+1+1 = 6 occurrences in
    // four files, out of five searched: c.txt is not .d and .skip.d is hidden.
    ASSERT_TRUE(search.SearchInFolder(root, request, false));
    EXPECT_EQ(
        results.lines,
        (QStringList{"File: \"b.d\". (3)", "Folder: \"" + root + "\".", "(line 1) Gold", "(line 3) gold gold",
                     "(line 3) gold gold", "File: \"d.d\". (1)", "Folder: \"" + root + "sub/\".", "(line 1) x gold",
                     "File: \"e.d\". (1)", "Folder: \"" + root + "sub/\".", QStringLiteral("(line 1) M\u00E4gold"),
                     "File: \"f.d\". (1)", "Folder: \"" + root + "sub/\".", "(line 1) gold", summaryLine(6, 4, 5)}));
    EXPECT_EQ(results.items[4].FILENAMEPATH, root + "b.d");
    EXPECT_EQ(results.items[4].LINE, 3);
    EXPECT_EQ(search.SFILES.size(), 5u);
    EXPECT_EQ(search.SFILES[0].AFILE, QStringLiteral("A.D"));
    EXPECT_EQ(search.SFILES[0].AFOLDER, root);

    // Without "Only .D Files" and "Subfolders": every file of the folder itself, folders not counted.
    request.onlyD = false;
    request.subfolders = false;
    // A path without its trailing slash works too. A.D, b.d and c.txt are searched, giving 3 hits
    // in b.d plus 1 in c.txt. Index 5 is c.txt's header, right after b.d's five lines, which shows
    // the second search began a fresh list.
    search.SearchInFolder(root.chopped(1), request, false);
    EXPECT_EQ(results.lines.last(), summaryLine(4, 2, 3));
    EXPECT_EQ(results.lines.mid(5, 1), QStringList{"File: \"c.txt\". (1)"});

    // A missing folder returns false and leaves the previous results as they were.
    EXPECT_FALSE(search.SearchInFolder(root + "missing", request, false));
    EXPECT_EQ(results.lines.last(), summaryLine(4, 2, 3));
}

TEST_F(FolderTest, ReplaceWritesOnlyChangedFilesAtomicallyInTheirEncoding)
{
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(root + "b.d").constData(), &before), 0);
    struct stat untouched {};
    ASSERT_EQ(stat(QFile::encodeName(root + "A.D").constData(), &untouched), 0);

    FilesSearch search(results, EnglishLines());
    search.ansiCodePage = 1252;
    FilesSearchRequest request;
    request.what = QStringLiteral("gold");
    request.replacement = QStringLiteral("\u00D6l");
    ASSERT_TRUE(search.SearchInFolder(root, request, true));
    EXPECT_EQ(results.lines.mid(2, 3),
              (QStringList{QStringLiteral("(line 1) \u00D6l"), QStringLiteral("(line 3) \u00D6l gold"),
                           QStringLiteral("(line 3) \u00D6l \u00D6l")}));
    EXPECT_EQ(search.highlightText, QStringLiteral("\u00D6l"));
    EXPECT_TRUE(search.failures.isEmpty());

    // Each file is written back in the encoding it was read in: Ö becomes C3 96 in b.d and the
    // single byte D6 in e.d.
    EXPECT_EQ(readFile(root + "b.d"), QByteArray("\xC3\x96l\r\nno\r\n\xC3\x96l \xC3\x96l\r\n"));  // UTF-8 stays
    EXPECT_EQ(readFile(root + "sub/e.d"), QByteArray("M\xE4\xD6l\n"));                            // Windows-1252
    QByteArray utf16("\xFF\xFE", 2);
    // The expected bytes put the low byte first, so Ö (U+00D6) gives D6 00.
    for (char16_t c : std::u16string(u"\u00D6l\n")) {
        utf16.append(char(c & 0xFF));
        utf16.append(char(c >> 8));
    }
    EXPECT_EQ(readFile(root + "sub/f.d"), utf16);
    EXPECT_EQ(readFile(root + "A.D"), QByteArray("none\n"));
    EXPECT_EQ(readFile(root + "c.txt"), QByteArray("gold\n"));    // not a .d file
    EXPECT_EQ(readFile(root + ".skip.d"), QByteArray("gold\n"));  // hidden

    // A changed file is replaced as a whole (a new file takes the name); an unchanged one is not touched.
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(root + "b.d").constData(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    struct stat same {};
    ASSERT_EQ(stat(QFile::encodeName(root + "A.D").constData(), &same), 0);
    EXPECT_EQ(same.st_ino, untouched.st_ino);
    // Even the nanoseconds of A.D's modification time are unchanged, so it was not rewritten in
    // place either.
    EXPECT_EQ(same.st_mtim.tv_nsec, untouched.st_mtim.tv_nsec);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".skip.d", "A.D", "b.d", "c.txt"}));
}

TEST_F(FolderTest, AFileThatCannotBeWrittenIsReportedAndTheOthersGoOn)
{
    FilesSearch search(results, EnglishLines());
    search.ansiCodePage = 1252;
    QStringList written;
    // The hook gets a path and bytes and returns an error text. It fails b.d, records the other
    // names and passes them to TextFile::writeBytes.
    search.writer = [&](const QString& path, const QByteArray& bytes) -> QString {
        if (path.endsWith(QStringLiteral("b.d")))
            return path + QStringLiteral(": Permission denied");
        written << QFileInfo(path).fileName();
        return TextFile::writeBytes(path, bytes);
    };
    FilesSearchRequest request;
    request.what = QStringLiteral("gold");
    request.replacement = QStringLiteral("lead");
    ASSERT_TRUE(search.SearchInFolder(root, request, true));
    // A file that fails keeps its hit lines and gets one more line after them, whose item has LINE
    // -1.
    EXPECT_EQ(results.lines.mid(0, 6),
              (QStringList{"File: \"b.d\". (3)", "Folder: \"" + root + "\".", "(line 1) lead", "(line 3) lead gold",
                           "(line 3) lead lead", "Could not write the file: \"" + root + "b.d\"."}));
    EXPECT_EQ(results.items[5].LINE, -1);
    EXPECT_EQ(search.failures, QStringList{root + "b.d: Permission denied"});
    // Files after the failure are still written, and the summary still counts all six hits.
    EXPECT_EQ(written, (QStringList{"d.d", "e.d", "f.d"}));
    EXPECT_EQ(readFile(root + "b.d"), QByteArray("Gold\r\nno\r\ngold gold\r\n"));
    EXPECT_EQ(readFile(root + "sub/d.d"), QByteArray("x lead\n"));
    EXPECT_EQ(results.lines.last(), summaryLine(6, 4, 5));

    // A replacement the file's code page cannot hold leaves that file as it was.
    request.what = QStringLiteral("lead");
    request.replacement = QStringLiteral("\u4E2D");
    search.writer = {};
    search.SearchInFolder(root + "sub", request, true);
    EXPECT_EQ(readFile(root + "sub/e.d"), QByteArray("M\xE4lead\n"));
    EXPECT_EQ(search.failures.size(), 1);
    EXPECT_TRUE(results.lines.contains("Could not write the file: \"" + root + "sub/e.d\"."));
    EXPECT_EQ(readFile(root + "sub/d.d"), QByteArray("x \xE4\xB8\xAD\n"));
}

}  // namespace

namespace {

// The search in the bytes of a file against the search in its decoded text, over long random texts whose hits
// and line breaks (CR LF, LF, lone CR, also CR LF split across the blocks the byte search reads) fall anywhere.
TEST(FilesSearch, ByteSearchAgreesWithTheDecodedTextOnLongTexts)
{
    // "Gol" then "d", or "go" then "ld"-less pieces, build hits and near-misses across piece
    // borders. "_gold_" is no whole word, and "\r" followed by "\n" makes CR LF.
    const char* const pieces[] = {"gold", "GOLD", "Gol", "d", "x", " ", "\t", "\r\n", "\n", "\r", "ab", "_gold_", "go"};
    // The fixed seed makes every round reproducible.
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes;
        while (bytes.size() < 3000)
            bytes += pieces[random() % std::size(pieces)];
        for (int options : {0, int(SEARCHMATCHCASE), int(SEARCHWHOLEWORD)}) {
            QTemporaryDir dir;
            writeFile(dir.filePath("x.d"), bytes);
            SyntaxResults results;
            FilesSearch search(results, EnglishLines());
            search.ansiCodePage = 1252;
            FilesSearchRequest request;
            request.what = QStringLiteral("gold");
            request.options = options;
            search.SearchInFolder(dir.path(), request, false);
            // All pieces are ASCII, so Latin-1 gives the file's own text, and FindHits without a
            // replacement supplies the reference lines.
            QString text = QString::fromLatin1(bytes);
            QStringList expected;
            for (const TFoundItem& hit : FindHits(text, request.what, nullptr, options, EnglishLines()))
                expected << hit.ITEM;
            // With no hit there may be fewer than three lines, so the length is clamped at 0.
            const QStringList found = results.lines.mid(2, std::max<qsizetype>(results.lines.size() - 3, 0));
            ASSERT_EQ(found, expected) << "options " << options;
        }
    }
}

TEST(FilesSearch, OneOrTwoReadersGiveTheSameLines)
{
    QTemporaryDir dir;
    for (int i = 0; i < 40; ++i) {
        QByteArray text = QByteArray::number(i) + " gold\r\n";
        if (i % 3 == 0)
            text += "\xE4gold gold\n";  // Windows-1252, decoded when whole words are asked for
        if (i % 5 == 0)
            text = QByteArray("\xFF\xFEg\0o\0l\0d\0", 10);  // UTF-16
        // Multiples of 7 hold no hit, including f00 and f35. Other multiples of 5 hold one UTF-16
        // hit. The rest hold "N gold", plus two more for multiples of 3, which leaves 34 files
        // with hits. Ignoring case, 28 byte files give 1 each, 10 of them give 2 more, and 6
        // UTF-16 files give 1 each, so 54. Whole words drop "ägold", so 44.
        if (i % 7 == 0)
            text = "nothing\n";
        writeFile(dir.filePath(QStringLiteral("f%1.d").arg(i, 2, 10, QChar(u'0'))), text);
    }
    for (int options : {0, int(SEARCHWHOLEWORD)}) {
        QStringList lines[2];
        for (int threads : {1, 2}) {
            SyntaxResults results;
            FilesSearch search(results, EnglishLines());
            search.ansiCodePage = 1252;
            search.readerThreads = threads;
            QStringList labels;
            search.labels = [&](const QString& file, const QString&) { labels << file; };
            FilesSearchRequest request;
            request.what = QStringLiteral("GOLD");
            request.options = options;
            search.SearchInFolder(dir.path(), request, false);
            // There are 42 labels: the opening one, one per file and the summary; f00.d is
            // labelled first although f01.d has the first hit.
            EXPECT_EQ(labels.size(), 42);
            EXPECT_EQ(labels.value(1), QStringLiteral("File (1/40): f00.d"));
            lines[threads - 1] = results.lines;
        }
        EXPECT_EQ(lines[0], lines[1]);
        EXPECT_EQ(lines[0].value(0), QStringLiteral("File: \"f01.d\". (1)"));
        EXPECT_EQ(lines[0].value(2), QStringLiteral("(line 1) 1 gold"));
        EXPECT_EQ(lines[0].last(), options ? summaryLine(44, 34, 40) : summaryLine(54, 34, 40));
    }
}

}  // namespace
