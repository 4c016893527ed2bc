/*
 * Tests the VDFS archive code end to end. The VdfsTestArchive helpers build archives from table
 * entries or node trees; these are parsed in memory through readBytes, or written to a temporary
 * folder and opened with LoadVDF. The tree, the problem list and the extraction reports are then
 * checked. The tree tests compare two ways of placing entries: by each directory's child index and
 * by block order alone. The hostile tests use damaged headers, unsafe names, links, truncated or
 * replaced archives and write failures, and check that nothing is written outside the target and
 * every refusal is reported.
 */
#include "VdfsTestArchive.h"
#include "gamedata/vdfs/VdfsArchive.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace VdfsTest;

namespace {

// Parses an archive from memory. The bytes are copied because QBuffer needs a writable array. The
// parsed value is returned even when reading fails, and the reason goes into error when one is
// asked for.
Vdfs::Archive readBytes(const QByteArray& bytes, QString* error = nullptr)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    auto result = Vdfs::readArchive(buffer, copy.size());
    if (error)
        *error = result.error;
    return result.value;
}

// Every node's path in table order.
QStringList paths(const Vdfs::Archive& a)
{
    QStringList out;
    for (int i = 0; i < a.tree.size(); ++i)
        out << a.tree.path(i);
    return out;
}

// A failed open is flagged through EXPECT_TRUE but the path is still returned, so the load that
// follows fails rather than the helper stopping the test.
QString writeArchive(const QTemporaryDir& dir, const QByteArray& bytes,
                     const QString& name = QStringLiteral("test.vdf"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // The marker <missing> keeps a missing file apart from an empty one such as EMPTY.WAV, whose
    // expected content is an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below a folder, relative, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    // Hidden and System are included so that dot-files such as leftover part files are counted
    // too.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

// ---- the tree from the directories' child indices ----

// The same table with every directory's OFFSET set to the index of its first child in `expected`; nothing
// when a directory has no child there (a tree the child indices cannot describe).
std::optional<std::vector<Entry>> withChildIndices(std::vector<Entry> entries, const QStringList& expected)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].flags != Dir && entries[i].flags != LastDir)
            continue;
        // expected[i] is taken as the directory's own path, which works because expected lists
        // paths in table order. The child is the first path that adds exactly one component, e.g.
        // SOUND at 0 in the first case gets 2 from SOUND/A.WAV. Escaping keeps dots in names
        // literal.
        const qsizetype child =
            expected.indexOf(QRegularExpression("^" + QRegularExpression::escape(expected[qsizetype(i)]) + "/[^/]+$"));
        // A directory with no child in expected has no index that could stand for it.
        if (child < 0)
            return std::nullopt;
        entries[i].offsetOverride = child;
    }
    return entries;
}

struct TreeCase {
    const char* what;
    std::vector<Entry> entries;  // in the block order of the older reading; directories' OFFSET left at 0
    QStringList expected;        // node paths in table order
    // False where entries after the end of the top-level block land at the top level: no child index can say
    // that, and read by the child indices such a table is damaged.
    bool describable = true;
};

// Tables laid out so that the order of the blocks alone tells the tree. Read with their child indices they
// give the same tree; with the indices left at 0 (pointing back into the table) the block order still does,
// and the list says the table is damaged.
TEST(VdfsTree, TablesInBlockOrderGiveTheSameTreeEitherWay)
{
    // Each entry gives a name, flags and data; Last ends a block and LastDir is a directory that
    // also ends one. In the first case the top block ends at README.TXT, so A.WAV goes into SOUND,
    // the first top-level folder.
    const std::vector<TreeCase> cases = {
        {"a block ending with a file continues in the first top-level folder",
         {{"SOUND", Dir}, {"README.TXT", Last, "r"}, {"A.WAV", Last, "a"}},
         {"SOUND", "README.TXT", "SOUND/A.WAV"}},
        {"a directory's block ending with a file is followed by the next sibling folder's block",
         {{"A", Dir}, {"B", Dir}, {"F.TXT", Last, "f"}, {"A1.TXT", Last, "1"}, {"B1.TXT", Last, "2"}},
         {"A", "B", "F.TXT", "A/A1.TXT", "B/B1.TXT"}},
        {"a top level that starts with a file and ends with a file keeps everything after it at top level",
         {{"F1.TXT", 0, "1"}, {"D", Dir}, {"F2.TXT", Last, "2"}, {"X.TXT", 0, "x"}, {"Y.TXT", Last, "y"}},
         {"F1.TXT", "D", "F2.TXT", "X.TXT", "Y.TXT"},
         false},
        {"a block ending with a directory continues in the parent's first child folder; at the end of a level "
         "the search climbs to the parent's next sibling",
         {{"A", Dir},
          {"B", LastDir},
          {"A1", Dir},
          {"A2", LastDir},
          {"X", Last, "x"},
          {"Y", Last, "y"},
          {"Z", Last, "z"}},
         {"A", "B", "A/A1", "A/A2", "A/A1/X", "A/A2/Y", "B/Z"}},
        {"a block whose parent has no further folder sends the rest to the top level",
         {{"D", LastDir}, {"E", LastDir}, {"F", Last, "f"}, {"G", Last, "g"}},
         {"D", "D/E", "D/E/F", "G"},
         false},
        {"a directory closing a block whose first child is a file ends the nesting",
         {{"D", LastDir}, {"F", 0, "f"}, {"E", LastDir}, {"G", Last, "g"}},
         {"D", "D/F", "D/E", "G"},
         false},
        {"flags other than the two directory values make a file",
         {{"D", Dir}, {"ODD", 0x20000000u, "o"}, {"LAST", Last, "l"}, {"IN", 0x00000001u | Last, "i"}},
         {"D", "ODD", "LAST", "D/IN"}},
        {"blanks inside and around a name are removed", {{"MY FILE .TXT", Last, "m"}}, {"MYFILE.TXT"}},
    };
    for (const TreeCase& c : cases) {
        // Only tables a child index can describe are read that way, and they must give the
        // expected paths with no problem reported.
        if (c.describable) {
            const auto indexed = withChildIndices(c.entries, c.expected);
            ASSERT_TRUE(indexed) << c.what;
            const Vdfs::Archive a = readBytes(build(*indexed));
            EXPECT_EQ(paths(a), c.expected) << c.what;
            // paths(a) builds each path by index while tree.paths() lists them all at once; both
            // must agree.
            EXPECT_EQ(a.tree.paths(), c.expected) << c.what;
            EXPECT_TRUE(a.problems.isEmpty()) << c.what << ": " << a.problems.join("; ").toStdString();
        }
        // Read again with every directory's OFFSET at 0, which points at or before the directory
        // itself; the block order alone must still give the same tree.
        const Vdfs::Archive old = readBytes(build(c.entries));
        EXPECT_EQ(paths(old), c.expected) << c.what;
        const bool hasFolder = std::any_of(c.entries.begin(), c.entries.end(),
                                           [](const Entry& e) { return e.flags == Dir || e.flags == LastDir; });
        // Exactly one problem is expected however many folders point back, and none for a table
        // without folders, where nothing can point back.
        EXPECT_EQ(old.problems.size(), hasFolder ? 1 : 0) << c.what;
        if (hasFolder && !old.problems.isEmpty())
            EXPECT_TRUE(old.problems.first().contains("points back")) << old.problems.first().toStdString();
    }
}

// Trees as other tools write them; the block order alone put these in the wrong folders.
struct LayoutCase {
    const char* what;
    // The top-level nodes, turned into a table by layOut in either order.
    std::vector<Node> top;
    std::vector<std::pair<QString, QByteArray>> files;  // every file's path and bytes
    QStringList folders;
};

std::vector<LayoutCase> layoutCases()
{
    // In the second case SVM.WAV sits in three sibling folders, so a file put in the wrong sibling
    // would still have a valid path; only the byte comparison after extraction catches it.
    return {
        {"three levels",
         {folder("A", {folder("B", {folder("C", {file("DEEP.TXT", "deep")}), file("MID.TXT", "mid")})}),
          file("TOP.TXT", "top")},
         {{"A/B/C/DEEP.TXT", "deep"}, {"A/B/MID.TXT", "mid"}, {"TOP.TXT", "top"}},
         {"A", "A/B", "A/B/C"}},
        {"sibling folders with files of the same name",
         {folder("SPEECH",
                 {folder("HERO", {file("SVM.WAV", "hero"), file("X.WAV", "hx")}),
                  folder("MILTEN", {file("SVM.WAV", "milten")}), folder("DIEGO", {file("SVM.WAV", "diego")})})},
         {{"SPEECH/DIEGO/SVM.WAV", "diego"},
          {"SPEECH/HERO/SVM.WAV", "hero"},
          {"SPEECH/HERO/X.WAV", "hx"},
          {"SPEECH/MILTEN/SVM.WAV", "milten"}},
         {"SPEECH", "SPEECH/DIEGO", "SPEECH/HERO", "SPEECH/MILTEN"}},
        {"a top-level block that starts with a file",
         {file("FIRST.TXT", "1"), folder("SOUND", {file("A.WAV", "a")}), folder("MUSIC", {file("A.WAV", "m")}),
          file("LAST.TXT", "2")},
         {{"FIRST.TXT", "1"}, {"LAST.TXT", "2"}, {"MUSIC/A.WAV", "m"}, {"SOUND/A.WAV", "a"}},
         {"MUSIC", "SOUND"}},
    };
}

TEST(VdfsTree, ArchivesWrittenByOtherToolsListAndExtractToTheirPaths)
{
    for (const LayoutCase& c : layoutCases()) {
        // Each tree is written both breadth first and depth first, and both table orders must list
        // and extract alike.
        for (Layout layout : {Layout::BreadthFirst, Layout::DepthFirst}) {
            const std::string what = std::string(c.what) + (layout == Layout::BreadthFirst ? ", breadth" : ", depth");
            QTemporaryDir dir;
            const QString archive = writeArchive(dir, build(layOut(c.top, layout)));
            auto loaded = Vdfs::LoadVDF(archive);
            ASSERT_TRUE(loaded.ok()) << what;
            const Vdfs::Archive& a = loaded.value;
            EXPECT_TRUE(a.problems.isEmpty()) << what << ": " << a.problems.join("; ").toStdString();
            // Listing and expectation are both sorted because the two layouts give different table
            // orders.
            QStringList listed = a.tree.paths();
            listed.sort();
            QStringList expected = c.folders;
            for (const auto& [path, bytes] : c.files)
                expected << path;
            expected.sort();
            EXPECT_EQ(listed, expected) << what;

            // No skip or collision is allowed, and the file count must match. filesBelow then
            // proves no file beyond those listed was written.
            const auto report = Vdfs::extractAll(a, dir.filePath("out"));
            ASSERT_TRUE(report.ok()) << what << ": " << report.error.toStdString();
            EXPECT_TRUE(report.skipped.isEmpty() && report.collisions.isEmpty()) << what;
            EXPECT_EQ(report.filesWritten, int(c.files.size())) << what;
            QStringList files;
            for (const auto& [path, bytes] : c.files) {
                files << path;
                EXPECT_EQ(fileBytes(dir.filePath("out/" + path)), bytes) << what << ": " << path.toStdString();
            }
            EXPECT_EQ(filesBelow(dir.filePath("out")), files) << what;
        }
    }
}

TEST(VdfsTree, NamesEndAtZeroOrFillTheField)
{
    // padWithZero ends the short name with a zero byte. The other name is 60 N plus .WAV, exactly
    // 64 bytes, so it fills the field with no terminator and must still be read whole.
    Entry zero{"SHORT.TXT", 0, "s"};
    zero.padWithZero = true;
    Entry full{QByteArray(60, 'N') + ".WAV", Last, "f"};
    const Vdfs::Archive a = readBytes(build({zero, full}));
    ASSERT_EQ(a.entries.size(), 2u);
    EXPECT_EQ(a.entries[0].NAME, QByteArray("SHORT.TXT"));
    EXPECT_EQ(a.entries[1].NAME.size(), 64);
    EXPECT_EQ(a.tree.node(1).text, QString(60, 'N') + ".WAV");
}

TEST(VdfsTree, CountsAndFindsNodes)
{
    // Child indices: A points at A1 (2), B at Z (6), A1 at X (4) and A2 at Y (5), so A holds A1,
    // A2 and their files, and B holds Z.
    const Vdfs::Archive a = readBytes(build({{"A", Dir, {}, 2},
                                             {"B", LastDir, {}, 6},
                                             {"A1", Dir, {}, 4},
                                             {"A2", LastDir, {}, 5},
                                             {"X", Last, "x"},
                                             {"Y", Last, "y"},
                                             {"Z", Last, "z"}}));
    EXPECT_TRUE(a.problems.isEmpty());
    // Children are counted at every depth below the node, and a file has none.
    EXPECT_EQ(a.tree.GetNumberOfChildren(0), 4);  // A1, A2, X, Y
    EXPECT_EQ(a.tree.GetNumberOfChildren(1), 1);
    EXPECT_EQ(a.tree.GetNumberOfChildren(4), 0);
    // find ignores case, accepts both slash and backslash, and gives -1 for a path not in the
    // tree.
    EXPECT_EQ(a.tree.find(u"a\\a2/y"), 5);
    EXPECT_EQ(a.tree.find(u"B"), 1);
    EXPECT_EQ(a.tree.find(u"A/NOPE"), -1);
}

TEST(VdfsAudio, ListsWavEntriesWithoutExtension)
{
    // INFO.TXT ends the top block, so the entries after it fill SPEECH. audioNames is expected to
    // take WAV names in any case and drop the extension.
    const Vdfs::Archive a = readBytes(build({{"SPEECH", Dir},
                                             {"INFO.TXT", Last, "i"},
                                             {"DIA_HELLO_15_00.WAV", 0, "w"},
                                             {"lower.wav", 0, "w"},
                                             {"LONG.WAVE", 0, "w"},
                                             {"MUSIC.MP3", 0, "m"},
                                             {"NOEXT", 0, "n"},
                                             {"SHORT.WA", Last, "s"}}));
    // LONG.WAVE still yields LONG, while SHORT.WA, NOEXT and the MP3 and TXT names give nothing.
    EXPECT_EQ(Vdfs::audioNames(a), QStringList({"DIA_HELLO_15_00", "lower", "LONG"}));
}

TEST(VdfsAudio, ActionPlaysDirectWavChildrenAboveOneHundredBytes)
{
    const QByteArray big(101, 'w');
    // LOOSE.WAV ends the top block and stays at top level. DEEP2 closes SPEECH's block, so C.WAV
    // goes into DEEP, the first child folder.
    const Vdfs::Archive a = readBytes(build({{"SPEECH", Dir},
                                             {"LOOSE.WAV", Last, big},
                                             {"DEEP", Dir},
                                             {"A.WAV", 0, big},
                                             {"TINY.WAV", 0, QByteArray(100, 't')},
                                             {"B .wav", 0, big},
                                             {"NOTE.TXT", 0, big},
                                             {"DEEP2", LastDir},
                                             {"C.WAV", Last, big}}));
    ASSERT_EQ(paths(a), QStringList({"SPEECH", "LOOSE.WAV", "SPEECH/DEEP", "SPEECH/A.WAV", "SPEECH/TINY.WAV",
                                     "SPEECH/B.wav", "SPEECH/NOTE.TXT", "SPEECH/DEEP2", "SPEECH/DEEP/C.WAV"}));
    // Choosing SPEECH (0) plays only its direct children A.WAV (3) and B.wav (5). TINY.WAV has 100
    // bytes, not above 100; NOTE.TXT is not WAV; and C.WAV is one level deeper.
    EXPECT_EQ(Vdfs::soundPlaylist(a, {0}), (std::vector<int>{3, 5}));
    // Chosen files pass when they are WAV and above 100 bytes: LOOSE.WAV (1) and C.WAV (8) do,
    // TINY.WAV (4) does not.
    EXPECT_EQ(Vdfs::soundPlaylist(a, {1, 4, 8}), (std::vector<int>{1, 8}));
    // TEX and PNG names count in either case, even with a blank before the dot.
    EXPECT_TRUE(Vdfs::isPictureEntry({"WALL-C.TEX"}));
    EXPECT_TRUE(Vdfs::isPictureEntry({"sky .png"}));
    EXPECT_FALSE(Vdfs::isPictureEntry({"A.WAV"}));
}

// ---- extraction ----

TEST(VdfsExtract, WritesByteIdenticalFilesForAllAFolderOrOneEntry)
{
    QTemporaryDir dir;
    // The size is 17 bytes past 3 MiB and each byte depends on its position, so a dropped,
    // repeated or shifted chunk shows in the comparison.
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) ^ (i >> 9));
    // SOUND points at BIG.WAV (3) and TEXTURES at WALL-C.TEX (5). READ ME.TXT ends the top block
    // and is extracted as README.TXT, with the blank removed.
    const QString archive = writeArchive(dir, build({{"SOUND", Dir, {}, 3},
                                                     {"TEXTURES", Dir, {}, 5},
                                                     {"READ ME.TXT", Last, "read me\r\n"},
                                                     {"BIG.WAV", 0, big},
                                                     {"EMPTY.WAV", Last, ""},
                                                     {"WALL-C.TEX", Last, "ZTEX..."}}));
    auto loaded = Vdfs::LoadVDF(archive);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    const Vdfs::Archive& a = loaded.value;

    // Both copy methods must give identical files; each writes to its own folder named after the
    // method's number.
    for (Vdfs::CopyMethod method : {Vdfs::CopyMethod::Fastest, Vdfs::CopyMethod::ReadWrite}) {
        const QString all = dir.filePath(QString("all%1").arg(int(method)));
        std::vector<std::tuple<int, int, QString>> steps;
        const auto report = Vdfs::extractAll(
            a, all, [&](int done, int total, QStringView what) { steps.emplace_back(done, total, what.toString()); },
            method);
        ASSERT_TRUE(report.ok()) << report.error.toStdString();
        EXPECT_TRUE(report.skipped.isEmpty());
        EXPECT_EQ(report.filesWritten, 4);
        EXPECT_EQ(filesBelow(all),
                  QStringList({"README.TXT", "SOUND/BIG.WAV", "SOUND/EMPTY.WAV", "TEXTURES/WALL-C.TEX"}));
        EXPECT_EQ(fileBytes(all + "/SOUND/BIG.WAV"), big);
        EXPECT_EQ(fileBytes(all + "/README.TXT"), QByteArray("read me\r\n"));
        EXPECT_EQ(fileBytes(all + "/SOUND/EMPTY.WAV"), QByteArray());
        // Six progress steps, one per table entry with the two folders counted, and the last
        // reports 6 of 6.
        ASSERT_EQ(steps.size(), 6u);
        EXPECT_EQ(steps.back(), std::make_tuple(6, 6, QString("README.TXT")));
    }

    const QString folder = dir.filePath("folder");
    // A chosen folder is recreated by name inside the target, while a chosen file lands directly
    // in the target without its folder.
    Vdfs::ExtractVDFS(a, {a.tree.find(u"SOUND")}, folder);
    EXPECT_EQ(filesBelow(folder), QStringList({"SOUND/BIG.WAV", "SOUND/EMPTY.WAV"}));

    const QString one = dir.filePath("one");
    Vdfs::ExtractVDFS(a, {a.tree.find(u"TEXTURES/WALL-C.TEX")}, one);
    EXPECT_EQ(filesBelow(one), QStringList({"WALL-C.TEX"}));
    EXPECT_EQ(fileBytes(one + "/WALL-C.TEX"), QByteArray("ZTEX..."));

    // Extracting again replaces the files in place.
    const auto again = Vdfs::ExtractVDFS(a, {a.tree.find(u"TEXTURES/WALL-C.TEX")}, one);
    EXPECT_EQ(again.filesWritten, 1);
    EXPECT_EQ(filesBelow(one), QStringList({"WALL-C.TEX"}));
}

// ---- hostile archives ----

TEST(VdfsHostile, DamagedHeadersAreRefused)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Going by the case names, build's second argument overrides the header's entry count and
    // table offset, with -1 leaving a value as built. good.left(295) cuts the file one byte short
    // of a full header.
    const QByteArray good = build({{"A.TXT", Last, "a"}});
    const std::vector<Case> cases = {
        {"shorter than a header", good.left(295)},
        {"table offset beyond the file", build({{"A.TXT", Last, "a"}}, {-1, 0x7FFFFFF0})},
        {"table offset at the very end with entries", build({{"A.TXT", Last, "a"}}, {1, good.size()})},
    };
    for (const Case& c : cases) {
        QString error;
        // Only whether a reason is given matters; any non-empty error counts as refusal.
        readBytes(c.bytes, &error);
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(VdfsHostile, AHugeEntryCountReadsOnlyWhatTheFileHolds)
{
    // The declared entry count is 0xFFFFFFFF while the file holds two entries followed by two data
    // bytes.
    const QByteArray bytes = build({{"A.TXT", 0, "a"}, {"B.TXT", Last, "b"}}, {0xFFFFFFFFll, -1});
    QString error;
    const Vdfs::Archive a = readBytes(bytes, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The two entries and whatever the data bytes after them make of one more 80-byte slot do not exist here:
    // the data is 2 bytes, so exactly the two real entries fit.
    EXPECT_EQ(a.entries.size(), 2u);
    // The shortfall is reported as a problem naming the declared count, not as a failed read.
    ASSERT_FALSE(a.problems.isEmpty());
    EXPECT_TRUE(a.problems.first().contains("4294967295"));
}

struct HostileEntry {
    const char* what;
    Entry entry;
};

TEST(VdfsHostile, BadEntriesAreSkippedAndNothingLeavesTheTarget)
{
    // The last two keep valid names but put their data out of range. FAR.TXT starts far past the
    // end. LONG.TXT starts right after a three-entry table (296 bytes plus three 80-byte slots),
    // with a size that runs past the end.
    const std::vector<HostileEntry> bad = {
        {"parent folder name", {"..", 0, "x"}},
        {"climbing path", {"../ESCAPE.TXT", 0, "x"}},
        {"backslash climbing path", {"..\\ESCAPE.TXT", 0, "x"}},
        {"leading separator", {"/ABS.TXT", 0, "x"}},
        {"drive letter", {"C:ESCAPE.TXT", 0, "x"}},
        {"current folder", {".", 0, "x"}},
        {"blank name", {"    ", 0, "x"}},
        {"control character", {"BELL\x07.TXT", 0, "x"}},
        {"data beyond the end", {"FAR.TXT", 0, "x", 0x7FFFFFFF, 16}},
        {"size beyond the end", {"LONG.TXT", 0, "x", 296 + 80 * 3, 0xFFFFFFFF}},
    };
    for (const HostileEntry& h : bad) {
        QTemporaryDir dir;
        // The bad entry sits between two good ones, at top level.
        const QString archive =
            writeArchive(dir, build({{"GOOD1.TXT", 0, "one"}, h.entry, {"GOOD2.TXT", Last, "two"}}));
        auto loaded = Vdfs::LoadVDF(archive);
        ASSERT_TRUE(loaded.ok()) << h.what << ": " << loaded.error.toStdString();
        // Each bad entry gives exactly one problem when loading and one skip when extracting.
        EXPECT_EQ(loaded.value.problems.size(), 1) << h.what;
        // The target sits two levels down, so a name climbing one level would land in out, where
        // the next check would see it.
        const QString target = dir.filePath("out/target");
        const auto report = Vdfs::extractAll(loaded.value, target);
        ASSERT_TRUE(report.ok()) << h.what << ": " << report.error.toStdString();
        EXPECT_EQ(report.skipped.size(), 1) << h.what;
        EXPECT_EQ(filesBelow(dir.filePath("out")), QStringList({"target/GOOD1.TXT", "target/GOOD2.TXT"})) << h.what;
        // Listing the whole temporary folder also catches anything written beside the archive.
        EXPECT_EQ(filesBelow(dir.path()), QStringList({"out/target/GOOD1.TXT", "out/target/GOOD2.TXT", "test.vdf"}))
            << h.what;
    }
}

TEST(VdfsHostile, AnUnsafeFolderSkipsEverythingBelowIt)
{
    QTemporaryDir dir;
    // The .. folder points at EVIL.TXT (3) and OK at FINE.TXT (4). The listing keeps the raw name,
    // giving ../EVIL.TXT.
    const QString archive = writeArchive(dir, build({{"..", Dir, {}, 3},
                                                     {"OK", Dir, {}, 4},
                                                     {"TOP.TXT", Last, "t"},
                                                     {"EVIL.TXT", Last, "e"},
                                                     {"FINE.TXT", Last, "f"}}));
    auto loaded = Vdfs::LoadVDF(archive);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(paths(loaded.value), QStringList({"..", "OK", "TOP.TXT", "../EVIL.TXT", "OK/FINE.TXT"}));
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("t"));
    ASSERT_EQ(report.skipped.size(), 1);
    // The .. folder yields a single skip whose message counts the one entry below it, and the rest
    // is still written.
    EXPECT_TRUE(report.skipped.first().contains("1 entries below skipped")) << report.skipped.first().toStdString();
    EXPECT_EQ(filesBelow(dir.path()), QStringList({"t/OK/FINE.TXT", "t/TOP.TXT", "test.vdf"}));
}

TEST(VdfsHostile, ALinkInTheTargetDoesNotLeadOutside)
{
    QTemporaryDir dir;
    const QString archive =
        writeArchive(dir, build({{"SOUND", Dir, {}, 2}, {"TOP.TXT", Last, "t"}, {"A.WAV", Last, "a"}}));
    QDir(dir.path()).mkpath("outside");
    QDir(dir.path()).mkpath("t");
    // t/SOUND is made a symbolic link to outside before extracting, so writing A.WAV through it
    // would leave the target.
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("t/SOUND")));
    auto loaded = Vdfs::LoadVDF(archive);
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("t"));
    // The linked folder is skipped as a whole while TOP.TXT beside it is still written.
    EXPECT_EQ(report.skipped.size(), 1);
    EXPECT_TRUE(QDir(dir.filePath("outside")).isEmpty());
    EXPECT_EQ(fileBytes(dir.filePath("t/TOP.TXT")), QByteArray("t"));
}

TEST(VdfsHostile, AnArchiveThatChangedSinceReadingIsNotExtracted)
{
    QTemporaryDir dir;
    const QString archive = writeArchive(dir, build({{"A.TXT", Last, "abc"}}));
    auto loaded = Vdfs::LoadVDF(archive);
    QFile f(archive);
    // The archive is cut to 300 bytes after loading, so the loaded table no longer matches the
    // file. Extraction must fail as a whole and leave A.TXT unwritten.
    ASSERT_TRUE(f.resize(300));
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("t"));
    EXPECT_FALSE(report.ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("t/A.TXT")));
}

// ---- what extraction must not lose or hide ----

TEST(VdfsExtract, TwoEntriesForOnePathAreReportedNotWrittenOverEachOther)
{
    struct Case {
        const char* what;
        std::vector<Node> top;
        QByteArray kept;  // the bytes of X.TXT after extraction: the first entry's
        // Files extracted, one per distinct path on disk.
        int written;
    };
    // In the second case both A folders become one folder on disk, so X.TXT collides while Z.TXT
    // still counts, giving 2 written. In the third case the blank is removed, so X .TXT becomes
    // X.TXT and only 1 is written.
    const std::vector<Case> cases = {
        {"one folder holds the name twice",
         {file("X.TXT", "first"), file("X.TXT", "second"), file("Y.TXT", "y")},
         "first",
         2},
        {"sibling folders of one name meet in one folder",
         {folder("A", {file("X.TXT", "first")}), folder("A", {file("X.TXT", "second"), file("Z.TXT", "z")})},
         "first",
         2},
        {"names that differ only by blanks", {file("X.TXT", "first"), file("X .TXT", "second")}, "first", 1},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        auto loaded = Vdfs::LoadVDF(writeArchive(dir, build(layOut(c.top, Layout::BreadthFirst))));
        ASSERT_TRUE(loaded.ok()) << c.what;
        const auto report = Vdfs::extractAll(loaded.value, dir.filePath("out"));
        ASSERT_TRUE(report.ok()) << c.what;
        EXPECT_EQ(report.filesWritten, c.written) << c.what;
        // Exactly one collision naming X.TXT is expected, and the first entry's bytes must remain.
        ASSERT_EQ(report.collisions.size(), 1) << c.what;
        EXPECT_TRUE(report.collisions.first().contains("X.TXT")) << report.collisions.first().toStdString();
        // Where X.TXT lies depends on whether the case nests it in folder A.
        const QString x = c.top.front().folder ? "out/A/X.TXT" : "out/X.TXT";
        EXPECT_EQ(fileBytes(dir.filePath(x)), c.kept) << c.what;
    }
}

namespace {

// Reads a file below `root` one folder at a time, as deep chains exceed the longest path the system takes.
QByteArray readDeep(const QString& root, const QStringList& parts)
{
    // Each openat opens one name relative to the folder before it, so no single call sees the long
    // path; the previous descriptor is closed once the next one is open.
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (qsizetype i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    // Separate markers tell a missing folder from a missing file, and neither matches the expected
    // content.
    if (fd < 0)
        return "<missing folder>";
    const int file = ::openat(fd, QFile::encodeName(parts.last()).constData(), O_RDONLY);
    ::close(fd);
    if (file < 0)
        return "<missing file>";
    // A single read of at most 4096 bytes is enough for the short test contents.
    QByteArray bytes(4096, '\0');
    const ssize_t got = ::read(file, bytes.data(), size_t(bytes.size()));
    ::close(file);
    bytes.truncate(got < 0 ? 0 : got);
    return bytes;
}

}  // namespace

TEST(VdfsExtract, AChainOfTwoThousandFoldersIsListedAndExtracted)
{
    // 2,000 levels of five characters make paths of 10,000 characters, beyond what one system call takes.
    constexpr int depth = 2000;
    // The chain is built from the bottom up: L1999 wraps BOTTOM.TXT, and L0000 ends up outermost.
    // Each name is L plus four digits.
    Node chain = file("BOTTOM.TXT", "bottom");
    for (int level = depth - 1; level >= 0; --level)
        chain = folder(QByteArray("L") + QByteArray::number(level).rightJustified(4, '0'), {chain});
    QTemporaryDir dir;
    // TOP.TXT sits beside the chain at top level, laid out depth first.
    auto loaded = Vdfs::LoadVDF(writeArchive(dir, build(layOut({chain, file("TOP.TXT", "top")}, Layout::DepthFirst))));
    ASSERT_TRUE(loaded.ok());
    const Vdfs::Archive& a = loaded.value;
    EXPECT_TRUE(a.problems.isEmpty());
    const QStringList listed = a.tree.paths();
    // 2,000 folders plus BOTTOM.TXT and TOP.TXT.
    ASSERT_EQ(listed.size(), depth + 2);
    QStringList parts;
    for (int level = 0; level < depth; ++level)
        parts << QString("L%1").arg(level, 4, 10, QLatin1Char('0'));
    parts << "BOTTOM.TXT";
    EXPECT_TRUE(listed.contains(parts.join('/')));

    const auto report = Vdfs::extractAll(a, dir.filePath("out"));
    ASSERT_TRUE(report.ok()) << report.error.toStdString();
#ifdef MERVALIND_PORTABLE_EXTRACTION
    // A walk by names ends where the system's longest path ends: that folder is reported with the system's
    // reason and what lies below it counted; everything else is written.
    ASSERT_EQ(report.skipped.size(), 1);
    // If, say, 400 folders were created, the walk stopped at L0400. Below it lie L0401 to L1999
    // and BOTTOM.TXT, 1600 entries, which is depth minus foldersCreated.
    EXPECT_TRUE(report.skipped.first().contains(QString("%1 entries below skipped").arg(depth - report.foldersCreated)))
        << report.skipped.first().right(80).toStdString();
    // Only TOP.TXT is written in this build.
    EXPECT_EQ(report.filesWritten, 1);
    EXPECT_GT(report.foldersCreated, 100);
    EXPECT_LT(report.foldersCreated, depth);
#else
    // Otherwise all 2,000 folders and both files are written. BOTTOM.TXT is read back through
    // readDeep because its full path is too long to open in one call.
    EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.value(0).toStdString();
    EXPECT_EQ(report.filesWritten, 2);
    EXPECT_EQ(report.foldersCreated, depth);
    EXPECT_EQ(readDeep(dir.filePath("out"), parts), QByteArray("bottom"));
#endif
    EXPECT_EQ(fileBytes(dir.filePath("out/TOP.TXT")), QByteArray("top"));
}

TEST(VdfsExtract, StalePartFilesOfAnInterruptedExtractionAreRemoved)
{
    QTemporaryDir dir;
    auto loaded = Vdfs::LoadVDF(writeArchive(
        dir, build(layOut({folder("SOUND", {file("A.WAV", "a")}), file("B.TXT", "b")}, Layout::BreadthFirst))));
    ASSERT_TRUE(loaded.ok());
    QDir(dir.path()).mkpath("out/SOUND");
    // Only names of the form dot, name, .mervalind-part are expected to go. mine.mervalind-part
    // lacks the leading dot, .x.mervalind-part.bak does not end in the suffix, and .keep is
    // unrelated. .OLD.WAV's part file goes even though the archive holds no OLD.WAV.
    for (const char* name : {"out/.A.WAV.mervalind-part", "out/SOUND/.OLD.WAV.mervalind-part", "out/.keep",
                             "out/SOUND/mine.mervalind-part", "out/SOUND/.x.mervalind-part.bak"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("out"));
    ASSERT_TRUE(report.ok());
    // staleRemoved lists paths relative to the target in no set order, hence the sort.
    QStringList removed = report.staleRemoved;
    removed.sort();
    EXPECT_EQ(removed, QStringList({".A.WAV.mervalind-part", "SOUND/.OLD.WAV.mervalind-part"}));
    EXPECT_EQ(filesBelow(dir.filePath("out")), QStringList({".keep", "B.TXT", "SOUND/.x.mervalind-part.bak",
                                                            "SOUND/A.WAV", "SOUND/mine.mervalind-part"}));
}

TEST(VdfsHostile, PipesAndDevicesAreRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.vdf");
    // mkfifo makes a named pipe, readable and writable by the owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A pipe, a character device and a directory must each be refused, with an error naming the
    // path in native form and giving the reason.
    for (const QString& path : {fifo, QString("/dev/null"), dir.path()}) {
        const auto loaded = Vdfs::LoadVDF(path);  // a pipe without a writer would block here for ever
        EXPECT_FALSE(loaded.ok()) << path.toStdString();
        EXPECT_TRUE(loaded.error.contains(QDir::toNativeSeparators(path))) << loaded.error.toStdString();
        EXPECT_TRUE(loaded.error.contains("not a regular file") || loaded.error.contains("directory"))
            << loaded.error.toStdString();
    }
    // An archive replaced by a pipe after it was read is not extracted either.
    const QString real = writeArchive(dir, build({{"A.TXT", Last, "a"}}), "real.vdf");
    auto loaded = Vdfs::LoadVDF(real);
    ASSERT_TRUE(loaded.ok());
    // The loaded archive is kept but its path now names the pipe, so extractAll must check the
    // file again when extracting.
    loaded.value.path = fifo;
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("out"));
    EXPECT_TRUE(report.error.contains("not a regular file")) << report.error.toStdString();
}

TEST(VdfsExtract, AWriteFailureNamesTheFileAndTheSystemsReason)
{
    // The child process may write at most 100 bytes per file, so the big entry fails as a full disk would,
    // in the middle of its copy.
    QTemporaryDir dir;
    auto loaded = Vdfs::LoadVDF(writeArchive(
        dir, build(layOut({file("SMALL.TXT", "s"), folder("SOUND", {file("BIG.WAV", QByteArray(5000, 'b'))})},
                          Layout::BreadthFirst))));
    ASSERT_TRUE(loaded.ok());
    for (Vdfs::CopyMethod method : {Vdfs::CopyMethod::Fastest, Vdfs::CopyMethod::ReadWrite}) {
        const QString out = dir.filePath(QString("out%1").arg(int(method)));
        int pipeFds[2];
        // The child reports through this pipe, since its report stays in its own process.
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            ::signal(SIGXFSZ, SIG_IGN);
            // RLIMIT_FSIZE caps each file the child writes at 100 bytes: SMALL.TXT fits, the
            // 5000-byte BIG.WAV does not.
            const rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const auto report = Vdfs::extractAll(loaded.value, out, {}, method);
            // The skipped messages, the error and the file count are joined by |, three fields the
            // parent splits again.
            const QByteArray text = (report.skipped.join('\n') + '|' + report.error).toUtf8() + '|' +
                                    QByteArray::number(report.filesWritten);
            // The write's result is ignored. The child then leaves through _exit, so the copied
            // test framework runs none of its exit steps.
            [[maybe_unused]] const auto n = ::write(pipeFds[1], text.constData(), size_t(text.size()));
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // The parent has closed its write end by now; otherwise the read loop would never see end
        // of file after the child exits.
        QByteArray text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, got);
        ::close(pipeFds[0]);
        // waitpid reaps the child; only the report text is checked, not the exit status.
        int status = 0;
        ::waitpid(child, &status, 0);
        const QList<QByteArray> parts = text.split('|');
        // Three fields are expected: skipped messages, the error text (possibly empty) and the
        // written count.
        ASSERT_EQ(parts.size(), 3) << text.toStdString();
        // The skip must name the full native path of BIG.WAV and the system's text for EFBIG.
        EXPECT_TRUE(parts[0].contains(QFile::encodeName(QDir::toNativeSeparators(out + "/SOUND/BIG.WAV"))))
            << text.toStdString();
        EXPECT_TRUE(parts[0].contains(std::strerror(EFBIG))) << text.toStdString();
        EXPECT_FALSE(text.contains("Unknown error")) << text.toStdString();
        // Only SMALL.TXT counts as written.
        EXPECT_EQ(parts[2], "1");
        // Nothing half-written stays behind.
        EXPECT_EQ(filesBelow(out), QStringList({"SMALL.TXT"}));
    }
}
