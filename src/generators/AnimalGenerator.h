#pragma once

#include "core/AppInfo.h"
#include "generators/NpcGenerator.h"  // RandomSource

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The animal creator: Gothic 2 monsters of 78 built-in species, as a C_Npc prototype with its visual function
// or as instances of such a prototype, with attributes raised by a strength level and, on request,
// randomised.

// The result of the attribute generation. A protection of -1 marks immunity; sleep hours 0 and 0 mean none.
struct TAnimalAttr {
    int LEVEL = 0;
    int STRENGTH = 0;
    int DEXTERITY = 0;
    int LIFE = 0;
    int MANA = 0;
    int EDGE = 0;
    int POINT = 0;
    int MAGIC = 0;
    int FIRE = 0;
    int FLY = 0;
    bool THREATENBEFOREATTACK = false;
    bool FOLLOWINWATER = false;
    int FOLLOWTIME = 0;  // 0 short, 1 medium, 2 long
    int SCALE = 10;      // kept with the record; nothing reads it
    int SLEEPSTART = 0;
    int SLEEPEND = 0;
};

struct AnimalSpecies {
    const char* name;
    TAnimalAttr base;
    const char* model;  // the model file stem of Mdl_SetVisual
    const char* body;   // body mesh
    const char* head;   // head mesh; empty for none
};

// The 78 species by index K, in the order of the page's list.
const std::vector<AnimalSpecies>& animalSpecies();
QStringList animalSpeciesNames();
// The index of a species by name in any letter case; -1 when there is none.
int animalSpeciesIndex(const QString& name);
inline constexpr int ScavengerSpecies = 47;

// The picture variants of a species; the first is chosen after every species change.
QStringList animalSubtypes(int species);
// "gfx/objects/animals/<Species>[_<subtype>].jpg" under the program folder.
QString animalPicture(int species, int subtype);
// The picture shown when a species' own picture is missing.
QString animalFallbackPicture();

// The "Scale" list: "0.1" to "5.0" in steps of 0.1.
QStringList animalScales();
inline constexpr int DefaultScale = 9;  // "1.0"

// The species' base values; the difficulty box halves the level (LEVEL × 2 div 4).
TAnimalAttr GetBasicAnimalAttributes(int species, bool difficulty);
// Raises one value by strength level s: v + ((s - 1) × v) div 10, rounding toward zero.
int GetHigher(int value, int strength);
// Randomises one value: q = v div 8, v - q + a draw from 0 to 2q - 1 (none when 2q is not above 0).
int ResetRandom(int value, RandomSource& random);
// Base values raised by s and, when `random` is given, randomised.
TAnimalAttr GenerateAnimalAttributes(int species, int strength, bool difficulty, RandomSource* random);

QString BooleanToStr(bool value);
QString FollowTimeToStr(int followTime);
QString OutTypeToStr(int mode);

// The page's values. Texts are written as they stand once prepareAnimalFields accepted them.
struct AnimalFields {
    int mode = 0;   // 0 prototype, 1 instance
    int count = 1;  // animals of a series, 1 to 26
    int species = ScavengerSpecies;
    int subtype = 0;
    QString proto = QStringLiteral("Beast01");
    QString name = QStringLiteral("Beast01");
    bool includeName = true;
    QString level = QStringLiteral("3");
    bool includeLevel = true;
    QString strength = QStringLiteral("3");  // the strength level s
    bool difficulty = false;
    // Strength, Dexterity, Life, Mana.
    std::array<QString, 4> attributes{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0")};
    std::array<bool, 4> includeAttributes{true, true, true, true};
    // Edge, Point, Magic, Fire, Fly.
    std::array<QString, 5> protections{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("0"), QStringLiteral("0")};
    std::array<bool, 5> includeProtections{true, true, true, true, true};
    bool threaten = true;
    bool includeThreaten = false;
    bool followInWater = false;
    bool includeFollowInWater = false;
    int followTime = 0;
    bool includeFollowTime = false;
    int scale = DefaultScale;
    bool includeScale = false;
    bool includeSleep = false;
    QString sleepStart = QStringLiteral("22");
    QString sleepEnd = QStringLiteral("6");
    bool newVisual = false;
    bool autogenerate = true;
    bool random = true;
};

// "Now": the attribute generation for the "Strength" text (10 when it is no whole number) into the fields.
void fillAnimalAttributes(AnimalFields& fields, RandomSource& random);
// A species change: the first subtype, "Proto" and "Name" set to the species name, then "Now".
void chooseAnimalSpecies(AnimalFields& fields, int species, RandomSource& random);
// "Auto": the page preset for a graded series of 26 (the count, "Strength" -5 and the boxes).
void applyAnimalAuto(AnimalFields& fields);

// Checks, before anything is written, every field the generation (or the whole series) will read. Returns an
// empty text when it can go ahead, otherwise which field is wrong. A double quote in the name becomes a
// single quote.
QString prepareAnimalFields(AnimalFields& fields);

// One generation: "Now" first when the autogenerate box is on (the fields show its values afterwards).
QStringList CreateAnimal(AnimalFields& fields, RandomSource& random, const AppIdentity& identity);
// "Create Animal": one generation, or a series of `count` animals; the fields are restored after a series. A
// series never moves "Scale" past "5.0".
QStringList CreateAnimalSeries(AnimalFields& fields, RandomSource& random, const AppIdentity& identity);
