/*
 * Checks the help-list file format and the description table that uses the same line-based layout.
 * Help-list tests build entries with HelpListItemNew, write them with HelpListToBytes or
 * HelpListSave, and read them back with HelpListLoad or HelpListFromBytes. Lookups go through the
 * ITEMSIDS that HelpListIdsRebuild or a load fills, and they ignore case. Description tests call
 * SetDescription and EraseDescription, each of which writes the given file, then read it back with
 * DescriptionsLoad. A load reports found and ok separately: a missing file is not an error, while
 * a damaged file is refused and leaves the list as it was.
 */
#include "language/HelpList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file can
// never pass for an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed open is a fatal gtest failure that only leaves this helper; the calling test runs on
// and fails on its own checks. The parent folder must already exist.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Covers a Windows path with backslashes, an empty SECOND field and a non-ASCII file name;
// ITEMSIDS are not rebuilt here.
THelpList twoEntryList()
{
    THelpList list;
    list.HelpListItemNew("func", "int", "Get", "( var C_NPC slf )", "a.d", "C:\\Scripts\\");
    list.HelpListItemNew("INSTANCE", "", "PC_Hero", "(Npc_Default)", "Hero – Ünïcode.d", "/scripts/Story/");
    return list;
}

}  // namespace

TEST(HelpList, FileLayoutIsOneFieldPerCrLfLine)
{
    const THelpList list = twoEntryList();
    // One count line comes first, then six lines per entry in the order FIRST, SECOND, THIRD,
    // FOURTH, FILENAME, FILEPATH, each ended by CR LF; an empty field is an empty line and
    // non-ASCII text is written as UTF-8.
    EXPECT_EQ(HelpListToBytes(list),
              QByteArray("2\r\nfunc\r\nint\r\nGet\r\n( var C_NPC slf )\r\na.d\r\nC:\\Scripts\\\r\n"
                         "INSTANCE\r\n\r\nPC_Hero\r\n(Npc_Default)\r\n") +
                  QString("Hero – Ünïcode.d").toUtf8() + "\r\n/scripts/Story/\r\n");
}

TEST(HelpList, SaveAndLoadRoundTripKeepsEveryFieldAndRebuildsIds)
{
    QTemporaryDir dir;
    const QString path = HelpListPath(dir.path());
    EXPECT_TRUE(path.endsWith("/data/hlp_lst.dat"));
    const THelpList saved = twoEntryList();
    ASSERT_EQ(HelpListSave(saved, path), QString());  // creates the data folder

    THelpList loaded;
    // A stale value, so the check below shows that a load resets LASTFOUND to -1.
    loaded.LASTFOUND = 7;
    const LoadResult r = HelpListLoad(loaded, path);
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(loaded.ITEMS, saved.ITEMS);  // the empty SECOND comes back empty
    // The ids are the THIRD fields upper-cased, in item order.
    EXPECT_EQ(loaded.ITEMSIDS, QStringList({"GET", "PC_HERO"}));
    EXPECT_EQ(loaded.LASTFOUND, -1);
    EXPECT_EQ(loaded.GetHelpListItemIndex(u"pc_hero"), 1);
    EXPECT_EQ(loaded.GetHelpListItemIndex(u"nobody"), -1);
}

TEST(HelpList, FirstScannedOfDuplicateNamesWins)
{
    THelpList list;
    list.HelpListItemNew("func", "void", "Foo", "()", "a.d", "/s/");
    list.HelpListItemNew("func", "void", "Bar", "()", "a.d", "/s/");
    list.HelpListItemNew("func", "void", "FOO", "()", "b.d", "/s/");
    // Foo and FOO collide at indexes 0 and 2, and lookup returns the lower index.
    EXPECT_TRUE(list.ITEMSIDS.isEmpty());  // adding leaves the ids stale until the rebuild
    list.HelpListIdsRebuild();
    EXPECT_EQ(list.GetHelpListItemIndex(u"foo"), 0);
    EXPECT_EQ(list.GetHelpListItemIndex(u"FoO"), 0);
    EXPECT_EQ(list.GetHelpListItemIndex(u"bar"), 1);
    // Only ASCII letters change case: "É" and "é" stay different.
    list.HelpListItemNew("const", "int", "Café", "= 1;", "a.d", "/s/");
    list.HelpListIdsRebuild();
    // "Café" upper-cases to "CAFé" because only ASCII letters change, so a query spelled with "É"
    // misses.
    EXPECT_EQ(list.ITEMSIDS.last(), QString("CAFé"));
    EXPECT_EQ(list.GetHelpListItemIndex(u"CAFé"), 3);
    EXPECT_EQ(list.GetHelpListItemIndex(u"CAFÉ"), -1);
}

TEST(HelpList, MissingFileLeavesTheListAndZeroCountLoadsEmpty)
{
    QTemporaryDir dir;
    THelpList list = twoEntryList();
    list.HelpListIdsRebuild();
    // A missing file gives found false and ok true, and does not touch the list.
    const LoadResult missing = HelpListLoad(list, dir.filePath("none.dat"));
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.ok());
    EXPECT_EQ(list.ITEMS.size(), 2u);

    // A count of zero is a valid file and clears both the items and the ids.
    writeFile(dir.filePath("zero.dat"), "0\r\n");
    EXPECT_TRUE(HelpListLoad(list, dir.filePath("zero.dat")).ok());
    EXPECT_TRUE(list.ITEMS.empty());
    EXPECT_TRUE(list.ITEMSIDS.isEmpty());
    EXPECT_EQ(list.GetHelpListItemIndex(u"Get"), -1);
}

TEST(HelpList, DamagedFilesAreRefusedAndLeaveTheListUnchanged)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool ok;
        int entries;
    };
    // Each case starts from the two-entry list, and a refused file must keep both entries. The
    // count line must be a non-negative number within range and each entry needs all six lines. LF
    // line ends and a UTF-8 byte-order mark are accepted, and lines beyond the counted entries are
    // not read.
    const Case cases[] = {
        {"empty file", "", false, 0},
        {"count not a number", "x\r\n", false, 0},
        {"negative count", "-1\r\n", false, 0},
        {"huge count", "99999999999\r\nconst\r\n", false, 0},
        {"one line short", "1\r\nconst\r\nint\r\nA\r\n= 1;\r\na.d\r\n", false, 0},
        {"exact with LF ends", "1\nconst\nint\nA\n= 1;\na.d\n/s/\n", true, 1},
        {"empty last field kept", "1\r\nclass\r\n\r\nC_X\r\n\r\na.d\r\n\r\n", true, 1},
        {"lines after the last entry ignored", "1\r\nvar\r\nint\r\nB\r\n;\r\na.d\r\n/s/\r\ntrailing\r\nmore\r\n", true,
         1},
        {"byte-order mark tolerated",
         "\xEF\xBB\xBF"
         "0\r\n",
         true, 0},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.filePath("h.dat"), c.bytes);
        THelpList list = twoEntryList();
        const LoadResult r = HelpListLoad(list, dir.filePath("h.dat"));
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.ok(), c.ok) << r.error.toStdString();
        EXPECT_EQ(list.ITEMS.size(), size_t(c.ok ? c.entries : 2));
    }
}

TEST(HelpList, LineBreaksInsideAFieldCannotShiftTheFile)
{
    THelpList list;
    // A line break in a field would split it over several file lines and shift every later field;
    // the round trip below expects each CR LF, LF or CR to become one space.
    list.HelpListItemNew("const", "string", "S", "= \"a\r\nb\nc\rd\";", "a.d", "/s/");
    // Characters of every UTF-8 length, a pair of surrogates, and half a pair.
    const QString wide = QString::fromUtf8("x\u00E4\u20AC\U0001F600") + QChar(0xD800) + "y";
    list.HelpListItemNew("var", "string", wide, ";", "b.d", "/s/");
    const QByteArray bytes = HelpListToBytes(list);
    EXPECT_TRUE(bytes.contains("x\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBDy\r\n"));
    std::vector<THelpItem> back;
    // An empty string means success; the entries go into the vector rather than into a THelpList.
    ASSERT_EQ(HelpListFromBytes(bytes, &back), QString());
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].FOURTH, QString("= \"a b c d\";"));
    EXPECT_EQ(back[0].FILEPATH, QString("/s/"));
    EXPECT_EQ(back[1].THIRD, QString::fromUtf8("x\u00E4\u20AC\U0001F600\uFFFDy"));
}

TEST(Descriptions, SaveLookUpEraseAndFile)
{
    QTemporaryDir dir;
    const QString path = DescriptionsPath(dir.path());
    TDescriptions table;
    // SetDescription matches names exactly, so a name differing only in case is added as a second
    // entry, while GetDescription ignores case and returns the first match.
    EXPECT_EQ(SetDescription(table, "Npc_Default", "the base of every character", path), QString());
    EXPECT_EQ(SetDescription(table, "npc_default", "a second one", path), QString());  // exact match only
    EXPECT_EQ(table.ITEMS.size(), 2u);
    EXPECT_EQ(table.GetDescription(u"NPC_DEFAULT"), QString("the base of every character"));
    EXPECT_EQ(SetDescription(table, "Npc_Default", "changed", path), QString());
    EXPECT_EQ(table.ITEMS.size(), 2u);
    EXPECT_EQ(table.GetDescription(u"npc_DEFAULT"), QString("changed"));
    EXPECT_EQ(table.GetDescription(u"other"), QString());
    // The descriptions file holds a count line, then a name line and a text line per entry.
    EXPECT_EQ(readFile(path), QByteArray("2\r\nNpc_Default\r\nchanged\r\nnpc_default\r\na second one\r\n"));

    TDescriptions loaded;
    ASSERT_TRUE(DescriptionsLoad(loaded, path).ok());
    EXPECT_EQ(loaded.ITEMS, table.ITEMS);
    EXPECT_EQ(loaded.ITEMSIDS, QStringList({"NPC_DEFAULT", "NPC_DEFAULT"}));
}

TEST(Descriptions, EraseMovesTheLastIntoTheGapAndAlwaysWrites)
{
    QTemporaryDir dir;
    const QString path = DescriptionsPath(dir.path());
    TDescriptions table;
    for (const char* n : {"A", "B", "C"})
        SetDescription(table, n, QString("text of ") + n, path);
    // Erasing index 0 moves the last entry C into its place instead of shifting B forward, giving
    // C, B.
    EXPECT_EQ(EraseDescription(table, "A", path), QString());
    ASSERT_EQ(table.ITEMS.size(), 2u);
    EXPECT_EQ(table.ITEMS[0].NAME, QString("C"));
    EXPECT_EQ(table.ITEMS[1].NAME, QString("B"));
    EXPECT_EQ(table.ITEMSIDS, QStringList({"C", "B"}));
    EXPECT_EQ(table.GetDescription(u"a"), QString());
    EXPECT_EQ(table.GetDescription(u"c"), QString("text of C"));

    // Erasing a name that is not there (or differs in case) changes nothing but still writes the file.
    QFile::remove(path);
    EXPECT_EQ(EraseDescription(table, "b", path), QString());
    EXPECT_EQ(table.ITEMS.size(), 2u);
    EXPECT_EQ(readFile(path), QByteArray("2\r\nC\r\ntext of C\r\nB\r\ntext of B\r\n"));
}

TEST(Descriptions, EmptyTextAndDamagedFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.dat");
    TDescriptions table;
    SetDescription(table, "Empty", "", path);
    TDescriptions loaded;
    ASSERT_TRUE(DescriptionsLoad(loaded, path).ok());
    ASSERT_EQ(loaded.ITEMS.size(), 1u);
    EXPECT_EQ(loaded.ITEMS[0].DESCR, QString());

    // The first file promises two entries but stops after B's name; the second has a word as its
    // count. Both must leave the one loaded entry in place.
    for (const QByteArray& bad : {QByteArray("2\r\nA\r\nx\r\nB\r\n"), QByteArray("two\r\n")}) {
        writeFile(path, bad);
        const LoadResult r = DescriptionsLoad(loaded, path);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(loaded.ITEMS.size(), 1u);
    }
    const LoadResult missing = DescriptionsLoad(loaded, dir.filePath("none.dat"));
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(loaded.ITEMS.size(), 1u);
}
