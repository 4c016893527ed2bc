/*
 * Tests for the script word lists: the fixed keyword set, lists built by scanning script files,
 * sorting, list-file reading and writing, and the lists shipped in the data tree. The build test
 * writes a small script tree and collects its files with ScanFolder. It passes them to
 * BuildWordLists, then checks which names land among constants or objects and the counts reported.
 * Sorting is checked against a reference order: letter case ignored first, then the exact
 * spelling.
 */
#include "language/WordLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Creates missing parent folders first so nested paths work. An ASSERT here returns only from this
// helper, so the calling test goes on after a failed open.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uppercased copies let the set checks compare words regardless of letter case.
QSet<QString> upper(const QStringList& words)
{
    QSet<QString> out;
    for (const QString& w : words)
        out.insert(w.toUpper());
    return out;
}

}  // namespace

TEST(WordLists, KeywordsAreTheThirtyOneOfTheLanguage)
{
    EXPECT_EQ(ScriptKeywords().size(), 31);
    // Keyword matching ignores letter case, as "Instance" shows.
    EXPECT_TRUE(IsScriptKeyword(u"Instance"));
    EXPECT_TRUE(IsScriptKeyword(u"slf"));
    EXPECT_FALSE(IsScriptKeyword(u"C_Npc"));
}

TEST(WordLists, BuiltFromScriptsByKind)
{
    QTemporaryDir dir;
    // ItMw_Sword derives from C_Item directly and ItMw_Axe through the prototype ItemPr. PC_Hero
    // and Helper, based on C_Npc and on an unknown name, end up in neither list.
    writeFile(dir.filePath("Items/items.d"),
              "prototype ItemPr(C_Item) { };\r\n"
              "instance ItMw_Sword(C_Item) { name = \"x\"; };\r\n"
              "INSTANCE ItMw_Axe (ItemPr) {};\r\n"
              "instance PC_Hero(C_Npc) { };\r\n"
              "instance Helper(NoSuchProto) {};\r\n");
    // Names found only inside a string, a line comment or a block comment are expected in no list.
    // The same goes for LOCAL_C, declared in a function body, and for DIA_Foo_Info, Rtn_Start_1
    // and GlobalVar.
    writeFile(dir.filePath("Story/story.d"),
              "const int MAX_X = 1;\r\n"
              "func void B_Give() { const int LOCAL_C = 2; AI_Output(self, other, \"Fake_Call(x)\");\r\n"
              "    Wld_Hidden (\"a\"); B_Give(); if(1) { }; }; // Commented_Call(1)\r\n"
              "/* Block_Call(2) // */ Npc_After (3);\r\n"
              "func void DIA_Foo_Info() {};\r\n"
              "func int Rtn_Start_1() {};\r\n"
              "// func void Commented() {};\r\n"
              "var int GlobalVar;\r\n"
              "func int Shared() {};\r\n"
              "const int Shared = 3;\r\n"
              "const int Self = 1;\r\n");
    // The class file contributes the class names and five members, including names declared as
    // arrays and in comma lists.
    writeFile(dir.filePath("_intern/classes.d"),
              "class C_Item { var int value, flags; var string name[5], text[2]; };\r\n"
              "class C_Npc\r\n{\r\n\tvar int id;\r\n};\r\n");
    QStringList files;
    ScanFolder(dir.path(), &files);
    const WordListSet lists = BuildWordLists(files, 1252);

    // Shared is both a function and a constant and appears only among objects. The externals count
    // of 3 matches the called names defined nowhere in the files: AI_Output, Wld_Hidden and
    // Npc_After.
    EXPECT_EQ(lists.constants, QStringList({"ItMw_Axe", "ItMw_Sword", "MAX_X"}));
    EXPECT_EQ(lists.objects, QStringList({"AI_Output", "B_Give", "C_Item", "C_Npc", "flags", "id", "ItemPr", "name",
                                          "Npc_After", "Shared", "text", "value", "Wld_Hidden"}));
    // The two item instances are ItMw_Sword and ItMw_Axe. The five class members are value, flags,
    // name, text and id.
    EXPECT_EQ(lists.itemInstances, 2);
    EXPECT_EQ(lists.externals, 3);
    EXPECT_EQ(lists.classMembers, 5);
    EXPECT_TRUE(lists.problems.isEmpty());
}

TEST(WordLists, FileRoundTripAndSorting)
{
    // The expected order puts _ before letters, A before a on a case tie, and the non-ASCII Ä
    // last.
    QStringList words = {"b", "_z", "A", "a", "Ä"};
    SortWords(words);
    EXPECT_EQ(words, QStringList({"_z", "A", "a", "b", "Ä"}));
    QTemporaryDir dir;
    const QString path = dir.filePath("data/w.txt");
    // An empty string means the write succeeded. Reading the file back must give the same words in
    // the same order.
    ASSERT_EQ(WriteWordList(path, words), QString());
    EXPECT_EQ(ReadWordList(path), words);
    QString error;
    // A missing file gives an empty list and fills the optional error text.
    EXPECT_TRUE(ReadWordList(dir.filePath("none.txt"), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

// ASCII words take a faster way to the same order: letter case ignored, then the exact spelling.
TEST(WordLists, SortingOfAsciiWordsIsTheCaseIgnoringOrder)
{
    QStringList words = {"b",  "_z", "A",  "a",     "B_1",   "b_1",   "b1",   "B",   "zz",  "Zz", "z",  "a_",
                         "A_", "a0", "A9", "abc",   "ABC",   "Abc",   "abcd", "ab",  "[x]", "x",  "X",  "~",
                         "`",  "^",  "@a", "NPC_A", "npc_a", "Npc_B", "npc",  "NPC", "",    "1",  "10", "9"};
    QStringList expected = words;
    // The reference order compares case-insensitively first. Only on a tie does the plain QString
    // compare decide, by UTF-16 code unit, which puts "A" before "a".
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    SortWords(words);
    EXPECT_EQ(words, expected);
    // A second, short list checks the same order on a handful of words.
    QStringList few = {"Zed", "_x", "alpha", "Alpha", "beta"};
    SortWords(few);
    EXPECT_EQ(few, QStringList({"_x", "Alpha", "alpha", "beta", "Zed"}));
}

// The shipped lists: hand edits must keep them disjoint, free of keywords and of duplicates, and sorted.
TEST(WordLists, ShippedListsAreDisjointSortedAndFreeOfKeywords)
{
    QString error;
    const QStringList constants =
        ReadWordList(QString(MERVALIND_DATA_TREE) + "/data/" + FILENAMEWORDSCONSTANTS, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QStringList objects = ReadWordList(QString(MERVALIND_DATA_TREE) + "/data/" + FILENAMEWORDSOBJECTS, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The size floors keep an empty or cut-off file from passing every check below trivially.
    ASSERT_GT(constants.size(), 1000);
    ASSERT_GT(objects.size(), 1000);

    const QSet<QString> c = upper(constants);
    const QSet<QString> o = upper(objects);
    // Equal sizes mean no two words differ only in letter case, since such words would collapse
    // into one entry of the uppercase set.
    EXPECT_EQ(c.size(), constants.size());
    EXPECT_EQ(o.size(), objects.size());
    EXPECT_FALSE(c.intersects(o));
    for (const QString& k : ScriptKeywords()) {
        EXPECT_FALSE(c.contains(k)) << k.toStdString();
        EXPECT_FALSE(o.contains(k)) << k.toStdString();
    }
    for (const QString& family : {QString("ITMW_1H_"), QString("AIV_"), QString("PERC_")})
        EXPECT_TRUE(std::any_of(constants.begin(), constants.end(),
                                [&](const QString& w) { return w.toUpper().startsWith(family); }));
    for (const QString& name :
         {QString("AI_OUTPUT"), QString("NPC_GETDISTTONPC"), QString("C_NPC"), QString("MEM_READINT")})
        EXPECT_TRUE(o.contains(name)) << name.toStdString();
    // Sorting a copy and comparing it with the file order shows the shipped files are already in
    // SortWords order.
    QStringList sorted = constants;
    SortWords(sorted);
    EXPECT_EQ(sorted, constants);
    sorted = objects;
    SortWords(sorted);
    EXPECT_EQ(sorted, objects);
}
