/*
 * Tests the Zen text tools on plain strings and bytes, each with a table of cases.
 * repairInvisibleItems fills item instances that are too short with the item's vobName and reports
 * a count and whether it got through the text. loadZenLines and saveZenLines carry raw bytes into
 * lines and back with CRLF endings. whyNotRepairable gives an empty reason for worlds that are
 * text throughout, and otherwise a message naming the cause.
 */
#include "gamedata/zen/ZenRepair.h"

#include <gtest/gtest.h>

using namespace Zen;

namespace {

// Builds one oCItem block; "% " is no placeholder for QString::arg, so only %1 and %2 take vobName
// and instance.
QString item(const QString& vobName, const QString& instance)
{
    return QString(
               "\t\t[% oCItem:oCVob 47105 12]\n"
               "\t\t\tpack=int:0\n"
               "\t\t\tpresetName=string:\n"
               "\t\t\tvobName=string:%1\n"
               "\t\t\tvisual=string:ItFo_Apple.3DS\n"
               "\t\t\titemInstance=string:%2\n"
               "\t\t[]\n")
        .arg(vobName, instance);
}

}  // namespace

// Instances shorter than three characters, even a single blank, are replaced by the vobName; three
// or more are kept.
TEST(ZenRepair, ItemsWithShortInstancesGetTheirVobName)
{
    struct Case {
        const char* what;
        QString text;
        QString expected;
        int repaired;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"an empty instance takes the vob name", item("ITFO_APPLE", ""), item("ITFO_APPLE", "ITFO_APPLE"), 1, true},
        {"two characters are too short", item("ITMI_GOLD", "IT"), item("ITMI_GOLD", "ITMI_GOLD"), 1, true},
        {"three characters are kept", item("ITMI_GOLD", "ITX"), item("ITMI_GOLD", "ITX"), 0, true},
        {"several items, each repaired once", item("A_1", "") + item("B_2", "ITMW_SWORD") + item("C_3", " "),
         item("A_1", "A_1") + item("B_2", "ITMW_SWORD") + item("C_3", "C_3"), 2, true},
        {"letter case does not matter", QString("[% OCITEM:x]\nVOBNAME=string:BOW\nITEMINSTANCE=string:\n"),
         QString("[% OCITEM:x]\nVOBNAME=string:BOW\nITEMINSTANCE=string:BOW\n"), 1, true},
        {"an item without itemInstance stops the repair", item("A_1", "") + "[% oCItem:oCVob]\nvobName=string:B\n",
         item("A_1", "A_1") + "[% oCItem:oCVob]\nvobName=string:B\n", 1, false},
        {"no items, nothing changes", QString("[% zCVob:x]\nvobName=string:TREE\n"),
         QString("[% zCVob:x]\nvobName=string:TREE\n"), 0, true},
    };
    // The text is copied because repairInvisibleItems changes its argument in place; each case
    // checks the text, the count and completed.
    for (const Case& c : cases) {
        QString text = c.text;
        const RepairResult r = repairInvisibleItems(text);
        EXPECT_EQ(text, c.expected) << c.what;
        EXPECT_EQ(r.repaired, c.repaired) << c.what;
        EXPECT_EQ(r.completed, c.completed) << c.what;
    }
}

// A lone \r, a lone \n and \r\n each end a line, and a break at the very end adds no extra empty
// line. Every byte becomes one Latin-1 character, and saving ends every line, the last one
// included, with \r\n; e.g. "a\nb" becomes "a\r\nb\r\n".
TEST(ZenRepair, LoadsBytesAsTheyAreAndSavesWithCrLf)
{
    struct Case {
        QByteArray in;
        QStringList lines;
        QByteArray out;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"a\nb", {"a", "b"}, "a\r\nb\r\n"},
        {"a\r\rb\n\n", {"a", "", "b", ""}, "a\r\n\r\nb\r\n\r\n"},
        {"", {}, ""},
        {"\xE4\xF6\xFC\x80\x9F\xFF", {QString::fromLatin1("\xE4\xF6\xFC\x80\x9F\xFF")}, "\xE4\xF6\xFC\x80\x9F\xFF\r\n"},
    };
    for (const Case& c : cases) {
        const QStringList lines = loadZenLines(c.in);
        EXPECT_EQ(lines, c.lines) << c.in.toStdString();
        EXPECT_EQ(saveZenLines(lines), c.out) << c.in.toStdString();
    }
}

// Only the header's format line and a binary block at the start of a line make a world unfit for
// repair; the refusal names the cause.
TEST(ZenRepair, OnlyWorldsThatAreTextThroughoutAreRepaired)
{
    const QByteArray head = "ZenGin Archive\nver 1\nzCArchiverGeneric\nASCII\nsaveGame 0\nEND\nobjects 2\nEND\n\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* refusal;  // part of the message; empty: repaired
    };
    const std::vector<Case> cases = {
        {"a text world", head + "[% oCWorld:zCWorld 64513 0]\n\t[VobTree % 0 1]\n\t[]\n[]\n", ""},
        {"a text world with a compiled mesh",
         head + "[% oCWorld:zCWorld 64513 0]\n\t[MeshAndBsp % 0 0]\n" + QByteArray("\x01\x00\n\r\x0a\xff", 6) +
             "\n\t[]\n[]\n",
         "line 11 starts a binary block ([MeshAndBsp"},
        {"a mesh block name inside a value is no block", head + "\t\tvobName=string:x[MeshAndBsp\n", ""},
        {"BINARY", "ZenGin Archive\nver 1\nzCArchiverGeneric\nBINARY\n", "saved as BINARY"},
        {"BIN_SAFE", "ZenGin Archive\nver 1\nzCArchiverBinSafe\nBIN_SAFE\n", "saved as BIN_SAFE"},
    };
    for (const Case& c : cases) {
        const QString why = whyNotRepairable(c.bytes);
        // An empty refusal means the world must pass with no reason given; otherwise the reason
        // must contain the expected part.
        if (*c.refusal == 0)
            EXPECT_TRUE(why.isEmpty()) << c.what << ": " << why.toStdString();
        else
            EXPECT_TRUE(why.contains(c.refusal)) << c.what << ": " << why.toStdString();
    }
}
