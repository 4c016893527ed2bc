/*
 * Tests FolderView's file-system helpers against files made in a temporary folder. These cover
 * building the node tree for a filter, listing files of one kind below a game folder, and turning
 * tree labels into paths. They also cover moving .mod archives between Data and Data/ModVDF, and
 * deleting only below the game folder. Nodes are checked by name and icon number. Where order is
 * not the point, lists are sorted before comparing.
 */
#include "documents/FolderView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace FolderView;

namespace {

void touch(const QString& path)
{
    // Creates any missing parent folders and then an empty file; a failed ASSERT leaves only this
    // helper, not the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Flattens a node tree depth first into name:icon lines, with two more spaces of indent per level.
QStringList describe(const QList<Node>& nodes, const QString& indent = {})
{
    QStringList out;
    for (const Node& n : nodes) {
        out << indent + n.name + ":" + QString::number(n.icon);
        out << describe(n.children, indent + "  ");
    }
    return out;
}

}  // namespace

TEST(FolderView, FoldersComeFirstAndTheFilterPicksTheFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    touch(root + "a.d");
    touch(root + "b.txt");
    touch(root + "c.INI");
    touch(root + "x/inner.src");
    touch(root + ".hidden.d");
    QDir().mkpath(root + "empty");
    QDir().mkpath(root + "y.d");

    struct Row {
        Filter filter;
        QStringList expected;  // folders in any order first, then files; compared per group
    } rows[] = {
        {{true, true, true, true}, {"a.d:6", "b.txt:9", "c.INI:8"}},
        {{false, false, true, false}, {"c.INI:8"}},
        {{true, false, false, false}, {"a.d:6", "y.d:6"}},  // a folder named like a script shows twice
    };
    for (const Row& r : rows) {
        const QList<Node> nodes = fill(root, r.filter);
        int folders = 0;
        // fill lists folders before files, so the folder group is the leading run of folder nodes.
        while (folders < nodes.size() && nodes[folders].isFolder())
            ++folders;
        QStringList folderNames, files;
        for (int i = 0; i < nodes.size(); ++i) {
            if (i < folders)
                folderNames << nodes[i].name;
            else
                files << nodes[i].name + ":" + QString::number(nodes[i].icon);
        }
        folderNames.sort();
        files.sort();
        // The folder list is identical in every row, so the filter decides only which files
        // appear.
        EXPECT_EQ(folderNames, (QStringList{"empty", "x", "y.d"}));  // every folder, even empty ones
        EXPECT_EQ(files, r.expected);
        // In the file group, a folder may appear only when the filter's any flag is off.
        for (int i = folders; i < nodes.size(); ++i)
            EXPECT_FALSE(nodes[i].isFolder() && r.filter.any);
    }
    // The folder's own contents hang below it.
    const QList<Node> all = fill(root, {true, true, true, true});
    // Contents of x sit in its children, not at the top level.
    for (const Node& n : all)
        if (n.name == "x")
            EXPECT_EQ(describe(n.children), QStringList{"inner.src:7"});
}

// Folders and files come by name with letter case ignored, as the game's platform lists them, whatever order
// the file system keeps; the file lists of the Search menu too.
TEST(FolderView, NamesComeInTheOrderOfTheGamesPlatform)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    for (const char* name : {"DIA_Zeta.d", "dia_alpha.d", "B_Beta.d", "_intern.d", "Dia_Mid.d", "a.D", "Z.d", "b.d"})
        touch(root + name);
    for (const char* folder : {"Story", "ai", "_work", "Content"})
        QDir().mkpath(root + folder);
    // Upper-cased, the folders order as AI, CONTENT, STORY, _WORK. The files follow as A.D, then
    // B.D before B_BETA.D since '.' is below '_', then the three DIA_ names by their next letters,
    // then Z.D, and finally _INTERN.D.
    const QStringList names = [&] {
        QStringList out;
        for (const Node& n : fill(root, {true, false, false, false}))
            out << n.name;
        return out;
    }();
    // By the upper-cased names: "_" comes after the letters, "." before them.
    EXPECT_EQ(names, (QStringList{"ai", "Content", "Story", "_work", "a.D", "b.d", "B_Beta.d", "dia_alpha.d",
                                  "Dia_Mid.d", "DIA_Zeta.d", "Z.d", "_intern.d"}));

    const QString game = dir.path() + "/game";
    for (const char* name : {"Zen.ini", "alpha.ini", "Mid.ini", "beta.INI"})
        touch(game + "/System/" + name);
    // The list arrives already in that case-ignoring order, with no sort in the test: alpha, beta,
    // Mid, Zen.
    EXPECT_EQ(FindFilesOfExt(game, 1), (QStringList{"alpha.ini", "beta.INI", "Mid.ini", "Zen.ini"}));
}

TEST(FolderView, SelectionPaths)
{
    const QString root = "/g/_work/Data/Scripts/";
    struct Row {
        QStringList labels;
        bool folder;
        const char* dir;
        const char* path;
        const char* pathFolderOnly;
    } rows[] = {
        {{}, false, "/g/_work/Data/Scripts/", "", ""},
        {{"Startup.d"}, false, "/g/_work/Data/Scripts/", "/g/_work/Data/Scripts/Startup.d", "/g/_work/Data/Scripts/"},
        {{"Content", "Story"},
         true,
         "/g/_work/Data/Scripts/Content/Story/",
         "/g/_work/Data/Scripts/Content/Story/",
         "/g/_work/Data/Scripts/Content/Story/"},
        {{"Content", "Story", "a.d"},
         false,
         "/g/_work/Data/Scripts/Content/Story/",
         "/g/_work/Data/Scripts/Content/Story/a.d",
         "/g/_work/Data/Scripts/Content/Story/"},
    };
    for (const Row& r : rows) {
        // With no labels, the folder is the root and both paths are empty. A file label extends
        // the path, while the folder-only form stops at the file's folder. A folder selection
        // gives the same slash-ended path in all three calls.
        EXPECT_EQ(folderOfSelection(root, r.labels, r.folder), r.dir);
        EXPECT_EQ(pathOfSelection(root, r.labels, r.folder, false), r.path);
        EXPECT_EQ(pathOfSelection(root, r.labels, r.folder, true), r.pathFolderOnly);
    }
}

TEST(FolderView, FileListsShowNamesOrPathsBelowTheirFolder)
{
    QTemporaryDir dir;
    const QString game = dir.path();
    touch(game + "/SYSTEM/Gothic.ini");
    touch(game + "/SYSTEM/GothicGame.ini");
    touch(game + "/_work/Data/Scripts/Content/Gothic.src");
    touch(game + "/_work/Data/Scripts/Content/Fight/Fight.src");
    touch(game + "/_work/Data/Scripts/Content/Fight/notes.txt");

    // Kind 3 yields .src paths relative to the Scripts folder, in native separators, so a nested
    // file keeps its subfolder.
    QStringList srcs = FindFilesOfExt(game, 3);
    srcs.sort();
    EXPECT_EQ(srcs, (QStringList{QDir::toNativeSeparators("Content/Fight/Fight.src"),
                                 QDir::toNativeSeparators("Content/Gothic.src")}));
    QStringList inis = FindFilesOfExt(game, 1);
    inis.sort();
    EXPECT_EQ(inis, (QStringList{"Gothic.ini", "GothicGame.ini"}));
    // Kind 0 differs from kind 1 by leaving out one of the two INI files.
    EXPECT_EQ(FindFilesOfExt(game, 0), QStringList{"GothicGame.ini"});  // the game's own INI is not offered
    EXPECT_EQ(FindFilesOfExt(game, 4), QStringList{QString()});         // nothing found: one empty item
    EXPECT_EQ(fileListKind(6).icon, 95);
}

TEST(FolderView, ModArchivesMoveInAndOut)
{
    QTemporaryDir dir;
    const QString game = dir.path();
    touch(game + "/Data/B.mod");
    touch(game + "/Data/Textures.vdf");
    touch(game + "/Data/ModVDF/A.mod");
    // Switching on moves the listed A.mod from ModVDF into Data and the unlisted B.mod the other
    // way, and leaves the .vdf alone. The result is an empty error list even with the entry that
    // climbs out of ModVDF.
    EXPECT_TRUE(MoveModFiles(game, true, {"A.mod", "../escape.mod"}).isEmpty());
    EXPECT_TRUE(QFile::exists(game + "/Data/A.mod"));
    EXPECT_TRUE(QFile::exists(game + "/Data/ModVDF/B.mod"));
    EXPECT_TRUE(QFile::exists(game + "/Data/Textures.vdf"));
    // Switching off with no list puts A.mod back into ModVDF.
    EXPECT_TRUE(MoveModFiles(game, false).isEmpty());
    EXPECT_TRUE(QFile::exists(game + "/Data/ModVDF/A.mod"));
    EXPECT_FALSE(QFile::exists(game + "/Data/A.mod"));
}

TEST(FolderView, DeletingStaysInsideTheGameFolder)
{
    QTemporaryDir dir;
    const QString game = dir.path() + "/game";
    const QString outside = dir.path() + "/precious";
    touch(outside + "/keep.txt");
    touch(game + "/Scripts/a.d");
    touch(game + "/Scripts/Sub/b.d");
    // A symbolic link inside the folder to be deleted points at the outside folder.
    ASSERT_TRUE(QFile::link(outside, game + "/Scripts/link"));

    EXPECT_FALSE(removeInside(game, outside));                // outside the game folder
    EXPECT_FALSE(removeInside(game, game + "/../precious"));  // climbing out
    EXPECT_FALSE(removeInside(game, game));                   // the game folder itself
    EXPECT_TRUE(removeInside(game, game + "/Scripts"));       // with a link inside it
    EXPECT_FALSE(QFile::exists(game + "/Scripts"));
    EXPECT_TRUE(QFile::exists(outside + "/keep.txt"));  // the link was removed, not followed
}
