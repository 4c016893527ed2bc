#pragma once

#include "core/AppInfo.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The item creator: a Gothic 2 item as lines of script text (its constants, the C_Item instance and its use,
// equip and unequip functions), written from a plain record of the page's fields.

// The page's values. Number fields keep their text, as typed; prepareItemFields repairs and checks them.
struct ItemFields {
    int category = 0;  // K, into itemCategories()
    QString id = QStringLiteral("Item_01");
    QString name = QStringLiteral("My item");
    QString value = QStringLiteral("10");
    int itemType = 1;  // into itemTypes(); 0 writes no scemeName
    int material = 0;  // into itemMaterials()
    int wear = 0;      // into itemWears(); 1-4 an effect, 5 WEAR_TORSO

    bool life = false;
    QString lifeValue = QStringLiteral("10");
    bool lifeMax = false;
    bool mana = false;
    QString manaValue = QStringLiteral("10");
    bool manaMax = false;
    bool strength = false;
    QString strengthValue = QStringLiteral("1");
    bool dexterity = false;
    QString dexterityValue = QStringLiteral("1");
    bool speed = false;
    QString speedValue = QStringLiteral("15000");
    bool slowTime = false;
    bool sound = false;
    bool funct = false;

    bool counter = false;
    std::array<QString, 3> counterThresholds{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")};
    QString counterVariable = QStringLiteral("Item_01_Var");
    int counterAttribute = 2;  // Life, Mana, Strength, Dexterity

    bool damage = false;
    int damageType = 0;  // DAM_EDGE, DAM_POINT
    QString damageValue = QStringLiteral("10");
    int munition = 0;  // None, ItRw_Arrow, ItRw_Bolt

    // Wearing requirements: Strength, Dexterity, Life, Mana.
    std::array<QString, 4> conditions{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                      QStringLiteral("0")};
    bool equipBonus = false;
    // Strength, Dexterity, Life, Mana, Edge, Point, Magic, Fire.
    std::array<QString, 8> bonuses{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                   QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};

    bool document = false;
    int documentKind = 0;  // None, Letter, Book, Map

    std::array<bool, 3> texts{false, false, false};
    std::array<QString, 3> textValues{QStringLiteral("Text 1"), QStringLiteral("Text 2"), QStringLiteral("Text 3")};
};

struct ItemCategory {
    const char* caption;
    const char* prefix;  // X
    const char* mainflag;
    const char* flags;
    const char* ending;
};

// The 25 categories of the page, by index K.
const std::vector<ItemCategory>& itemCategories();
QStringList itemCategoryCaptions();
// The drop-down lists of the page.
QStringList itemTypes();
QStringList itemMaterials();
QStringList itemWears();
QStringList itemDamageTypes();
QStringList itemMunitions();
QStringList itemCounterAttributes();
QStringList itemDocumentKinds();
QStringList itemConditionNames();  // Strength, Dexterity, Life, Mana
QStringList itemBonusNames();      // Strength ... Fire

// "Clear": every effect box, "Damage", "Equip Bonus", the texts and the document off, the four conditions
// "0", the document list "None".
void clearItemFields(ItemFields& fields);
// Choosing category K: "Clear", then the category's presets. Fields the category does not name stay.
void applyItemCategory(ItemFields& fields, int category);

// The eight boxes of which at most four may be on: Life, Mana, Strength, Dexterity, "Speed-ms", Text 1-3.
int effectBoxesOn(const ItemFields& fields);
inline constexpr int MaxEffectBoxes = 4;

// True when the item gets a use function.
bool IsUsable(const ItemFields& fields);

// Before anything is written: empty fields take their defaults (in place, so the page shows them again),
// then every field the item reads is checked. Returns an empty text when the item can be written, otherwise
// what is wrong with which field; nothing is to be written then. A double quote in a name or text becomes a
// single quote, a line break a blank, so no string literal breaks.
QString prepareItemFields(ItemFields& fields);

// The lines of the item, for fields that prepareItemFields accepted.
QStringList CreateItem(const ItemFields& fields, const AppIdentity& identity);

// The twelve suitability markers of the page, in this order: Life, Mana, Strength, Dexterity, "Speed-ms",
// "Slow Time", "Sound", "Funct", counter, "Damage", "Equip Bonus", document. True (green) for the options that
// suit the category's group; they only inform.
enum ItemMarker : int {
    MarkLife,
    MarkMana,
    MarkStrength,
    MarkDexterity,
    MarkSpeed,
    MarkSlowTime,
    MarkSound,
    MarkFunct,
    MarkCounter,
    MarkDamage,
    MarkEquipBonus,
    MarkDocument,
    ItemMarkerCount
};
std::array<bool, ItemMarkerCount> itemMarkersGreen(int category);
