/*
 * Plans a day of camp routines for a batch of NPCs and builds the batch's NPC scripts, dialogue
 * files and Wld_InsertNpc lines. GenerateNpcs checks the names and the id and voice lists, fills
 * empty fields with defaults and builds every instance name before anything is made. When a camp
 * is set, it calls planIntelligentRoutines. Each CreateNPC call then gets a writer that renders
 * that NPC's part of the plan through WriteIntelligentRoutines. The plan is a grid of R day slots:
 * each NPC has one entry per slot, and each waypoint has one occupied flag per slot. Stages fill
 * it in order (guards, beds, night guards, smalltalk, spots, pee breaks) and only take slots that
 * are still free.
 */
#include "generators/BatchNpcs.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "generators/CodeConventions.h"
#include "generators/DialogGenerator.h"
#include "generators/GeneratorLines.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace BatchActivity {

// Maps an activity code to its routine function by its position in the list; a code outside 0 to
// 12 gives the first name, "TA_Sleep".
QString routineName(int code)
{
    static const QStringList names = {
        QStringLiteral("TA_Sleep"),          QStringLiteral("TA_Pee"),          QStringLiteral("TA_Play_Lute"),
        QStringLiteral("TA_Practice_Sword"), QStringLiteral("TA_Sit_Bench"),    QStringLiteral("TA_Sit_Campfire"),
        QStringLiteral("TA_Smalltalk"),      QStringLiteral("TA_Smoke_Joint"),  QStringLiteral("TA_Stand_ArmsCrossed"),
        QStringLiteral("TA_Stand_Drinking"), QStringLiteral("TA_Stand_Eating"), QStringLiteral("TA_Stand_Guarding"),
        QStringLiteral("TA_Stand_WP")};
    return names.value(code, names.first());
}

// Marks the codes a standing spot may redraw; the range test relies on SmokeJoint to StandWP being
// consecutive codes.
bool isStanding(int code)
{
    return code == PlayLute || code == PracticeSword || (code >= SmokeJoint && code <= StandWP);
}

}  // namespace BatchActivity

namespace {

using namespace BatchActivity;

// Pads a routine time to two digits, e.g. 7 gives "07" while 22 stays "22".
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// A uniform draw from `codes` that differs from `previous`. The draw is made among the codes that qualify, so it
// never has to be repeated (the same chances as drawing until the result differs).
int drawDiffering(const std::vector<int>& codes, int previous, RandomSource& random)
{
    // The code sets are distinct and `previous` removes at most one of them, so `choices` keeps at
    // least two entries.
    std::vector<int> choices;
    for (int c : codes)
        if (c != previous)
            choices.push_back(c);
    return choices.at(std::size_t(random.Rnd(int(choices.size()))));
}

// GetGuardTARandom: 7, 8 or 11, not the previous code.
int GetGuardTARandom(int previous, RandomSource& random)
{
    return drawDiffering({SmokeJoint, StandArmsCrossed, StandGuarding}, previous, random);
}

// GetStandTARandom: 7, 8, 11, 2, 10 or 9, not the previous code.
int GetStandTARandom(int previous, RandomSource& random)
{
    return drawDiffering({SmokeJoint, StandArmsCrossed, StandGuarding, PlayLute, StandEating, StandDrinking}, previous,
                         random);
}

// A uniform draw of an NPC index below n that is none of `taken`.
int drawOtherNpc(int n, std::vector<int> taken, RandomSource& random)
{
    // Sorting lets one ascending pass push r past every taken index, which turns r into the r-th
    // free index: with n 5 and taken {1, 3}, r 0, 1 and 2 give 0, 2 and 4. n must exceed the
    // number of taken indices.
    std::sort(taken.begin(), taken.end());
    int r = random.Rnd(n - int(taken.size()));
    for (int t : taken)
        if (r >= t)
            ++r;
    return r;
}

// Each non-blank line, trimmed, becomes a waypoint with one free flag per slot; `slotStarts` is
// the slot count R here.
void fillRoutine(TRoutine& routine, const QStringList& lines, int slotStarts)
{
    for (const QString& line : lines) {
        const QString name = line.trimmed();
        if (!name.isEmpty())
            routine.WPS.push_back({name, std::vector<bool>(std::size_t(slotStarts), false)});
    }
}

// Fills only the NPC's entry for slot k; callers mark the waypoint's flag for that slot
// themselves.
void give(TNPC& npc, int k, int code, const QString& wp)
{
    TTA& e = npc.DAY[std::size_t(k)];
    e.USED = true;
    e.TA = code;
    e.WP = wp;
}

}  // namespace

IntelligentPlan planIntelligentRoutines(const TCampsite& camp, const QStringList& names, const PlanOptions& options,
                                        RandomSource& random, const LanguageText& language)
{
    // R is the number of slots: the night slot 0 plus at least one day slot.
    const int R = std::clamp(options.routines, 2, 9);
    IntelligentPlan plan;
    TCamp& c = plan.CAMP;
    fillRoutine(c.SLEEP, camp.lists[Campsite::Sleep], R);
    fillRoutine(c.GUARD, camp.lists[Campsite::Guard], R);
    fillRoutine(c.STAND, camp.lists[Campsite::Stand], R);
    fillRoutine(c.SITCAMPFIRE, camp.lists[Campsite::SitCampfire], R);
    fillRoutine(c.SITBENCH, camp.lists[Campsite::SitBench], R);
    fillRoutine(c.SMALLTALK, camp.lists[Campsite::Smalltalk], R);
    fillRoutine(c.PEE, camp.lists[Campsite::Pee], R);

    // Slot 0 starts at 22 h and slot k at 2k + 5 h, so R 8 gives 22, 7, 9, 11, 13, 15, 17 and 19
    // h, each at a random minute from 0 to 59.
    for (int k = 0; k < R; ++k)
        plan.slotStarts.push_back({k == 0 ? 22 : 2 * k + 5, random.Rnd(60)});
    const int n = int(names.size());
    for (const QString& name : names) {
        TNPC npc;
        npc.NAME = name;
        // One unused entry per slot with code 0, so DAY index k is slot k until step 6 inserts
        // entries.
        for (const TTimePoint& start : plan.slotStarts)
            npc.DAY.push_back({false, start, 0, QString()});
        plan.NPCS.push_back(npc);
    }
    std::vector<TNPC>& npcs = plan.NPCS;
    auto slot = [](TNPC& npc, int k) -> TTA& { return npc.DAY[std::size_t(k)]; };
    auto post = [&c](int j) -> TWP& { return c.GUARD.WPS[std::size_t(j)]; };
    auto bed = [&c](int j) -> TWP& { return c.SLEEP.WPS[std::size_t(j)]; };
    const int g = int(c.GUARD.WPS.size());
    const int s = int(c.SLEEP.WPS.size());
    const QString warning = GenLang::text(language, GenLang::BatchWarning) + QLatin1Char(' ');

    // 1. Rotating guards: per day slot the NPCs without a night post take the posts in turn; each post gets one
    // guard a slot while somebody is left (posts beyond the pool stay free and are reported below).
    const int m = n - g;
    // Only NPCs 0 to m - 1 enter the pool, so the last g NPCs stay out of the day rotation.
    if (options.rotateGuards && m >= 1 && g >= 1) {
        for (int k = 1; k < R; ++k) {
            std::vector<int> pool(static_cast<std::size_t>(m));
            for (int i = 0; i < m; ++i)
                pool[std::size_t(i)] = i;
            for (int j = 0; j < g && !pool.empty(); ++j) {
                // A random pool NPC takes post j and leaves the pool, so nobody holds two posts in
                // one slot; the guard activity differs from the NPC's activity in the slot before.
                const int at = random.Rnd(int(pool.size()));
                TNPC& npc = npcs[std::size_t(pool[std::size_t(at)])];
                give(npc, k, GetGuardTARandom(slot(npc, k - 1).TA, random), post(j).NAME);
                post(j).DAY[std::size_t(k)] = true;
                pool.erase(pool.begin() + at);
            }
        }
    }

    // 2. Day guards without rotation, and the night's beds. `last` is the last NPC that got a bed, -1 for none,
    // so the night guards start right after it (NPC 0 included when nobody got a bed).
    int last = -1;
    // The bound n - g leaves the last g NPCs without a day post or a bed here. Example: n 10, g 2
    // and s 8 put NPCs 0 to 7 in beds 0 to 7, and last becomes 7.
    for (int i = 0; i < n - g; ++i) {
        TNPC& npc = npcs[std::size_t(i)];
        // Without rotation, NPC i holds post i in every day slot.
        if (!options.rotateGuards && i < g) {
            for (int k = 1; k < R; ++k) {
                give(npc, k, GetGuardTARandom(slot(npc, k - 1).TA, random), post(i).NAME);
                post(i).DAY[std::size_t(k)] = true;
            }
        }
        if (i < s) {
            give(npc, 0, Sleep, bed(i).NAME);
            bed(i).DAY[0] = true;
            last = i;
        }
    }

    // 3. Night guards: guard post t at night, then bed t for the first three day slotStarts. A night guard number
    // without a post of its own (more NPCs than posts and beds) keeps the night free for the campfire and standing
    // spots below and still sleeps by day. Entries the rotation already gave a duty keep it.
    for (int i = last + 1; i < n; ++i) {
        // t counts the night guards. Continuing the example, NPCs 8 and 9 are t 0 and 1: they
        // guard posts 0 and 1 at night and sleep in beds 0 and 1 in slots 1 to 3. A guard from t =
        // s on has no day bed, so the loop stops there.
        const int t = i - last - 1;
        if (t >= s)
            break;
        TNPC& npc = npcs[std::size_t(i)];
        if (t < g && !slot(npc, 0).USED && !post(t).DAY[0]) {
            // Sleep is none of the guard codes, so any of the three guard activities can be drawn.
            give(npc, 0, GetGuardTARandom(Sleep, random), post(t).NAME);
            post(t).DAY[0] = true;
        }
        // Day sleep covers at most slots 1 to 3 and skips slots or beds that are already taken.
        for (int k = 1; k <= 3 && k < R; ++k) {
            if (!slot(npc, k).USED && !bed(t).DAY[std::size_t(k)]) {
                give(npc, k, Sleep, bed(t).NAME);
                bed(t).DAY[std::size_t(k)] = true;
            }
        }
    }

    // 4. Smalltalk in pairs or triples. Only waypoints of complete groups are drawn: a waypoint of an incomplete
    // last group has no partner to talk to (the report warns of it).
    const int groupSize = camp.inPairs ? 2 : 3;
    const int talk = int(c.SMALLTALK.WPS.size());
    if (talk > 0 && talk % groupSize != 0)
        plan.report << warning + GenLang::text(language, GenLang::BatchSmalltalkGroups) + QLatin1Char(' ') +
                           GenLang::text(language, GenLang::BatchGroupSize) + QStringLiteral(" %1.").arg(groupSize);
    if (talk >= groupSize && n >= groupSize) {
        // Only complete groups are drawn from, e.g. 7 smalltalk waypoints in triples give 6.
        const int usable = talk / groupSize * groupSize;
        for (int i = 0; i < n; ++i) {
            // A conversation is always in a day slot from 1 to R - 1, never at night.
            const int k = 1 + random.Rnd(R - 1);
            std::vector<int> members = {i};
            while (int(members.size()) < groupSize)
                members.push_back(drawOtherNpc(n, members, random));
            const int w = random.Rnd(usable);
            // Rounds down to the start of w's group, e.g. group size 3 and w 4 give the waypoints
            // 3, 4 and 5.
            const int first = w / groupSize * groupSize;
            // All or nothing: a busy member or a taken waypoint drops this NPC's conversation
            // without a retry.
            bool free = true;
            for (int member : members)
                free = free && !slot(npcs[std::size_t(member)], k).USED;
            for (int x = first; x < first + groupSize; ++x)
                free = free && !c.SMALLTALK.WPS[std::size_t(x)].DAY[std::size_t(k)];
            if (!free)
                continue;
            // The initiator stands at w, and the other members take the group's other waypoints in
            // member order, e.g. w 4 puts members[1] at 3 and members[2] at 5.
            give(npcs[std::size_t(i)], k, Smalltalk, c.SMALLTALK.WPS[std::size_t(w)].NAME);
            int next = 1;
            for (int x = first; x < first + groupSize; ++x) {
                c.SMALLTALK.WPS[std::size_t(x)].DAY[std::size_t(k)] = true;
                if (x != w)
                    give(npcs[std::size_t(members[std::size_t(next++)])], k, Smalltalk,
                         c.SMALLTALK.WPS[std::size_t(x)].NAME);
            }
        }
    }

    // 5. Standing and sitting spots, one NPC each per slot.
    struct TTAWP {
        int TA;
        TWP* WP;
    };
    // A standing spot's activity is drawn once for the whole plan; bench and campfire spots keep
    // their fixed code.
    std::vector<TTAWP> pool;
    for (TWP& wp : c.STAND.WPS)
        pool.push_back({GetStandTARandom(Sleep, random), &wp});
    for (TWP& wp : c.SITBENCH.WPS)
        pool.push_back({SitBench, &wp});
    for (TWP& wp : c.SITCAMPFIRE.WPS)
        pool.push_back({SitCampfire, &wp});
    if (!pool.empty()) {
        // The night slot counts as well, so NPCs without a bed or post at night can get a spot.
        for (int k = 0; k < R; ++k) {
            // Each slot starts from a fresh copy, which keeps each spot to one NPC per slot. NPCs
            // left over when the spots run out stay free and are reported in step 8.
            std::vector<TTAWP> left = pool;
            for (TNPC& npc : npcs) {
                if (slot(npc, k).USED)
                    continue;
                if (left.empty())
                    break;
                const int at = random.Rnd(int(left.size()));
                const TTAWP spot = left[std::size_t(at)];
                int code = spot.TA;
                // Keeps an NPC from standing the same way at the same place in two slots in a row;
                // the redraw always gives a different code.
                if (k >= 1 && slot(npc, k - 1).TA == code && slot(npc, k - 1).WP == spot.WP->NAME && isStanding(code))
                    code = GetStandTARandom(code, random);
                give(npc, k, code, spot.WP->NAME);
                spot.WP->DAY[std::size_t(k)] = true;
                left.erase(left.begin() + at);
            }
        }
    }

    // 6. Pee breaks.
    if (!c.PEE.WPS.empty()) {
        // When guards may not leave for a break, the guard and waypoint standing codes are kept as
        // well.
        const std::vector<int> keep =
            options.guardsCanGoPeeing
                ? std::vector<int>{Sleep, Smalltalk}
                : std::vector<int>{Sleep, Smalltalk, SmokeJoint, StandArmsCrossed, StandGuarding, StandWP};
        for (TNPC& npc : npcs) {
            // About one NPC in ten gets no break.
            if (random.Rnd(10) == 0)
                continue;
            // Picks a day slot from 1 to R - 1; each NPC's DAY still has R entries here because
            // each NPC is changed only once.
            const int k = 1 + random.Rnd(int(npc.DAY.size()) - 1);
            TTA& entry = npc.DAY[std::size_t(k)];
            if (std::find(keep.begin(), keep.end(), entry.TA) != keep.end())
                continue;  // an empty entry has code 0 and is left alone as well
            std::vector<TWP*> free;
            for (TWP& wp : c.PEE.WPS)
                if (!wp.DAY[std::size_t(k)])
                    free.push_back(&wp);
            if (free.empty())
                continue;
            TWP* spot = free[std::size_t(random.Rnd(int(free.size())))];
            spot->DAY[std::size_t(k)] = true;
            // The break takes over the entry's start, and the activity resumes 15 minutes later:
            // 9:20 resumes at 9:35. When that would pass minute 59, the break moves to minutes 25
            // to 39, e.g. 9:50 may become 9:31 with a resume at 9:46.
            TTA resume = entry;
            resume.STARTTIME.M = entry.STARTTIME.M + 15;
            if (resume.STARTTIME.M > 59) {
                entry.STARTTIME.M = 25 + random.Rnd(15);
                resume.STARTTIME.M = entry.STARTTIME.M + 15;
            }
            entry.TA = Pee;
            entry.WP = spot->NAME;
            entry.USED = true;
            // The insertion shifts later DAY entries, so the waypoint flags keep indexing by slot
            // and no longer by DAY position.
            npc.DAY.insert(npc.DAY.begin() + k + 1, resume);
        }
    }

    // 7. Neighbouring entries with the same activity at the same place become one.
    for (TNPC& npc : npcs) {
        // The earlier entry stays, so the merged activity runs from its start. The last and first
        // entries are never merged across midnight.
        for (std::size_t j = 1; j < npc.DAY.size();) {
            const TTA& a = npc.DAY[j - 1];
            const TTA& b = npc.DAY[j];
            if (a.USED && b.USED && a.TA == b.TA && a.WP == b.WP)
                npc.DAY.erase(npc.DAY.begin() + std::ptrdiff_t(j));
            else
                ++j;
        }
    }

    // 8. and 9. What is left over.
    for (const TNPC& npc : npcs)
        for (std::size_t j = 0; j < npc.DAY.size(); ++j)
            if (!npc.DAY[j].USED)
                plan.report << warning + GenLang::text(language, GenLang::BatchNpc) + QLatin1Char(' ') + npc.NAME +
                                   QLatin1Char(' ') + GenLang::text(language, GenLang::BatchNoActivity) +
                                   QStringLiteral(" %1.").arg(j + 1);
    // Each guard post is checked slot by slot, the night included.
    for (const TWP& wp : c.GUARD.WPS)
        for (int k = 0; k < R; ++k)
            if (!wp.DAY[std::size_t(k)])
                plan.report << warning + GenLang::text(language, GenLang::BatchGuardPost) + QLatin1Char(' ') + wp.NAME +
                                   QLatin1Char(' ') + GenLang::text(language, GenLang::BatchNotGuarded) +
                                   QStringLiteral("%1.").arg(k + 1);
    return plan;
}

// Renders one NPC's plan as routine calls; an index outside the plan gives no lines.
QStringList WriteIntelligentRoutines(const IntelligentPlan& plan, int i)
{
    QStringList lines;
    if (i < 0 || i >= int(plan.NPCS.size()))
        return lines;
    const std::vector<TTA>& day = plan.NPCS[std::size_t(i)].DAY;
    for (std::size_t j = 0; j < day.size(); ++j) {
        const TTA& e = day[j];
        // Each entry ends where the next one starts, and the last one ends at the night entry's
        // start.
        const TTimePoint& end = day[(j + 1) % day.size()].STARTTIME;
        // An unused entry is still written as TA_Sleep with an empty waypoint.
        lines << SPACESCODE + routineName(e.USED ? e.TA : Sleep) + QLatin1Char('(') + twoDigits(e.STARTTIME.H) +
                     QLatin1Char(',') + twoDigits(e.STARTTIME.M) + QLatin1Char(',') + twoDigits(end.H) +
                     QLatin1Char(',') + twoDigits(end.M) + QStringLiteral(",\"") + (e.USED ? e.WP : QString()) +
                     QStringLiteral("\");");
    }
    return lines;
}

// --- The batch ---------------------------------------------------------------------------------------------

const std::vector<int>& voiceCycle(bool male)
{
    // The male cycle skips 2 and 15, the same wrap GenerateVoices uses.
    static const std::vector<int> men = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    static const std::vector<int> women = {16, 17};
    return male ? men : women;
}

namespace {

// Accepts only a non-empty run of ASCII letters, digits and "_".
bool identifierPart(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar ch : name) {
        const char16_t u = ch.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

// True only for a non-empty line of ASCII digits.
bool allDigits(const QString& line)
{
    if (line.isEmpty())
        return false;
    return std::all_of(line.begin(), line.end(),
                       [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

// Clamps in qint64, so a long number is bounded before it is narrowed to int.
int boundedNumber(const QString& text, int low, int high)
{
    return int(std::clamp<qint64>(digitsValue(text), low, high));
}

constexpr int kHighestId = 999999999;

}  // namespace

// Collects every problem, with 1-based line numbers, instead of stopping at the first; an empty
// list is one problem.
QStringList checkNpcNames(const QStringList& names)
{
    QStringList problems;
    if (names.isEmpty())
        problems << QStringLiteral("The list of NPC names is empty.");
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        if (name.trimmed().isEmpty())
            problems << QStringLiteral("Line %1: the name is empty.").arg(i + 1);
        else if (!identifierPart(name))
            problems << QStringLiteral(
                            "Line %1: \"%2\" is no valid name: use only the letters A-Z and a-z, digits "
                            "and \"_\" (it becomes part of an instance name and of file names).")
                            .arg(i + 1)
                            .arg(name);
    }
    return problems;
}

// Counts up the trailing ASCII digits and keeps their width: "WP_07" gives "WP_08", "WP_09" gives
// "WP_10", "WP_99" gives "WP_100". A name without trailing digits comes back unchanged.
QString nextWaypoint(const QString& waypoint)
{
    int start = int(waypoint.size());
    while (start > 0 && waypoint.at(start - 1).isDigit() && waypoint.at(start - 1).unicode() < 128)
        --start;
    if (start == waypoint.size())
        return waypoint;
    const QString digits = waypoint.mid(start);
    // Count up digit by digit, so any length works and the width is kept (it grows only on "99" -> "100").
    QString next = digits;
    int at = int(next.size()) - 1;
    while (at >= 0) {
        if (next.at(at) == QLatin1Char('9')) {
            next[at] = QLatin1Char('0');
            --at;
        } else {
            next[at] = QChar(next.at(at).unicode() + 1);
            break;
        }
    }
    if (at < 0)
        next.prepend(QLatin1Char('1'));
    return waypoint.left(start) + next;
}

// Nothing goes into run.documents before the names, lists and instance names pass their checks; a
// failed check returns with only run.error set.
BatchRun GenerateNpcs(BatchNpcFields& f, const TCampsite& camp, RandomSource& random, const AppIdentity& identity,
                      const LanguageText& language)
{
    BatchRun run;
    const QStringList problems = checkNpcNames(f.names);
    if (!problems.isEmpty()) {
        run.error = problems.join(QLatin1Char('\n'));
        return run;
    }
    const int n = int(f.names.size());
    auto text = [&language](int line) { return GenLang::text(language, line); };
    const QString warning = text(GenLang::BatchWarning) + QLatin1Char(' ');

    // 2. Lists that do not fit the names are switched off.
    auto countFault = [&](bool& enabled, const QStringList& list, int line) {
        // An enabled list whose line count differs from the name count is reported and switched
        // off.
        if (enabled && list.size() != n) {
            run.report << warning + text(line) + QLatin1Char(' ') + text(GenLang::BatchListDisabled);
            enabled = false;
        }
    };
    // A line that is not a number (a field file edited by hand) counts as empty.
    auto emptyFault = [&](bool& enabled, const QStringList& list, int line) {
        // Reads the first n lines, which is in range only because countFault ran first and
        // switched off every list of another length.
        if (enabled && !std::all_of(list.begin(), list.begin() + n, allDigits)) {
            run.report << warning + text(line) + QLatin1Char(' ') + text(GenLang::BatchListDisabled);
            enabled = false;
        }
    };
    countFault(f.idsEnabled, f.ids, GenLang::BatchIdsCount);
    countFault(f.voicesEnabled, f.voices, GenLang::BatchVoicesCount);
    emptyFault(f.idsEnabled, f.ids, GenLang::BatchIdLineEmpty);
    emptyFault(f.voicesEnabled, f.voices, GenLang::BatchVoiceLineEmpty);

    // 3. to 7. Defaults, the values of the run, and the fields as they are written back.
    if (f.startId.isEmpty())
        f.startId = QStringLiteral("901");
    if (f.startVoice.isEmpty())
        f.startVoice = f.male ? QStringLiteral("1") : QStringLiteral("16");
    if (f.strength.isEmpty())
        f.strength = QStringLiteral("1");
    if (f.routines.isEmpty())
        f.routines = QStringLiteral("8");
    if (f.waypoint.isEmpty())
        f.waypoint = QStringLiteral("1");
    // The start id is capped at kHighestId - n, so id + i stays within the id range for every
    // line.
    int id = boundedNumber(f.startId, 1, kHighestId - n);
    const std::vector<int>& cycle = voiceCycle(f.male);
    const auto found = std::find(cycle.begin(), cycle.end(), digitsValue(f.startVoice));
    // A start voice outside the cycle starts at its first entry, e.g. "2" for men starts at voice
    // 1.
    std::size_t p = found == cycle.end() ? 0 : std::size_t(found - cycle.begin());
    const int S = boundedNumber(f.strength, 1, 1000000);
    const QString armour = f.randomArmour ? QStringLiteral("-1") : f.armour;
    const int R = boundedNumber(f.routines, 2, 9);
    QString W = f.waypoint;
    // The start fields are written back as the run uses them: the first list line when a list is
    // on, otherwise the bounded value.
    f.startId = f.idsEnabled ? f.ids.first() : QString::number(id);
    f.startVoice = f.voicesEnabled ? f.voices.first() : QString::number(cycle[p]);
    f.strength = QString::number(S);
    f.routines = QString::number(R);

    // The instance names of the run, checked before anything is written: two NPCs of one name would share a
    // file and an instance.
    QStringList instances;
    {
        QSet<QString> seen;
        for (int i = 0; i < n; ++i) {
            const int npcId = f.idsEnabled ? boundedNumber(f.ids.at(i), 0, kHighestId) : id + i;
            const QString instance = QStringLiteral("NPC_%1_%2").arg(npcId).arg(f.names.at(i));
            // Compared in upper case, so instance names that differ only in letter case still
            // count as one.
            if (seen.contains(instance.toUpper())) {
                run.error = QStringLiteral("Line %1: %2 is already made by an earlier line.").arg(i + 1).arg(instance);
                return run;
            }
            seen.insert(instance.toUpper());
            instances << instance;
        }
        // The exit dialogue takes its instance name from the NPC's name alone.
        if (f.createDialogFiles) {
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < i; ++j)
                    if (f.names.at(i).compare(f.names.at(j), Qt::CaseInsensitive) == 0) {
                        run.error = QStringLiteral(
                                        "Line %1: the name %2 is used by line %3 already; both dialogue "
                                        "files would define Dia_%2_Exit.")
                                        .arg(i + 1)
                                        .arg(f.names.at(i))
                                        .arg(j + 1);
                        return run;
                    }
        }
    }

    // 9. and 10.
    if (f.intelligent && !camp.isSet()) {
        // Without a camp the batch goes on with plain routines and the waypoint series.
        run.report << warning + text(GenLang::BatchNoCamp);
        f.intelligent = false;
    }
    if (f.intelligent) {
        run.plan = planIntelligentRoutines(camp, f.names, {R, f.guardsCanGoPeeing, f.rotateGuards}, random, language);
        run.report << run.plan.report;
    }

    // 11.
    const QStringList upperNote =
        UpperNoteLines(f.createdBy, f.note, text(GenLang::UnknownAuthor), text(GenLang::NoNote), identity);
    // Captures run by reference, so CreateNPC reads the plan stored above through the index in
    // request.intelligent.
    const IntelligentRoutineWriter writer = [&run](int i) { return WriteIntelligentRoutines(run.plan, i); };
    for (int i = 0; i < n; ++i) {
        const QString& name = f.names.at(i);
        // Without an id list this is the running counter, which equals the id + i the instance
        // name was built with.
        const int npcId = f.idsEnabled ? boundedNumber(f.ids.at(i), 0, kHighestId) : id;
        const int voice = f.voicesEnabled ? int(digitsValue(f.voices.at(i))) : cycle[p];
        const QString& instance = instances.at(i);

        BatchDocument npc;
        npc.folder = QStringLiteral("saves/npcs/");
        npc.fileName = instance + QStringLiteral(".d");
        npc.dialog.NPC = instance;
        npc.dialog.NPCNAME = name;
        npc.dialog.NPCVOICE = voice;

        NpcRequest request;
        request.drawType = NpcDrawType::Full;
        request.NPC = instance;
        request.NPCNAME = name;
        request.id = npcId;
        request.voice = voice;
        request.strength = S;
        request.armour = armour;
        request.routines = R;
        request.guildIndex = f.guildIndex;
        request.basicRoutinesOnly = f.basicRoutines;
        request.male = f.male;
        request.waypoint = W;
        request.intelligent = f.intelligent ? i : -1;
        npc.lines = upperNote + CreateNPC(request, NpcLooks{}, random, identity, writer);

        QString insertAt = W;
        // A planned NPC is inserted at the waypoint of its second DAY entry when that entry is
        // used and has one.
        if (f.intelligent) {
            const std::vector<TTA>& day = run.plan.NPCS[std::size_t(i)].DAY;
            if (day.size() > 1 && day[1].USED && !day[1].WP.isEmpty())
                insertAt = day[1].WP;
        }
        run.output << SPACESCODE + QStringLiteral("Wld_InsertNpc(") + instance + QStringLiteral(",\"") + insertAt +
                          QStringLiteral("\");");
        // Copied before npc is moved into the list, for the dialogue file below.
        const TDialog dialog = npc.dialog;
        run.documents.push_back(std::move(npc));

        if (f.createDialogFiles) {
            BatchDocument dia;
            dia.folder = QStringLiteral("saves/dialogs/");
            dia.fileName = QStringLiteral("DIA_") + instance + QStringLiteral(".d");
            dia.dialog = dialog;
            dia.lines = upperNote + EndDialogLines(dialog);
            run.documents.push_back(std::move(dia));
        }

        // Counters advance only for values not taken from a list.
        if (!f.idsEnabled)
            ++id;
        if (!f.voicesEnabled)
            p = (p + 1) % cycle.size();
        // The waypoint series advances only without a plan, e.g. "1" then "2".
        if (!f.intelligent)
            W = nextWaypoint(W);
    }

    // 12. and 13.
    run.report << text(GenLang::BatchCreated) + QStringLiteral(" %1 ").arg(n) + text(GenLang::BatchNpcs) +
                      QLatin1Char('.');
    if (f.intelligent) {
        const int g = int(run.plan.CAMP.GUARD.WPS.size());
        if (n < 2 * g)
            run.report << warning + text(GenLang::BatchTooFewNpcs) + QLatin1Char(' ') + text(GenLang::BatchNeeded) +
                              QStringLiteral(" %1.").arg(2 * g);
        // Beds needed: n - g when there are at least two NPCs per post, otherwise half of n
        // rounded up. So n 10 and g 3 need 7 beds, and n 5 and g 3 need 3.
        const int beds = n >= 2 * g ? n - g : n / 2 + n % 2;
        if (int(run.plan.CAMP.SLEEP.WPS.size()) < beds)
            run.report << warning + text(GenLang::BatchTooFewBeds) + QLatin1Char(' ') + text(GenLang::BatchNeeded) +
                              QStringLiteral(" %1 ").arg(beds) + text(GenLang::BatchBeds) + QLatin1Char('.');
    }
    return run;
}

QStringList GenerateIds(QString& startId, int n)
{
    // Makes n consecutive ids from the start id, which defaults to 901.
    if (startId.isEmpty())
        startId = QStringLiteral("901");
    const qint64 first = digitsValue(startId);
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << QString::number(first + i);
    return ids;
}

QStringList GenerateVoices(QString& startVoice, bool male, int n)
{
    if (startVoice.isEmpty())
        startVoice = male ? QStringLiteral("1") : QStringLiteral("16");
    qint64 v = digitsValue(startVoice);
    QStringList voices;
    for (int i = 0; i < n; ++i) {
        voices << QString::number(v);
        ++v;
        // Wraps like voiceCycle: a start of 13 with n 4 gives 13, 14, 1, 3, and 16 with n 3 gives
        // 16, 17, 16.
        if (v == 2)
            v = 3;
        else if (v == 15)
            v = 1;
        else if (v == 18)
            v = 16;
    }
    return voices;
}

QString GenerateSyllableName(bool basic, RandomSource& random)
{
    static const QStringList consonants = {"z",  "b",  "c",  "d",  "f",  "g",  "h",  "ch", "j",  "k",  "l",  "m",  "n",
                                           "p",  "q",  "r",  "s",  "t",  "v",  "w",  "x",  "dr", "kr", "kl", "mr", "pr",
                                           "pt", "tr", "sr", "sv", "sw", "sn", "sm", "vr", "wr", "zr", "zn", "zm"};
    static const QStringList vowels = {"a", "e", "i", "o", "u", "y", "ae", "ou", "ei"};
    // The basic set uses the first 21 consonants (single letters and "ch") and the vowels "a" to
    // "y".
    const int consonantCount = basic ? 21 : 38;
    const int vowelCount = basic ? 6 : 9;
    QString name;
    if (random.Rnd(3) == 0)
        name += vowels.at(random.Rnd(vowelCount));
    // Two to four consonant and vowel pairs, after an optional leading vowel in about one case in
    // three, so the name is never empty.
    const int syllables = random.Rnd(3) + 2;
    for (int i = 0; i < syllables; ++i) {
        name += consonants.at(random.Rnd(consonantCount));
        name += vowels.at(random.Rnd(vowelCount));
    }
    // Upper-cases an ASCII first letter by subtracting 32.
    if (!name.isEmpty() && name.at(0) >= QLatin1Char('a') && name.at(0) <= QLatin1Char('z'))
        name[0] = QChar(name.at(0).unicode() - 32);
    return name;
}

// Empty when every enabled list has one line per name; otherwise one text per mismatched list.
QString validationLine(const BatchNpcFields& fields, const LanguageText& language)
{
    const qsizetype n = fields.names.size();
    QString line;
    if (fields.idsEnabled && fields.ids.size() != n)
        line += GenLang::text(language, GenLang::BatchIdsMismatch) + QLatin1Char(' ');
    if (fields.voicesEnabled && fields.voices.size() != n)
        line += GenLang::text(language, GenLang::BatchVoicesMismatch);
    return line;
}

namespace {

// Ends every line, the last one included, with CRLF.
QByteArray listBytes(const QStringList& lines, int codePage)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    int replaced = 0;
    const QByteArray bytes = CodePage::fromUnicode(text, codePage, &replaced);
    // Keeps the code page only when nothing was replaced and the bytes read back to the same text;
    // otherwise the file is UTF-8 with a byte order mark.
    if (replaced == 0 && CodePage::toUnicode(bytes, codePage) == text)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace

// The four field lists are handed to TextFile::writeTogether in one call, each with its own code
// page check.
QString saveFieldFiles(const QString& dataFolder, const QStringList& names, const QStringList& output,
                       const QStringList& ids, const QStringList& voices, int codePage)
{
    return TextFile::writeTogether({
        {QDir(dataFolder).filePath(FieldFiles::FILENAMEGENNPC()), listBytes(names, codePage)},
        {QDir(dataFolder).filePath(FieldFiles::FILENAMEGENOUT()), listBytes(output, codePage)},
        {QDir(dataFolder).filePath(FieldFiles::FILENAMEGENIDS()), listBytes(ids, codePage)},
        {QDir(dataFolder).filePath(FieldFiles::FILENAMEGENVOI()), listBytes(voices, codePage)},
    });
}

void loadFieldFiles(const QString& dataFolder, QStringList& names, QStringList& output, QStringList& ids,
                    QStringList& voices, int codePage)
{
    // A missing or unreadable file leaves its list as it was.
    auto load = [&](const QString& file, QStringList& list) {
        const QString path = QDir(dataFolder).filePath(file);
        if (!QFileInfo::exists(path))
            return;
        const auto read = TextFile::readText(path, codePage);
        if (read.ok())
            list = TextFile::splitLines(read.value.text);
    };
    load(FieldFiles::FILENAMEGENNPC(), names);
    load(FieldFiles::FILENAMEGENOUT(), output);
    load(FieldFiles::FILENAMEGENIDS(), ids);
    load(FieldFiles::FILENAMEGENVOI(), voices);
}

QStringList loadNameList(const QString& file)
{
    // Always reads as code page 1252, trims each line and drops blank ones; a read failure gives
    // an empty list.
    const auto read = TextFile::readText(file, 1252);
    if (!read.ok())
        return {};
    QStringList names;
    for (const QString& line : TextFile::splitLines(read.value.text))
        if (!line.trimmed().isEmpty())
            names << line.trimmed();
    return names;
}
