/*
 * Tests the batch NPC generator without widgets. GenerateNpcs turns a BatchNpcFields into a
 * BatchRun holding documents, insertion lines, a report or an error, and writes the values it
 * chose back into the fields it is given. Helpers pick the i-th NPC document out of a run, parse
 * routine lines with a regular expression, check that those lines chain into one whole day, and
 * build a large camp. The intelligent-routine planner is tested on its own through
 * planIntelligentRoutines and WriteIntelligentRoutines, with scripted or seeded draws so each plan
 * is repeatable. The list generators, the field files and the built-in name list are checked last.
 */
#include "generators/BatchNpcs.h"

#include "core/Language.h"
#include "generators/GeneratorLines.h"
#include "language/checks/CheckRun.h"

#include "QtPrinters.h"
#include "ScriptedRandom.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A default LanguageText; the expected messages and reports below are the texts the generator
// produces with it.
const LanguageText english;

AppIdentity identity()
{
    AppIdentity id;
    id.BITAPPLICATION = 32;
    id.WEBADDRESS = QStringLiteral("https://mervalind.net");
    return id;
}

BatchNpcFields threeNames()
{
    BatchNpcFields f;
    f.names = {QStringLiteral("Orlun"), QStringLiteral("Brask"), QStringLiteral("Tevin")};
    return f;
}

// Counts only documents in the NPC folder, so the dialogue files between them are skipped. seen++
// compares before incrementing, so i = 1 returns the second NPC. The result is nullptr when the
// run has fewer NPCs.
const BatchDocument* npcDocument(const BatchRun& run, int i)
{
    int seen = 0;
    for (const BatchDocument& d : run.documents)
        if (d.folder == QLatin1String("saves/npcs/") && seen++ == i)
            return &d;
    return nullptr;
}

// The routine lines of a document: "  TA_x(h1,m1,h2,m2,"wp");".
struct RoutineLine {
    QString activity;
    int h1, m1, h2, m2;
    QString wp;
};
std::vector<RoutineLine> routineLines(const QStringList& lines)
{
    // Static, so the expression is compiled once. Example: a line with two leading spaces,
    // TA_Sleep(22,00,07,00,"BED0"); gives activity TA_Sleep, 22, 0, 7, 0 and BED0. Headers and
    // other lines do not match and are skipped.
    static const QRegularExpression re(
        QStringLiteral("^  (TA_\\w+)\\((\\d\\d),(\\d\\d),(\\d\\d),(\\d\\d),\"([^\"]*)\"\\);$"));
    std::vector<RoutineLine> out;
    for (const QString& line : lines) {
        const auto m = re.match(line);
        if (m.hasMatch())
            out.push_back({m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                           m.captured(5).toInt(), m.captured(6)});
    }
    return out;
}

// True when the routine lines follow one another without gap or overlap and cover the day exactly once.
::testing::AssertionResult coversTheDay(const std::vector<RoutineLine>& day)
{
    if (day.empty())
        return ::testing::AssertionFailure() << "no routine lines";
    int total = 0;
    for (std::size_t j = 0; j < day.size(); ++j) {
        const RoutineLine& a = day[j];
        // The last line is compared with the first, because a day plan is a cycle that ends where
        // it began.
        const RoutineLine& b = day[(j + 1) % day.size()];
        if (a.h2 != b.h1 || a.m2 != b.m1)
            return ::testing::AssertionFailure() << "line " << j << " ends at " << a.h2 << ":" << a.m2
                                                 << ", the next starts at " << b.h1 << ":" << b.m1;
        // Lengths wrap at midnight: 22:00 to 07:00 gives (420 − 1320 + 1440) % 1440 = 540 minutes.
        // A zero length is refused, so a single line running from a time to the same time fails,
        // and the total must be exactly one day of 1440 minutes.
        const int length = ((a.h2 * 60 + a.m2) - (a.h1 * 60 + a.m1) + 1440) % 1440;
        if (length == 0)
            return ::testing::AssertionFailure() << "line " << j << " is empty";
        total += length;
    }
    if (total != 1440)
        return ::testing::AssertionFailure() << "the lines cover " << total << " minutes";
    return ::testing::AssertionSuccess();
}

TCampsite bigCamp()
{
    TCampsite camp;
    // Builds names as the prefix plus a two-digit number, so list("OC_BED", 18) gives OC_BED_01 to
    // OC_BED_18.
    auto list = [](const char* prefix, int count) {
        QStringList l;
        for (int i = 1; i <= count; ++i)
            l << QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i, 2, 10, QLatin1Char('0'));
        return l;
    };
    camp.lists[Campsite::Sleep] = list("OC_BED", 18);
    camp.lists[Campsite::Guard] = list("OC_GUARD", 4);
    camp.lists[Campsite::Stand] = list("OC_STAND", 8);
    camp.lists[Campsite::SitCampfire] = list("OC_FIRE", 4);
    camp.lists[Campsite::SitBench] = list("OC_BENCH", 3);
    camp.lists[Campsite::Smalltalk] = list("OC_TALK", 6);
    camp.lists[Campsite::Pee] = list("OC_PEE", 3);
    return camp;
}

}  // namespace

TEST(BatchNpcs, IdsVoicesAndWrittenBackFields)
{
    struct Row {
        const char* what;
        bool male;
        QString startVoice, routines, waypoint;
        std::vector<int> voices;
        QString voiceBack, routinesBack, waypointBack;
    };
    // Each row sets gender and the three fields, then pins the voices given to the NPCs and the
    // text written back to each field.
    const Row rows[] = {
        {"male voices wrap after 14", true, "14", "12", "", {14, 1, 3}, "14", "9", "1"},
        {"female voices alternate", false, "16", "0", "5", {16, 17, 16}, "16", "2", "5"},
        {"a voice outside the cycle starts at its first", true, "15", "8", "1", {1, 3, 4}, "1", "8", "1"},
        {"empty fields take their defaults", false, "", "", "", {16, 17, 16}, "16", "8", "1"},
    };
    for (const Row& r : rows) {
        BatchNpcFields f = threeNames();
        f.male = r.male;
        f.startVoice = r.startVoice;
        f.routines = r.routines;
        f.waypoint = r.waypoint;
        // Every row uses the same seed, so rows differ only by their inputs.
        SeededRandom random(1);
        const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
        ASSERT_TRUE(run.error.isEmpty()) << r.what;
        for (int i = 0; i < 3; ++i) {
            const BatchDocument* d = npcDocument(run, i);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->dialog.NPCVOICE, r.voices[std::size_t(i)]) << r.what << " NPC " << i;
            // Without an ID list, file names take IDs 901, 902, 903 in name order.
            EXPECT_EQ(d->fileName, QStringLiteral("NPC_%1_%2.d").arg(901 + i).arg(f.names[i])) << r.what;
            EXPECT_TRUE(d->lines.contains(
                QStringLiteral("  voice                            = %1;").arg(r.voices[std::size_t(i)])))
                << r.what;
        }
        EXPECT_EQ(f.startVoice, r.voiceBack) << r.what;
        EXPECT_EQ(f.routines, r.routinesBack) << r.what;
        EXPECT_EQ(f.waypoint, r.waypointBack) << r.what;
        // Without an ID list, the start ID written back is 901.
        EXPECT_EQ(f.startId, QStringLiteral("901")) << r.what;
    }
}

TEST(BatchNpcs, GenericModeCountsTheWaypointUp)
{
    struct Row {
        QString wp;
        QStringList inserted;
    };
    // Trailing digits are counted up with their width kept: 009 gives 010 and 011, while 98 grows
    // to 99 and then 100.
    const Row rows[] = {
        {"5", {"5", "6", "7"}},
        {"009", {"009", "010", "011"}},
        {"OC_CAMP_98", {"OC_CAMP_98", "OC_CAMP_99", "OC_CAMP_100"}},
        {"OC_FIRE", {"OC_FIRE", "OC_FIRE", "OC_FIRE"}},  // nothing to count: every NPC at the same place
    };
    for (const Row& r : rows) {
        BatchNpcFields f = threeNames();
        f.waypoint = r.wp;
        SeededRandom random(2);
        const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
        ASSERT_EQ(run.output.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run.output[i],
                      QStringLiteral("  Wld_InsertNpc(NPC_%1_%2,\"%3\");").arg(901 + i).arg(f.names[i], r.inserted[i]));
            const auto day = routineLines(npcDocument(run, i)->lines);
            ASSERT_FALSE(day.empty());
            // The first routine line of each NPC is at its insertion waypoint.
            EXPECT_EQ(day.front().wp, r.inserted[i]);
            EXPECT_TRUE(coversTheDay(day)) << r.wp.toStdString();
        }
    }
}

TEST(BatchNpcs, DocumentsOfARun)
{
    BatchNpcFields f = threeNames();
    f.createdBy = QStringLiteral("Kestrovar");
    SeededRandom random(3);
    const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
    ASSERT_EQ(run.documents.size(), 6u);
    // Documents alternate NPC file and dialogue file, so index 1 is Orlun's dialogue.
    EXPECT_EQ(run.documents[1].folder, QStringLiteral("saves/dialogs/"));
    EXPECT_EQ(run.documents[1].fileName, QStringLiteral("DIA_NPC_901_Orlun.d"));
    EXPECT_EQ(run.documents[1].dialog.NPC, QStringLiteral("NPC_901_Orlun"));
    EXPECT_TRUE(
        run.documents[1].lines.join(QLatin1Char('\n')).contains(QStringLiteral("instance Dia_Orlun_Exit (C_INFO)")));
    EXPECT_TRUE(run.documents[0].lines.join(QLatin1Char('\n')).contains(QStringLiteral("CREATED BY KESTROVAR")));
    EXPECT_TRUE(run.documents[0].lines.contains(QStringLiteral("instance NPC_901_Orlun (Npc_Default)")));
    EXPECT_EQ(run.report, QStringList({"Created 3 NPCs."}));

    // Without dialogue files only the three NPC documents remain; a fresh generator with the same
    // seed keeps the draws the same.
    f.createDialogFiles = false;
    SeededRandom again(3);
    EXPECT_EQ(GenerateNpcs(f, TCampsite(), again, identity(), english).documents.size(), 3u);
}

TEST(BatchNpcs, ListsThatDoNotFitAreSwitchedOff)
{
    struct Row {
        const char* what;
        QStringList ids, voices;
        QStringList report;
        bool idsOn, voicesOn;
    };
    // A list that does not fit adds a warning before the count line, is not used, and has its
    // enabled flag cleared in the fields.
    const Row rows[] = {
        {"fitting lists are used", {"7", "8", "20"}, {"5", "5", "6"}, {"Created 3 NPCs."}, true, true},
        {"too few ids",
         {"7", "8"},
         {"5", "5", "6"},
         {"Warning: The number of IDs differs from the number of names (the list has been disabled).",
          "Created 3 NPCs."},
         false,
         true},
        {"an empty voice line",
         {"7", "8", "20"},
         {"5", "", "6"},
         {"Warning: A voice line is empty (the list has been disabled).", "Created 3 NPCs."},
         true,
         false},
    };
    for (const Row& r : rows) {
        BatchNpcFields f = threeNames();
        f.ids = r.ids;
        f.voices = r.voices;
        f.idsEnabled = f.voicesEnabled = true;
        SeededRandom random(4);
        const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
        EXPECT_EQ(run.report, r.report) << r.what;
        EXPECT_EQ(f.idsEnabled, r.idsOn) << r.what;
        EXPECT_EQ(f.voicesEnabled, r.voicesOn) << r.what;
        // The third NPC takes ID 20 from the list when the list is used, and 903 otherwise.
        EXPECT_EQ(npcDocument(run, 2)->fileName,
                  r.idsOn ? QStringLiteral("NPC_20_Tevin.d") : QStringLiteral("NPC_903_Tevin.d"))
            << r.what;
        // Voice 6 comes from the list; 4 is the third generated voice after 1 and 3.
        EXPECT_EQ(npcDocument(run, 2)->dialog.NPCVOICE, r.voicesOn ? 6 : 4) << r.what;
        EXPECT_EQ(f.startId, r.idsOn ? QStringLiteral("7") : QStringLiteral("901")) << r.what;
    }
    BatchNpcFields f = threeNames();
    f.idsEnabled = true;
    f.ids = {"7", "8"};
    // validationLine joins one message per mismatching list; it returns an empty string when both
    // lists match the three names.
    EXPECT_EQ(validationLine(f, english), QStringLiteral("IDs do not match the names! "));
    f.voicesEnabled = true;
    EXPECT_EQ(validationLine(f, english), QStringLiteral("IDs do not match the names! Voices do not match the names!"));
    f.ids << QStringLiteral("9");
    f.voices = {"1", "1", "1"};
    EXPECT_EQ(validationLine(f, english), QString());
}

TEST(BatchNpcs, HostileNameLinesAreRefusedBeforeAnythingIsMade)
{
    struct Row {
        QStringList names;
        const char* error;
    };
    // Refused lines are an empty one, one with a space, path characters, a backslash, a semicolon
    // and a non-ASCII letter; an empty list gets its own message without a line number.
    const Row rows[] = {
        {{"Orlun", "", "Brask"}, "Line 2: the name is empty."},
        {{"Orlun", "Old Brask"}, "Line 2: \"Old Brask\" is no valid name"},
        {{"../../evil"}, "Line 1: \"../../evil\" is no valid name"},
        {{"a\\b"}, "Line 1:"},
        {{"Brask;"}, "Line 1:"},
        {{"Žofie"}, "Line 1:"},
        {{}, "The list of NPC names is empty."},
    };
    for (const Row& r : rows) {
        BatchNpcFields f;
        f.names = r.names;
        // The copy shows that a refused run writes nothing back, here checked on startId.
        const BatchNpcFields before = f;
        SeededRandom random(5);
        const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
        EXPECT_TRUE(run.error.startsWith(QLatin1String(r.error))) << run.error.toStdString();
        EXPECT_TRUE(run.documents.empty());
        EXPECT_TRUE(run.output.isEmpty());
        EXPECT_EQ(f.startId, before.startId);
    }
    // Two lines that would make the same instance and file.
    BatchNpcFields f;
    f.names = {QStringLiteral("Orlun"), QStringLiteral("orlun")};
    f.idsEnabled = true;
    f.ids = {QStringLiteral("901"), QStringLiteral("901")};
    SeededRandom random(5);
    const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
    EXPECT_TRUE(run.error.startsWith(QLatin1String("Line 2: NPC_901_orlun is already made")))
        << run.error.toStdString();
    EXPECT_TRUE(run.documents.empty());

    // One name twice: the NPCs differ by their ids, but their exit dialogues would share one instance.
    BatchNpcFields twice;
    twice.names = {QStringLiteral("Orlun"), QStringLiteral("Brask"), QStringLiteral("ORLUN")};
    SeededRandom again(5);
    EXPECT_TRUE(GenerateNpcs(twice, TCampsite(), again, identity(), english)
                    .error.startsWith(QLatin1String("Line 3: the name ORLUN is used by line 1 already")));
    twice.createDialogFiles = false;
    EXPECT_TRUE(GenerateNpcs(twice, TCampsite(), again, identity(), english).error.isEmpty());
}

TEST(BatchNpcs, IntelligentWithoutCampFallsBack)
{
    BatchNpcFields f = threeNames();
    f.intelligent = true;
    SeededRandom random(6);
    const BatchRun run = GenerateNpcs(f, TCampsite(), random, identity(), english);
    // With no camp the intelligent flag is cleared, a warning comes first in the report, and
    // generic waypoints start at 1, so the second NPC is inserted at 2.
    EXPECT_FALSE(f.intelligent);
    EXPECT_EQ(run.report.first(), QStringLiteral("Warning: No camp defined, so generic routines are used."));
    EXPECT_EQ(run.output[1], QStringLiteral("  Wld_InsertNpc(NPC_902_Brask,\"2\");"));
}

TEST(IntelligentPlan, NightGuardSleepsByDayInOneLine)
{
    TCampsite camp;
    camp.lists[Campsite::Sleep] = {QStringLiteral("BED0"), QStringLiteral("BED1")};
    camp.lists[Campsite::Guard] = {QStringLiteral("POST")};
    SeededRandom random(7);
    const IntelligentPlan plan = planIntelligentRoutines(camp, {"A", "B", "C"}, {8, true, false}, random, english);
    ASSERT_EQ(plan.NPCS.size(), 3u);
    const std::vector<int> guardCodes = {BatchActivity::SmokeJoint, BatchActivity::StandArmsCrossed,
                                         BatchActivity::StandGuarding};
    // A guard entry is one that is used, is at the post, and has one of the three guard activity
    // codes.
    auto isGuard = [&](const TTA& e) {
        return e.USED && e.WP == QLatin1String("POST") &&
               std::find(guardCodes.begin(), guardCodes.end(), e.TA) != guardCodes.end();
    };
    // NPC 0: bed 0 at night, the post in slotStarts 1 to 7 (the codes change, so nothing merges).
    const auto& a = plan.NPCS[0].DAY;
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0].TA, BatchActivity::Sleep);
    EXPECT_EQ(a[0].WP, QStringLiteral("BED0"));
    // Each guard entry has a different code from the one before, so the eight entries stay
    // separate.
    for (std::size_t k = 1; k < 8; ++k) {
        EXPECT_TRUE(isGuard(a[k])) << k;
        EXPECT_NE(a[k].TA, a[k - 1].TA) << k;
    }
    // NPC 1: bed 1 at night.
    EXPECT_EQ(plan.NPCS[1].DAY[0].WP, QStringLiteral("BED1"));
    // NPC 2: the post at night, bed 0 from slot 1 to 3 as one entry.
    const auto& c = plan.NPCS[2].DAY;
    EXPECT_TRUE(isGuard(c[0]));
    EXPECT_EQ(c[1].TA, BatchActivity::Sleep);
    EXPECT_EQ(c[1].WP, QStringLiteral("BED0"));
    EXPECT_EQ(c[1].STARTTIME, plan.slotStarts[1]);
    EXPECT_EQ(c[2].STARTTIME, plan.slotStarts[4]);
    EXPECT_FALSE(c[2].USED);
    const QStringList lines = WriteIntelligentRoutines(plan, 2);
    // Unused entries are still written as sleep lines, but without a waypoint, which is why five
    // lines contain TA_Sleep.
    ASSERT_EQ(lines.size(), 6) << "one guard line, one sleep line, four empty entries";
    EXPECT_EQ(lines.filter(QStringLiteral("TA_Sleep(")).size(), 5);
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(",\"\");"))) << "an empty entry has no waypoint";
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  TA_Sleep(07,")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",13,"))) << lines[1].toStdString();
    // Index 2 of the third NPC's day is reported as entry 3, counting from one.
    EXPECT_TRUE(plan.report.contains(QStringLiteral("Warning: NPC C has no activity in routine entry 3.")));
    // The post is guarded around the clock: NPC 2 by night, NPC 0 by day.
    EXPECT_TRUE(plan.report.filter(QStringLiteral("Guard post")).isEmpty()) << plan.report.join('\n').toStdString();
}

TEST(IntelligentPlan, PeeBreakInASlotLateInItsHour)
{
    TCampsite camp;
    camp.lists[Campsite::Stand] = {QStringLiteral("STAND")};
    camp.lists[Campsite::Pee] = {QStringLiteral("TREE")};
    // Minutes of the eight slotStarts (13:50 in slot 4); the stand code 7 (Smoke_Joint); per slot the only spot, with
    // the code changed (to 8) where it would repeat; the pee break: no skip, entry 4, the only tree, minute 25 + 5.
    ScriptedRandom random({0, 0, 0, 0, 50, 0, 0, 0,  //
                           0,                        //
                           0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 5});
    const IntelligentPlan plan = planIntelligentRoutines(camp, {"A"}, {8, true, true}, random, english);
    const QStringList expected = {"  TA_Smoke_Joint(22,00,07,00,\"STAND\");",
                                  "  TA_Stand_ArmsCrossed(07,00,09,00,\"STAND\");",
                                  "  TA_Smoke_Joint(09,00,11,00,\"STAND\");",
                                  "  TA_Stand_ArmsCrossed(11,00,13,30,\"STAND\");",
                                  "  TA_Pee(13,30,13,45,\"TREE\");",
                                  "  TA_Smoke_Joint(13,45,15,00,\"STAND\");",
                                  "  TA_Stand_ArmsCrossed(15,00,17,00,\"STAND\");",
                                  "  TA_Smoke_Joint(17,00,19,00,\"STAND\");",
                                  "  TA_Stand_ArmsCrossed(19,00,22,00,\"STAND\");"};
    EXPECT_EQ(WriteIntelligentRoutines(plan, 0), expected);
    EXPECT_TRUE(plan.report.isEmpty()) << plan.report.join('\n').toStdString();
}

TEST(IntelligentPlan, SmalltalkGroups)
{
    struct Row {
        const char* what;
        bool pairs;
        int waypoints;
        int npcs;
        bool talks;
        bool warned;
        const char* unused;  // the waypoint of an incomplete group
    };
    // Smalltalk needs whole groups, pairs or triples by camp.inPairs. Waypoints left over after
    // the last whole group, such as TALK2 with three waypoints in pairs, must stay empty and draw
    // a warning.
    const Row rows[] = {
        {"pairs, two NPCs", true, 2, 2, true, false, ""},
        {"triples, two NPCs", false, 3, 2, false, false, ""},
        {"triples, three NPCs", false, 3, 3, true, false, ""},
        {"pairs, three waypoints", true, 3, 4, true, true, "TALK2"},
        {"triples, five waypoints", false, 5, 6, true, true, "TALK4"},
        {"pairs, one waypoint", true, 1, 4, false, true, ""},
    };
    for (const Row& r : rows) {
        TCampsite camp;
        camp.inPairs = r.pairs;
        for (int i = 0; i < r.waypoints; ++i)
            camp.lists[Campsite::Smalltalk] << QStringLiteral("TALK%1").arg(i);
        QStringList names;
        for (int i = 0; i < r.npcs; ++i)
            names << QStringLiteral("N%1").arg(i);
        SeededRandom random(8);
        const IntelligentPlan plan = planIntelligentRoutines(camp, names, {8, true, true}, random, english);
        int talking = 0;
        for (const TNPC& npc : plan.NPCS)
            for (const TTA& e : npc.DAY)
                if (e.USED && e.TA == BatchActivity::Smalltalk) {
                    ++talking;
                    EXPECT_NE(e.WP, QLatin1String(r.unused)) << r.what << ": nobody to talk to there";
                }
        EXPECT_EQ(talking > 0, r.talks) << r.what;
        // Each slot's talkers stand at whole groups (read before neighbouring entries merge: per slot start).
        for (std::size_t k = 1; k < plan.slotStarts.size(); ++k) {
            QSet<QString> places;
            for (const TNPC& npc : plan.NPCS)
                for (std::size_t j = 0; j < npc.DAY.size(); ++j) {
                    const TTA& e = npc.DAY[j];
                    const TTimePoint end = npc.DAY[(j + 1) % npc.DAY.size()].STARTTIME;
                    // Converts a time to minutes since 22:00, where the day starts: 07:00 gives
                    // (420 + 1440 − 1320) % 1440 = 540, and 22:00 gives 0.
                    const auto at = [](const TTimePoint& t) { return (t.H * 60 + t.M + 1440 - 22 * 60) % 1440; };
                    const int slot = at(plan.slotStarts[k]);
                    // An entry covers a slot when it starts at or before it and the next entry
                    // starts after it; the last entry runs to the day's end and covers any later
                    // slot.
                    if (e.USED && e.TA == BatchActivity::Smalltalk && at(e.STARTTIME) <= slot &&
                        (j + 1 == npc.DAY.size() || slot < at(end)))
                        places.insert(e.WP);
                }
            const int size = r.pairs ? 2 : 3;
            for (const QString& place : places) {
                // mid(4) drops TALK; the group's first index is rounded down to a multiple of the
                // size, so TALK3 in pairs gives 3 / 2 × 2 = 2, and TALK2 and TALK3 must both be
                // taken.
                const int first = place.mid(4).toInt() / size * size;
                for (int x = first; x < first + size; ++x)
                    EXPECT_TRUE(places.contains(QStringLiteral("TALK%1").arg(x))) << r.what << " slot " << k;
            }
        }
        // A smalltalk warning appears exactly in the rows marked warned.
        EXPECT_EQ(!plan.report.filter(QStringLiteral("smalltalk")).isEmpty(), r.warned) << r.what;
    }
}

TEST(IntelligentPlan, NoWaypointIsSharedAndEveryDayIsWhole)
{
    // Without peeing places: a pee break late in its hour hands the spot back up to a quarter hour before the
    // slot's start (see docs/GENERATORS.md).
    TCampsite camp = bigCamp();
    camp.lists[Campsite::Pee].clear();
    // Three seeds with rotation on and off, each over 30 NPCs, test that the rules below hold for
    // more than one draw.
    for (unsigned seed : {11u, 12u, 13u}) {
        for (bool rotate : {true, false}) {
            QStringList names;
            for (int i = 0; i < 30; ++i)
                names << QStringLiteral("Npc%1").arg(i);
            SeededRandom random(seed);
            const IntelligentPlan plan = planIntelligentRoutines(camp, names, {8, true, rotate}, random, english);
            std::vector<std::vector<RoutineLine>> days;
            for (int i = 0; i < 30; ++i)
                days.push_back(routineLines(WriteIntelligentRoutines(plan, i)));
            // At any minute of the day each waypoint holds at most one NPC.
            for (int minute = 0; minute < 1440; minute += 5) {
                QSet<QString> taken;
                for (const auto& day : days) {
                    for (const RoutineLine& l : day) {
                        const int from = l.h1 * 60 + l.m1;
                        const int length = (l.h2 * 60 + l.m2 - from + 1440) % 1440;
                        // An interval test with wrap: a line from 22:00 (1320) lasting 540 minutes
                        // covers minute 60, since (60 − 1320 + 1440) % 1440 = 180 < 540. Lines
                        // without a waypoint hold no place.
                        if ((minute - from + 1440) % 1440 < length && !l.wp.isEmpty()) {
                            EXPECT_FALSE(taken.contains(l.wp)) << l.wp.toStdString() << " at minute " << minute;
                            taken.insert(l.wp);
                        }
                    }
                }
            }
            for (std::size_t i = 0; i < days.size(); ++i)
                EXPECT_TRUE(coversTheDay(days[i])) << "NPC " << i;
        }
    }
}

TEST(BatchNpcs, ThirtyIntelligentNpcsPassTheCheck)
{
    BatchNpcFields f;
    f.names.clear();
    const char* stems[] = {"Orlun", "Brask", "Tevin", "Kardo", "Mulgar", "Ysra"};
    for (int i = 0; i < 30; ++i)
        f.names << QStringLiteral("%1%2").arg(QLatin1String(stems[i % 6])).arg(i);
    f.intelligent = true;
    f.randomArmour = true;
    SeededRandom random(21);
    const BatchRun run = GenerateNpcs(f, bigCamp(), random, identity(), english);
    ASSERT_TRUE(run.error.isEmpty());
    // Sixty documents, an NPC file and a dialogue file per name, and one insertion line per NPC.
    ASSERT_EQ(run.documents.size(), 60u);
    ASSERT_EQ(run.output.size(), 30);

    SyntaxResults results;
    AdvancedCheckRun check(results, english);
    check.start();
    for (const BatchDocument& d : run.documents)
        check.CheckText(d.folder + d.fileName, d.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    check.finish();
    EXPECT_EQ(check.ERRORS, 0) << results.lines.join('\n').toStdString();
    EXPECT_EQ(check.filesChecked(), 60);

    for (int i = 0; i < 30; ++i) {
        const auto day = routineLines(npcDocument(run, i)->lines);
        EXPECT_TRUE(coversTheDay(day)) << "NPC " << i;
        EXPECT_EQ(day.front().h1, 22) << "the day plan starts with the night";
        // The NPC is inserted at its second entry's waypoint, a place of the camp.
        EXPECT_FALSE(run.output[i].contains(QStringLiteral(",\"1\");"))) << run.output[i].toStdString();
    }
}

TEST(BatchNpcs, GeneratorsOfTheLists)
{
    QString start = QStringLiteral("");
    // An empty start is replaced by 901 and written back.
    EXPECT_EQ(GenerateIds(start, 3), QStringList({"901", "902", "903"}));
    EXPECT_EQ(start, QStringLiteral("901"));
    struct Row {
        bool male;
        QString start;
        QStringList voices;
    };
    const Row rows[] = {
        {false, "16", {"16", "17", "16", "17", "16"}},
        {true, "13", {"13", "14", "1", "3", "4"}},
        {true, "", {"1", "3", "4", "5", "6"}},
        {false, "", {"16", "17", "16", "17", "16"}},
    };
    for (const Row& r : rows) {
        QString s = r.start;
        EXPECT_EQ(GenerateVoices(s, r.male, 5), r.voices);
    }
    // Syllables: a vowel start (draw 0 of 3), three syllables (1 + 2), "kr"+"ou", "b"+"e", "z"+"ei".
    ScriptedRandom random({0, 7, 1, 22, 7, 1, 1, 0, 8});
    EXPECT_EQ(GenerateSyllableName(false, random), QStringLiteral("Oukroubezei"));
    ScriptedRandom basic({1, 0, 7, 0, 20, 5});
    EXPECT_EQ(GenerateSyllableName(true, basic), QStringLiteral("Chaxy"));
    // ranges records each range requested, one per draw, and each scripted draw lies below its
    // range.
    EXPECT_EQ(basic.ranges, std::vector<int>({3, 3, 21, 6, 21, 6}));
}

TEST(BatchNpcs, FieldFilesRoundTrip)
{
    QTemporaryDir dir;
    const QStringList names = {"Orlun", "Brask"};
    const QStringList output = {"  Wld_InsertNpc(NPC_901_Orlun,\"1\");"};
    // An empty string means the save succeeded; the same number is passed to saving and loading.
    ASSERT_EQ(saveFieldFiles(dir.path(), names, output, {"901", "902"}, {}, 1252), QString());
    // The ID and voice lists are prefilled, so the load must replace them; the empty voice list
    // comes back empty.
    QStringList n2, o2, i2 = {"x"}, v2 = {"y"};
    loadFieldFiles(dir.path(), n2, o2, i2, v2, 1252);
    EXPECT_EQ(n2, names);
    EXPECT_EQ(o2, output);
    EXPECT_EQ(i2, QStringList({"901", "902"}));
    EXPECT_EQ(v2, QStringList());
    QStringList untouched = {"keep"};
    QTemporaryDir empty;
    // Loading from a folder without field files leaves the lists as they were.
    loadFieldFiles(empty.path(), untouched, o2, i2, v2, 1252);
    EXPECT_EQ(untouched, QStringList({"keep"}));
}

TEST(BatchNpcs, BuiltInNameList)
{
    const QStringList names = loadNameList(QStringLiteral(MERVALIND_DATA_DIR "data/npc_names.dat"));
    ASSERT_EQ(names.size(), 5548);
    EXPECT_EQ(names.first(), QStringLiteral("Aache"));
    EXPECT_EQ(names.last(), QStringLiteral("Zythyx"));
    EXPECT_TRUE(checkNpcNames(names).isEmpty()) << "every name can be part of an instance name";
    // Strictly ascending without case means the list is sorted and no two names are equal ignoring
    // case.
    for (int i = 1; i < names.size(); ++i)
        ASSERT_LT(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << "sorted and distinct at " << i;
    // A missing file gives an empty list.
    EXPECT_TRUE(loadNameList(QStringLiteral("/nonexistent/npc_names.dat")).isEmpty());
}
