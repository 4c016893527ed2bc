/*
 * Tests the Zen world updater on names and on temporary folders. ScanZenName folds file names into
 * a list of worlds, each keeping the copy with the highest number after its last underscore.
 * CreateListOfZens walks a folder, with or without subfolders, into the listed files and that list
 * of worlds, and planLines turns the worlds into display lines. updateZens copies each world's
 * newest copy over its plain name, reporting progress and what was updated or failed. The last
 * test checks that links neither repeat the walk nor let a copy land outside the root.
 */
#include "gamedata/zen/ZenUpdater.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Zen;

namespace {

// Makes any missing parent folders first so tests can write into subfolders in one call.
void touch(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A missing file reads as "<missing>", so a check against real contents fails instead of matching
// an empty file.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// One "NAME=FULLNAME(MAXNUMBER)" per world, in list order and joined by "; ", e.g.
// "WORLD=WORLD_010.ZEN(10)"; no worlds give an empty string.
QString describe(const QList<TZenWorld>& worlds)
{
    QStringList out;
    for (const TZenWorld& w : worlds)
        out << QString("%1=%2(%3)").arg(w.NAME, w.FULLNAME).arg(w.MAXNUMBER);
    return out.join("; ");
}

}  // namespace

// Numbers compare as values (010 beats 9), ties keep the first copy found, and only the last
// underscore splits. Stems compare exactly, so World and WORLD stay apart. Names without a
// non-negative number after an underscore, or with an empty stem, add no world.
TEST(ZenNames, TheHighestNumberWinsPerWorld)
{
    struct Case {
        const char* what;
        QStringList files;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"numbers compare as values", {"WORLD_001.ZEN", "WORLD_002.ZEN", "WORLD_010.ZEN"}, "WORLD=WORLD_010.ZEN(10)"},
        {"a later lower number does not replace", {"WORLD_010.ZEN", "WORLD_9.ZEN"}, "WORLD=WORLD_010.ZEN(10)"},
        {"on equal numbers the first found stays", {"WORLD_7.ZEN", "WORLD_007.ZEN"}, "WORLD=WORLD_7.ZEN(7)"},
        {"only the last underscore splits", {"NEWWORLD_PART_003.ZEN"}, "NEWWORLD_PART=NEWWORLD_PART_003.ZEN(3)"},
        {"no number after the underscore", {"WORLD_A.ZEN"}, ""},
        {"the plain world itself", {"WORLD.ZEN"}, ""},
        {"an empty stem", {"_004.ZEN"}, ""},
        {"a number without underscore", {"123.ZEN"}, ""},
        {"a signed number", {"WORLD_-1.ZEN"}, ""},
        {"stems compare exactly", {"World_001.ZEN", "WORLD_002.ZEN"}, "World=World_001.ZEN(1); WORLD=WORLD_002.ZEN(2)"},
        {"subfolders keep their own worlds",
         {"Sub/WORLD_001.ZEN", "WORLD_005.ZEN", "Sub/WORLD_003.ZEN"},
         "Sub/WORLD=Sub/WORLD_003.ZEN(3); WORLD=WORLD_005.ZEN(5)"},
        {"an underscore in a folder name is not a number", {"Sub_1/WORLD.ZEN"}, ""},
    };
    // Each case starts from an empty list, and ScanZenName adds to or updates it in place.
    for (const Case& c : cases) {
        QList<TZenWorld> worlds;
        for (const QString& f : c.files)
            ScanZenName(worlds, f);
        EXPECT_EQ(describe(worlds), c.expected) << c.what;
    }
}

TEST(ZenUpdater, PlansAndCopiesTheNewestCopyWithAndWithoutSubfolders)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    touch(root + "/WORLD_001.ZEN", "one");
    touch(root + "/WORLD_002.ZEN", "two");
    touch(root + "/WORLD_010.ZEN", "ten");
    touch(root + "/WORLD.ZEN", "old");
    touch(root + "/world_a.zen", "ignored");
    touch(root + "/NEWWORLD_PART_003.ZEN", "part");
    touch(root + "/.HIDDEN_009.ZEN", "hidden");
    touch(root + "/NOTES_001.TXT", "text");
    touch(root + "/Sub/WORLD_001.ZEN", "sub");

    // Without subfolders the hidden copy, the .TXT file and Sub are left out; world_a.zen is
    // listed but has no number, so it makes no world.
    const ZenPlan flat = CreateListOfZens(root, false);
    EXPECT_EQ(flat.files, QStringList({"NEWWORLD_PART_003.ZEN", "WORLD.ZEN", "WORLD_001.ZEN", "WORLD_002.ZEN",
                                       "WORLD_010.ZEN", "world_a.zen"}));
    EXPECT_EQ(describe(flat.worlds), QString("NEWWORLD_PART=NEWWORLD_PART_003.ZEN(3); WORLD=WORLD_010.ZEN(10)"));
    // Each world gives five lines: its position, the newest copy, an arrow, the plain name it will
    // be copied to, and a blank line.
    EXPECT_EQ(planLines(flat.worlds), QStringList({"1.:", "NEWWORLD_PART_003.ZEN", "---->", "NEWWORLD_PART.ZEN", "",
                                                   "2.:", "WORLD_010.ZEN", "---->", "WORLD.ZEN", ""}));

    // With subfolders Sub/WORLD_001.ZEN adds a third world, Sub/WORLD, apart from the top-level
    // WORLD.
    const ZenPlan deep = CreateListOfZens(root, true);
    EXPECT_TRUE(deep.files.contains("Sub/WORLD_001.ZEN"));
    EXPECT_EQ(deep.worlds.size(), 3);

    std::vector<int> steps;
    const UpdateReport report =
        updateZens(root, deep.worlds, [&](int done, int, QStringView) { steps.push_back(done); });
    EXPECT_TRUE(report.failed.isEmpty()) << report.failed.join("; ").toStdString();
    // Progress is reported once before the first copy and once after each of the three worlds.
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(contentOf(root + "/WORLD.ZEN"), QByteArray("ten"));
    EXPECT_EQ(contentOf(root + "/NEWWORLD_PART.ZEN"), QByteArray("part"));
    EXPECT_EQ(contentOf(root + "/Sub/WORLD.ZEN"), QByteArray("sub"));
    // The numbered copy is still there afterwards: it is copied over the plain name, not moved.
    EXPECT_EQ(contentOf(root + "/WORLD_010.ZEN"), QByteArray("ten"));
}

// A folder that does not exist gives empty lists rather than an error.
TEST(ZenUpdater, AMissingFolderGivesEmptyListsAndAFailedCopyKeepsTheOldWorld)
{
    const ZenPlan none = CreateListOfZens("/nonexistent/worlds", true);
    EXPECT_TRUE(none.files.isEmpty());
    EXPECT_TRUE(none.worlds.isEmpty());

    QTemporaryDir dir;
    touch(dir.filePath("WORLD.ZEN"), "old");
    touch(dir.filePath("A_001.ZEN"), "a");
    // Built by hand, so the plan names WORLD_002.ZEN, a copy that was never written; only A.ZEN
    // can be updated.
    QList<TZenWorld> worlds = {{"WORLD", "WORLD_002.ZEN", 2}, {"A", "A_001.ZEN", 1}};  // the first copy is gone
    const UpdateReport report = updateZens(dir.path(), worlds);
    EXPECT_EQ(report.failed.size(), 1);
    EXPECT_EQ(report.updated, QStringList({"A.ZEN"}));
    EXPECT_EQ(contentOf(dir.filePath("WORLD.ZEN")), QByteArray("old"));
}

TEST(ZenUpdater, LinksNeitherRepeatTheWalkNorLeadTheUpdateOutside)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("worlds");
    touch(root + "/WORLD_002.ZEN", "new");
    touch(root + "/Sub/CAVE_001.ZEN", "cave");
    touch(dir.filePath("outside/OTHER_001.ZEN"), "other");
    touch(dir.filePath("outside/OTHER.ZEN"), "keep");
    touch(dir.filePath("precious.txt"), "precious");
    // Two links to the worlds folder itself, one to a subfolder, one to a folder outside, and the world file
    // itself a link to a file outside.
    ASSERT_TRUE(QFile::link(root, root + "/Self1"));
    ASSERT_TRUE(QFile::link(root, root + "/Self2"));
    ASSERT_TRUE(QFile::link(root + "/Sub", root + "/SubAgain"));
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), root + "/Out"));
    ASSERT_TRUE(QFile::link(dir.filePath("precious.txt"), root + "/WORLD.ZEN"));

    // The walk lists Sub/CAVE_001.ZEN only once and nothing found through Self1, Self2, SubAgain
    // or Out; WORLD.ZEN is listed by its name.
    const ZenPlan plan = CreateListOfZens(root, true);
    EXPECT_EQ(plan.files, QStringList({"Sub/CAVE_001.ZEN", "WORLD.ZEN", "WORLD_002.ZEN"}));
    EXPECT_EQ(describe(plan.worlds), QString("Sub/CAVE=Sub/CAVE_001.ZEN(1); WORLD=WORLD_002.ZEN(2)"));

    // The plan a caller hands in may name targets the walk would not reach.
    QList<TZenWorld> worlds = plan.worlds;
    worlds.append({"Out/OTHER", "Out/OTHER_001.ZEN", 1});
    // The target of WORLD is a link and Out/OTHER lies outside the root, so both fail, in the
    // order of the list, and only Sub/CAVE.ZEN is written.
    const UpdateReport report = updateZens(root, worlds);
    EXPECT_EQ(report.updated, QStringList({"Sub/CAVE.ZEN"}));
    ASSERT_EQ(report.failed.size(), 2);
    EXPECT_TRUE(report.failed[0].contains("link")) << report.failed[0].toStdString();
    EXPECT_TRUE(report.failed[1].contains("outside")) << report.failed[1].toStdString();
    // Neither failure touched the file or folder outside the root, and WORLD.ZEN is still a link
    // afterwards.
    EXPECT_EQ(contentOf(dir.filePath("precious.txt")), QByteArray("precious"));
    EXPECT_EQ(contentOf(dir.filePath("outside/OTHER.ZEN")), QByteArray("keep"));
    EXPECT_TRUE(QFileInfo(root + "/WORLD.ZEN").isSymLink());
}
