#pragma once

#include "core/AppInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <random>

// The NPC creator: a Gothic 2 NPC instance with level-dependent random values, its looks and its daily
// routine, as lines of script text.

// Where the generator's chance comes from. Rnd(n) is a whole number from 0 to n - 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Rnd(int n) = 0;
};

// The program's random source; a fixed seed repeats a run.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(unsigned seed = std::random_device{}()) : engine_(seed) {}
    int Rnd(int n) override;

private:
    std::mt19937 engine_;
};

enum class NpcDrawType { Full = 0, Appearance = 1, DailyRoutines = 2 };

// The arguments of CreateNPC.
struct NpcRequest {
    NpcDrawType drawType = NpcDrawType::Full;
    QString NPC = QStringLiteral("NPC_901_Orlun");
    QString NPCNAME = QStringLiteral("Orlun");
    int id = 901;
    int voice = 12;
    int strength = 1;                       // S: scales every value
    QString armour = QStringLiteral("-1");  // "-1": chosen at random
    int routines = 8;                       // R: routine entries, the sleep included
    int guildIndex = 6;                     // into NpcCatalogues::guilds(); 6 is GIL_NONE
    bool basicRoutinesOnly = true;
    bool male = true;
    QString waypoint = QStringLiteral("001");
    int intelligent = -1;  // below 0: random routine; otherwise the batch window writes it
};

// The appearance picked on the page. READFACE takes face and body texture from here, READHEAD the head;
// both are set only for one run of the generator.
struct NpcLooks {
    bool READFACE = false;
    bool READHEAD = false;
    QString face;
    QString bodyTexture;
    QString head;
};

// Writes the body of a routine function for an "intelligent" value of 0 or more (the batch NPC window).
using IntelligentRoutineWriter = std::function<QStringList(int intelligent)>;

// The lines of one NPC. `identity` names the program in the signature of a full NPC.
QStringList CreateNPC(const NpcRequest& request, const NpcLooks& looks, RandomSource& random,
                      const AppIdentity& identity, const IntelligentRoutineWriter& intelligentRoutine = {});

// The "Create NPC" command's repairs of the page's fields: empty ID, Stren., Daily Routines and WP: take
// "901", "1", "8" and "001"; Daily Routines is kept within 2..9. The texts are changed in place.
void repairNpcFields(QString& id, QString& strength, QString& routines, QString& waypoint);
