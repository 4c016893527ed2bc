/*
 * Exercises the camp and npcs commands end to end. A camp file written by writeCampFile is
 * checked, thirty NPCs are created over it from a names file, and the generated folder is then run
 * through check. A second create into the same folder must be refused without touching the files.
 * Bad names, a cut camp file and a bad --routines value are refused with the line or code the
 * tests expect.
 */
#include "CliHarness.h"

#include "generators/Campsite.h"

#include <QTemporaryDir>

TEST(NpcCli, ThirtyNpcsOverASavedCampPassTheCheck)
{
    QTemporaryDir dir;
    // Eighteen sleep waypoints plus smaller lists for the other activities.
    TCampsite camp;
    camp.name = QStringLiteral("Old Mill");
    for (int i = 1; i <= 18; ++i)
        camp.lists[Campsite::Sleep] << QStringLiteral("MILL_BED_%1").arg(i);
    camp.lists[Campsite::Guard] = {"MILL_GATE", "MILL_TOWER", "MILL_BRIDGE"};
    camp.lists[Campsite::Stand] = {"MILL_STAND_1", "MILL_STAND_2", "MILL_STAND_3", "MILL_STAND_4"};
    camp.lists[Campsite::SitCampfire] = {"MILL_FIRE_1", "MILL_FIRE_2", "MILL_FIRE_3"};
    camp.lists[Campsite::SitBench] = {"MILL_BENCH_1", "MILL_BENCH_2"};
    camp.lists[Campsite::Smalltalk] = {"MILL_TALK_1", "MILL_TALK_2", "MILL_TALK_3", "MILL_TALK_4"};
    camp.lists[Campsite::Pee] = {"MILL_TREE_1", "MILL_TREE_2"};
    const QString campFile = dir.filePath(QStringLiteral("mill.cmp"));
    ASSERT_EQ(writeCampFile(campFile, camp, 1252), QString());

    const CliRun checked = cli({"camp", "check", campFile});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("Sleep: 18"))) << checked.out.toStdString();

    QByteArray names;
    // Names MillerA0, MillerB1 up to MillerZ25, then MillerA26 onwards, one per CR LF line.
    for (int i = 0; i < 30; ++i)
        names += QStringLiteral("Miller%1\r\n").arg(QChar('A' + i % 26) + QString::number(i)).toLatin1();
    writeFile(dir.filePath(QStringLiteral("names.txt")), names);
    const QString out = dir.filePath(QStringLiteral("out"));
    // Seed 30 fixes the random choices; each NPC gets a file under npcs and one under dialogs, and
    // a Wld_InsertNpc line in out.
    const CliRun made = cli({"npcs", "create", "--camp", campFile, "--seed", "30", dir.filePath("names.txt"), out});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_EQ(made.out.count(QStringLiteral("Wld_InsertNpc(")), 30);
    EXPECT_TRUE(made.err.contains(QStringLiteral("Created 30 NPCs."))) << made.err.toStdString();
    EXPECT_EQ(QDir(out + QStringLiteral("/npcs")).entryList(QDir::Files).size(), 30);
    EXPECT_EQ(QDir(out + QStringLiteral("/dialogs")).entryList(QDir::Files).size(), 30);
    // The first NPC file is numbered 901 and is written with CR LF endings.
    EXPECT_TRUE(readFile(out + QStringLiteral("/npcs/NPC_901_MillerA0.d")).contains("\r\n"));

    // The generated scripts pass the check command.
    const CliRun check = cli({"check", out});
    EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();

    // A second run would write over the first: refused, nothing changed.
    const QByteArray before = readFile(out + QStringLiteral("/npcs/NPC_901_MillerA0.d"));
    const CliRun again = cli({"npcs", "create", "--camp", campFile, dir.filePath("names.txt"), out});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("exists already"))) << again.err.toStdString();
    EXPECT_EQ(readFile(out + QStringLiteral("/npcs/NPC_901_MillerA0.d")), before);
}

TEST(NpcCli, BadInputIsRefusedWithItsLine)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("names.txt")), "Orlun\r\n..\\..\\evil\r\n");
    const CliRun hostile = cli({"npcs", "create", dir.filePath("names.txt"), dir.filePath("out")});
    EXPECT_EQ(hostile.code, 1);
    EXPECT_TRUE(hostile.err.contains(QStringLiteral("Line 2:"))) << hostile.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")));

    writeFile(dir.filePath(QStringLiteral("cut.cmp")), "[Campsite Name]\r\nX\r\n[Sleep WPs]\r\n5\r\nA\r\n");
    const CliRun cut = cli({"camp", "check", dir.filePath("cut.cmp")});
    EXPECT_EQ(cut.code, 1);
    EXPECT_TRUE(cut.err.contains(QStringLiteral("Line 4:"))) << cut.err.toStdString();

    // many is not an accepted --routines value, a command-line mistake with code 2.
    EXPECT_EQ(cli({"npcs", "create", "--routines", "many", "a", "b"}).code, 2);
}
