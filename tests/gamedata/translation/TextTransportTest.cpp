/*
 * Tests the text transport that pulls translatable texts out of script source and writes a
 * translated list back into the same places. exportTexts collects, over all given documents, first
 * the first quoted string after each keyword that IsOneOfThem recognizes, then the "//" comment
 * after each AI_Output call; importTexts consumes a list in exactly that order and replaces only
 * those text spans. The file tests collect .d scripts from a folder, read them in a code page, and
 * importIntoFiles rewrites only files whose texts changed, each in its own encoding. The tab tests
 * run the same transport through open editors.
 */
#include "gamedata/translation/ScriptTexts.h"
#include "gamedata/translation/TextTransport.h"

#include "core/Language.h"
#include "documents/FakeHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Texts;

namespace {

// A dialogue file as the game's scripts are written: CR LF, Windows-1252.
const QByteArray kDialogue =
    "// ************************************************************\r\n"
    "instance DIA_Orlun_Hello (C_INFO)\r\n"
    "{\r\n"
    "\tnpc\t\t\t= NPC_901_Orlun;\r\n"
    "\tdescription\t= \"Wer bist du?\";\t// shown in the choice box\r\n"
    "};\r\n"
    "func void DIA_Orlun_Hello_Info ()\r\n"
    "{\r\n"
    "\tAI_Output (other, self, \"DIA_Orlun_Hello_15_00\"); //Wer bist du?\r\n"
    "\tAI_Output (self, other, \"DIA_Orlun_Hello_12_01\"); //Ich bin Orlun. Sch\xF6n, dich zu sehen.\r\n"
    "\tB_LogEntry (TOPIC_Orlun, \"Orlun wohnt am Hafen \x96 gr\xFC\xDF"
    "e ihn.\");\r\n"
    "\tB_LogEntry (TOPIC_Orlun, \"\");\r\n"
    "\tInfo_AddChoice (DIA_Orlun_Hello, \"Sag \x84Hallo\x93\", DIA_Orlun_Hello_Hi);\r\n"
    "\tAI_Output (self, other, \"DIA_Orlun_Hello_12_02\"); //Er sagt \"Hallo\"!\r\n"
    "};\r\n";

// Builds a QStringList from UTF-8 literals so expected rows with non-ASCII letters compare as
// Unicode.
QStringList lines(std::initializer_list<const char*> l)
{
    QStringList out;
    for (const char* s : l)
        out << QString::fromUtf8(s);
    return out;
}

// Matching ignores case (DESCRIPTION, b_logentry) and takes whole words only: names, Doc_Print and
// the empty word give -1, and each of the twelve keywords has its own index.
TEST(TextTransport, KeywordTable)
{
    // clang-format off
    const struct { const char16_t* word; int index; } rows[] = {
        {u"description", 0}, {u"DESCRIPTION", 0}, {u"name", 1}, {u"string", 2}, {u"Info_AddChoice", 3},
        {u"b_logentry", 4}, {u"PrintScreen", 5}, {u"AI_PrintScreen", 6}, {u"WriteTeacherNote", 7},
        {u"Doc_PrintLine", 8}, {u"Doc_PrintLines", 9}, {u"mDoc_PrintLine", 10}, {u"mDoc_PrintLines", 11},
        {u"names", -1}, {u"Doc_Print", -1}, {u"", -1},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(IsOneOfThem(QStringView(row.word)), row.index) << QString::fromUtf16(row.word).toStdString();
}

// With true the first quoted string is returned; with false the whole line comes back with that
// string replaced. An empty string, a lone quote or no quote gives an empty result in both modes.
TEST(TextTransport, GetSpecialSubstring)
{
    // clang-format off
    const struct { const char* s; const char* replacement; const char* extracted; const char* replaced; } rows[] = {
        {" = \"Wer bist du?\";", "Who are you?", "Wer bist du?", " = \"Who are you?\";"},
        {"(T, \"a\", \"b\");", "X", "a", "(T, \"X\", \"b\");"},   // only the first quoted string
        {"(T, \"\");", "X", "", ""},                              // empty: nothing
        {"(T, \"open", "X", "", ""},                              // one quote only
        {"(T, 5);", "X", "", ""},
    };
    // clang-format on
    for (const auto& row : rows) {
        const QString s = QString::fromUtf8(row.s);
        // The replacement is not used when extracting, so an empty one is passed.
        EXPECT_EQ(GetSpecialSubstring(s, {}, true), QString::fromUtf8(row.extracted)) << row.s;
        EXPECT_EQ(GetSpecialSubstring(s, QString::fromUtf8(row.replacement), false), QString::fromUtf8(row.replaced))
            << row.s;
    }
}

TEST(TextTransport, ExportTable)
{
    // clang-format off
    const struct { const char* text; Transport transport; QStringList expected; } rows[] = {
        {"description = \"Essen\";\r\n", Transport::Full, lines({"Essen"})},
        // The empty B_LogEntry string uses no list line.
        {"B_LogEntry (T, \"\");\r\nB_LogEntry (T, \"b\");\r\n", Transport::Full, lines({"b"})},
        // Only the first quoted string of the rest of the line counts; the rest of the line is passed over.
        {"Info_AddChoice (D, \"a\", F); name = \"n\";\r\n", Transport::Full, lines({"a"})},
        // Whole words chosen by the word characters: Doc_PrintLines is index 9, not Doc_PrintLine.
        {"Doc_PrintLines (n, 0, \"x\");\r\nDoc_PrintLinesX (n, 0, \"y\");\r\n", Transport::Full, lines({"x"})},
        {"npc.name = \"Orlun\";\r\n", Transport::Full, lines({"Orlun"})},
        // Keyword strings first, then comments, whatever their order in the text.
        {"AI_Output (self, other, \"A\"); //Hallo\r\ndescription = \"d\";\r\n", Transport::Full,
         lines({"d", "Hallo"})},
        {"AI_Output (self, other, \"A\"); //Hallo\r\ndescription = \"d\";\r\n", Transport::CommentsOnly,
         lines({"Hallo"})},
        {"AI_Output (self, other, \"A\"); //Hallo\r\ndescription = \"d\";\r\n", Transport::KeywordsOnly, lines({"d"})},
        // A missing "//" takes the next one further down; no "//" at all leaves the call out.
        {"AI_Output (self, other, \"A\");\r\nx = 1; //later\r\n", Transport::CommentsOnly, lines({"later"})},
        {"AI_Output (self, other, \"A\"); //a\r\nAI_Output (self, other, \"B\");\r\n", Transport::CommentsOnly,
         lines({"a"})},
        // Comments keep everything after "//", blanks and quotes included; an empty one is a place too.
        {"ai_output(self,other,\"A\");//  x \"q\" \r\nAI_Output(self,other,\"B\"); //\n", Transport::CommentsOnly,
         lines({"  x \"q\" ", ""})},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(exportTexts({QString::fromUtf8(row.text)}, row.transport), row.expected) << row.text;
}

TEST(TextTransport, FullTransportOrderAcrossTwoDocuments)
{
    const std::vector<QString> docs = {
        "description = \"d1\";\r\nAI_Output (self, other, \"A\"); //c1\r\n",
        "AI_Output (self, other, \"B\"); //c2\r\nB_LogEntry (T, \"k2\");\r\n",
    };
    const QStringList exported = exportTexts(docs, Transport::Full);
    EXPECT_EQ(exported, QStringList({"d1", "k2", "c1", "c2"}));
    const ImportResult r = importTexts(docs, {"D1", "K2", "C1", "C2"}, Transport::Full);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.texts[0], "description = \"D1\";\r\nAI_Output (self, other, \"A\"); //C1\r\n");
    EXPECT_EQ(r.texts[1], "AI_Output (self, other, \"B\"); //C2\r\nB_LogEntry (T, \"K2\");\r\n");
    // All four texts differ from the originals, so all four places count as changed.
    EXPECT_EQ(r.changedPlaces, 4);
}

TEST(TextTransport, ImportReplacesOnlyTheTextAndRemovesQuotesFromStrings)
{
    // The tab before the string and the trailing "// note" of the description line are outside the
    // text and must survive the import.
    const std::vector<QString> docs = {
        "\tdescription\t= \"Essen\";\t// note\r\n"
        "AI_Output (self, other, \"A\"); //Hallo\r\n"};
    // The two quote characters are dropped from the string text and counted in quotesRemoved,
    // while the comment keeps its quotes as written.
    const ImportResult r = importTexts(docs, {"Sag \"Food\"", "Say \"hi\""}, Transport::Full);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.texts[0],
              "\tdescription\t= \"Sag Food\";\t// note\r\n"
              "AI_Output (self, other, \"A\"); //Say \"hi\"\r\n");
    EXPECT_EQ(r.quotesRemoved, 2);
}

TEST(TextTransport, ShortListIsRefusedLongListIgnoresTheRest)
{
    // Three places: two keyword strings and one comment.
    const std::vector<QString> docs = {"description = \"a\";\r\nname = \"b\";\r\nAI_Output(x); //c\r\n"};
    ImportResult r = importTexts(docs, {"A", "B"}, Transport::Full);
    EXPECT_FALSE(r.ok());
    // The refusal names both counts, and no document text is returned.
    EXPECT_TRUE(r.error.contains("2 lines")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("3 places")) << r.error.toStdString();
    EXPECT_TRUE(r.texts.empty());

    // Of six lines, the two trailing empty ones are not counted, so only "D" is ignored beyond the
    // three places.
    r = importTexts(docs, {"A", "B", "C", "D", "", ""}, Transport::Full);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.places, 3);
    EXPECT_EQ(r.ignoredLines, 1);  // trailing empty lines are not counted
    EXPECT_EQ(r.texts[0], "description = \"A\";\r\nname = \"B\";\r\nAI_Output(x); //C\r\n");

    // An empty last text is a line of its own.
    const std::vector<QString> empty = {"AI_Output(x); //a\r\nAI_Output(y); //\r\n"};
    // joinList ends every line with "\n", so an empty last comment shows as a blank line before
    // the final break: "a\n\n".
    const QString list = joinList(exportTexts(empty, Transport::CommentsOnly));
    EXPECT_EQ(list, "a\n\n");
    // Splitting that list must give back both lines, the empty one included, or the import would
    // be refused as too short; the texts match the scripts, so nothing changes.
    r = importTexts(empty, TextFile::splitLines(list), Transport::CommentsOnly);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.changedPlaces, 0);
}

// name "Orlun" inside the comment also counts as a keyword string and is listed first, but the
// comment replacement covers the same span, so "X" is lost and only the new comment remains.
TEST(TextTransport, KeywordStringInsideAReplacedCommentGivesWayToTheComment)
{
    const std::vector<QString> docs = {"AI_Output (self, other, \"A\"); //Sag name \"Orlun\"\r\n"};
    EXPECT_EQ(exportTexts(docs, Transport::Full), QStringList({"Orlun", "Sag name \"Orlun\""}));
    const ImportResult r = importTexts(docs, {"X", "Say the name"}, Transport::Full);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.texts[0], "AI_Output (self, other, \"A\"); //Say the name\r\n");
}

// The round trip a translation team relies on, on files as the game's tools write them.
struct RoundTrip : ::testing::Test {
    QTemporaryDir dir;
    QStringList paths;

    // Three scripts with different line ends and encodings, one with an upper-case .D extension,
    // plus a .txt file that collection must leave out.
    void SetUp() override
    {
        QDir().mkpath(dir.path() + "/Story/Dialoge");
        // The byte literals are split after a hex escape followed by e, since a hex escape would
        // otherwise absorb that letter.
        write("Story/Dialoge/DIA_Orlun.d", kDialogue);
        // A LF file in Windows-1250 and one in UTF-8 with a byte-order mark.
        write("Story/Dialoge/DIA_Pavel.D",
              "description = \"Dobr\xFD den\";\nAI_Output(self,other,\"P\"); //\x9A"
              "est\n");
        write("Story/B_Texts.d",
              "\xEF\xBB\xBF"
              "PrintScreen (\"\xD0\x9F\xD1\x80\xD0\xB8\", -1, 50, FONT, 2);\r\n");
        // Holds a keyword string, so its absence from the export and its unchanged bytes show it
        // was never read.
        write("Story/notes.txt", "description = \"not a script\";\r\n");
    }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name)
    {
        QFile f(dir.path() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
    std::vector<ScriptFile> scripts(int codePage)
    {
        auto collected = collectScripts({dir.path()});
        EXPECT_TRUE(collected.ok());
        auto files = readScripts(collected.value, codePage);
        EXPECT_TRUE(files.ok());
        return files.value;
    }
};

TEST_F(RoundTrip, UnchangedImportLeavesEveryByte)
{
    const auto before = std::vector<QByteArray>{read("Story/Dialoge/DIA_Orlun.d"), read("Story/Dialoge/DIA_Pavel.D"),
                                                read("Story/B_Texts.d")};
    const auto files = scripts(1252);
    ASSERT_EQ(files.size(), 3u);
    // B_Texts.d sorts before the Dialoge folder, so names are compared with folders and files
    // mixed.
    EXPECT_TRUE(files[0].path.endsWith("B_Texts.d"));  // name order, folders and files alike
    const QStringList list = TextFile::splitLines(joinList(exportTexts(
        [&] {
            std::vector<QString> t;
            for (const auto& f : files)
                t.push_back(f.text);
            return t;
        }(),
        Transport::Full)));
    // Nine texts: one from B_Texts.d, three strings and three comments from DIA_Orlun.d (the empty
    // log entry uses no line), and one of each from DIA_Pavel.D.
    EXPECT_EQ(list.size(), 9);
    // Importing the unchanged list must not rewrite any file, so CR LF, LF and the byte-order mark
    // all stay byte for byte.
    const FileImport r = importIntoFiles(files, list, Transport::Full, 1252);
    ASSERT_TRUE(r.ok()) << r.error.toStdString() << r.result.error.toStdString();
    EXPECT_EQ(r.result.changedPlaces, 0);
    EXPECT_TRUE(r.changedFiles.isEmpty());
    EXPECT_EQ(read("Story/Dialoge/DIA_Orlun.d"), before[0]);
    EXPECT_EQ(read("Story/Dialoge/DIA_Pavel.D"), before[1]);
    EXPECT_EQ(read("Story/B_Texts.d"), before[2]);
}

TEST_F(RoundTrip, EveryLineChangedChangesOnlyTheTexts)
{
    auto files = scripts(1252);
    std::vector<QString> texts;
    for (const auto& f : files)
        texts.push_back(f.text);
    QStringList list = exportTexts(texts, Transport::Full);
    EXPECT_EQ(list,
              QStringList({QString::fromUtf8("При"), QString::fromUtf8("Wer bist du?"),
                           QString::fromUtf8("Orlun wohnt am Hafen – grüße ihn."), QString::fromUtf8("Sag „Hallo“"),
                           QString::fromUtf8("Dobrý den"), QString::fromUtf8("Wer bist du?"),
                           QString::fromUtf8("Ich bin Orlun. Schön, dich zu sehen."),
                           QString::fromUtf8("Er sagt \"Hallo\"!"), QString::fromUtf8("šest")}));
    // Every text gets a prefix, so all nine places change and all three files are rewritten.
    for (QString& line : list)
        line.prepend("PL:");
    const FileImport r = importIntoFiles(files, list, Transport::Full, 1252);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.result.changedPlaces, 9);
    EXPECT_EQ(r.changedFiles.size(), 3);
    QByteArray expected = kDialogue;
    // indexOf finds the first match, so the description string is listed before "//Wer bist du?",
    // which is the same text in the comment further down.
    for (const char* text :
         {"\"Wer bist du?\"", "//Wer bist du?", "//Ich bin", "\"Orlun wohnt", "\"Sag ", "//Er sagt"}) {
        const QByteArray t(text);
        const qsizetype at = expected.indexOf(t);
        ASSERT_GE(at, 0) << text;
        // The prefix goes after the opening quote (offset 1) or after "//" (offset 2); e.g. "//Ich
        // bin" at position p gets "PL:" at p + 2.
        expected.insert(at + (t.startsWith("//") ? 2 : 1), "PL:");
    }
    EXPECT_EQ(read("Story/Dialoge/DIA_Orlun.d"), expected);
    // Each file keeps its encoding: Windows-1252 read and written, UTF-8 with its mark.
    EXPECT_EQ(read("Story/B_Texts.d"),
              "\xEF\xBB\xBF"
              "PrintScreen (\"PL:\xD0\x9F\xD1\x80\xD0\xB8\", -1, 50, FONT, 2);\r\n");
    // Not a script, so the import never touches it.
    EXPECT_EQ(read("Story/notes.txt"), "description = \"not a script\";\r\n");
}

TEST_F(RoundTrip, TextTheCodePageCannotHoldWritesNothing)
{
    auto files = scripts(1252);
    std::vector<QString> texts;
    for (const auto& f : files)
        texts.push_back(f.text);
    QStringList list = exportTexts(texts, Transport::Full);
    // list[1] is the description string of DIA_Orlun.d.
    list[1] = QString::fromUtf8("Kim jesteś?");  // ś is not in Windows-1252
    const QByteArray before = read("Story/Dialoge/DIA_Orlun.d");
    FileImport r = importIntoFiles(files, list, Transport::Full, 1252);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains("DIA_Orlun.d")) << r.error.toStdString();
    // The failure leaves the file's bytes as they were and names the file in the error.
    EXPECT_EQ(read("Story/Dialoge/DIA_Orlun.d"), before);
    // In the Central European code page it fits.
    r = importIntoFiles(files, list, Transport::Full, 1250);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    // The same list imported in the other code page succeeds and writes the character in that
    // page's encoding.
    EXPECT_TRUE(read("Story/Dialoge/DIA_Orlun.d").contains("Kim jeste\x9C?"));
}

TEST(TextTransportTabs, ImportThroughTheEditorsTakesOnlyDotDTabs)
{
    QTemporaryDir dir;
    LanguageText language;
    FakeHost host;
    DocumentTabs tabs{host, language, dir.path() + "/", 1252};
    host.tabs = &tabs;
    auto open = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(tabs.OpenFile(dir.path() + "/" + name, false));
    };
    open("a.d", "description = \"eins\";\r\nAI_Output(self,other,\"X\"); //zwei\r\n");
    open("b.txt", "description = \"not taken\";\r\n");
    open("C.D", "AI_Output(self,other,\"Y\"); //drei \xFC\r\n");
    // Only tabs whose file name ends in .d, in either case, take part: tabs 0 and 2, not b.txt.
    EXPECT_EQ(scriptTabs(tabs), QList<int>({0, 2}));
    EXPECT_EQ(exportFromTabs(tabs, Transport::Full), QStringList({"eins", "zwei", QString::fromUtf8("drei ü")}));
    // "zwei" is unchanged, but each of the two .d tabs still has one changed text, so both
    // documents count as changed.
    const TabImport r = importIntoTabs(tabs, {"one", "zwei", QString::fromUtf8("three ü")}, Transport::Full);
    ASSERT_TRUE(r.result.ok());
    EXPECT_TRUE(r.mismatches.isEmpty());
    EXPECT_EQ(r.documentsChanged, 2);
    EXPECT_EQ(tabs.EDITS[0].EDIT->text(), "description = \"one\";\r\nAI_Output(self,other,\"X\"); //zwei\r\n");
    EXPECT_EQ(tabs.EDITS[2].EDIT->text(), QString::fromUtf8("AI_Output(self,other,\"Y\"); //three ü\r\n"));
    EXPECT_TRUE(tabs.EDITS[0].CHANGED);
    EXPECT_FALSE(tabs.EDITS[1].CHANGED);
    // A refused import changes no editor.
    const TabImport refused = importIntoTabs(tabs, {"only one"}, Transport::Full);
    EXPECT_FALSE(refused.result.ok());
    EXPECT_EQ(tabs.EDITS[0].EDIT->text(), "description = \"one\";\r\nAI_Output(self,other,\"X\"); //zwei\r\n");
}

}  // namespace
