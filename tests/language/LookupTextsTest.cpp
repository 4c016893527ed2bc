/*
 * Checks the texts shown for a word under the mouse and in the object information panel, both
 * built from a help list and a description table. Also checks WordAt, which finds the word around
 * a given character.
 */
#include "language/LookupTexts.h"

#include "core/Language.h"

#include <gtest/gtest.h>

namespace {

// The kind is stored as "CONST" in upper case to show that it still gets the Constant heading.
THelpList helpList()
{
    THelpList list;
    list.HelpListItemNew(QStringLiteral("func"), QStringLiteral("void"), QStringLiteral("B_Say"),
                         QStringLiteral("(var C_NPC slf)"), QStringLiteral("B_Say.d"), QStringLiteral("/g/Scripts/"));
    list.HelpListItemNew(QStringLiteral("instance"), QString(), QStringLiteral("PC_Hero"), QStringLiteral("(C_NPC)"),
                         QStringLiteral("PC_Hero.d"), QStringLiteral("/g/Npc/"));
    list.HelpListItemNew(QStringLiteral("CONST"), QStringLiteral("int"), QStringLiteral("MAX"), QStringLiteral("= 5;"),
                         QStringLiteral("Const.d"), QStringLiteral("/g/"));
    list.HelpListIdsRebuild();
    return list;
}

// The description key is lower case while the help list holds PC_Hero, and OnlyDescribed has a
// description but no declaration.
TDescriptions descriptions(const QString& heroText)
{
    TDescriptions table;
    table.ITEMS.push_back({QStringLiteral("pc_hero"), heroText});
    table.ITEMS.push_back({QStringLiteral("OnlyDescribed"), QStringLiteral("a note")});
    table.DescriptionIdsRebuild();
    return table;
}

}  // namespace

TEST(LookupTexts, HoverHintTextAndHeight)
{
    const LanguageText english;
    const THelpList list = helpList();
    struct Row {
        const char* word;
        QString heroDescription;
        QString text;
        int height;
    };
    const QString longText(300, u'x');
    // A known word gets a kind heading with its declaration line, then its description when one
    // exists, then FILEPATH followed by FILENAME, with blank lines between; an empty SECOND leaves
    // no double blank. Width stays 600 while the expected height grows with the text: 150, 210 or
    // 300 in these rows. An unknown word gives empty text at height 150.
    const Row rows[] = {
        {"Nobody", {}, {}, 150},
        {"b_say", {}, "Function:\nfunc void B_Say (var C_NPC slf)\n\nFile:\n/g/Scripts/B_Say.d", 150},
        {"onlydescribed", {}, "Description:\na note", 150},
        {"PC_HERO", "short text",
         "Instance:\ninstance PC_Hero (C_NPC)\n\nDescription:\nshort text\n\nFile:\n/g/Npc/PC_Hero.d", 210},
        {"PC_HERO", longText,
         "Instance:\ninstance PC_Hero (C_NPC)\n\nDescription:\n" + longText + "\n\nFile:\n/g/Npc/PC_Hero.d", 300},
        {"max", {}, "Constant:\nCONST int MAX = 5;\n\nFile:\n/g/Const.d", 150},
    };
    for (const Row& row : rows) {
        const HoverHint hint =
            BuildHoverHint(list, descriptions(row.heroDescription), QString::fromLatin1(row.word), english);
        EXPECT_EQ(hint.text, row.text) << row.word;
        EXPECT_EQ(hint.width, 600);
        EXPECT_EQ(hint.height, row.height) << row.word;
    }
}

TEST(LookupTexts, ObjectInformation)
{
    const LanguageText english;
    const THelpList list = helpList();
    const TDescriptions table = descriptions(QStringLiteral("the hero"));

    // An unknown word still gets one empty description line, with index -1 and the definition
    // button off.
    ObjectInformation info = BuildObjectInformation(list, table, u"Nobody", english);
    EXPECT_EQ(info.title, QStringLiteral("Unknown object: Nobody"));
    EXPECT_EQ(info.lines, QStringList{QStringLiteral("Description: ")});
    EXPECT_FALSE(info.definitionEnabled);
    EXPECT_EQ(info.index, -1);

    info = BuildObjectInformation(list, table, u"OnlyDescribed", english);
    EXPECT_EQ(info.title, QStringLiteral("Undeclared object with description: OnlyDescribed"));
    EXPECT_FALSE(info.definitionEnabled);

    // Lookup ignores case and returns PC_Hero's index 1, which turns the definition button on.
    info = BuildObjectInformation(list, table, u"pc_hero", english);
    EXPECT_EQ(info.title, QStringLiteral("instance PC_Hero (C_NPC)"));
    EXPECT_EQ(info.lines,
              (QStringList{QStringLiteral("Description: the hero"), QStringLiteral("File: /g/Npc/PC_Hero.d")}));
    EXPECT_TRUE(info.definitionEnabled);
    EXPECT_EQ(info.index, 1);
}

TEST(LookupTexts, WordAtACharacter)
{
    struct Row {
        const char* line;
        int index;
        const char* word;
        int start;
    };
    // An index inside a word returns the whole word and its start, e.g. 8 falls in "self", which
    // starts at 6; an index on a separator or past the end gives an empty word and start -1.
    const Row rows[] = {
        {"B_Say(self, other);", 0, "B_Say", 0},
        {"B_Say(self, other);", 4, "B_Say", 0},
        {"B_Say(self, other);", 5, "", -1},
        {"B_Say(self, other);", 8, "self", 6},
        {"x = 1;   ", 7, "", -1},
        {"x", 5, "", -1},
    };
    for (const Row& row : rows) {
        qsizetype start = -1;
        EXPECT_EQ(WordAt(QString::fromLatin1(row.line), row.index, &start), QString::fromLatin1(row.word)) << row.line;
        EXPECT_EQ(start, row.start) << row.line << row.index;
    }
}
