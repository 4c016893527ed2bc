#include "VdfsTestArchive.h"
#include "gamedata/vdfs/VdfsArchive.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace VdfsTest;

namespace {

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
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below a folder, relative, sorted.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

}  // namespace

// ---- the tree from the table's block order ----

struct TreeCase {
    const char* what;
    std::vector<Entry> entries;
    QStringList expected;  // node paths in table order
};

TEST(VdfsTree, BlockRulesBuildTheTree)
{
    const std::vector<TreeCase> cases = {
        {"a block ending with a file continues in the first top-level folder",
         {{"SOUND", Dir}, {"README.TXT", Last, "r"}, {"A.WAV", Last, "a"}},
         {"SOUND", "README.TXT", "SOUND/A.WAV"}},
        {"a directory's block ending with a file is followed by the next sibling folder's block",
         {{"A", Dir}, {"B", Dir}, {"F.TXT", Last, "f"}, {"A1.TXT", Last, "1"}, {"B1.TXT", Last, "2"}},
         {"A", "B", "F.TXT", "A/A1.TXT", "B/B1.TXT"}},
        {"a top level that starts with a file and ends with a file keeps everything after it at top level",
         {{"F1.TXT", 0, "1"}, {"D", Dir}, {"F2.TXT", Last, "2"}, {"X.TXT", 0, "x"}, {"Y.TXT", Last, "y"}},
         {"F1.TXT", "D", "F2.TXT", "X.TXT", "Y.TXT"}},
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
         {"D", "D/E", "D/E/F", "G"}},
        {"a directory closing a block whose first child is a file ends the nesting",
         {{"D", LastDir}, {"F", 0, "f"}, {"E", LastDir}, {"G", Last, "g"}},
         {"D", "D/F", "D/E", "G"}},
        {"flags other than the two directory values make a file",
         {{"D", Dir}, {"ODD", 0x20000000u, "o"}, {"LAST", Last, "l"}, {"IN", 0x00000001u | Last, "i"}},
         {"D", "ODD", "LAST", "D/IN"}},
        {"blanks inside and around a name are removed", {{"MY FILE .TXT", Last, "m"}}, {"MYFILE.TXT"}},
    };
    for (const TreeCase& c : cases) {
        const Vdfs::Archive a = readBytes(build(c.entries));
        EXPECT_EQ(paths(a), c.expected) << c.what;
        EXPECT_TRUE(a.problems.isEmpty()) << c.what << ": " << a.problems.join("; ").toStdString();
    }
}

TEST(VdfsTree, NamesEndAtZeroOrFillTheField)
{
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
    const Vdfs::Archive a = readBytes(build({{"A", Dir},
                                             {"B", LastDir},
                                             {"A1", Dir},
                                             {"A2", LastDir},
                                             {"X", Last, "x"},
                                             {"Y", Last, "y"},
                                             {"Z", Last, "z"}}));
    EXPECT_EQ(a.tree.GetNumberOfChildren(0), 4);  // A1, A2, X, Y
    EXPECT_EQ(a.tree.GetNumberOfChildren(1), 1);
    EXPECT_EQ(a.tree.GetNumberOfChildren(4), 0);
    EXPECT_EQ(a.tree.find(u"a\\a2/y"), 5);
    EXPECT_EQ(a.tree.find(u"B"), 1);
    EXPECT_EQ(a.tree.find(u"A/NOPE"), -1);
}

TEST(VdfsAudio, ListsWavEntriesWithoutExtension)
{
    const Vdfs::Archive a = readBytes(build({{"SPEECH", Dir},
                                             {"INFO.TXT", Last, "i"},
                                             {"DIA_HELLO_15_00.WAV", 0, "w"},
                                             {"lower.wav", 0, "w"},
                                             {"LONG.WAVE", 0, "w"},
                                             {"MUSIC.MP3", 0, "m"},
                                             {"NOEXT", 0, "n"},
                                             {"SHORT.WA", Last, "s"}}));
    EXPECT_EQ(Vdfs::audioNames(a), QStringList({"DIA_HELLO_15_00", "lower", "LONG"}));
}

TEST(VdfsAudio, ActionPlaysDirectWavChildrenAboveOneHundredBytes)
{
    const QByteArray big(101, 'w');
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
    EXPECT_EQ(Vdfs::soundPlaylist(a, {0}), (std::vector<int>{3, 5}));
    EXPECT_EQ(Vdfs::soundPlaylist(a, {1, 4, 8}), (std::vector<int>{1, 8}));
    EXPECT_TRUE(Vdfs::isPictureEntry({"WALL-C.TEX"}));
    EXPECT_TRUE(Vdfs::isPictureEntry({"sky .png"}));
    EXPECT_FALSE(Vdfs::isPictureEntry({"A.WAV"}));
}

// ---- extraction ----

TEST(VdfsExtract, WritesByteIdenticalFilesForAllAFolderOrOneEntry)
{
    QTemporaryDir dir;
    QByteArray big(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) ^ (i >> 9));
    const QString archive = writeArchive(dir, build({{"SOUND", Dir},
                                                     {"TEXTURES", Dir},
                                                     {"READ ME.TXT", Last, "read me\r\n"},
                                                     {"BIG.WAV", 0, big},
                                                     {"EMPTY.WAV", Last, ""},
                                                     {"WALL-C.TEX", Last, "ZTEX..."}}));
    auto loaded = Vdfs::LoadVDF(archive);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    const Vdfs::Archive& a = loaded.value;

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
        ASSERT_EQ(steps.size(), 6u);
        EXPECT_EQ(steps.back(), std::make_tuple(6, 6, QString("README.TXT")));
    }

    const QString folder = dir.filePath("folder");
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
    const QByteArray good = build({{"A.TXT", Last, "a"}});
    const std::vector<Case> cases = {
        {"shorter than a header", good.left(295)},
        {"table offset beyond the file", build({{"A.TXT", Last, "a"}}, {-1, 0x7FFFFFF0})},
        {"table offset at the very end with entries", build({{"A.TXT", Last, "a"}}, {1, good.size()})},
    };
    for (const Case& c : cases) {
        QString error;
        readBytes(c.bytes, &error);
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(VdfsHostile, AHugeEntryCountReadsOnlyWhatTheFileHolds)
{
    const QByteArray bytes = build({{"A.TXT", 0, "a"}, {"B.TXT", Last, "b"}}, {0xFFFFFFFFll, -1});
    QString error;
    const Vdfs::Archive a = readBytes(bytes, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The two entries and whatever the data bytes after them make of one more 80-byte slot do not exist here:
    // the data is 2 bytes, so exactly the two real entries fit.
    EXPECT_EQ(a.entries.size(), 2u);
    ASSERT_FALSE(a.problems.isEmpty());
    EXPECT_TRUE(a.problems.first().contains("4294967295"));
}

struct HostileEntry {
    const char* what;
    Entry entry;
};

TEST(VdfsHostile, BadEntriesAreSkippedAndNothingLeavesTheTarget)
{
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
        EXPECT_EQ(loaded.value.problems.size(), 1) << h.what;
        const QString target = dir.filePath("out/target");
        const auto report = Vdfs::extractAll(loaded.value, target);
        ASSERT_TRUE(report.ok()) << h.what << ": " << report.error.toStdString();
        EXPECT_EQ(report.skipped.size(), 1) << h.what;
        EXPECT_EQ(filesBelow(dir.filePath("out")), QStringList({"target/GOOD1.TXT", "target/GOOD2.TXT"})) << h.what;
        EXPECT_EQ(filesBelow(dir.path()), QStringList({"out/target/GOOD1.TXT", "out/target/GOOD2.TXT", "test.vdf"}))
            << h.what;
    }
}

TEST(VdfsHostile, AnUnsafeFolderSkipsEverythingBelowIt)
{
    QTemporaryDir dir;
    const QString archive = writeArchive(
        dir,
        build({{"..", Dir}, {"OK", Dir}, {"TOP.TXT", Last, "t"}, {"EVIL.TXT", Last, "e"}, {"FINE.TXT", Last, "f"}}));
    auto loaded = Vdfs::LoadVDF(archive);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(paths(loaded.value), QStringList({"..", "OK", "TOP.TXT", "../EVIL.TXT", "OK/FINE.TXT"}));
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("t"));
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_TRUE(report.skipped.first().contains("1 entries below skipped")) << report.skipped.first().toStdString();
    EXPECT_EQ(filesBelow(dir.path()), QStringList({"t/OK/FINE.TXT", "t/TOP.TXT", "test.vdf"}));
}

TEST(VdfsHostile, ALinkInTheTargetDoesNotLeadOutside)
{
    QTemporaryDir dir;
    const QString archive = writeArchive(dir, build({{"SOUND", Dir}, {"TOP.TXT", Last, "t"}, {"A.WAV", Last, "a"}}));
    QDir(dir.path()).mkpath("outside");
    QDir(dir.path()).mkpath("t");
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), dir.filePath("t/SOUND")));
    auto loaded = Vdfs::LoadVDF(archive);
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("t"));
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
    ASSERT_TRUE(f.resize(300));
    const auto report = Vdfs::extractAll(loaded.value, dir.filePath("t"));
    EXPECT_FALSE(report.ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("t/A.TXT")));
}
