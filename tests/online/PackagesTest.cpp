/*
 * Checks the package table (names, folders, version-file names, download links), the
 * installed-version files read and written under an application folder, the recognition of
 * downloaded archive names, and the unpacker that lists and extracts archives. Every disk test
 * works in its own QTemporaryDir, so each one starts from an application folder with no version
 * files. The three helpers write, read and list files so that tests can compare folder contents
 * with fixed lists.
 */
#include "core/TextFile.h"
#include "online/Packages.h"
#include "online/Unpacker.h"

#include "ArchiveMaker.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, so nested paths such as plugins/x.dat can be written into an
// empty temporary folder. The ASSERT inside this void helper ends only the helper, not the calling
// test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a comparison with the expected content
// fails instead of crashing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists files only, hidden and system ones included, in every subfolder, as paths relative to
// folder; folders never appear. Sorting makes the result comparable with a fixed list whatever
// order the iterator gives. A folder that does not exist yields an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Index 4 still has a name and index 5 gives an empty one. The library link (index 0) keeps only
// major and minor, 1_2, while a plugin link joins all three numbers, 123. An all-zero version
// prints as dashes, but zeros in a non-zero version print as digits.
TEST(Packages, TableAndLinks)
{
    EXPECT_EQ(Packages::GetPluginName(0), "Mervalind Library");
    EXPECT_EQ(Packages::GetPluginName(4), "G2 Beasts ASCs");
    EXPECT_EQ(Packages::GetPluginPath(2), "plugins/ascsg1beasts/");
    EXPECT_EQ(Packages::GetPluginName(5), "");
    EXPECT_EQ(Packages::serverVersionFile(3), "Mrv_plgG2A.txt");
    EXPECT_EQ(Packages::GetPluginDownloadLink("http://h/f/", 0, {1, 2, 3}), "http://h/f/MervalindLib_1_2.7z");
    EXPECT_EQ(Packages::GetPluginDownloadLink("http://h/f/", 1, {1, 2, 3}), "http://h/f/ascsg1armors123.7z");
    EXPECT_EQ(Packages::GetPluginAllDownloadLink("http://h/f/"), "http://h/f/MrvAllPlugins.7z");
    EXPECT_EQ(Packages::installedText({0, 0, 0}), "-.-.-.");
    EXPECT_EQ(Packages::installedText({1, 0, 0}), "1.0.0.");
}

// With no version file the installed version is 0, so a wanted 1.0.0 is not available while a
// wanted 0.0.0 is.
TEST(Packages, InstalledVersionsAndThresholds)
{
    QTemporaryDir dir;
    const QString app = dir.path() + "/";
    EXPECT_EQ(Packages::GetPluginInstalledVersion(app, 1).VERSION, 0);
    EXPECT_FALSE(Packages::IsPluginOfVersionAvailable(app, 1, 1, 0, 0));
    EXPECT_TRUE(Packages::IsPluginOfVersionAvailable(app, 1, 0, 0, 0));

    // Version files hold one number per CRLF-ended line: index 1 is installed as 1.0.0, index 0 as
    // 1.3.2 with one more line after the three numbers, and index 4 has an unreadable file.
    writeFile(app + "plugins/ascsg1armors.dat", "1\r\n0\r\n0\r\n");
    writeFile(app + "library/lib_dat.dat", "1\r\n3\r\n2\r\nmore lines\r\n");
    writeFile(app + "plugins/ascsg2beasts.dat", "garbage\r\n");
    struct Case {
        int index;
        TVersion wanted;
        bool available;
    };
    // clang-format off
    const Case cases[] = {
        {1, {1, 0, 0}, true},  {1, {1, 0, 1}, false}, {1, {0, 9, 9}, true},
        {0, {1, 3, 2}, true},  {0, {1, 4, 0}, false}, {0, {1, 2, 9}, true},  // 129 < 132
        {4, {1, 0, 0}, false}, {2, {1, 0, 0}, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A plugin counts as available when its installed version is at least the wanted one:
        // index 1 at 1.0.0 accepts 0.9.9 and 1.0.0 but not 1.0.1. An unreadable file (index 4) and
        // a missing one (index 2) both count as not installed.
        EXPECT_EQ(Packages::IsPluginOfVersionAvailable(app, c.index, c.wanted.VERSION, c.wanted.SUBVERSION,
                                                       c.wanted.SUBSUBVERSION),
                  c.available)
            << c.index << " " << VersionToStr(c.wanted).toStdString();
    }
    // Lines after the first three do not change the version that is read.
    EXPECT_TRUE(IsEqual(Packages::GetPluginInstalledVersion(app, 0), {1, 3, 2}));

    // An empty string is the success answer here; the file is then written in the same CRLF layout
    // the reader expects, and reading it back gives the same version.
    ASSERT_EQ(Packages::writeInstalledVersion(app, 3, {2, 0, 1}), "");
    EXPECT_EQ(readFile(app + "plugins/ascsg2armors.dat"), "2\r\n0\r\n1\r\n");
    EXPECT_TRUE(IsEqual(Packages::GetPluginInstalledVersion(app, 3), {2, 0, 1}));
}

// Names may carry a folder and any letter case, the extension included. A plugin name needs all
// three digits (ascsg1beasts1 has one and is rejected), the all-plugins archive and a .zip name
// are not recognised, and the library name yields major and minor with a zero third part.
TEST(Packages, RecognisesDownloadedArchives)
{
    struct Case {
        const char* name;
        int index;
        TVersion version;
    };
    // clang-format off
    const Case cases[] = {
        {"MervalindLib_1_2.7z",          0, {1, 2, 0}},
        {"/tmp/dl/ascsg2beasts101.7Z",   4, {1, 0, 1}},
        {"ASCSG1ARMORS200.7z",           1, {2, 0, 0}},
        {"ascsg1beasts1.7z",            -1, {}},
        {"MrvAllPlugins.7z",            -1, {}},
        {"ascsg2armors100.zip",         -1, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto r = Packages::recogniseArchive(c.name);
        EXPECT_EQ(r.index, c.index) << c.name;
        // The version of a rejected name is not checked.
        if (c.index >= 0) {
            EXPECT_TRUE(IsEqual(r.version, c.version)) << c.name;
        }
    }
}

// The archive mixes a folder entry, a backslash path and a ./ prefix; the listing names files
// only, with forward slashes and without the ./ prefix, and extraction writes the same paths. The
// 70000-byte entry checks that a large file arrives whole.
TEST(Unpacker, WritesEveryEntryOfAGoodArchive)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("good.7z");
    ASSERT_TRUE(makeArchive(archive, {{"Anims/", {}, ArchiveEntrySpec::Folder},
                                      {"Anims/HUM_BODY.ASC", "*3DSMAX_ASCIIEXPORT 110\r\n"},
                                      {"Anims\\sub\\b.asc", QByteArray(70000, 'x')},
                                      {"./readme.txt", "hello"}}));
    const QString target = dir.filePath("out");
    const UnpackResult listed = listArchive(archive);
    ASSERT_TRUE(listed.ok()) << listed.error.toStdString();
    EXPECT_EQ(listed.written, QStringList({"Anims/HUM_BODY.ASC", "Anims/sub/b.asc", "readme.txt"}));

    int progressCalls = 0;
    UnpackOptions options;
    // Called once per written file, each time with the total file count of 3.
    options.progress = [&](int done, int total, QStringView) {
        ++progressCalls;
        EXPECT_EQ(total, 3);
        EXPECT_LE(done, total);
    };
    const UnpackResult r = Un7zip(archive, target, options);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(progressCalls, 3);
    EXPECT_EQ(filesUnder(target), QStringList({"Anims/HUM_BODY.ASC", "Anims/sub/b.asc", "readme.txt"}));
    EXPECT_EQ(readFile(target + "/Anims/HUM_BODY.ASC"), "*3DSMAX_ASCIIEXPORT 110\r\n");
    EXPECT_EQ(readFile(target + "/Anims/sub/b.asc").size(), 70000);

    // A second run finds the files there: refused unless replacing is allowed.
    writeFile(target + "/readme.txt", "mine");
    // Without replaceExisting, a file already at the target makes the run fail and the user's
    // content stays; with it, the archive's content is written over that file.
    const UnpackResult again = Un7zip(archive, target);
    EXPECT_FALSE(again.ok());
    EXPECT_EQ(readFile(target + "/readme.txt"), "mine");
    UnpackOptions replace;
    replace.replaceExisting = true;
    EXPECT_TRUE(Un7zip(archive, target, replace).ok());
    EXPECT_EQ(readFile(target + "/readme.txt"), "hello");
}

// Each case pairs a valid first entry with one hostile entry: a path leaving the target, an
// absolute or drive path, or a link. The run must fail before it writes anything, so the valid
// file is not written and not even the target folder deep/out is created.
TEST(Unpacker, RefusesHostileEntriesAndWritesNothing)
{
    struct Case {
        const char* what;
        ArchiveEntrySpec bad;
    };
    const Case cases[] = {
        {"parent folder", {"../escaped.txt", "x"}},
        {"deeper parent", {"a/../../escaped.txt", "x"}},
        {"backslash parent", {"a\\..\\..\\escaped.txt", "x"}},
        {"absolute", {"/tmp/escaped.txt", "x"}},
        {"drive letter", {"C:/escaped.txt", "x"}},
        {"drive relative", {"C:escaped.txt", "x"}},
        {"symbolic link", {"link", {}, ArchiveEntrySpec::Symlink, "/etc"}},
        {"hard link", {"hard", {}, ArchiveEntrySpec::Hardlink, "first.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString archive = dir.filePath("bad.tar");
        // 7z cannot hold every kind of entry; a tar goes through the same reader.
        ASSERT_TRUE(makeArchive(archive, {{"first.txt", "fine"}, c.bad}, false));
        const QString target = dir.filePath("deep/out");
        const UnpackResult r = Un7zip(archive, target);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.written.isEmpty());
        // Listing the whole temporary folder also catches escapes that stay inside it: from
        // deep/out, a/../../escaped.txt would land at deep/escaped.txt.
        EXPECT_EQ(filesUnder(dir.path()), QStringList({"bad.tar"}));
    }
}

// A copy cut at half its size, 300 bytes of noise and a missing file must each fail with an error
// text and leave no files in the target folder.
TEST(Unpacker, ReportsDamagedAndMissingArchives)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.7z");
    ASSERT_TRUE(makeArchive(good, {{"a.txt", QByteArray(5000, 'a')}, {"b.txt", QByteArray(5000, 'b')}}));
    QByteArray bytes = readFile(good);
    writeFile(dir.filePath("cut.7z"), bytes.left(bytes.size() / 2));
    writeFile(dir.filePath("noise.7z"), QByteArray(300, '\x17'));
    for (const char* name : {"cut.7z", "noise.7z", "missing.7z"}) {
        SCOPED_TRACE(name);
        const UnpackResult r = Un7zip(dir.filePath(name), dir.filePath("out"));
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(filesUnder(dir.filePath("out")).isEmpty());
    }
}

}  // namespace
