/*
 * Turns the fields of the item form (ItemFields) into item script lines. Choosing a category calls
 * applyItemCategory, which clears the effect boxes and copies that category's row from the presets
 * table; presets is indexed the same way as categories. Before writing, prepareItemFields fills
 * blank entries, checks the identifiers and numbers, and rewrites the numbers in canonical form,
 * returning an error text or an empty string. CreateItem relies on that check and writes the
 * constants, one C_Item instance, and, when the boxes ask for them, a Use_ function and
 * Equip_/UnEquip_ functions. The requirement list is computed once in CreateItem and reused for
 * the constants, the cond slots and the description texts, so the three always agree.
 */
#include "generators/ItemGenerator.h"

#include "generators/CodeConventions.h"

#include <limits>

namespace {

// The double quote used by quoted() to wrap string literals in the written script.
const QChar dq = QLatin1Char('"');
const QString blankLine = QStringLiteral(" ");  // this generator separates groups with a line of one blank

// clang-format off
const std::vector<ItemCategory> categories = {
    {"Plant", "Pl", "ITEM_KAT_FOOD", "ITEM_MULTI", ".3DS"},
    {"Food", "Fo", "ITEM_KAT_FOOD", "ITEM_MULTI", ".3DS"},
    {"Food Big", "Fo", "ITEM_KAT_FOOD", "ITEM_MULTI", ".3DS"},
    {"Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Potion Fast", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Healing Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Mana Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Special Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Speed Potion", "Po", "ITEM_KAT_POTIONS", "ITEM_MULTI", ".3DS"},
    {"Ammunition - Arrow", "Rw", "ITEM_KAT_MUN", "ITEM_BOW|ITEM_MULTI", ".3DS"},
    {"Ammunition - Bolt", "Rw", "ITEM_KAT_MUN", "ITEM_CROSSBOW|ITEM_MULTI", ".3DS"},
    {"Weapon - Bow", "Rw", "ITEM_KAT_FF", "ITEM_BOW", ".MMS"},
    {"Weapon - Crossbow", "Rw", "ITEM_KAT_FF", "ITEM_CROSSBOW", ".MMS"},
    {"Weapon - 1H Sword", "Mw", "ITEM_KAT_NF", "ITEM_SWD; // ITEM_AXE", ".3DS"},
    {"Weapon - 2H Sword", "Mw", "ITEM_KAT_NF", "ITEM_2HD_SWD; // ITEM_2HD_AXE", ".3DS"},
    {"Magic - Rune", "Ru", "ITEM_KAT_RUNE", "0", ".3DS"},
    {"Magic - Scroll", "Sc", "ITEM_KAT_RUNE", "ITEM_MULTI", ".3DS"},
    {"Ring", "Ri", "ITEM_KAT_MAGIC", "ITEM_RING", ".3DS"},
    {"Amulet", "Am", "ITEM_KAT_MAGIC", "ITEM_AMULET", ".3DS"},
    {"Girdle", "Gi", "ITEM_KAT_MAGIC", "ITEM_BELT|ITEM_MULTI", ".3DS"},
    {"Armor", "Ar", "ITEM_KAT_ARMOR", "0", ".3DS"},
    {"Letter/Book/Map", "Wr", "ITEM_KAT_DOCS", "0; // ITEM_MISSION", ".3DS"},
    {"Trophy", "At", "ITEM_KAT_NONE", "ITEM_MULTI", ".3DS"},
    {"Key", "Ke", "ITEM_KAT_NONE", "0", ".3DS"},
    {"Just An Item", "It", "ITEM_KAT_NONE", "ITEM_MULTI", ".3DS"},
};

// What choosing a category presets after "Clear". -1 (or an empty text) leaves a field as it is.
struct Preset {
    // Index into itemTypes(); 0 is "None", and CreateItem then writes no scemeName.
    int itemType;
    // Index into itemMaterials(); applyItemCategory always copies it.
    int material;
    // Index into itemWears(); -1 keeps the current choice, 1 to 4 become a WEAR_EFFECT with that
    // effect name, and 5 becomes WEAR_TORSO.
    int wear;
    // Text put into the Item Value field; only the ammunition rows set one ("1").
    const char* value;
    int effect;        // 0 none, 1 Life, 2 Mana, 5 Speed (the field takes its default)
    int damageType;    // -1: "Damage" stays off
    // Index into itemMunitions(). It is copied even when it is 0, so switching from Bow to Sword
    // resets the munition to "None".
    int munition;
    int condition;     // index of the condition set to `conditionValue`, -1 none
    const char* conditionValue;
    // Copied as given, so choosing a category without a bonus switches "Equip Bonus" off.
    bool equipBonus;
    int document;      // -1: the document box stays off; otherwise "Funct" and the document box on
};
// One row per entry of categories, in the same order. applyItemCategory checks the index against
// categories.size() only, so a new category needs a new row here as well.
const Preset presets[] = {
    {1, 0, -1, "", 0, -1, 0, -1, "", false, -1},   // Plant
    {1, 0, -1, "", 0, -1, 0, -1, "", false, -1},   // Food
    {2, 0, -1, "", 0, -1, 0, -1, "", false, -1},   // Food Big
    {3, 2, -1, "", 0, -1, 0, -1, "", false, -1},   // Potion
    {4, 2, -1, "", 0, -1, 0, -1, "", false, -1},   // Potion Fast
    {4, 2, 2, "", 1, -1, 0, -1, "", false, -1},    // Healing Potion
    {4, 2, 1, "", 2, -1, 0, -1, "", false, -1},    // Mana Potion
    {4, 2, 3, "", 0, -1, 0, -1, "", false, -1},    // Special Potion
    {4, 2, 3, "", 5, -1, 0, -1, "", false, -1},    // Speed Potion
    {0, 1, -1, "1", 0, -1, 0, -1, "", false, -1},  // Ammunition - Arrow
    {0, 1, -1, "1", 0, -1, 0, -1, "", false, -1},  // Ammunition - Bolt
    {0, 1, -1, "", 0, 1, 1, 1, "10", false, -1},   // Weapon - Bow
    {0, 1, -1, "", 0, 1, 2, 1, "10", false, -1},   // Weapon - Crossbow
    {0, 1, -1, "", 0, 0, 0, 0, "10", false, -1},   // Weapon - 1H Sword
    {0, 1, -1, "", 0, 0, 0, 0, "10", false, -1},   // Weapon - 2H Sword
    {0, 4, 4, "", 0, -1, 0, -1, "", false, -1},    // Magic - Rune
    {0, 4, 4, "", 0, -1, 0, 3, "5", false, -1},    // Magic - Scroll
    {0, 5, 3, "", 0, -1, 0, -1, "", true, -1},     // Ring
    {0, 5, 3, "", 0, -1, 0, -1, "", true, -1},     // Amulet
    {0, 5, 0, "", 0, -1, 0, -1, "", true, -1},     // Girdle
    {0, 5, 5, "", 0, -1, 0, -1, "", true, -1},     // Armor
    {7, 0, -1, "", 0, -1, 0, -1, "", false, 2},    // Letter/Book/Map
    {0, 0, -1, "", 0, -1, 0, -1, "", false, -1},   // Trophy
    {0, 5, -1, "", 0, -1, 0, -1, "", false, -1},   // Key
    {0, 4, -1, "", 0, -1, 0, -1, "", false, -1},   // Just An Item
};
// clang-format on

QStringList latin(std::initializer_list<const char*> names)
{
    // Wraps each Latin-1 literal in a QString, keeping the order given; the lists built with it
    // are indexed by ItemFields numbers.
    QStringList list;
    for (const char* n : names)
        list << QLatin1String(n);
    return list;
}

// Puts indent copies of SPACESCODE before the text. With indent 2 the line gets two copies, as
// used inside an "if" block of a function.
QString code(const QString& text, int indent = 1)
{
    QString s;
    for (int i = 0; i < indent; ++i)
        s += SPACESCODE;
    return s + text;
}

// An instance field line: the name padded so that "=" stands in column 33, then "= " and the rest as given.
QString fieldRest(const QString& name, const QString& rest)
{
    // leftJustified pads but does not cut, so a name of 30 characters or more pushes "=" further
    // right instead of being shortened.
    return SPACESCODE + name.leftJustified(30) + QStringLiteral("= ") + rest;
}
QString field(const QString& name, const QString& value)
{
    // Adds the closing semicolon. fieldRest is used on its own when a trailing "// fill in!"
    // comment has to come after the semicolon.
    return fieldRest(name, value + QLatin1Char(';'));
}
QString quoted(const QString& text)
{
    return dq + text + dq;
}

// Reads a checked number field.
qint64 number(const QString& text)
{
    // toLongLong gives 0 for text it cannot read. The callers compare with > 0, so an unreadable
    // entry counts as switched off rather than failing.
    return text.toLongLong();
}

// The requirement slots: cond_atr and cond_value of C_Item hold three entries, 0 to 2. The counted
// requirements 1 and 2 keep their slots; the third takes slot 0, the only one left free.
int conditionSlot(int c)
{
    // Maps the counter 1 to slot 1, 2 to slot 2 and 3 to slot 0. Counters above 3 never arrive,
    // because requirements() stops Mana at the third.
    return c == 3 ? 0 : c;
}

struct Requirement {
    // Order Strength, Dexterity, Life, Mana; indexes f.conditions and the conditionStems,
    // conditionAttributes and conditionTexts arrays.
    int kind;  // 0 Strength, 1 Dexterity, 2 Life, 3 Mana
    // The cond_atr/cond_value index in the instance, from conditionSlot.
    int slot;
};

// The requirements written, by the counter rule: Strength, Dexterity and Life when above 0, Mana only while
// fewer than two were written before it.
std::vector<Requirement> requirements(const ItemFields& f)
{
    // Example: Strength 5, Dexterity 0, Life 10, Mana 20 gives Strength in slot 1 and Life in slot
    // 2; Mana is dropped because c is already 3. With only Mana above 0, Mana takes slot 1.
    std::vector<Requirement> list;
    // Counts the requirements already written plus one, so its value is the next slot number
    // before conditionSlot maps it.
    int c = 1;
    for (int kind = 0; kind < 4; ++kind) {
        if (number(f.conditions[size_t(kind)]) <= 0)
            continue;
        // Only Mana is tested here. With all of Strength, Dexterity and Life set, they take slots
        // 1, 2 and 0 and no slot is left for Mana.
        if (kind == 3 && c >= 3)
            continue;
        list.push_back({kind, conditionSlot(c)});
        ++c;
    }
    return list;
}

// The four tables below run in Requirement::kind order. Each stem gets the item name N appended,
// as in Condition_Str_Mw_Sword.
const char* const conditionStems[] = {"Condition_Str_", "Condition_Dex_", "Condition_Lif_", "Condition_Man_"};
const char* const conditionAttributes[] = {"ATR_STRENGTH", "ATR_DEXTERITY", "ATR_HITPOINTS_MAX", "ATR_MANA_MAX"};
const char* const conditionTexts[] = {"NAME_Str_needed", "NAME_Dex_needed", "NAME_Life_needed", "NAME_Mana_needed"};
// Eight bonus stems in itemBonusNames() order: four attributes, then four protections. The index i
// of f.bonuses picks from both this table and bonusTexts.
const char* const bonusStems[] = {"Bonus_Str_", "Bonus_Dex_", "Bonus_Lif_", "Bonus_Man_",
                                  "Prot_Edg_",  "Prot_Poi_",  "Prot_Mag_",  "Prot_Fir_"};
const char* const bonusTexts[] = {"NAME_Bonus_Str", "NAME_Bonus_Dex",  "NAME_Bonus_HP",   "NAME_Bonus_Mana",
                                  "NAME_Prot_Edge", "NAME_Prot_Point", "NAME_Prot_Magic", "NAME_Prot_Fire"};

// Writes one PrintMaxUp block. The string variable is declared once per function: the game's compiler
// refuses a second declaration of the same local.
void printMaxUp(QStringList& lines, int kind, bool one, int indent, const QString& N, bool& declared)
{
    // These are in printMaxUp kind order (Life, Mana, Strength, Dexterity), which matches
    // itemCounterAttributes() and not Requirement::kind.
    static const char* const labels[] = {"PRINT_Learnhitpoints_MAX", "PRINT_LearnMANA_MAX", "PRINT_LearnSTR",
                                         "PRINT_LearnDEX"};
    static const char* const stems[] = {"HP", "Mana", "Str", "Dex"};
    // With one set, the printed amount is the literal 1 (the counter raise). Otherwise it is the
    // item's constant, such as Str_Fo_Apple for kind 2.
    const QString amount = one ? QStringLiteral("1") : QLatin1String(stems[kind]) + QLatin1Char('_') + N;
    lines << blankLine;
    // declared belongs to the caller and lasts for the whole Use_ function, so only the first
    // block of a function declares concatText; later blocks only assign it.
    if (!declared)
        lines << code(QStringLiteral("var string concatText;"), indent);
    declared = true;
    lines << code(QStringLiteral("concatText = ConcatStrings(") + QLatin1String(labels[kind]) +
                      QStringLiteral(",IntToString(") + amount + QStringLiteral("));"),
                  indent)
          << code(QStringLiteral("PrintScreen(concatText,55,-1,FONT_Screen,2);"), indent);
}

// Writes the document part of Use_ for documentKind 1 (Letter), 2 (Book) or 3 (Map). Any other
// kind writes nothing. The map reads It+N and the texture Map_+N+.TGA, so it follows the item's
// name.
void documentLines(QStringList& lines, const ItemFields& f, const QString& N)
{
    const QString printEmpty = QStringLiteral("Doc_PrintLine(nDocID,0,\"\");");
    switch (f.documentKind) {
    case 1:  // Letter
        lines << code(QStringLiteral("var int nDocID;")) << blankLine << code(QStringLiteral("nDocID = Doc_Create();"))
              << blankLine << code(QStringLiteral("Doc_SetPages(nDocID,1);"))
              << code(QStringLiteral("Doc_SetPage(nDocID,0,\"letters.TGA\",0);"))
              << code(QStringLiteral("Doc_SetFont(nDocID,0,FONT_BookHeadline);"))
              << code(QStringLiteral("Doc_SetMargins(nDocID,-1,50,50,50,50,1);"))
              << code(QStringLiteral("Doc_PrintLine(nDocID,0,\"StandardBrief\");"))
              << code(QStringLiteral("Doc_SetFont(nDocID,0,FONT_Book);")) << code(printEmpty)
              << code(QStringLiteral("Doc_PrintLines(nDocID,0,\"Fill in the text of the letter.\");")) << blankLine
              << code(QStringLiteral("Doc_Show(nDocID);")) << blankLine;
        break;
    case 2:  // Book
        lines << code(QStringLiteral("var int nDocID;")) << blankLine << code(QStringLiteral("nDocID = Doc_Create();"))
              << blankLine << code(QStringLiteral("Doc_SetPages(nDocID,2);"))
              << code(QStringLiteral("Doc_SetPage(nDocID,0,\"Book_Brown_L.tga\",0);"))
              << code(QStringLiteral("Doc_SetPage(nDocID,1,\"Book_Brown_R.tga\",0);")) << blankLine;
        // The book has two pages, and each gets its own headline and fill lines. A blank line
        // separates page 1 from page 2, and the shared Doc_Show follows after the loop.
        for (int s = 1; s <= 2; ++s) {
            const QString side = QString::number(s);
            const QString fill =
                code(QStringLiteral("Doc_PrintLines(nDocID,0,\"Fill Side ") + side + QStringLiteral("\");"));
            lines << code(QStringLiteral(" // side ") + side + QLatin1Char(':'))
                  << code(QStringLiteral("Doc_SetMargins(nDocID,0,275,20,30,20,1);"))
                  << code(QStringLiteral("Doc_SetFont(nDocID,0,FONT_BookHeadline);")) << code(printEmpty)
                  << code(QStringLiteral("Doc_PrintLines(nDocID,0,\"Book Side ") + side + QStringLiteral("\");"))
                  << code(QStringLiteral("Doc_SetFont(nDocID,0,FONT_Book);")) << code(printEmpty) << fill
                  << code(QStringLiteral("Doc_PrintLine(nDocID,1,\"\");")) << fill;
            if (s == 1)
                lines << blankLine;
        }
        lines << blankLine << code(QStringLiteral("Doc_Show(nDocID);")) << blankLine;
        break;
    case 3:  // Map
        lines << code(QStringLiteral("if (Npc_IsPlayer(self))")) << code(QStringLiteral("{"))
              << code(QStringLiteral("B_SetPlayerMap(It") + N + QStringLiteral(");"), 2) << code(QStringLiteral("};"))
              << blankLine << code(QStringLiteral("var int Document;")) << blankLine
              << code(QStringLiteral("Document = Doc_CreateMap();")) << blankLine
              << code(QStringLiteral("Doc_SetPages(Document,1);"))
              << code(QStringLiteral("Doc_SetPage(Document,0,\"Map_") + N + QStringLiteral(".TGA\",TRUE);"))
              << code(QStringLiteral("Doc_SetLevel(Document,\"FILENAME.ZEN\"); // fill in"))
              << code(QStringLiteral("Doc_SetLevelCoords(Document,-1000,1000,1000,-1000); // fill in")) << blankLine
              << code(QStringLiteral("Doc_Show(Document);")) << blankLine;
        break;
    default: break;
    }
}

// Blocks follow a fixed order: document, Life, Mana, Strength, Dexterity, Speed, Slow Time, Sound,
// Counter. Each printMaxUp receives the same declared flag, which starts false here.
void useFunction(QStringList& lines, const ItemFields& f, const QString& N)
{
    lines << blankLine << QStringLiteral("func void Use_") + N + QStringLiteral("()") << QStringLiteral("{");
    bool declared = false;
    if (f.document)
        documentLines(lines, f, N);
    if (f.life) {
        // With the max box, the maximum is raised and announced before the current value changes,
        // so the healing can reach the new maximum.
        if (f.lifeMax) {
            lines << blankLine
                  << code(QStringLiteral("B_RaiseAttribute(self,ATR_HITPOINTS_MAX,HP_") + N + QStringLiteral(");"));
            printMaxUp(lines, 0, false, 1, N, declared);
        }
        lines << blankLine
              << code(QStringLiteral("Npc_ChangeAttribute(self,ATR_HITPOINTS,HP_") + N + QStringLiteral(");"));
    }
    if (f.mana) {
        if (f.manaMax) {
            lines << blankLine
                  << code(QStringLiteral("B_RaiseAttribute(self,ATR_MANA_MAX,Mana_") + N + QStringLiteral(");"));
            printMaxUp(lines, 1, false, 1, N, declared);
        }
        lines << blankLine
              << code(QStringLiteral("Npc_ChangeAttribute(self,ATR_MANA,Mana_") + N + QStringLiteral(");"));
    }
    if (f.strength) {
        lines << blankLine
              << code(QStringLiteral("B_RaiseAttribute(self,ATR_STRENGTH,Str_") + N + QStringLiteral(");"));
        printMaxUp(lines, 2, false, 1, N, declared);
    }
    if (f.dexterity) {
        lines << blankLine
              << code(QStringLiteral("B_RaiseAttribute(self,ATR_DEXTERITY,Dex_") + N + QStringLiteral(");"));
        printMaxUp(lines, 3, false, 1, N, declared);
    }
    if (f.speed)
        lines << blankLine
              << code(QStringLiteral("Mdl_ApplyOverlayMDSTimed(self,\"HUMANS_SPRINT.MDS\",Speed_") + N +
                      QStringLiteral(");"));
    if (f.slowTime)
        lines << blankLine << code(QStringLiteral("if (Npc_IsPlayer(self))")) << code(QStringLiteral("{"))
              << code(QStringLiteral("Wld_PlayEffect(\"SLOW_TIME\",self,self,0,0,0,FALSE);"), 2)
              << code(QStringLiteral("};"));
    if (f.sound)
        lines << blankLine << code(QStringLiteral("Snd_Play(\"LevelUp\");"));
    // The counter only runs for the player. Each use adds 1; reaching the first or second
    // threshold prints a message, and the third raises the chosen attribute by 1 and resets the
    // variable. With 10, 20 and 30, every 30th use gives the raise.
    if (f.counter) {
        static const char* const attributes[] = {"ATR_HITPOINTS_MAX", "ATR_MANA_MAX", "ATR_STRENGTH", "ATR_DEXTERITY"};
        const QString& V = f.counterVariable;
        // Clamps the choice into 0..3 so that both attributes[] and printMaxUp's tables can be
        // indexed even if the form holds another number.
        const int kind = qBound(0, f.counterAttribute, 3);
        lines << blankLine << code(QStringLiteral("if (Npc_IsPlayer(self))")) << code(QStringLiteral("{"))
              << code(V + QStringLiteral(" = ") + V + QStringLiteral("+1;"), 2) << code(QStringLiteral(" "), 2);
        // Thresholds 1 and 2 only print PRINT_Eat1 and PRINT_Eat2. The third is written apart
        // below because it carries the raise.
        for (int j = 1; j <= 2; ++j)
            lines << code(QStringLiteral("if (") + V + QStringLiteral(" == ") +
                              QString::number(number(f.counterThresholds[size_t(j - 1)])) + QLatin1Char(')'),
                          2)
                  << code(QStringLiteral("{"), 2)
                  << code(QStringLiteral("Print(PRINT_Eat") + QString::number(j) + QStringLiteral(");"), 3)
                  << code(QStringLiteral("};"), 2);
        lines << code(QStringLiteral("if (") + V + QStringLiteral(" == ") +
                          QString::number(number(f.counterThresholds[2])) + QLatin1Char(')'),
                      2)
              << code(QStringLiteral("{"), 2) << code(QStringLiteral("Print(PRINT_Eat3);"), 3)
              << code(QStringLiteral(" "), 3)
              << code(QStringLiteral("B_RaiseAttribute(self,") + QLatin1String(attributes[kind]) +
                          QStringLiteral(",1);"),
                      3);
        // Indent 3 places the print inside the threshold-3 block. The amount is the literal 1,
        // matching the B_RaiseAttribute above.
        printMaxUp(lines, kind, true, 3, N, declared);
        lines << code(QStringLiteral(" "), 3) << code(QStringLiteral("Snd_Play(\"LevelUp\");"), 3)
              << code(QStringLiteral(" "), 3) << code(V + QStringLiteral(" = 0;"), 3) << code(QStringLiteral("};"), 2)
              << code(QStringLiteral("};"));
    }
    lines << QStringLiteral("};");
}

// UnEquip_ undoes Equip_ in the same order, for the same bonuses. A bonus is written only when its
// number is above 0.
void equipFunctions(QStringList& lines, const ItemFields& f, const QString& N)
{
    // Does not look at f.equipBonus; CreateItem calls this function only when that box is on.
    auto on = [&](int i) { return number(f.bonuses[size_t(i)]) > 0; };
    auto stem = [&](int i) { return QLatin1String(bonusStems[i]) + N; };
    const char* const protections[] = {"PROT_EDGE", "PROT_POINT", "PROT_MAGIC", "PROT_FIRE"};

    lines << blankLine << QStringLiteral("func void Equip_") + N + QStringLiteral("()") << QStringLiteral("{");
    if (on(0))
        lines << code(QStringLiteral("Npc_ChangeAttribute(self,ATR_STRENGTH,+") + stem(0) + QStringLiteral(");"));
    if (on(1))
        lines << code(QStringLiteral("Npc_ChangeAttribute(self,ATR_DEXTERITY,+") + stem(1) + QStringLiteral(");"));
    // A Life bonus raises both the current and the maximum hit points, so equipping the item also
    // heals by the same amount.
    if (on(2))
        lines << code(QStringLiteral("self.attribute[ATR_HITPOINTS] = self.attribute[ATR_HITPOINTS] + ") + stem(2) +
                      QLatin1Char(';'))
              << code(QStringLiteral("self.attribute[ATR_HITPOINTS_MAX] = self.attribute[ATR_HITPOINTS_MAX] + ") +
                      stem(2) + QLatin1Char(';'));
    if (on(3))
        lines << code(QStringLiteral("self.attribute[ATR_MANA] = self.attribute[ATR_MANA] + ") + stem(3) +
                      QLatin1Char(';'))
              << code(QStringLiteral("self.attribute[ATR_MANA_MAX] = self.attribute[ATR_MANA_MAX] + ") + stem(3) +
                      QLatin1Char(';'));
    for (int p = 0; p < 4; ++p) {
        if (!on(4 + p))
            continue;
        lines << code(QStringLiteral("self.protection[") + QLatin1String(protections[p]) + QStringLiteral("] += ") +
                      stem(4 + p) + QLatin1Char(';'));
        // The Edge bonus also protects against PROT_BLUNT, and UnEquip_ removes both together.
        if (p == 0)
            lines << code(QStringLiteral("self.protection[PROT_BLUNT] += ") + stem(4) + QLatin1Char(';'));
    }
    lines << QStringLiteral("};");

    lines << blankLine << QStringLiteral("func void UnEquip_") + N + QStringLiteral("()") << QStringLiteral("{");
    if (on(0))
        lines << code(QStringLiteral("Npc_ChangeAttribute(self,ATR_STRENGTH,-") + stem(0) + QStringLiteral(");"));
    if (on(1))
        lines << code(QStringLiteral("Npc_ChangeAttribute(self,ATR_DEXTERITY,-") + stem(1) + QStringLiteral(");"));
    // Lowers the maximum by s. The current value is lowered by s only while it exceeds s+1;
    // otherwise it is set to floor. Example with s = 10 for hit points: 50 becomes 40, but 8
    // becomes 2.
    auto lowered = [&](const QString& current, const QString& maximum, const QString& s, const QString& floor) {
        lines << blankLine
              << code(QStringLiteral("self.attribute[") + maximum + QStringLiteral("] = self.attribute[") + maximum +
                      QStringLiteral("] - ") + s + QLatin1Char(';'))
              << code(QStringLiteral("if (self.attribute[") + current + QStringLiteral("] > ") + s +
                      QStringLiteral("+1)"))
              << code(QStringLiteral("{"))
              << code(QStringLiteral("self.attribute[") + current + QStringLiteral("] = self.attribute[") + current +
                          QStringLiteral("] - ") + s + QLatin1Char(';'),
                      2)
              << code(QStringLiteral("}")) << code(QStringLiteral("else")) << code(QStringLiteral("{"))
              << code(QStringLiteral("self.attribute[") + current + QStringLiteral("] = ") + floor + QLatin1Char(';'),
                      2)
              << code(QStringLiteral("};"));
    };
    // Hit points fall no lower than 2 when the item comes off, while mana may fall to 0.
    if (on(2))
        lowered(QStringLiteral("ATR_HITPOINTS"), QStringLiteral("ATR_HITPOINTS_MAX"), stem(2), QStringLiteral("2"));
    if (on(3))
        lowered(QStringLiteral("ATR_MANA"), QStringLiteral("ATR_MANA_MAX"), stem(3), QStringLiteral("0"));
    // The blank line is written only when at least one protection line follows it.
    if (on(4) || on(5) || on(6) || on(7))
        lines << blankLine;
    for (int p = 0; p < 4; ++p) {
        if (!on(4 + p))
            continue;
        lines << code(QStringLiteral("self.protection[") + QLatin1String(protections[p]) + QStringLiteral("] -= ") +
                      stem(4 + p) + QLatin1Char(';'));
        if (p == 0)
            lines << code(QStringLiteral("self.protection[PROT_BLUNT] -= ") + stem(4) + QLatin1Char(';'));
    }
    lines << QStringLiteral("};");
}

// A whole number from 0 to the largest the game's integers hold, written in decimal digits only.
bool isCount(const QString& text)
{
    // 2147483647, the largest qint32, has ten digits, so longer text can never fit. Ten-digit text
    // such as "2147483648" still fails the final comparison.
    if (text.isEmpty() || text.size() > 10)
        return false;
    // Only ASCII digits pass, so "-1", "+5" and " 5" are refused. Trimming happens in the caller
    // before this check.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // toLongLong cannot fail here: the text has at most ten digits, which fits in qint64.
    return text.toLongLong() <= std::numeric_limits<qint32>::max();
}

// A name the script can use: letters, digits and underscores, not starting with a digit.
bool isIdentifier(const QString& text)
{
    // Checking the first character for a digit is separate because the loop below accepts digits
    // anywhere. Non-ASCII characters are refused by that loop.
    if (text.isEmpty() || text.front().isDigit())
        return false;
    for (QChar c : text) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

// A text inside a string literal: a double quote becomes a single one, a line break a blank.
QString literalText(QString text)
{
    // "\r\n" is replaced before the single characters, so a two-character line break turns into
    // one blank instead of two.
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// Canonical decimal text of a checked number ("007" is written 7).
void normalise(QString& text)
{
    // Runs only after isCount has passed, so the text always parses. "007" becomes "7", and
    // "0000000000" becomes "0".
    text = QString::number(text.toLongLong());
}

}  // namespace

// The same table that CreateItem and applyItemCategory index; a category number is a position in
// it.
const std::vector<ItemCategory>& itemCategories()
{
    return categories;
}

// Captions in table order, so the position of a caption in a list built from this is its category
// number.
QStringList itemCategoryCaptions()
{
    QStringList list;
    for (const ItemCategory& c : categories)
        list << QLatin1String(c.caption);
    return list;
}

// Indexed by ItemFields::itemType; entry 0 writes no scemeName.
QStringList itemTypes()
{
    return latin({"None", "FOOD", "FOODHUGE", "POTION", "POTIONFAST", "MEAT", "RICE", "MAP"});
}
QStringList itemMaterials()
{
    return latin({"MAT_LEATHER", "MAT_WOOD", "MAT_GLAS", "MAT_CLAY", "MAT_STONE", "MAT_METAL"});
}
// Indexed by ItemFields::wear: 0 writes no wear, 1 to 4 write the effect by this name, and 5
// writes WEAR_TORSO.
QStringList itemWears()
{
    return latin({"None", "SPELLFX_MANAPOTION", "SPELLFX_HEALTHPOTION", "SPELLFX_ITEMGLIMMER", "SPELLFX_WEAKGLIMMER",
                  "WEAR_TORSO"});
}
QStringList itemDamageTypes()
{
    return latin({"DAM_EDGE", "DAM_POINT"});
}
// Indexed by ItemFields::munition; CreateItem writes only entries 1 and 2, and only when Damage is
// on.
QStringList itemMunitions()
{
    return latin({"None", "ItRw_Arrow", "ItRw_Bolt"});
}
// Order Life, Mana, Strength, Dexterity, which matches the attribute tables of the counter block
// and of printMaxUp.
QStringList itemCounterAttributes()
{
    return latin({"Life", "Mana", "Strength", "Dexterity"});
}
QStringList itemDocumentKinds()
{
    return latin({"None", "Letter", "Book", "Map"});
}
// Order matches f.conditions and Requirement::kind; prepareItemFields uses these names in its
// error texts.
QStringList itemConditionNames()
{
    return latin({"Strength", "Dexterity", "Life", "Mana"});
}
// Order matches f.bonuses, bonusStems and bonusTexts.
QStringList itemBonusNames()
{
    return latin({"Strength", "Dexterity", "Life", "Mana", "Edge", "Point", "Magic", "Fire"});
}

// Only switches boxes off, sets the four requirements to "0" and the document kind to none.
// Identifier, name, value, the effect numbers, the bonus numbers, category, item type, material,
// wear, munition and damage type keep their values.
void clearItemFields(ItemFields& f)
{
    f.life = f.mana = f.strength = f.dexterity = f.speed = false;
    f.slowTime = f.sound = f.funct = f.counter = false;
    f.damage = f.equipBonus = f.document = false;
    f.texts = {false, false, false};
    for (QString& c : f.conditions)
        c = QStringLiteral("0");
    f.documentKind = 0;
}

// An out-of-range category changes nothing at all, not even the cleared boxes.
void applyItemCategory(ItemFields& f, int category)
{
    if (category < 0 || category >= int(categories.size()))
        return;
    clearItemFields(f);
    f.category = category;
    const Preset& p = presets[category];
    f.itemType = p.itemType;
    f.material = p.material;
    if (p.wear >= 0)
        f.wear = p.wear;
    if (*p.value)
        f.value = QLatin1String(p.value);
    // Each effect switches on one box with its default number: 1 gives Life 10, 2 Mana 10, 5 Speed
    // 15000 ms. Any other value turns none on.
    if (p.effect == 1) {
        f.life = true;
        f.lifeValue = QStringLiteral("10");
    } else if (p.effect == 2) {
        f.mana = true;
        f.manaValue = QStringLiteral("10");
    } else if (p.effect == 5) {
        f.speed = true;
        f.speedValue = QStringLiteral("15000");
    }
    f.munition = p.munition;
    if (p.damageType >= 0) {
        f.damage = true;
        f.damageType = p.damageType;
        f.damageValue = QStringLiteral("10");
    }
    // Sets the requirement named by its index. Bow and Crossbow set Dexterity to 10, the swords
    // Strength to 10, and Magic - Scroll sets Mana to 5.
    if (p.condition >= 0)
        f.conditions[size_t(p.condition)] = QLatin1String(p.conditionValue);
    f.equipBonus = p.equipBonus;
    if (p.document >= 0) {
        f.funct = true;
        f.document = true;
        f.documentKind = p.document;
    }
}

// Counts the five effect boxes and the three text boxes that are on; slow time, sound, counter and
// funct are not counted.
int effectBoxesOn(const ItemFields& f)
{
    return int(f.life) + int(f.mana) + int(f.strength) + int(f.dexterity) + int(f.speed) + int(f.texts[0]) +
           int(f.texts[1]) + int(f.texts[2]);
}

// Any one of these boxes makes CreateItem write on_state[0] and a Use_ function. Damage, Equip
// Bonus, the texts and the document box alone do not; a document is written only when Funct is on
// as well.
bool IsUsable(const ItemFields& f)
{
    return f.life || f.mana || f.strength || f.dexterity || f.speed || f.slowTime || f.sound || f.counter || f.funct;
}

// Steps: fill empty fields, check the identifier, clean literal texts, check the counter variable,
// check and normalise numbers, check the category. The first failure returns its message, and
// fields changed up to then stay changed.
QString prepareItemFields(ItemFields& f)
{
    auto repair = [](QString& text, const char* fallback) {
        if (text.isEmpty())
            text = QLatin1String(fallback);
    };
    repair(f.id, "Item_01");
    repair(f.name, "My item");
    repair(f.lifeValue, "10");
    repair(f.manaValue, "10");
    repair(f.strengthValue, "1");
    repair(f.dexterityValue, "1");
    repair(f.speedValue, "15000");
    repair(f.counterThresholds[0], "10");
    repair(f.counterThresholds[1], "20");
    repair(f.counterThresholds[2], "30");
    // Built from the identifier before it is trimmed; the variable itself is trimmed and checked
    // only when the counter is on.
    if (f.counterVariable.isEmpty())
        f.counterVariable = f.id + QStringLiteral("_Var");
    repair(f.damageValue, "10");
    for (QString& c : f.conditions)
        repair(c, "0");
    for (QString& b : f.bonuses)
        repair(b, "0");

    // Trimmed first, so an identifier with blanks around it still passes the check and is written
    // without them.
    f.id = f.id.trimmed();
    if (!isIdentifier(f.id))
        return QStringLiteral(
            "\"Item Identifier\" must be a script name: letters, digits and \"_\", not starting "
            "with a digit.");
    // The name and the three texts are written inside quotes by CreateItem, so they are cleaned
    // here on every run, whether or not their box is on.
    f.name = literalText(f.name);
    for (QString& t : f.textValues)
        t = literalText(t);
    if (f.counter) {
        f.counterVariable = f.counterVariable.trimmed();
        if (!isIdentifier(f.counterVariable))
            return QStringLiteral(
                "The counter variable must be a script name: letters, digits and \"_\", not "
                "starting with a digit.");
    }

    // Every number the item reads, with the name of its field.
    std::vector<std::pair<QString*, QString>> numbers{{&f.value, QStringLiteral("Item Value")}};
    if (f.life)
        numbers.emplace_back(&f.lifeValue, QStringLiteral("Life"));
    if (f.mana)
        numbers.emplace_back(&f.manaValue, QStringLiteral("Mana"));
    if (f.strength)
        numbers.emplace_back(&f.strengthValue, QStringLiteral("Strength"));
    if (f.dexterity)
        numbers.emplace_back(&f.dexterityValue, QStringLiteral("Dexterity"));
    if (f.speed)
        numbers.emplace_back(&f.speedValue, QStringLiteral("Speed-ms"));
    if (f.counter)
        for (int i = 0; i < 3; ++i)
            numbers.emplace_back(&f.counterThresholds[size_t(i)], QStringLiteral("Counter %1").arg(i + 1));
    if (f.damage)
        numbers.emplace_back(&f.damageValue, QStringLiteral("Damage"));
    const QStringList conditionNames = itemConditionNames();
    // The requirements are always checked, because requirements() reads all four whatever boxes
    // are on.
    for (int i = 0; i < 4; ++i)
        numbers.emplace_back(&f.conditions[size_t(i)], QStringLiteral("Conditions ") + conditionNames[i]);
    // The bonus numbers are checked only with Equip Bonus on; otherwise CreateItem never reads
    // them.
    if (f.equipBonus) {
        const QStringList bonusNames = itemBonusNames();
        for (int i = 0; i < 8; ++i)
            numbers.emplace_back(&f.bonuses[size_t(i)], QStringLiteral("Equip Bonus ") + bonusNames[i]);
    }
    // The first invalid number stops the check. The message quotes the field's caption and the
    // trimmed text, for example "Life" and "1.5".
    for (auto& [text, name] : numbers) {
        *text = text->trimmed();
        if (!isCount(*text))
            return QStringLiteral("\"%1\" must be a whole number from 0 to 2147483647, not \"%2\".").arg(name, *text);
    }
    // A second pass, so nothing is rewritten unless every number has passed.
    for (auto& [text, name] : numbers)
        normalise(*text);
    // CreateItem indexes categories without a check of its own, so this test has to pass before it
    // runs.
    if (f.category < 0 || f.category >= int(categories.size()))
        return QStringLiteral("Unknown item category.");
    return {};
}

// Expects fields that prepareItemFields accepted. N joins the category prefix and the identifier:
// category 1 (Food) with identifier Apple gives Fo_Apple, the instance ItFo_Apple and the constant
// Value_Fo_Apple.
QStringList CreateItem(const ItemFields& f, const AppIdentity& identity)
{
    const int K = f.category;
    const ItemCategory& cat = categories[size_t(K)];
    const QString N = QLatin1String(cat.prefix) + QLatin1Char('_') + f.id;
    // Categories 13 and 14 are the 1H and 2H Sword rows of the table; only these get a range.
    const bool sword = K == 13 || K == 14;
    const std::vector<Requirement> reqs = requirements(f);
    // A bonus counts only with Equip Bonus on and a number above 0, the same test that
    // equipFunctions uses.
    auto bonusOn = [&](int i) { return f.equipBonus && number(f.bonuses[size_t(i)]) > 0; };

    QStringList lines = AddCodeGeneratedByMervalind(identity);
    lines << MakeDialogNote(QLatin1String(cat.caption) + QStringLiteral(": It") + N);

    // Constants.
    auto constant = [&](const QString& stem, const QString& v) {
        lines << QStringLiteral("const int ") + stem + N + QStringLiteral(" = ") + v + QLatin1Char(';');
    };
    // Value_ is written whatever boxes are on, because TEXT[5]/COUNT[5] and the value field always
    // refer to it.
    lines << QStringLiteral("const int\tValue_") + N + QStringLiteral(" = ") + f.value + QLatin1Char(';');
    if (f.life)
        constant(QStringLiteral("HP_"), f.lifeValue);
    if (f.mana)
        constant(QStringLiteral("Mana_"), f.manaValue);
    if (f.strength)
        constant(QStringLiteral("Str_"), f.strengthValue);
    if (f.dexterity)
        constant(QStringLiteral("Dex_"), f.dexterityValue);
    if (f.speed)
        constant(QStringLiteral("Speed_"), f.speedValue);
    if (f.damage) {
        constant(QStringLiteral("Damage_"), f.damageValue);
        // The range constant exists only when Damage is on, which is also the only time the range
        // field is written.
        if (sword)
            lines << QStringLiteral("const int Range_") + N + QStringLiteral(" = 70; // 50-140");
    }
    for (const Requirement& r : reqs)
        constant(QLatin1String(conditionStems[r.kind]), f.conditions[size_t(r.kind)]);
    // Categories 15 (Rune) and 16 (Scroll) get a mana cost; only the rune also gets spell damage.
    if (K == 15 || K == 16)
        lines << QStringLiteral("const int SPL_Cost_") + N + QStringLiteral(" = 35; // fill in!");
    if (K == 15)
        lines << QStringLiteral("const int SPL_Dam_") + N + QStringLiteral(" = 160; // fill in!");
    if (f.equipBonus) {
        lines << blankLine;
        for (int i = 0; i < 8; ++i)
            if (bonusOn(i))
                constant(QLatin1String(bonusStems[i]), f.bonuses[size_t(i)]);
    }
    // A file-level statement is no script: the variable is declared only, and starts at 0 as every global does.
    if (f.counter)
        lines << blankLine << QStringLiteral("var int ") + f.counterVariable + QStringLiteral("; // = 0");

    // The instance.
    lines << blankLine << blankLine << QStringLiteral("instance It") + N + QStringLiteral("(C_Item)")
          << QStringLiteral("{")
          << SPACESCODE + QStringLiteral("name  \t\t\t") + QString(18, QLatin1Char(' ')) + QStringLiteral("= ") +
                 quoted(f.name) + QLatin1Char(';')
          << blankLine << field(QStringLiteral("mainflag"), QLatin1String(cat.mainflag))
          << field(QStringLiteral("flags"), QLatin1String(cat.flags)) << blankLine
          << field(QStringLiteral("value"), QStringLiteral("Value_") + N) << blankLine
          << field(QStringLiteral("visual"), quoted(QStringLiteral("It") + N + QLatin1String(cat.ending)));
    // Categories 17 to 20 are Ring, Amulet, Girdle and Armor.
    if (K >= 17 && K <= 20)
        lines << field(QStringLiteral("visual_skin"), QStringLiteral("0"));
    if (K == 20)
        lines << field(QStringLiteral("visual_change"),
                       quoted(QStringLiteral("Armor_") + f.id + QStringLiteral(".ASC")));
    // value() with a fallback keeps an out-of-range material index from failing; MAT_LEATHER is
    // written instead.
    lines << field(QStringLiteral("material"), itemMaterials().value(f.material, QStringLiteral("MAT_LEATHER")))
          << blankLine;
    if (f.equipBonus)
        lines << field(QStringLiteral("on_equip"), QStringLiteral("Equip_") + N)
              << field(QStringLiteral("on_unequip"), QStringLiteral("UnEquip_") + N);
    if (f.damage) {
        lines << field(QStringLiteral("damageTotal"), QStringLiteral("Damage_") + N)
              << field(QStringLiteral("damagetype"), itemDamageTypes().value(f.damageType, QStringLiteral("DAM_EDGE")));
        if (sword)
            lines << field(QStringLiteral("range"), QStringLiteral("Range_") + N);
        // Munition is written only inside the Damage part, so an arrow without Damage on has none.
        if (f.munition == 1 || f.munition == 2)
            lines << field(QStringLiteral("munition"), itemMunitions()[f.munition]);
    }
    if (K == 15 || K == 16)
        lines << fieldRest(QStringLiteral("spell"), QStringLiteral("SPL_xxxxxxxxx; // fill in!"));
    if (K == 15)
        lines << fieldRest(QStringLiteral("mag_circle"), QStringLiteral("1; // fill in!"));
    // Written at the slot each requirement got, using the same constant names as the constants
    // above.
    for (const Requirement& r : reqs) {
        const QString slot = QString::number(r.slot);
        lines << field(QStringLiteral("cond_atr[") + slot + QLatin1Char(']'),
                       QLatin1String(conditionAttributes[r.kind]))
              << field(QStringLiteral("cond_value[") + slot + QLatin1Char(']'),
                       QLatin1String(conditionStems[r.kind]) + N);
    }
    if (IsUsable(f))
        lines << field(QStringLiteral("on_state[0]"), QStringLiteral("Use_") + N);
    // Index 0 ("None") and out-of-range types write no scemeName.
    if (f.itemType > 0 && f.itemType < itemTypes().size())
        lines << field(QStringLiteral("scemeName"), quoted(itemTypes()[f.itemType])) << blankLine;
    // Wear 1 to 4 name an effect; 5 is worn on the torso; 0 writes nothing.
    if (f.wear >= 1 && f.wear <= 4)
        lines << field(QStringLiteral("wear"), QStringLiteral("WEAR_EFFECT"))
              << field(QStringLiteral("effect"), quoted(itemWears()[f.wear])) << blankLine;
    else if (f.wear == 5)
        lines << field(QStringLiteral("wear"), QStringLiteral("WEAR_TORSO")) << blankLine;
    lines << field(QStringLiteral("description"), QStringLiteral("name")) << blankLine;

    // Description texts 0 to 4; index 5 is the value.
    int t = 0;
    auto entry = [&](const QString& text, const QString& count) {
        const QString index = QString::number(t);
        lines << field(QStringLiteral("TEXT[") + index + QLatin1Char(']'), text);
        if (!count.isEmpty())
            lines << field(QStringLiteral("COUNT[") + index + QLatin1Char(']'), count);
        lines << blankLine;
        ++t;
    };
    // Later entries beyond index 4 are dropped. The order of the calls below sets the priority:
    // bonuses, damage, requirements, effects, speed, then own texts.
    auto laterEntry = [&](const QString& text, const QString& count) {
        if (t <= 4)
            entry(text, count);
    };
    if (K == 15) {
        entry(QStringLiteral("NAME_Mag_Circle"), QStringLiteral("mag_circle"));
        entry(QStringLiteral("NAME_Manakosten"), QStringLiteral("SPL_Cost_") + N);
        entry(QStringLiteral("NAME_Dam_Magic"), QStringLiteral("SPL_Dam_") + N);
    } else if (K == 16) {
        entry(QStringLiteral("Name_MageScroll"), {});
        entry(QStringLiteral("NAME_Manakosten"), QStringLiteral("SPL_Cost_") + N);
    }
    // Without rune or scroll lines, TEXT[0] stays empty. Food with Life and Mana then shows
    // NAME_Bonus_HP at 1 and NAME_Bonus_Mana at 2.
    if (t == 0)
        t = 1;
    for (int i = 0; i < 8; ++i)
        if (bonusOn(i))
            laterEntry(QLatin1String(bonusTexts[i]), QLatin1String(bonusStems[i]) + N);
    if (f.damage)
        laterEntry(QStringLiteral("NAME_Damage"), QStringLiteral("damageTotal"));
    for (const Requirement& r : reqs)
        laterEntry(QLatin1String(conditionTexts[r.kind]), QStringLiteral("cond_value[%1]").arg(r.slot));
    if (f.life)
        laterEntry(QStringLiteral("NAME_Bonus_HP"), QStringLiteral("HP_") + N);
    if (f.mana)
        laterEntry(QStringLiteral("NAME_Bonus_Mana"), QStringLiteral("Mana_") + N);
    if (f.strength)
        laterEntry(QStringLiteral("NAME_Bonus_Str"), QStringLiteral("Str_") + N);
    if (f.dexterity)
        laterEntry(QStringLiteral("NAME_Bonus_Dex"), QStringLiteral("Dex_") + N);
    // Speed is stored in milliseconds; the division shows seconds, so 15000 appears as 15.
    if (f.speed)
        laterEntry(QStringLiteral("NAME_Sec_Duration"), QStringLiteral("Speed_") + N + QStringLiteral("/1000"));
    for (int i = 0; i < 3; ++i)
        if (f.texts[size_t(i)])
            laterEntry(quoted(f.textValues[size_t(i)]), {});
    // Always written, whatever the earlier entries used.
    lines << field(QStringLiteral("TEXT[5]"), QStringLiteral("NAME_Value"))
          << field(QStringLiteral("COUNT[5]"), QStringLiteral("Value_") + N);

    // Shared by Amulet (18) and Girdle (19); Ring (17) has its own camera values.
    const QString amuletBias = field(QStringLiteral("INV_ZBIAS"), QStringLiteral("INVCAM_ENTF_AMULETTE_STANDARD"));
    if (K == 17)
        lines << blankLine << field(QStringLiteral("INV_ZBIAS"), QStringLiteral("INVCAM_ENTF_RING_STANDARD"))
              << field(QStringLiteral("INV_ROTZ"), QStringLiteral("INVCAM_Z_RING_STANDARD"))
              << field(QStringLiteral("INV_ROTX"), QStringLiteral("INVCAM_X_RING_STANDARD"));
    else if (K == 18)
        lines << blankLine << amuletBias;
    else if (K == 19)
        lines << blankLine << amuletBias
              << field(QStringLiteral("INV_ROTX"), QStringLiteral("INVCAM_ENTF_MISC2_STANDARD"));
    lines << QStringLiteral("};");

    // The functions come after the instance that names them, and use the same test, so on_state[0]
    // and Use_ appear together.
    if (IsUsable(f))
        useFunction(lines, f, N);
    if (f.equipBonus)
        equipFunctions(lines, f, N);
    lines << blankLine;
    return lines;
}

// Marks which boxes suit a category, by table ranges: 0 to 8 consumables, 9 to 10 ammunition, 11
// to 14 weapons, 15 to 20 magic, jewellery and armor, 21 documents. Categories 22 and above get no
// marker. Example: 12 (Crossbow) marks Damage and Equip Bonus.
std::array<bool, ItemMarkerCount> itemMarkersGreen(int category)
{
    std::array<bool, ItemMarkerCount> green{};
    auto set = [&](std::initializer_list<ItemMarker> markers) {
        for (ItemMarker m : markers)
            green[size_t(m)] = true;
    };
    if (category >= 0 && category <= 8)
        set({MarkLife, MarkMana, MarkStrength, MarkDexterity, MarkSpeed, MarkSlowTime, MarkSound, MarkFunct,
             MarkCounter});
    else if (category <= 10)
        set({MarkDamage});
    else if (category <= 14)
        set({MarkDamage, MarkEquipBonus});
    else if (category <= 20)
        set({MarkEquipBonus});
    else if (category == 21)
        set({MarkFunct, MarkDocument});
    return green;
}
