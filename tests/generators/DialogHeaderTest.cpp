/*
 * Tests the dialog header: what scanning a script finds, which file names count as dialog scripts,
 * the status-line caption, and how the settings fields are repaired, cleared and filled. Every
 * test starts from a fresh TDialog. Its values NPC_901_Orlun, Orlun, 12 and 15 are what a row
 * expects whenever the scan finds nothing. The scan rows show the rules: an npc assignment sets
 * the instance and the short name. The NPC and hero voices come from the name inside the first
 * AI_Output line of each speaker.
 */
#include "generators/DialogHeader.h"

#include "core/Language.h"
#include "core/TextFile.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// One scan case: the script text and the header expected after scanning it. The name is printed
// with any failed check so the failing row can be found.
struct ScanRow {
    const char* name;
    const char* text;
    const char* npc;
    const char* npcName;
    int npcVoice;
    int heroVoice;
};

TEST(DialogHeader, ScanOfAScript)
{
    // Worked cases: "npc\t=\r\n  VLK 400_Pe ter\t;" loses its blanks, tabs and line breaks to give
    // VLK400_Peter, and the short name is what follows the last underscore, Peter.
    // "Bob_Hello_7_02" in a self,other line gives NPC voice 7, the third underscore-separated
    // part. "Bob_12" has only two parts and gives 0.
    const ScanRow rows[] = {
        {"no npc keeps the header", "func void x() {};", "NPC_901_Orlun", "Orlun", 12, 15},
        {"instance and short name", "instance DIA_Bob_Hi (C_INFO)\r\n{\r\n\tnpc = NPC_1234_Bob ;\r\n", "NPC_1234_Bob",
         "Bob", 12, 15},
        {"blanks, tabs and line breaks are removed", "npc\t=\r\n  VLK 400_Pe ter\t;", "VLK400_Peter", "Peter", 12, 15},
        {"no underscore: the whole name", "npc = Xardas;", "Xardas", "Xardas", 12, 15},
        {"npc must be a whole word", "npcs = A_B; snpc = C_D; npc_x = E_F;", "NPC_901_Orlun", "Orlun", 12, 15},
        {"npc is case-sensitive", "NPC = A_B;", "NPC_901_Orlun", "Orlun", 12, 15},
        {"no semicolon keeps the header", "npc = A_B", "NPC_901_Orlun", "Orlun", 12, 15},
        {"the search goes on from the word", "var int npc;\nx = A_B;", "A_B", "B", 12, 15},
        {"voices of NPC and hero lines",
         "AI_Output(other,self,\"Bob_Hello_15_01\");\nAI_OUTPUT(SELF,OTHER,\"Bob_Hello_7_02\");", "NPC_901_Orlun",
         "Orlun", 7, 15},
        {"only the first line of each speaker counts",
         "AI_Output(self,other,\"A_B_3_01\"); AI_Output(self,other,\"A_B_4_01\");", "NPC_901_Orlun", "Orlun", 3, 15},
        {"one underscore gives voice 0", "AI_Output(self,other,\"Bob_12\");", "NPC_901_Orlun", "Orlun", 0, 15},
        {"not a number gives the default", "AI_Output(self,other,\"Bob_Hi_xx_01\");AI_Output(other,self,\"a_b_c_d\");",
         "NPC_901_Orlun", "Orlun", 12, 15},
        {"hero voice read from its own line", "AI_Output(other,self,\"Bob_Hi_8_01\");", "NPC_901_Orlun", "Orlun", 12,
         8},
        {"empty name keeps the voice", "AI_Output(self,other,\"\");", "NPC_901_Orlun", "Orlun", 12, 15},
        {"also inside a longer word", "B_AI_Output(self,other_x,\"Q_W_5_1\")", "NPC_901_Orlun", "Orlun", 5, 15},
    };
    // A new TDialog per row keeps one row's findings from leaking into the next.
    for (const ScanRow& row : rows) {
        TDialog d;
        // Every text here is plain ASCII, so reading it as UTF-8 changes nothing.
        ScanForDialog(d, QString::fromUtf8(row.text));
        EXPECT_EQ(d.NPC, QLatin1String(row.npc)) << row.name;
        EXPECT_EQ(d.NPCNAME, QLatin1String(row.npcName)) << row.name;
        EXPECT_EQ(d.NPCVOICE, row.npcVoice) << row.name;
        EXPECT_EQ(d.HEROVOICE, row.heroVoice) << row.name;
    }
}

// Script lines as the game's files hold them, byte for byte: Windows-1252, CR LF, and blanks, tabs and letter case
// where their authors put them. The voices come from the first NPC and hero lines whatever the spacing.
TEST(DialogHeader, ScanOfTheGamesOwnSpacing)
{
    // The rows hold raw bytes rather than text, so decoding with code page 1252 is part of what is
    // tested.
    struct Row {
        const char* name;
        QByteArray bytes;
        int npcVoice;
        int heroVoice;
    };
    // clang-format off
    const Row rows[] = {
        {"blanks after the bracket and the comma",
         "func void DIA_Addon_Greg_Hello_Info ()\r\n{\r\n"
         "\tAI_Output (self, other, \"DIA_Addon_Greg_Hello_01_00\"); //Was willst du?\r\n"
         "\tAI_Output (other, self, \"DIA_Addon_Greg_Hello_16_01\"); //Nichts.\r\n};\r\n", 1, 16},
        {"blank before the comma",
         "\tAI_Output (self ,other, \"DIA_Lares_GoNow_09_00\"); //Gut, gehen wir.\r\n"
         "\tAI_Output (other ,self ,\"DIA_Lares_GoNow_14_01\"); //Sp\xE4ter.\r\n", 9, 14},
        {"tabs between the name and the bracket",
         "\tAI_Output\t\t\t(self, other, \"DIA_Dragon_Testmodell_Hello_20_00\"); //Du bist weit gekommen, kleiner Mensch.\r\n",
         20, 15},
        {"letter case of the call",
         "\tAi_Output (SELF, Other, \"DIA_Pedro_Gruss_07_00\"); //Gr\xFC\xDF dich, Fremder.\r\n", 7, 15},
        {"a line break inside the call",
         "\tAI_Output (self,\r\n\t\tother, \"DIA_Bosper_Bogen_11_02\"); //Der Bogen geh\xF6rt dir.\r\n", 11, 15},
        {"the first line counts, spaced or not",
         "\tAI_Output (self, other, \"DIA_Thekla_Hi_17_00\"); //Hunger?\r\n"
         "\tAI_Output(self,other,\"DIA_Thekla_Hi_05_01\"); //Iss.\r\n", 17, 15},
        {"self to self is no line to the hero",
         "\tAI_Output (self, self, \"DIA_Xardas_Think_14_00\"); //Hmm.\r\n", 12, 15},
        {"the speech helpers are no output lines",
         "\tAI_OutputSVM (slf, oth , text);\r\n\tAI_OutputSVM (self, other, \"$Hallo_03\");\r\n", 12, 15},
        {"no quote after the call keeps the voice", "\tAI_Output (self, other, DIA_X_Y_05_00);\r\n", 12, 15},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Rows with bytes such as \xE4 are not valid UTF-8, and the decoder must then report the
        // Ansi encoding. Pure ASCII rows are valid UTF-8, so this check is skipped for them.
        const TextFile::Decoded decoded = TextFile::decode(row.bytes, 1252);
        if (!TextFile::isValidUtf8(row.bytes))
            EXPECT_EQ(decoded.encoding, TextFile::Encoding::Ansi) << row.name;
        TDialog d;
        // The scan sees the decoded text, so CR LF and Windows-1252 letters reach it as the editor
        // would hold them.
        ScanForDialog(d, decoded.text);
        EXPECT_EQ(d.NPCVOICE, row.npcVoice) << row.name;
        EXPECT_EQ(d.HEROVOICE, row.heroVoice) << row.name;
    }
}

// The extension must be exactly .d, in any letter case. ".dd" and ".src" are refused.
TEST(DialogHeader, OnlyDotDScriptsAreScanned)
{
    EXPECT_TRUE(isDialogScript(QStringLiteral("DIA_Bob.d")));
    EXPECT_TRUE(isDialogScript(QStringLiteral("DIA_BOB.D")));
    EXPECT_FALSE(isDialogScript(QStringLiteral("Bob.src")));
    EXPECT_FALSE(isDialogScript(QStringLiteral("Bob.dd")));
}

// A default LanguageText gives the English labels. The parts are joined by two blanks, a bar and
// two blanks.
TEST(DialogHeader, StatusLineCaption)
{
    LanguageText english;
    TDialog d;
    EXPECT_EQ(WriteDialogCaption(d, english),
              QStringLiteral("NPC: NPC_901_Orlun  |  NPC name: Orlun  |  NPC voice: 12  |  Hero voice: 15"));
    // A list of 951 lines in which only indices 189 to 192 are set replaces the four labels. The
    // separators and values stay as they were.
    QStringList lines(951);
    lines[189] = QStringLiteral("Postava");
    lines[190] = QStringLiteral("Jméno");
    lines[191] = QStringLiteral("Hlas");
    lines[192] = QStringLiteral("Hrdina");
    english.setLines(lines);
    // The caption reads the dialog's current values, so the changed voice 3 appears.
    d.NPCVOICE = 3;
    EXPECT_EQ(WriteDialogCaption(d, english),
              QStringLiteral("Postava: NPC_901_Orlun  |  Jméno: Orlun  |  Hlas: 3  |  Hrdina: 15"));
}

// repaired() rewrites the text fields in place and returns a TDialog built from the rewritten
// values. Both are checked against the same expected row.
TEST(DialogHeader, DialogSettingsRepairs)
{
    struct Row {
        DialogSettingsFields typed;
        DialogSettingsFields shown;
    };
    // Empty fields fall back to the defaults. Voices 0 and 100 are kept, but 150, 101 and -3 fall
    // back. "007" becomes 7. Text that is not a number, such as "1x", and a number too large for
    // an int both fall back to the defaults.
    const Row rows[] = {
        {{"NPC_1_A", "A", "7", "9"}, {"NPC_1_A", "A", "7", "9"}},
        {{"", "", "", ""}, {"NPC_901_Orlun", "Orlun", "12", "15"}},
        {{"X", "Y", "150", "101"}, {"X", "Y", "12", "15"}},
        {{"X", "Y", "100", "0"}, {"X", "Y", "100", "0"}},
        {{"X", "Y", "007", "-3"}, {"X", "Y", "7", "15"}},
        {{"X", "Y", "1x", "99999999999999999999"}, {"X", "Y", "12", "15"}},
        {{" ", "Y", "5", "5"}, {" ", "Y", "5", "5"}},  // text fields are used as they stand
    };
    for (const Row& row : rows) {
        // A copy, so the typed row stays intact for the failure messages.
        DialogSettingsFields f = row.typed;
        const TDialog d = f.repaired();
        EXPECT_EQ(f.npc, row.shown.npc);
        EXPECT_EQ(f.npcName, row.shown.npcName);
        EXPECT_EQ(f.npcVoice, row.shown.npcVoice) << row.typed.npcVoice.toStdString();
        EXPECT_EQ(f.heroVoice, row.shown.heroVoice) << row.typed.heroVoice.toStdString();
        EXPECT_EQ(d.NPC, row.shown.npc);
        EXPECT_EQ(d.NPCNAME, row.shown.npcName);
        // The shown strings are plain decimal numbers at this point, so toInt gives exactly the
        // stored voice.
        EXPECT_EQ(d.NPCVOICE, row.shown.npcVoice.toInt());
        EXPECT_EQ(d.HEROVOICE, row.shown.heroVoice.toInt());
    }
}

// from() turns a dialog into text fields. clear() empties the NPC, name and NPC voice, but sets
// the hero voice back to 15 rather than to empty: the 44 typed before is replaced.
TEST(DialogHeader, DialogSettingsClearAndDefault)
{
    TDialog d;
    d.NPC = QStringLiteral("VLK_1_A");
    d.NPCVOICE = 3;
    DialogSettingsFields f = DialogSettingsFields::from(d);
    EXPECT_EQ(f.npc, QStringLiteral("VLK_1_A"));
    EXPECT_EQ(f.npcVoice, QStringLiteral("3"));
    f.heroVoice = QStringLiteral("44");
    f.clear();
    EXPECT_TRUE(f.npc.isEmpty() && f.npcName.isEmpty() && f.npcVoice.isEmpty());
    EXPECT_EQ(f.heroVoice, QStringLiteral("15"));
}

}  // namespace
