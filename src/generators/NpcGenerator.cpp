/*
 * Turns an NpcRequest into Gothic script lines: a full NPC instance, only its visual calls, or
 * only its daily routine function, depending on the draw type. In the full case CreateNPC writes a
 * signature and an instance whose attributes, protections, damage and talents are a random part
 * plus a multiple of the strength S. The visuals block goes inside that instance and the
 * Rtn_Start_<id> routine follows it. Every random value comes from one RandomSource in a fixed
 * order, so a SeededRandom with the same seed and the same request repeats the text.
 * repairNpcFields is separate: it fixes the page's raw texts before they become a request.
 */
#include "generators/NpcGenerator.h"

#include "generators/CodeConventions.h"
#include "generators/DialogGenerator.h"
#include "generators/NpcCatalogues.h"

#include <vector>

// For n of 1 or less this returns 0 without drawing, so the engine does not advance. The guard
// also keeps the distribution from being built with an upper bound below 0 when n is 0.
int SeededRandom::Rnd(int n)
{
    if (n <= 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

namespace {

const QChar dq = QLatin1Char('"');
const QChar tab = QLatin1Char('\t');

QString code(const QString& text)
{
    return SPACESCODE + text;
}
QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}
QString tabs(int n)
{
    return QString(n, tab);
}
QString num(int v)
{
    return QString::number(v);
}
// Pads to two digits with a leading zero, so 7 gives "07" and 22 stays "22", as the routine times
// are written.
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Field literals with the tab characters of the game's own scripts.
QString idLiteral()
{
    return QStringLiteral("id") + tab + blanks(2) + tabs(4) + blanks(19) + QStringLiteral("= ");
}
QString nameLiteral()
{
    return QStringLiteral("name") + tab + blanks(2) + tabs(2) + blanks(1) + tab + blanks(19) + QStringLiteral("= ") +
           dq;
}
QString npcTypeLiteral()
{
    return QStringLiteral("npcType") + blanks(2) + tabs(3) + blanks(19) + QStringLiteral("= NPCTYPE_AMBIENT;");
}
QString guildLiteral()
{
    return QStringLiteral("guild") + tab + blanks(27) + QStringLiteral("= ");
}

struct TTimePoint {
    int H = 0;
    int M = 0;
};

// Draws in this order: walking style, type t, then head, face and armour only where looks or
// request leave them open, then fatness 1..4. Turning on READHEAD, READFACE or a fixed armour
// therefore shifts every later draw of the same seed.
QStringList visuals(const NpcRequest& r, const NpcLooks& looks, RandomSource& random)
{
    QStringList lines = MakeDialogNote(QStringLiteral("Visuals"));
    const QStringList& styles = NpcCatalogues::walkingStyles();
    lines << code(QStringLiteral("Mdl_ApplyOverlayMds (self,") + dq + styles.at(random.Rnd(int(styles.size()))) + dq +
                  QStringLiteral(");"));
    // t is 0..4 for men and 0..5 for women. It picks both the face list and the body texture, so
    // they match when READFACE is off, and it is drawn even when READFACE leaves it unused.
    const int t = random.Rnd(r.male ? 5 : 6);
    const QString head =
        looks.READHEAD ? looks.head : NpcCatalogues::headAsWritten(r.male, random.Rnd(r.male ? 6 : 10));
    QString face;
    QString body;
    if (looks.READFACE) {
        face = looks.face;
        body = looks.bodyTexture;
    } else {
        const QStringList& list = NpcCatalogues::faces(r.male, t);  // t 4 and 5 give the N list
        face = list.at(random.Rnd(int(list.size())));
        body = NpcCatalogues::bodyTexture(r.male, t);
    }
    // The armour "-1" means a random entry from the sex's list; any other text is written as it
    // stands.
    QString armour = r.armour;
    if (armour == QLatin1String("-1")) {
        const QStringList& list = NpcCatalogues::armours(r.male);
        armour = list.at(random.Rnd(int(list.size())));
    }
    const QString sex = r.male ? QStringLiteral("MALE") : QStringLiteral("FEMALE");
    lines << code(QStringLiteral("B_SetNpcVisual (self,") + sex + QLatin1Char(',') + dq + head + dq + QLatin1Char(',') +
                  face + QLatin1Char(',') + body + QLatin1Char(',') + armour + QStringLiteral(");"));
    lines << code(QStringLiteral("Mdl_SetModelFatness (self,") + num(random.Rnd(4) + 1) + QStringLiteral(");"));
    return lines;
}

// With intelligent at 0 or more the body comes from the writer and no random value is drawn; an
// empty writer leaves the function body empty.
QStringList routine(const NpcRequest& r, RandomSource& random, const IntelligentRoutineWriter& intelligentRoutine)
{
    QStringList lines = MakeDialogNote(QStringLiteral("Tagesablauf"));
    lines << QStringLiteral("func void Rtn_Start_") + num(r.id) + QStringLiteral(" ()") << QStringLiteral("{");
    if (r.intelligent >= 0) {
        if (intelligentRoutine)
            lines << intelligentRoutine(r.intelligent);
    } else {
        // count + 1 points bound count entries: entry i runs from points[i] to points[i + 1], and
        // the last point repeats the first so the day closes where sleep begins. With count 8 the
        // hours are 22, 8, 10, 12, 14, 16, 18, 20 and 22 again, each with a random minute, so
        // sleep runs from 22:mm to 08:mm.
        const int count = r.routines;
        std::vector<TTimePoint> points(std::size_t(count) + 1);
        points[0] = {22, random.Rnd(60)};
        for (int i = 1; i < count; ++i)
            points[std::size_t(i)] = {2 * i + 6, random.Rnd(60)};
        points[std::size_t(count)] = points[0];
        const QString wp = dq + r.waypoint + dq + QStringLiteral(");");
        // For i 0 this writes, for example, TA_Sleep(22,17,08,42,"001"); where wp supplies the
        // quoted waypoint and the closing bracket.
        auto entry = [&](const QString& activity, int i) {
            const TTimePoint& a = points[std::size_t(i)];
            const TTimePoint& b = points[std::size_t(i) + 1];
            return code(activity + QLatin1Char('(') + twoDigits(a.H) + QLatin1Char(',') + twoDigits(a.M) +
                        QLatin1Char(',') + twoDigits(b.H) + QLatin1Char(',') + twoDigits(b.M) + QLatin1Char(',') + wp);
        };
        lines << entry(QStringLiteral("TA_Sleep"), 0);
        const QStringList& activities =
            r.basicRoutinesOnly ? NpcCatalogues::basicActivities() : NpcCatalogues::allActivities();
        for (int i = 1; i < count; ++i)
            lines << entry(activities.at(random.Rnd(int(activities.size()))), i);
    }
    lines << QStringLiteral("};");
    return lines;
}

// x comes from Rnd(20): 0..5 (six of twenty) give the coward tactic, 6..10 (five) the strong one
// and 11..19 (nine) the master.
QString fightTactic(int x)
{
    if (x <= 5)
        return QStringLiteral("FAI_HUMAN_COWARD");
    if (x <= 10)
        return QStringLiteral("FAI_HUMAN_STRONG");
    return QStringLiteral("FAI_HUMAN_MASTER");
}

}  // namespace

QStringList CreateNPC(const NpcRequest& r, const NpcLooks& looks, RandomSource& random, const AppIdentity& identity,
                      const IntelligentRoutineWriter& intelligentRoutine)
{
    // The two partial draw types return their block alone, with no signature or instance around
    // it.
    if (r.drawType == NpcDrawType::Appearance)
        return visuals(r, looks, random);
    if (r.drawType == NpcDrawType::DailyRoutines)
        return routine(r, random, intelligentRoutine);

    const int S = r.strength;
    // Each value is Rnd(n) + perLevel * S + base. With S at 1 the strength line is 0..29 + 30 +
    // 60, so 90 to 119. Maximum and current hit points and mana are drawn separately, so a current
    // value can differ from its maximum.
    auto value = [&](const char* literal, int n, int perLevel, int base) {
        return code(QLatin1String(literal) + num(random.Rnd(n) + perLevel * S + base) + QLatin1Char(';'));
    };
    QStringList lines = AddCodeGeneratedByMervalind(identity);
    lines << MakeDialogNote(QStringLiteral("Primäre Daten"));
    lines << QStringLiteral("instance ") + r.NPC + QStringLiteral(" (Npc_Default)") << QStringLiteral("{")
          << code(idLiteral() + num(r.id) + QLatin1Char(';')) << code(nameLiteral() + r.NPCNAME + dq + QLatin1Char(';'))
          << code(npcTypeLiteral()) << code(QStringLiteral("flags                            = 0;"));

    lines << MakeDialogNote(QStringLiteral("Attribute"));
    lines << value("attribute [ATR_STRENGTH]         = ", 30, 30, 60)
          << value("attribute [ATR_DEXTERITY]        = ", 30, 30, 60)
          << value("attribute [ATR_HITPOINTS_MAX]    = ", 60, 60, 120)
          << value("attribute [ATR_HITPOINTS]        = ", 60, 60, 120)
          << value("attribute [ATR_MANA_MAX]         = ", 40, 40, 90)
          << value("attribute [ATR_MANA]             = ", 40, 40, 90);

    lines << MakeDialogNote(QStringLiteral("Protection"));
    lines << value("protection [PROT_BLUNT]          = ", 6, 4, 16)
          << value("protection [PROT_EDGE]           = ", 6, 4, 16)
          << value("protection [PROT_POINT]          = ", 4, 3, 9)
          << value("protection [PROT_FIRE]           = ", 3, 1, 4)
          << value("protection [PROT_FLY]            = ", 4, 2, 8)
          << value("protection [PROT_MAGIC]          = ", 4, 3, 9);

    lines << MakeDialogNote(QStringLiteral("Damage"));
    lines << value("damage     [DAM_INDEX_BLUNT]     = ", 20, 10, 60)
          << value("damage     [DAM_INDEX_EDGE]      = ", 20, 10, 60)
          << code(QStringLiteral("damage     [DAM_INDEX_POINT]     = 0;"))
          << code(QStringLiteral("damage     [DAM_INDEX_FIRE]      = 0;"))
          << code(QStringLiteral("damage     [DAM_INDEX_FLY]       = 0;"))
          << code(QStringLiteral("damage     [DAM_INDEX_MAGIC]     = 0;"))
          << code(QStringLiteral("damagetype                       = 0;"));

    lines << MakeDialogNote(QStringLiteral("Talents"));
    lines << value("HitChance [NPC_TALENT_1H]        = ", 10, 4, 15)
          << value("HitChance [NPC_TALENT_2H]        = ", 10, 4, 15)
          << value("HitChance [NPC_TALENT_BOW]       = ", 8, 4, 7)
          << value("HitChance [NPC_TALENT_CROSSBOW]  = ", 8, 4, 7);

    // The visual calls land inside the instance braces, which close after the senses.
    lines << visuals(r, looks, random);

    lines << MakeDialogNote(QStringLiteral("Inventar Items"));
    lines << code(QStringLiteral("CreateInvItems (self, ItPo_Health_01,") + num(S + 1) + QStringLiteral(");"))
          << code(QStringLiteral("EquipItem (self, ItMw_1h_Mil_Sword);"));

    lines << MakeDialogNote(QStringLiteral("Sonstiges"));
    // An index outside the guild list falls back to GIL_NONE.
    lines << code(guildLiteral() + NpcCatalogues::guilds().value(r.guildIndex, QStringLiteral("GIL_NONE")) +
                  QLatin1Char(';'))
          << code(QStringLiteral("level                            = ") + num(S + 18) + QLatin1Char(';'))
          << code(QStringLiteral("fight_tactic                     = ") + fightTactic(random.Rnd(20)) +
                  QLatin1Char(';'))
          << code(QStringLiteral("weapon                           = ItMw_1h_Mil_Sword;"))
          << code(QStringLiteral("voice                            = ") + num(r.voice) + QLatin1Char(';'))
          << code(QStringLiteral("daily_routine                    = Rtn_Start_") + num(r.id) + QLatin1Char(';'));

    lines << MakeDialogNote(QStringLiteral("Sinne"));
    lines << code(QStringLiteral("senses                           = SENSE_SEE | SENSE_HEAR | SENSE_SMELL;"))
          << code(QStringLiteral("senses_range                     = 1000;")) << QStringLiteral("};");

    // The routine comes after the instance and defines the Rtn_Start_<id> that daily_routine
    // names, since both use r.id.
    lines << routine(r, random, intelligentRoutine);
    return lines;
}

// Defaults fill the empty texts first, so an empty Daily Routines becomes "8" and passes the
// clamp. Only the routine count is clamped: "1" becomes "2" and "12" becomes "9", while id and
// strength stay as typed.
void repairNpcFields(QString& id, QString& strength, QString& routines, QString& waypoint)
{
    if (id.isEmpty())
        id = QStringLiteral("901");
    if (strength.isEmpty())
        strength = QStringLiteral("1");
    if (routines.isEmpty())
        routines = QStringLiteral("8");
    if (waypoint.isEmpty())
        waypoint = QStringLiteral("001");
    const qint64 r = digitsValue(routines);
    if (r < 2)
        routines = QStringLiteral("2");
    else if (r > 9)
        routines = QStringLiteral("9");
}
