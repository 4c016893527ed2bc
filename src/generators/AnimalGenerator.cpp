/*
 * Builds monster script definitions from a fixed species table, where each entry carries base
 * attributes, a model, a body mesh and a head mesh, and lookup tables keyed by species name add
 * guild, identity, fight tactic, routines, overlays and extra lines. A caller picks a species with
 * chooseAnimalSpecies, which fills the editable AnimalFields from the base attributes, raised by a
 * strength level and optionally randomized. prepareAnimalFields then clamps and checks those
 * fields, and it must succeed before CreateAnimal or CreateAnimalSeries turn them into lines.
 * CreateAnimal writes either a prototype followed by its visual function, or an instance that
 * derives from a prototype. CreateAnimalSeries repeats instances lettered from A onward, with
 * rising strength and scale. The species index stored in fields, pictures and subtypes is the
 * position in the species table, so reordering that table changes the meaning of every stored
 * index.
 */
#include "generators/AnimalGenerator.h"

#include "generators/CodeConventions.h"

#include <QSet>

#include <limits>

namespace {

// Double quote used wherever the generated text needs a quoted string, such as model file names
// and the value of name.
const QChar dq = QLatin1Char('"');

// clang-format off
const std::vector<AnimalSpecies> species = {
    {"Alligator", {12, 40, 40, 80, 0, 20, 20, 0, 0, 20, true, true, 1, 10, 0, 0}, "Alligator", "KRO_BODY", ""},
    {"Blackwolf", {8, 40, 40, 80, 0, 30, 0, 0, 30, 30, true, true, 2, 10, 0, 0}, "Wolf", "Warg_Body", ""},
    {"Blattcrawler", {15, 75, 75, 150, 0, 75, 75, 0, 75, 75, true, false, 1, 10, 0, 0}, "Blattcrawler", "BlattCrawler_Body", ""},
    {"Bloodfly", {4, 20, 20, 40, 0, 20, 20, 0, 20, 20, true, true, 0, 10, 0, 0}, "Bloodfly", "Blo_Body", ""},
    {"Bloodhound", {22, 90, 90, 180, 0, 90, 40, 0, 90, 90, false, false, 0, 10, 0, 0}, "Shadow", "Bhd_Body", ""},
    {"Demon", {50, 250, 250, 500, 200, 175, 175, 175, 175, 175, false, false, 0, 10, 0, 0}, "Demon", "Dem_Body", ""},
    {"Demonlord", {60, 300, 300, 600, 200, 200, 200, 200, 200, 200, false, true, 1, 10, 0, 0}, "Demon", "Dem2_Body", ""},
    {"Draconian", {35, 130, 130, 260, 0, 130, 130, 65, 130, 130, false, false, 1, 10, 0, 0}, "Draconian", "Draconian_Body", ""},
    {"Dragonsnapper", {40, 200, 200, 400, 0, 150, 150, 0, 150, 150, true, true, 1, 10, 0, 0}, "DragonSnapper", "Razor_Demon_Body", ""},
    {"Dragon_Fire", {500, 200, 200, 1000, 1000, 170, 170, 170, 170, 170, false, false, 1, 10, 0, 0}, "Dragon", "Dragon_FIRE_Body", ""},
    {"Dragon_Ice", {600, 200, 200, 1000, 1000, 180, 180, 180, 180, 180, false, false, 1, 10, 0, 0}, "Dragon", "Dragon_Ice_Body", ""},
    {"Dragon_Rock", {400, 200, 200, 1000, 1000, 160, 160, 160, 160, 160, false, false, 1, 10, 0, 0}, "Dragon", "Dragon_Rock_Body", ""},
    {"Dragon_Swamp", {300, 200, 200, 1000, 1000, 150, 150, 150, 150, 150, false, false, 1, 10, 0, 0}, "Dragon", "Dragon_Swamp_Body", ""},
    {"Dragon_Undead", {1000, 400, 400, 2000, 2000, 200, 200, 200, 200, 200, false, false, 0, 10, 0, 0}, "Dragon", "Dragon_Undead_Body", ""},
    {"Firegolem", {40, 200, 200, 400, 100, 150, 200, 150, 150, 150, false, false, 1, 10, 0, 0}, "Golem", "Gol_Fire_Body", ""},
    {"Firewaran", {30, 150, 150, 300, 0, 150, 150, 0, 150, 150, true, false, 1, 10, 0, 0}, "Waran", "War_Fire_Body", ""},
    {"Giant_Bug", {8, 40, 40, 80, 0, 40, 40, 0, 40, 40, true, false, 0, 10, 0, 0}, "Giant_Bug", "Giant_Bug_Body", ""},
    {"Giant_DesertRat", {10, 75, 75, 75, 0, 75, 25, 0, 75, 75, true, true, 0, 10, 0, 0}, "Giant_Rat", "Giant_DesertRat_Body", ""},
    {"Giant_Rat", {3, 15, 15, 30, 0, 15, 0, 0, 15, 15, true, true, 0, 10, 0, 0}, "Giant_Rat", "Giant_Rat_Body", ""},
    {"Goat", {2, 15, 15, 10, 0, 10, 10, 0, 10, 0, false, false, 1, 10, 0, 0}, "Goat", "Ziege_01_Body", ""},
    {"Gobbo_Black", {8, 40, 40, 40, 0, 40, 40, 0, 40, 40, true, false, 1, 10, 0, 0}, "Gobbo", "Gob_Body", ""},
    {"Gobbo_Green", {4, 20, 20, 20, 0, 20, 20, 0, 20, 20, true, false, 1, 10, 0, 0}, "Gobbo", "Gob_Body", ""},
    {"Gobbo_Skeleton", {15, 75, 75, 75, 0, 75, 125, 0, 75, 75, false, false, 2, 10, 0, 0}, "Gobbo", "Gobbo_Skeleton_Body", ""},
    {"Gobbo_Warrior", {15, 75, 75, 75, 0, 75, 75, 0, 75, 75, true, false, 1, 10, 0, 0}, "Gobbo", "Gob_Body", ""},
    {"Hammel", {2, 15, 15, 10, 0, 10, 10, 0, 10, 0, false, false, 1, 10, 0, 0}, "Sheep", "Hammel_Body", ""},
    {"Harpy", {18, 90, 90, 180, 100, 90, 40, 0, 90, 90, true, true, 1, 10, 0, 0}, "Harpie", "Har_Body", ""},
    {"Icegolem", {45, 225, 225, 450, 100, 160, 210, 160, 160, 160, false, true, 1, 10, 0, 0}, "Golem", "Gol_Ice_Body", ""},
    {"Icewolf", {15, 150, 150, 300, 0, 150, 100, 0, 150, 150, true, true, 2, 10, 0, 0}, "Wolf", "SnoWol_Body", ""},
    {"Keiler", {6, 50, 50, 100, 0, 50, 0, 0, 50, 50, true, true, 2, 10, 0, 0}, "Keiler", "Keiler_Body", ""},
    {"Lesser_Skeleton", {30, 100, 150, 150, 0, 125, 175, 0, 125, 125, false, false, 1, 10, 0, 0}, "HumanS", "Ske_Body", ""},
    {"Lurker", {12, 60, 60, 120, 0, 60, 60, 0, 60, 60, true, true, 1, 10, 0, 0}, "Lurker", "Lur_Body", ""},
    {"Mayazombie", {20, 100, 100, 500, 100, 50, 50, 0, 50, 50, false, false, 1, 10, 0, 0}, "Zombie", "Zom_Body", "Zom_Head"},
    {"Meatbug", {1, 1, 1, 10, 0, 0, 0, 0, 0, 0, false, false, 0, 10, 0, 0}, "Meatbug", "Mbg_Body", ""},
    {"Minecrawler", {12, 60, 60, 120, 0, 60, 60, 0, 60, 60, true, false, 1, 10, 0, 0}, "Crawler", "Crw_Body", ""},
    {"Minecrawlerqueen", {45, 300, 200, 500, 0, 90, 90, 0, 90, 90, true, false, 1, 10, 0, 0}, "crwqueen", "CRQ_Body", ""},
    {"Minecrawlerwarrior", {18, 90, 90, 180, 0, 90, 90, 0, 90, 90, true, false, 1, 10, 0, 0}, "Crawler", "Cr2_Body", ""},
    {"Molerat", {5, 25, 25, 50, 0, 25, 25, 0, 25, 25, false, true, 0, 10, 0, 0}, "Molerat", "Mol_Body", ""},
    {"Orcbiter", {12, 60, 60, 120, 0, 60, 60, 0, 60, 60, false, true, 0, 10, 0, 0}, "Scavenger", "Sc2_Body", ""},
    {"Orcdog", {12, 80, 80, 120, 0, 60, 60, 0, 60, 60, false, true, 0, 10, 0, 0}, "Wolf", "Warg_Body2", ""},
    {"Orcelite", {45, 125, 225, 450, 0, 160, 160, 100, 160, 160, false, false, 1, 10, 0, 0}, "Orc", "Orc_BodyElite", "Orc_HeadWarrior"},
    {"Orchunter", {30, 110, 110, 300, 0, 150, 150, 20, 150, 150, false, false, 1, 10, 0, 0}, "Orc", "Orc_BodyWarrior", "Orc_HeadWarrior"},
    {"Orcshaman", {35, 100, 170, 350, 100, 130, 130, 65, 130, 130, false, false, 1, 10, 0, 0}, "Orc", "Orc_BodyShaman", "Orc_HeadShaman"},
    {"Orcshaman_Undead", {25, 100, 10, 220, 50, 70, 50, 10, 20, 100, false, false, 1, 10, 0, 0}, "Orc", "Orc_BodyShaman", "Orc_HeadShaman"},
    {"Orcslave", {20, 75, 75, 200, 0, 75, 75, 0, 50, 50, false, false, 1, 10, 0, 0}, "Orc", "Orc_BodyWarrior", "Orc_HeadWarrior"},
    {"Orcwarrior", {30, 100, 150, 300, 0, 150, 150, 20, 150, 150, false, false, 1, 10, 0, 0}, "Orc", "Orc_BodyWarrior", "Orc_HeadWarrior"},
    {"Pal_Zombie", {20, 100, 100, 400, 100, 50, 50, 0, 50, 50, false, false, 1, 10, 0, 0}, "Zombie", "Zom_Body", "Zom_Head"},
    {"Razor", {18, 90, 90, 180, 0, 90, 90, 0, 90, 90, false, true, 0, 10, 0, 0}, "Razor", "Raz_Body", ""},
    {"Scavenger", {7, 35, 35, 70, 0, 35, 0, 0, 35, 35, true, true, 1, 10, 22, 6}, "Scavenger", "Sca_Body", ""},
    {"Scavenger_Demon", {12, 60, 60, 120, 0, 60, 10, 0, 60, 60, true, true, 1, 10, 22, 6}, "ScavengerGL", "Scavenger_Demon_Body", ""},
    {"Shadowbeast", {30, 150, 150, 300, 0, 125, 75, 20, 125, 125, true, false, 1, 10, 6, 20}, "Shadow", "Sha_Body", ""},
    {"Shadowbeast_Fire", {30, 150, 150, 300, 0, 150, 200, 75, 150, 150, true, false, 1, 10, 6, 20}, "FireShadow", "Shadowbeast_Skeleton_Body", ""},
    {"Shadowbeast_Skeleton", {40, 200, 200, 400, 0, 150, 200, 20, 150, 150, false, false, 1, 10, 0, 0}, "Shadow", "Shadowbeast_Skeleton_Body", ""},
    {"Sheep", {1, 5, 5, 10, 0, 0, 0, 0, 0, 0, false, false, 1, 10, 0, 0}, "Sheep", "Sheep_Body", ""},
    {"Skeleton", {30, 100, 150, 150, 0, 125, 175, 0, 125, 125, false, false, 1, 10, 0, 0}, "HumanS", "Ske_Body2", ""},
    {"Skeleton_Lord", {40, 105, 100, 400, 200, 100, 100, 0, 100, 100, false, false, 1, 10, 0, 0}, "HumanS", "Ske_Fly_Body", ""},
    {"Skeleton_Mage", {30, 150, 150, 300, 200, 125, 175, 50, 125, 125, false, false, 1, 10, 0, 0}, "HumanS", "Ske_Fly_Body", ""},
    {"Sleeper", {70, 500, 500, 1000, 500, 500, 1000, 500, 1000, 500, false, false, 1, 10, 0, 0}, "fill in!!!", "fill in!!!", ""},
    {"Snapper", {12, 60, 60, 120, 0, 60, 60, 0, 60, 60, true, true, 1, 10, 0, 0}, "Snapper", "Sna_Body", ""},
    {"Stonegolem", {25, 125, 125, 250, 100, 100, 150, 100, 100, 100, false, true, 1, 10, 0, 0}, "Golem", "Gol_Body", ""},
    {"Stoneguardian", {18, 90, 90, 180, 0, 90, 140, 90, 90, 90, false, false, 1, 10, 0, 0}, "StoneGuardian", "StG_Body", ""},
    {"Stonepuma", {20, 100, 100, 200, 0, 0, 0, 0, 0, 0, true, false, 1, 10, 6, 20}, "StonePuma", "StonePuma_Body", ""},
    {"Swampdrone", {10, 50, 50, 100, 0, 50, 0, 0, 50, 50, true, true, 0, 10, 0, 0}, "SwampDrone", "SwampDrone_Body", ""},
    {"Swampgolem", {25, 125, 125, 250, 0, 125, 250, 125, 125, 125, false, true, 1, 10, 0, 0}, "SwampGolem", "Gol_Sumpf_Body", ""},
    {"Swamprat", {12, 60, 60, 120, 0, 60, 10, 0, 60, 60, false, true, 0, 10, 0, 0}, "Swamprat", "Swamprat_Body", ""},
    {"Swampshark", {24, 120, 120, 240, 0, 100, 100, 0, 100, 100, true, true, 1, 10, 0, 0}, "Swampshark", "Swa_Body", ""},
    {"Swampzombie", {15, 75, 75, 150, 0, 75, 75, 0, 75, 75, false, false, 1, 10, 0, 0}, "SwampZombie", "Zom_Body", "Zom_Head"},
    {"Swarm", {6, 30, 30, 60, 100, 0, 0, 0, 0, 0, true, true, 0, 10, 0, 0}, "Swarm", "Irrlicht_Body", ""},
    {"Troll", {50, 100, 100, 500, 0, 125, -1, 250, 125, -1, true, false, 1, 10, 0, 0}, "Troll", "Tro_Body", ""},
    {"Troll_Black", {100, 200, 200, 1000, 0, 150, -1, 300, 150, -1, true, true, 2, 10, 0, 0}, "Troll", "Troll_Black_Body", ""},
    {"Troll_Young", {50, 80, 80, 400, 0, 115, -1, 230, 115, -1, true, false, 1, 10, 0, 0}, "Troll", "Tro_Body", ""},
    {"Undeadorcwarrior", {40, 100, 200, 400, 0, 150, 150, 0, 150, 150, false, false, 1, 10, 0, 0}, "Orc", "UOW_Body", ""},
    {"Undead_Mud", {0, 20, 10, 88, 0, 0, 0, 0, 0, 0, false, false, 1, 10, 0, 0}, "Zombie", "Zom_Body", "Hum_Head_Pony"},
    {"Waran", {12, 60, 60, 120, 0, 100, 100, 0, 100, 100, true, true, 1, 10, 0, 0}, "Waran", "War_Body", ""},
    {"Warg", {30, 150, 150, 300, 0, 125, 75, 0, 125, 125, true, true, 2, 10, 0, 0}, "Wolf", "Warg_Body2", ""},
    {"Wisp", {4, 20, 20, 40, 100, 0, 0, 0, 0, 0, true, true, 0, 10, 0, 0}, "Irrlicht", "Irrlicht_Body", ""},
    {"Wolf", {6, 30, 30, 60, 0, 30, 0, 0, 30, 30, true, true, 2, 10, 0, 0}, "Wolf", "Wol_Body", ""},
    {"Zombie", {20, 100, 100, 400, 100, 50, 50, 0, 50, 50, false, false, 1, 10, 0, 0}, "Zombie", "Zom_Body", "Zom_Head"},
    {"Zombie_Addon_Bloodwyn", {20, 100, 100, 1600, 100, 50, 50, 0, 50, 50, false, false, 1, 10, 0, 0}, "Zombie", "Zom_Body", "Zom_Head"},
};

// Per-species values of the prototype text. Where a species has no entry, its guild (G), identity (R) and
// fight tactic (F) suffixes are its name in upper case.
const std::vector<std::pair<const char*, QStringList>> guilds = {
    {"WOLF", {"Blackwolf", "Icewolf", "Keiler", "Orcdog", "Warg"}},
    {"MINECRAWLER", {"Blattcrawler", "Minecrawlerqueen", "Minecrawlerwarrior"}},
    {"SHADOWBEAST", {"Bloodhound"}},
    {"DEMON", {"Demonlord"}},
    {"SNAPPER", {"Dragonsnapper", "Razor"}},
    {"DRAGON", {"Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp", "Dragon_Undead"}},
    {"WARAN", {"Firewaran"}},
    {"GIANT_RAT", {"Giant_DesertRat"}},
    {"SHEEP", {"Goat"}},
    {"GOBBO", {"Gobbo_Black", "Gobbo_Green", "Gobbo_Warrior"}},
    {"SKELETON", {"Lesser_Skeleton", "Skeleton_Lord"}},
    {"ZOMBIE", {"Mayazombie", "Pal_Zombie", "Swampzombie", "Zombie_Addon_Bloodwyn"}},
    {"SCAVENGER", {"Orcbiter"}},
    {"ORC", {"Orcelite", "Orchunter", "Orcshaman", "Orcslave", "Orcwarrior"}},
    {"UNDEADORC", {"Orcshaman_Undead", "Undeadorcwarrior"}},
    {"GARGOYLE", {"Shadowbeast_Fire", "Stonepuma"}},
    {"BLOODFLY", {"Swampdrone", "Swarm", "Wisp"}},
    {"MOLERAT", {"Swamprat"}},
    {"TROLL", {"Troll_Black", "Troll_Young"}},
};
// Suffix written after ID_ in a prototype; a species found in none of these lists uses its
// upper-case name, so Icewolf, which is absent here, gets ID_ICEWOLF while its guild is GIL_WOLF.
const std::vector<std::pair<const char*, QStringList>> identities = {
    {"WOLF", {"Blackwolf"}},
    {"GIANT_RAT", {"Giant_DesertRat"}},
    {"GOBBO_BLACK", {"Gobbo_Warrior"}},
    {"SKELETON", {"Lesser_Skeleton", "Skeleton_Lord"}},
    {"MINECRAWLER", {"Minecrawlerqueen"}},
    {"GARGOYLE", {"Shadowbeast_Fire", "Stonepuma"}},
    {"ZOMBIE", {"Swampzombie"}},
    {"BLOODFLY", {"Swarm"}},
};
// Suffix written after FAI_; lookup falls back to the upper-case name here too, and species in
// noFightTactic never reach this table because a comment line is written instead.
const std::vector<std::pair<const char*, QStringList>> tactics = {
    {"WOLF", {"Blackwolf", "Goat", "Icewolf", "Keiler", "Orcdog", "Warg"}},
    {"MINECRAWLER", {"Blattcrawler", "Minecrawlerqueen", "Minecrawlerwarrior"}},
    {"SHADOWBEAST", {"Bloodhound", "Shadowbeast_Skeleton"}},
    {"DEMON", {"Demonlord"}},
    {"ORC", {"Draconian", "Orcelite", "Orchunter", "Orcshaman", "Orcshaman_Undead", "Orcslave", "Orcwarrior",
             "Undeadorcwarrior"}},
    {"SNAPPER", {"Dragonsnapper", "Razor"}},
    {"DRAGON", {"Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp", "Dragon_Undead"}},
    {"STONEGOLEM", {"Firegolem", "Icegolem", "Swampgolem"}},
    {"WARAN", {"Firewaran"}},
    {"GIANT_RAT", {"Giant_DesertRat"}},
    {"GOBBO", {"Gobbo_Black", "Gobbo_Green", "Gobbo_Skeleton", "Gobbo_Warrior"}},
    {"HUMAN_NORMAL", {"Lesser_Skeleton"}},
    {"ZOMBIE", {"Mayazombie", "Pal_Zombie", "Swampzombie", "Undead_Mud", "Zombie_Addon_Bloodwyn"}},
    {"SCAVENGER", {"Orcbiter", "Scavenger_Demon"}},
    {"GARGOYLE", {"Shadowbeast_Fire", "Stonepuma"}},
    {"HUMAN_STRONG", {"Skeleton", "Skeleton_Lord", "Skeleton_Mage"}},
    {"BLOODFLY", {"Swampdrone", "Swarm", "Wisp"}},
    {"MOLERAT", {"Swamprat"}},
    {"TROLL", {"Troll_Black", "Troll_Young"}},
};
// Dragons get fire-and-fly damage derived from strength and, when routines are included, the
// dragon rest state.
const QStringList dragons = {"Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp", "Dragon_Undead"};
// Species whose prototype gets "// no fight" in place of a fight_tactic line.
const QStringList noFightTactic = {"Hammel", "Meatbug", "Sheep"};
// Orc kinds whose prototype also sets voice 18.
const QStringList voice18 = {"Orcelite", "Orcshaman", "Orcwarrior", "Undeadorcwarrior"};
// Hit chance text per species, written with the same value for all four weapon talents; a species
// in no list gets no Hit Chances section at all.
const std::vector<std::pair<const char*, QStringList>> hitChances = {
    {"80", {"Draconian", "Orchunter", "Undeadorcwarrior"}},
    {"100", {"Orcelite"}},
    {"60", {"Orcshaman", "Orcshaman_Undead", "Orcwarrior"}},
};
// Together with loneHunters, decides the AIV_MM_Packhunter line: TRUE for a name here, FALSE for a
// name in loneHunters, and no line for any other species; the line is written only in prototype
// mode, inside the Specialities block.
const QStringList packHunters = {"Blackwolf", "Dragonsnapper", "Giant_DesertRat", "Giant_Rat", "Goat",
                                 "Gobbo_Black", "Gobbo_Green", "Gobbo_Warrior", "Icewolf", "Keiler", "Orcdog",
                                 "Snapper", "Warg"};
// Species whose prototype is written with AIV_MM_Packhunter FALSE.
const QStringList loneHunters = {"Bloodfly", "Demon", "Demonlord", "Swampdrone", "Swarm", "Wisp"};
// The routine lists are tried in the order wusel, rest, orc sit, and a species in none of them
// roams; they matter only when both sleep hours are 0.
const QStringList wuselRoutine = {"Blattcrawler", "Bloodfly", "Meatbug", "Minecrawler", "Minecrawlerwarrior",
                                  "Swampdrone", "Swarm", "Wisp"};
const QStringList restRoutine = {
    "Demon", "Demonlord", "Draconian", "Dragonsnapper", "Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp",
    "Dragon_Undead", "Firegolem", "Gobbo_Black", "Gobbo_Green", "Gobbo_Skeleton", "Gobbo_Warrior", "Harpy",
    "Icegolem", "Lesser_Skeleton", "Mayazombie", "Orcbiter", "Orcshaman_Undead", "Pal_Zombie", "Razor", "Skeleton",
    "Skeleton_Lord", "Skeleton_Mage", "Snapper", "Stonegolem", "Swampgolem", "Swampzombie", "Troll_Black",
    "Undeadorcwarrior", "Undead_Mud", "Zombie", "Zombie_Addon_Bloodwyn"};
const QStringList orcSitRoutine = {"Orcshaman"};
// Species whose waking window is written as eat-ground start and end instead of roam start and
// end.
const QStringList eatGround = {"Scavenger", "Scavenger_Demon"};
// Prototypes of these species get bodyStateInterruptableOverride set to TRUE before their block
// closes.
const QStringList interruptable = {"Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp", "Dragon_Undead",
                                   "Stoneguardian", "Troll", "Troll_Black"};
// Species that get the fly damage type alone; dragons are tested before this list, so it only
// decides for non-dragons.
const QStringList flyDamage = {"Firegolem", "Stonegolem", "Swampgolem", "Swarm", "Troll", "Troll_Black"};

// Overlay model files, applied after Mdl_SetVisual in list order, only for a species whose name
// matches an entry exactly.
const std::vector<std::pair<const char*, QStringList>> overlays = {
    {"Firegolem", {"Golem_Firegolem.mds"}},
    {"Firewaran", {"Firewaran.mds"}},
    {"Icegolem", {"Golem_Icegolem.mds"}},
    {"Orcbiter", {"Orcbiter.mds"}},
    {"Skeleton_Mage", {"humans_skeleton_fly.mds"}},
    {"Lesser_Skeleton", {"humans_1hST1.mds", "humans_2hST2.mds", "humans_BowT1.mds", "humans_CBowT1.mds",
                         "humans_skeleton.mds"}},
    {"Skeleton", {"humans_1hST1.mds", "humans_2hST2.mds", "humans_BowT1.mds", "humans_CBowT1.mds",
                  "humans_skeleton.mds"}},
    {"Skeleton_Lord", {"humans_1hST1.mds", "humans_2hST2.mds", "humans_BowT1.mds", "humans_CBowT1.mds"}},
};

// Lines appended at the end of an instance, never of a prototype, for each entry whose list holds
// the species; entries are scanned in table order, so Undead_Mud gets its water line before its
// gold line.
const std::vector<std::pair<const char*, QStringList>> extraLines = {
    {"CreateInvItems (self,ItFoMuttonRaw,1);",
     {"Blackwolf", "Giant_DesertRat", "Giant_Rat", "Hammel", "Icewolf", "Keiler", "Molerat", "Orcdog", "Scavenger",
      "Scavenger_Demon", "Sheep", "Warg", "Wolf"}},
    {"CreateInvItems (self,ItFoMuttonRaw,2);", {"Orcbiter", "Shadowbeast", "Swamprat"}},
    {"CreateInvItems (self,ItFo_Ziegenkeule_Raw,2);", {"Goat"}},
    {"EquipItem (self,ItMw_2H_OrcSword_01);", {"Draconian"}},
    {"EquipItem (self,ItMw_2H_OrcSword_02);", {"Orcelite"}},
    {"EquipItem (self,ItMw_2H_OrcAxe_01);", {"Orcshaman"}},
    {"EquipItem (self,ItMw_2H_OrcAxe_02);", {"Undeadorcwarrior"}},
    {"EquipItem (self,ItMw_2H_OrcAxe_03);", {"Orcwarrior"}},
    {"EquipItem (self,ItMw_1h_MISC_Sword);", {"Lesser_Skeleton"}},
    {"EquipItem (self,ItMw_2H_Sword_M_01);", {"Skeleton"}},
    {"EquipItem (self,ItMw_Zweihaender2);", {"Skeleton_Lord"}},
    {"flags = NPC_FLAG_IMMORTAL;", {"Dragon_Fire", "Dragon_Ice", "Dragon_Rock", "Dragon_Swamp", "Dragon_Undead"}},
    {"effect = \"spellfx_undead_dragon\";", {"Dragon_Undead"}},
    {"CreateInvItems(self,ItFo_Water,1);", {"Undead_Mud"}},
    {"CreateInvItems(self,ItMi_Gold,5);", {"Undead_Mud"}},
};
// clang-format on

QString lookup(const std::vector<std::pair<const char*, QStringList>>& table, const QString& name,
               const QString& fallback)
{
    // Returns the first entry whose list contains the name, compared case-sensitively, so table
    // order decides when a name is listed twice; e.g. guilds with "Keiler" gives "WOLF", and with
    // "Alligator" gives the fallback.
    for (const auto& [value, names] : table)
        if (names.contains(name))
            return QLatin1String(value);
    return fallback;
}

QString speciesName(int k)
{
    // Callers must pass a valid index; this function does not check the range.
    return QLatin1String(species[size_t(k)].name);
}

}  // namespace

const std::vector<AnimalSpecies>& animalSpecies()
{
    // The table itself, so its order is the index order used by every other function here.
    return species;
}

QStringList animalSpeciesNames()
{
    // Names are in table order, so a name's position in this list equals its species index.
    QStringList names;
    for (const AnimalSpecies& s : species)
        names << QLatin1String(s.name);
    return names;
}

int animalSpeciesIndex(const QString& name)
{
    // Matches case-insensitively, so "wolf" and "WOLF" both find Wolf; returns -1 when nothing
    // matches, and chooseAnimalSpecies ignores that value.
    for (int k = 0; k < int(species.size()); ++k)
        if (speciesName(k).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

QStringList animalSubtypes(int k)
{
    // The returned entries are display labels; a label's position is the subtype number stored in
    // AnimalFields, which prepareAnimalFields clamps against this list's length.
    const QString name = speciesName(k);
    // Goat is checked first and is the only species with three entries led by "Mod".
    if (name == QLatin1String("Goat"))
        return {QStringLiteral("Mod"), QStringLiteral("Type 2"), QStringLiteral("Type 3")};
    static const QStringList g1Only = {"Minecrawlerqueen", "Orcdog",  "Orchunter",  "Orcshaman_Undead",
                                       "Orcslave",         "Sleeper", "Troll_Young"};
    static const QStringList withG1 = {"Bloodfly", "Demonlord", "Shadowbeast", "Waran"};
    static const QStringList zombies = {"Mayazombie", "Pal_Zombie", "Zombie"};
    // The three lists share no name; a species in none of them gets the single entry "Standard",
    // so its subtype is 0 after clamping.
    if (g1Only.contains(name))
        return {QStringLiteral("Standard G1")};
    if (withG1.contains(name))
        return {QStringLiteral("Standard"), QStringLiteral("Standard G1")};
    // Zombie kinds get four entries; writeVisual turns the subtype of Pal_Zombie and Zombie into
    // skin and head textures.
    if (zombies.contains(name))
        return {QStringLiteral("Standard"), QStringLiteral("Type 2"), QStringLiteral("Type 3"),
                QStringLiteral("Type 4")};
    return {QStringLiteral("Standard")};
}

QString animalPicture(int k, int subtype)
{
    // Subtype 0 names the plain file, e.g. gfx/objects/animals/Wolf.jpg, while subtype 2 gives
    // Wolf_2.jpg.
    QString file = QStringLiteral("gfx/objects/animals/") + speciesName(k);
    if (subtype > 0)
        file += QLatin1Char('_') + QString::number(subtype);
    return file + QStringLiteral(".jpg");
}

QString animalFallbackPicture()
{
    // Fixed path offered in place of a species picture.
    return QStringLiteral("gfx/objects/animals/0.jpg");
}

QStringList animalScales()
{
    // Builds the fifty scale labels from "0.1" to "5.0" in steps of 0.1: i=1 gives "0.1", i=10
    // gives "1.0" and i=50 gives "5.0", so AnimalFields::scale index 9 means scale 1.0.
    QStringList list;
    for (int i = 1; i <= 50; ++i)
        list << QStringLiteral("%1.%2").arg(i / 10).arg(i % 10);
    return list;
}

TAnimalAttr GetBasicAnimalAttributes(int k, bool difficulty)
{
    // Copies the species' base attributes; the difficulty flag halves only LEVEL, with integer
    // division: 12*2/4 = 6 and 5*2/4 = 2.
    TAnimalAttr a = species[size_t(k)].base;
    if (difficulty)
        a.LEVEL = a.LEVEL * 2 / 4;
    return a;
}

int GetHigher(int value, int strength)
{
    // Raises a value by a tenth of itself for each strength step above 1, computing in 64 bits
    // before the cast: value 40 at strength 10 gives 40 + 9*40/10 = 76, at strength 1 it stays 40,
    // and at strength -5 it gives 40 - 24 = 16. The division truncates toward zero, so -1 at
    // strength 10 stays -1.
    return int(qint64(value) + (qint64(strength) - 1) * value / 10);
}

int ResetRandom(int value, RandomSource& random)
{
    // Moves a value into a band around itself: q is an eighth of the value, and the result is
    // value - q plus random.Rnd(2q). For 76, q = 9 and the result is 67 plus Rnd(18). A value from
    // -7 to 7 has q = 0 and comes back unchanged with no draw; for negative q no draw is made
    // either, and -16 becomes -14.
    const int q = value / 8;
    const int draw = 2 * q > 0 ? random.Rnd(2 * q) : 0;
    return value - q + draw;
}

TAnimalAttr GenerateAnimalAttributes(int k, int s, bool difficulty, RandomSource* random)
{
    // Order of steps: base attributes with the level halved by difficulty, the level raised by a
    // seventh of a positive strength, the nine values raised, then each value randomized if a
    // source is given. For example, a base level of 12 with difficulty at strength 10 gives 6 +
    // 10/7 = 7.
    TAnimalAttr a = GetBasicAnimalAttributes(k, difficulty);
    if (s > 0)
        a.LEVEL += s / 7;
    // LEVEL, the flags, the follow time and the sleep hours are not in this list, so strength and
    // randomness never change them.
    int* values[] = {&a.STRENGTH, &a.DEXTERITY, &a.LIFE, &a.MANA, &a.EDGE, &a.POINT, &a.FIRE, &a.MAGIC, &a.FLY};
    for (int* v : values)
        *v = GetHigher(*v, s);
    // Randomizing starts only after all nine values are raised, and it takes its draws from random
    // in this fixed order.
    if (random)
        for (int* v : values)
            *v = ResetRandom(*v, *random);
    return a;
}

QString BooleanToStr(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString FollowTimeToStr(int followTime)
{
    // Any value other than 0 or 1, including a negative one, maps to FOLLOWTIME_LONG;
    // prepareAnimalFields clamps the value to 0..2 beforehand.
    switch (followTime) {
    case 0: return QStringLiteral("FOLLOWTIME_SHORT");
    case 1: return QStringLiteral("FOLLOWTIME_MEDIUM");
    default: return QStringLiteral("FOLLOWTIME_LONG");
    }
}

QString OutTypeToStr(int mode)
{
    // prepareAnimalFields clamps mode to 0 or 1, and for those two values this function agrees
    // with CreateAnimal's mode == 0 test for a prototype.
    return mode == 1 ? QStringLiteral("instance") : QStringLiteral("prototype");
}

namespace {

// The strength levels a field can hold without any generated value leaving the game's integers.
constexpr int StrengthLimit = 10000;

bool readInt(const QString& text, qint64 low, qint64 high, qint64* value)
{
    // Trims, parses a 64-bit decimal and accepts only values in [low, high] inclusive; *value is
    // written only on success, so on failure the caller's variable keeps its old content.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// "Now" reads the strength level as a whole number and takes 10 for anything else.
int strengthLevel(const QString& text, int fallback)
{
    // Any text that is not a whole number within ±StrengthLimit yields the fallback: 10 when one
    // animal is generated, 3 at the start of a series.
    qint64 v = 0;
    return readInt(text, -StrengthLimit, StrengthLimit, &v) ? int(v) : fallback;
}

// MakeSmallComm: an empty line, then the title between dashes.
QStringList small(const QString& title)
{
    // Two lines: an empty one, then the title as an indented comment, so "Visuals" becomes //-----
    // Visuals ----.
    return {QString(), SPACESSHORT + QStringLiteral("//----- ") + title + QStringLiteral(" ----")};
}

QString code(const QString& text)
{
    // Every statement inside a generated block is indented by SPACESSHORT; block headers and
    // closing braces are added without it.
    return SPACESSHORT + text;
}

bool isIdentifierText(const QString& text, bool whole)
{
    // With whole set, empty text and a leading digit are refused; without it only the characters
    // are checked, so an empty text and "2Wolf" both pass.
    if (whole && (text.isEmpty() || text.front().isDigit()))
        return false;
    for (QChar c : text) {
        // Accepts ASCII letters, digits and the underscore only, so letters outside ASCII fail.
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

void writeVisual(QStringList& lines, const AnimalFields& f, const QString& V)
{
    // Writes the function B_SetVisuals_ followed by V: the model line, any overlays, then one body
    // call.
    const AnimalSpecies& sp = species[size_t(f.species)];
    const QString name = QLatin1String(sp.name);
    lines << QString() << small(QStringLiteral("Visuals")) << QString()
          << QStringLiteral("func void B_SetVisuals_") + V + QStringLiteral("()") << QStringLiteral("{")
          << code(QStringLiteral("Mdl_SetVisual (self,") + dq + QLatin1String(sp.model) + QStringLiteral(".mds") + dq +
                  QStringLiteral(");"));
    for (const auto& [owner, files] : overlays)
        if (name == QLatin1String(owner))
            for (const QString& file : files)
                lines << code(QStringLiteral("Mdl_ApplyOverlayMds (self,") + dq + file + dq + QStringLiteral(");"));
    lines << code(QStringLiteral("// Body-Mesh Body-Tex Skin-Color Head-MMS Head-Tex Teeth-Tex ARMOR"));

    // The armour text is -1 unless one of three zombie kinds names a specific armour item.
    QString armour = QStringLiteral("-1");
    if (name == QLatin1String("Mayazombie"))
        armour = QStringLiteral("ITAR_MayaZombie_Addon");
    else if (name == QLatin1String("Pal_Zombie"))
        armour = QStringLiteral("ITAR_PAL_SKEL");
    else if (name == QLatin1String("Zombie_Addon_Bloodwyn"))
        armour = QStringLiteral("ITAR_Thorus_Addon");
    // Skeleton_Lord alone uses B_SetNpcVisual, with its body mesh and armour; its head and
    // textures are not written.
    if (name == QLatin1String("Skeleton_Lord")) {
        lines << code(QStringLiteral("B_SetNpcVisual (self,MALE,") + dq + QLatin1String(sp.body) + dq +
                      QStringLiteral(",0,0,") + armour + QStringLiteral(");"));
    } else {
        // Body texture, skin and head texture start as DEFAULT and are changed per species below.
        QString texture = QStringLiteral("DEFAULT"), skin = texture, headTexture = texture;
        if (name == QLatin1String("Gobbo_Warrior")) {
            texture = QStringLiteral("3");
        } else if (name == QLatin1String("Swampzombie") || name == QLatin1String("Zombie_Addon_Bloodwyn")) {
            texture = skin = headTexture = QStringLiteral("0");
        } else if (name == QLatin1String("Pal_Zombie") || name == QLatin1String("Zombie")) {
            // The subtype, clamped to 0..3, is split into two bits: skin is t/2 and head texture
            // is t%2, so subtype 0 gives 0,0, subtype 1 gives 0,1, subtype 2 gives 1,0 and subtype
            // 3 gives 1,1.
            const int t = qBound(0, f.subtype, 3);
            texture = QStringLiteral("0");
            skin = QString::number(t / 2);
            headTexture = QString::number(t % 2);
        } else if (name == QLatin1String("Skeleton_Mage")) {
            texture = headTexture = QStringLiteral("1");
        } else if (name == QLatin1String("Undead_Mud")) {
            texture = skin = QStringLiteral("0");
            headTexture = QStringLiteral("Face_N_ZombieMud");
        }
        // Arguments follow the order of the comment line written above: body mesh, body texture,
        // skin, head mesh, head texture, teeth texture DEFAULT, armour.
        lines << code(QStringLiteral("Mdl_SetVisualBody (self,") + dq + QLatin1String(sp.body) + dq + QLatin1Char(',') +
                      texture + QLatin1Char(',') + skin + QLatin1Char(',') + dq + QLatin1String(sp.head) + dq +
                      QLatin1Char(',') + headTexture + QStringLiteral(",DEFAULT,") + armour + QStringLiteral(");"));
    }
    // The function's closing brace stands at column 0, like its header.
    lines << QStringLiteral("};");
}

}  // namespace

void fillAnimalAttributes(AnimalFields& f, RandomSource& random)
{
    // The strength text is read with fallback 10; the random source is used only when the random
    // box is set.
    const int s = strengthLevel(f.strength, 10);
    const TAnimalAttr a = GenerateAnimalAttributes(f.species, s, f.difficulty, f.random ? &random : nullptr);
    // All generated numbers are written back as plain decimal text, which CreateAnimal reads back,
    // for instance for the dragon fire damage.
    f.level = QString::number(a.LEVEL);
    f.attributes = {QString::number(a.STRENGTH), QString::number(a.DEXTERITY), QString::number(a.LIFE),
                    QString::number(a.MANA)};
    // Protection fields are ordered Edge, Point, Magic, Fire, Fly, unlike the raising order, which
    // has Fire before Magic; CreateAnimal writes them by index as edge, point, fire, fly, magic.
    f.protections = {QString::number(a.EDGE), QString::number(a.POINT), QString::number(a.MAGIC),
                     QString::number(a.FIRE), QString::number(a.FLY)};
    // The flags, follow time and sleep hours come straight from the base table, untouched by
    // strength.
    f.threaten = a.THREATENBEFOREATTACK;
    f.followInWater = a.FOLLOWINWATER;
    f.followTime = a.FOLLOWTIME;
    f.sleepStart = QString::number(a.SLEEPSTART);
    f.sleepEnd = QString::number(a.SLEEPEND);
}

void chooseAnimalSpecies(AnimalFields& f, int k, RandomSource& random)
{
    // An out-of-range index leaves the fields unchanged.
    if (k < 0 || k >= int(species.size()))
        return;
    f.species = k;
    // The subtype is reset because the new species may have fewer subtypes than the old one.
    f.subtype = 0;
    // Proto and name both become the species name, e.g. "Wolf", so by default a prototype
    // Mst_Default_Wolf and an instance Wolf follow.
    f.proto = f.name = speciesName(k);
    // Generation uses the current strength text, so a strength typed before choosing a species is
    // kept.
    fillAnimalAttributes(f, random);
}

void applyAnimalAuto(AnimalFields& f)
{
    // Preset: prototype mode with a full series of 26 instances from A to Z, strength rising by 2
    // from -5 to 45, difficulty and random on, level, attributes and protections included, and
    // specialities and sleep left out.
    f.mode = 0;
    f.count = 26;
    f.strength = QStringLiteral("-5");
    f.difficulty = true;
    f.includeLevel = true;
    f.includeAttributes = {true, true, true, true};
    f.includeProtections = {true, true, true, true, true};
    f.random = true;
    f.autogenerate = true;
    f.includeThreaten = f.includeFollowInWater = f.includeFollowTime = false;
    f.includeSleep = false;
}

QString prepareAnimalFields(AnimalFields& f)
{
    // The species index must be valid before anything else, since later steps index the table with
    // it.
    if (f.species < 0 || f.species >= int(species.size()))
        return QStringLiteral("Unknown species.");
    // Clamps mode to 0 or 1, count to 1..26 (one letter per instance, A to Z), follow time to its
    // three names and scale to the fifty entries of animalScales.
    f.mode = qBound(0, f.mode, 1);
    f.count = qBound(1, f.count, 26);
    // For a species with a single subtype the upper bound is 0, so any subtype becomes 0.
    f.subtype = qBound(0, f.subtype, int(animalSubtypes(f.species).size()) - 1);
    f.followTime = qBound(0, f.followTime, 2);
    f.scale = qBound(0, f.scale, 49);
    f.proto = f.proto.trimmed();
    f.name = f.name.trimmed();
    // The name is written between double quotes, so each double quote becomes a single quote: Old
    // "Wolf" becomes Old 'Wolf'.
    f.name.replace(QLatin1Char('"'), QLatin1Char('\''));

    // A series builds instance names as proto plus a letter, so there the proto must be a whole
    // identifier; outside a series it only follows Mst_Default_, so a leading digit or an empty
    // text passes.
    const bool series = f.count > 1;
    if (!isIdentifierText(f.proto, series))
        return QStringLiteral("\"Proto\" must be a script name: letters, digits and \"_\"%1.")
            .arg(series ? QStringLiteral(", not starting with a digit") : QString());
    // A single instance uses the name as its identifier; in prototype mode the name is only the
    // quoted name value and may hold spaces.
    if ((f.mode == 1 && !series) && !isIdentifierText(f.name, true))
        return QStringLiteral(
            "\"Name\" is the instance's name here: letters, digits and \"_\", not starting with a "
            "digit.");
    // With a new visual, the name follows B_SetVisuals_, so a leading digit is allowed but any
    // character outside the identifier set is not.
    if (f.newVisual && !isIdentifierText(f.name, false))
        return QStringLiteral("\"Name\" names the visual function here: letters, digits and \"_\" only.");

    // "Now" takes 10 for a "Strength" text that is no whole number, as the page always did; a series counts on
    // from the number itself, so there it must be one. A number so large that the raised values would leave
    // the game's integers is refused in both.
    if (f.autogenerate || series) {
        bool isNumber = false;
        const qint64 s = f.strength.trimmed().toLongLong(&isNumber);
        // For example, "20000" is always refused, while "abc" is refused only in a series; a
        // single generated animal then uses strength 10.
        if ((isNumber && (s < -StrengthLimit || s > StrengthLimit)) || (!isNumber && series))
            return QStringLiteral("\"Strength\" must be a whole number from %1 to %2.")
                .arg(-StrengthLimit)
                .arg(StrengthLimit);
    }
    if (f.autogenerate)
        return {};  // every value below is generated before it is written

    qint64 v = 0;
    // Values typed by hand must fit a 32-bit signed integer.
    const qint64 low = std::numeric_limits<qint32>::min();
    const qint64 high = std::numeric_limits<qint32>::max();
    // Fields are checked in form order: level, the four attributes, the five protections, then
    // sleep start and end. The first bad field is reported, and fields before it have already been
    // rewritten.
    std::vector<std::pair<QString*, QString>> numbers{{&f.level, QStringLiteral("Level")}};
    const char* const attributes[] = {"Strength", "Dexterity", "Life", "Mana"};
    for (size_t i = 0; i < 4; ++i)
        numbers.emplace_back(&f.attributes[i], QLatin1String(attributes[i]));
    const char* const protections[] = {"Edge", "Point", "Magic", "Fire", "Fly"};
    for (size_t i = 0; i < 5; ++i)
        numbers.emplace_back(&f.protections[i], QLatin1String(protections[i]));
    numbers.emplace_back(&f.sleepStart, QStringLiteral("Start"));
    numbers.emplace_back(&f.sleepEnd, QStringLiteral("End"));
    // Each valid text is rewritten in plain form, so " 07" becomes "7"; CreateAnimal relies on
    // this when it compares the sleep hours with "0".
    for (auto& [text, name] : numbers) {
        if (!readInt(*text, low, high, &v))
            return QStringLiteral("\"%1\" must be a whole number, not \"%2\".").arg(name, *text);
        *text = QString::number(v);
    }
    // An empty text means the fields are ready for CreateAnimal.
    return {};
}

QStringList CreateAnimal(AnimalFields& f, RandomSource& random, const AppIdentity& identity)
{
    // Generated fields are filled again here, drawing new random values on each call, so two calls
    // with the same fields can differ when random is set.
    if (f.autogenerate)
        fillAnimalAttributes(f, random);
    const AnimalSpecies& sp = species[size_t(f.species)];
    const QString name = QLatin1String(sp.name);
    // The upper-case name is the fallback suffix for guild, identity and fight tactic.
    const QString upper = name.toUpper();
    const bool prototype = f.mode == 0;
    // With difficulty, each attribute and protection value is followed by this expression, e.g. "=
    // 76 + setNiveau*nivInterval;".
    const QString U = f.difficulty ? QStringLiteral(" + setNiveau*nivInterval") : QString();
    // The visual function is named after the name when a new visual is asked for; otherwise it is
    // named after the proto, whose prototype writes B_SetVisuals_ plus the proto.
    const QString V = f.newVisual ? f.name : f.proto;
    // In prototype mode every step is written; in instance mode only what its include box asks for.
    auto included = [&](bool box) { return prototype || box; };

    // The block starts with the shared header lines built from the application identity.
    QStringList lines = AddCodeGeneratedByMervalind(identity);
    // In instance mode the new visual function must come before the instance that calls it.
    if (!prototype && f.newVisual)
        writeVisual(lines, f, V);
    // For example, proto Wolf gives "prototype Mst_Default_Wolf(C_Npc)" in prototype mode, and an
    // instance named WolfA gives "instance WolfA(Mst_Default_Wolf)".
    const QString header = prototype ? QStringLiteral("Mst_Default_") + f.proto : f.name;
    const QString parent = prototype ? QStringLiteral("C_Npc") : QStringLiteral("Mst_Default_") + f.proto;
    lines << MakeDialogNote(OutTypeToStr(f.mode) + QLatin1Char(' ') + header)
          << OutTypeToStr(f.mode) + QLatin1Char(' ') + header + QLatin1Char('(') + parent + QLatin1Char(')')
          << QStringLiteral("{");

    // The Monster heading appears when the name or the level is written, and always in prototype
    // mode.
    if (included(f.includeName || f.includeLevel))
        lines << small(QStringLiteral("Monster"));
    if (included(f.includeName))
        lines << code(QStringLiteral("name                          = ") + dq + f.name + dq + QLatin1Char(';'));
    if (prototype) {
        // Guild and identity are written only in prototypes; e.g. Keiler gives GIL_WOLF and
        // ID_KEILER.
        const QString G = lookup(guilds, name, upper);
        const QString R = lookup(identities, name, upper);
        lines << code(QStringLiteral("guild                         = GIL_") + G + QLatin1Char(';'))
              << code(QStringLiteral("aivar[AIV_MM_REAL_ID]         = ID_") + R + QLatin1Char(';'));
        if (voice18.contains(name))
            lines << code(QStringLiteral("voice                         = 18;"));
    }
    if (included(f.includeLevel))
        lines << code(QStringLiteral("level                         = ") + f.level + QLatin1Char(';'));

    const bool anyAttribute =
        f.includeAttributes[0] || f.includeAttributes[1] || f.includeAttributes[2] || f.includeAttributes[3];
    // The Attributes heading appears only if at least one attribute is written; life and mana each
    // write the maximum and the current value with the same number.
    if (included(anyAttribute)) {
        lines << small(QStringLiteral("Attributes"));
        auto attribute = [&](int i, const char* literal) {
            lines << code(QLatin1String(literal) + f.attributes[size_t(i)] + U + QLatin1Char(';'));
        };
        if (included(f.includeAttributes[0]))
            attribute(0, "attribute [ATR_STRENGTH]      = ");
        if (included(f.includeAttributes[1]))
            attribute(1, "attribute [ATR_DEXTERITY]     = ");
        if (included(f.includeAttributes[2])) {
            attribute(2, "attribute [ATR_HITPOINTS_MAX] = ");
            attribute(2, "attribute [ATR_HITPOINTS]     = ");
        }
        if (included(f.includeAttributes[3])) {
            attribute(3, "attribute [ATR_MANA_MAX]      = ");
            attribute(3, "attribute [ATR_MANA]          = ");
        }
    }

    const auto& ip = f.includeProtections;
    // Blunt and edge share the Edge value; the written order is edge, point, fire, fly, magic,
    // whatever the field order.
    if (included(ip[0] || ip[1] || ip[2] || ip[3] || ip[4])) {
        lines << small(QStringLiteral("Protections"));
        auto protection = [&](int i, const char* literal) {
            lines << code(QLatin1String(literal) + f.protections[size_t(i)] + U + QLatin1Char(';'));
        };
        if (included(ip[0])) {
            protection(0, "protection [PROT_BLUNT]       = ");
            protection(0, "protection [PROT_EDGE]        = ");
        }
        if (included(ip[1]))
            protection(1, "protection [PROT_POINT]       = ");
        if (included(ip[3]))
            protection(3, "protection [PROT_FIRE]        = ");
        if (included(ip[4]))
            protection(4, "protection [PROT_FLY]         = ");
        if (included(ip[2]))
            protection(2, "protection [PROT_MAGIC]       = ");
    }

    if (prototype) {
        // The empty fallback means a species missing from hitChances gets no Hit Chances section.
        const QString H = lookup(hitChances, name, QString());
        if (!H.isEmpty())
            lines << small(QStringLiteral("Hit Chances"))
                  << code(QStringLiteral("HitChance [NPC_TALENT_1H]     = ") + H + QLatin1Char(';'))
                  << code(QStringLiteral("HitChance [NPC_TALENT_2H]     = ") + H + QLatin1Char(';'))
                  << code(QStringLiteral("HitChance [NPC_TALENT_BOW]    = ") + H + QLatin1Char(';'))
                  << code(QStringLiteral("HitChance [NPC_TALENT_CROSSBOW] = ") + H + QLatin1Char(';'));

        lines << small(QStringLiteral("Damage Types"));
        // Dragon fire damage is three quarters of the strength text, in 64-bit integer arithmetic:
        // strength 200 gives 150. Fly damage is fixed at 1.
        if (dragons.contains(name)) {
            lines << code(QStringLiteral("damagetype                    = DAM_FIRE|DAM_FLY;"))
                  << code(QStringLiteral("damage [DAM_INDEX_FIRE]       = ") +
                          QString::number(f.attributes[0].toLongLong() * 3 / 4) + QLatin1Char(';'))
                  << code(QStringLiteral("damage [DAM_INDEX_FLY]        = 1;"));
        } else if (flyDamage.contains(name)) {
            lines << code(QStringLiteral("damagetype                    = DAM_FLY;"));
        } else if (name == QLatin1String("Firewaran")) {
            lines << code(QStringLiteral("damagetype                    = DAM_FIRE;"));
        } else if (name == QLatin1String("Icegolem")) {
            // Icegolem gets the same damage type as dragons but no damage values.
            lines << code(QStringLiteral("damagetype                    = DAM_FIRE|DAM_FLY;"));
        } else {
            lines << code(QStringLiteral("damagetype                    = DAM_BLUNT;"));
        }

        lines << small(QStringLiteral("Fight Tactic"));
        // Species in noFightTactic get a comment line; all others get FAI_ plus their tactics
        // entry or their upper-case name.
        if (noFightTactic.contains(name))
            lines << code(QStringLiteral("// no fight"));
        else
            lines << code(QStringLiteral("fight_tactic                  = FAI_") + lookup(tactics, name, upper) +
                          QLatin1Char(';'));

        // Meatbug alone senses by smell only; every prototype gets the same senses range.
        lines << small(QStringLiteral("Senses & Ranges"))
              << code(name == QLatin1String("Meatbug")
                          ? QStringLiteral("senses                        = SENSE_SMELL;")
                          : QStringLiteral("senses                        = SENSE_HEAR | SENSE_SEE | SENSE_SMELL;"))
              << code(QStringLiteral("senses_range                  = PERC_DIST_MONSTER_ACTIVE_MAX;"));
    }

    // The heading appears if any of the three boxes is set, and always in prototype mode; the
    // pack-hunter line is added only inside this block.
    if (included(f.includeThreaten || f.includeFollowInWater || f.includeFollowTime)) {
        lines << small(QStringLiteral("Specialities"));
        if (included(f.includeThreaten))
            lines << code(QStringLiteral("aivar[AIV_MM_ThreatenBeforeAttack] = ") + BooleanToStr(f.threaten) +
                          QLatin1Char(';'));
        if (included(f.includeFollowInWater))
            lines << code(QStringLiteral("aivar[AIV_MM_FollowInWater]        = ") + BooleanToStr(f.followInWater) +
                          QLatin1Char(';'));
        if (included(f.includeFollowTime))
            lines << code(QStringLiteral("aivar[AIV_MM_FollowTime]           = ") + FollowTimeToStr(f.followTime) +
                          QLatin1Char(';'));
        if (prototype && (packHunters.contains(name) || loneHunters.contains(name)))
            lines << code(QStringLiteral("aivar[AIV_MM_Packhunter]\t    = ") +
                          BooleanToStr(packHunters.contains(name)) + QLatin1Char(';'));
    }

    // Dragons start in the dragon rest state and keep FAI_DRAGON as their original tactic; all
    // other species start in the all-scheduler state.
    if (included(f.includeSleep)) {
        lines << small(QStringLiteral("Daily Routines"));
        if (dragons.contains(name))
            lines << code(QStringLiteral("start_aistate                      = ZS_MM_Rtn_DragonRest;"))
                  << code(QStringLiteral("aivar[AIV_OriginalFightTactic] \t= FAI_DRAGON;"));
        else
            lines << code(QStringLiteral("start_aistate                      = ZS_MM_AllScheduler;"));
        lines << QString();
        // Both sleep hours at "0" mean no schedule, only one OnlyRoutine line picked from the
        // routine lists; the comparison is textual and relies on the plain digits written by
        // prepareAnimalFields or fillAnimalAttributes.
        if (f.sleepStart == QLatin1String("0") && f.sleepEnd == QLatin1String("0")) {
            QString routine = QStringLiteral("aivar[AIV_MM_RoamStart]            = OnlyRoutine;");
            if (wuselRoutine.contains(name))
                routine = QStringLiteral("aivar[AIV_MM_WuselStart]           = OnlyRoutine;");
            else if (restRoutine.contains(name))
                routine = QStringLiteral("aivar[AIV_MM_RestStart]            = OnlyRoutine;");
            else if (orcSitRoutine.contains(name))
                routine = QStringLiteral("aivar[AIV_MM_OrcSitStart]          = OnlyRoutine;");
            lines << routine;  // the one routine line stands at the start of its line
        } else {
            // Otherwise the waking window runs from sleep end to sleep start: sleep from 22 to 6
            // gives a roam or eat-ground start of 6 and an end of 22.
            const bool eating = eatGround.contains(name);
            lines << code(QStringLiteral("aivar[AIV_MM_SleepStart]           = ") + f.sleepStart + QLatin1Char(';'))
                  << code(QStringLiteral("aivar[AIV_MM_SleepEnd]             = ") + f.sleepEnd + QLatin1Char(';'))
                  << code((eating ? QStringLiteral("aivar[AIV_MM_EatGroundStart]       ")
                                  : QStringLiteral("aivar[AIV_MM_RoamStart]            ")) +
                          QStringLiteral("= ") + f.sleepEnd + QLatin1Char(';'))
                  << code((eating ? QStringLiteral("aivar[AIV_MM_EatGroundEnd]         ")
                                  : QStringLiteral("aivar[AIV_MM_RoamEnd]              ")) +
                          QStringLiteral("= ") + f.sleepStart + QLatin1Char(';'));
        }
    }

    if (prototype) {
        // The override line stays inside the prototype block, before its closing brace.
        if (interruptable.contains(name))
            lines << code(QStringLiteral("bodyStateInterruptableOverride = TRUE;"));
        lines << QStringLiteral("};");
        // In prototype mode the visual function follows the prototype, under the name that
        // instances of it call when they use no new visual.
        writeVisual(lines, f, V);
    } else {
        // Instances call the visual function first, then set the scale, the fight mode and the
        // extra lines.
        lines << QString() << code(QStringLiteral("B_SetVisuals_") + V + QStringLiteral("();"));
        if (f.includeScale) {
            // The scale index picks a label, e.g. index 9 gives "1.0", which is written for all
            // three axes.
            const QString x = animalScales()[f.scale];
            lines << code(QStringLiteral("Mdl_SetModelScale(self, ") + x + QStringLiteral(", ") + x +
                          QStringLiteral(", ") + x + QStringLiteral(");"));
        }
        // Gobbo kinds start in fight mode with a weapon; every other instance starts in fist mode.
        if (name == QLatin1String("Gobbo_Black") || name == QLatin1String("Gobbo_Green") ||
            name == QLatin1String("Gobbo_Skeleton"))
            lines << code(QStringLiteral("Npc_SetToFightMode(self,ItMw_1h_Bau_Mace);"));
        else if (name == QLatin1String("Gobbo_Warrior"))
            lines << code(QStringLiteral("Npc_SetToFightMode(self,ItMw_1h_Misc_Axe);"));
        else
            lines << code(QStringLiteral("Npc_SetToFistMode(self);"));
        for (const auto& [line, owners] : extraLines)
            if (owners.contains(name))
                lines << code(QLatin1String(line));
        // An instance ends with its closing brace and an empty line, which separates the members
        // of a series.
        lines << QStringLiteral("};") << QString();
    }
    return lines;
}

QStringList CreateAnimalSeries(AnimalFields& f, RandomSource& random, const AppIdentity& identity)
{
    // A count of 1 or less is a single CreateAnimal call.
    if (f.count <= 1)
        return CreateAnimal(f, random, identity);
    // A copy is kept so that the fields the series changes can be restored afterwards.
    const AnimalFields kept = f;
    QStringList lines;
    // In prototype mode the prototype is written once with the fields as given, and every member
    // after it is an instance of it.
    if (f.mode == 0) {
        lines << CreateAnimal(f, random, identity);
        f.mode = 1;
    }
    // Every member is generated and scaled, whatever the include boxes say.
    f.autogenerate = true;
    f.includeScale = true;
    // Strength starts from the text, or 3 if the text is no number within the limit; the first
    // member uses the original text and each later member two more.
    int s = strengthLevel(f.strength, 3);
    for (int i = 0; i < f.count; ++i) {
        // Letters run A, B, and so on; a count of at most 26 after prepareAnimalFields keeps them
        // within Z.
        f.name = f.proto + QChar(QLatin1Char(char('A' + i)));
        lines << CreateAnimal(f, random, identity);
        // Example with strength "-5", scale 9 and count 3: WolfA at -5 and 1.0, WolfB at -3 and
        // 1.1, WolfC at -1 and 1.2.
        s += 2;
        f.strength = QString::number(s);
        f.scale = qMin(f.scale + 1, 49);  // "5.0" is the last entry: the rest of the series keeps it
    }
    // Only these fields are restored; level, attributes, protections and the other generated
    // values keep those of the last member.
    f.mode = kept.mode;
    f.strength = kept.strength;
    f.scale = kept.scale;
    f.includeScale = kept.includeScale;
    f.name = kept.name;
    f.autogenerate = kept.autogenerate;
    // The lines hold the prototype, if one was written, then every member in letter order.
    return lines;
}
