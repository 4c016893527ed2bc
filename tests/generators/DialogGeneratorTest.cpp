/*
 * Tests the text generators of the dialog page. Each *Lines function returns one block of script
 * lines, built from the page values in DialogPageValues and the speaking NPC in TDialog, with
 * DialogTexts giving the placeholder and the choice prefix. Several generators also change the
 * page values: they advance or reset the output counter, repair empty or too-small fields, and
 * clear the diary text after use. When given the set from UsedOutputNames, they skip output names
 * already present in the document. Most tests compare whole line lists built by expected() from a
 * template, and use the defaults of TDialog (NPC_901_Orlun, voice 12) and DialogPageValues
 * (denotion New).
 */
#include "generators/DialogGenerator.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The banner line is 55 slashes long; templates write '#' in its place.
const QString L55 = QString(55, QLatin1Char('/'));

QStringList split(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

// Expected text with "#" standing for the 55-slash banner line.
QStringList expected(const char* text)
{
    // Splitting on '\n' means a template that begins or ends with "\n" yields an empty first or
    // last line, matching the empty lines the generators put around blocks.
    return split(QString::fromUtf8(text).replace(QLatin1Char('#'), L55));
}

// The first text is the placeholder used in descriptions and as --FILL_IN-- in conditions. The
// second prefixes each numbered choice, as in "Choice 1.".
const DialogTexts texts{QStringLiteral("FILL_IN"), QStringLiteral("Choice")};

TEST(DialogGenerator, EndDialog)
{
    // The exit block always uses nr 999, is permanent, uses DIALOG_ENDE as its description and
    // only stops the conversation.
    EXPECT_EQ(EndDialogLines(TDialog{}), expected("\n#\n//////////////  Exit\n#\n\n"
                                                  "instance Dia_Orlun_Exit (C_INFO)\n"
                                                  "{\n"
                                                  "  npc          =  NPC_901_Orlun;\n"
                                                  "  nr           =  999;\n"
                                                  "  condition    =  Dia_Orlun_Exit_condition;\n"
                                                  "  information  =  Dia_Orlun_Exit_info;\n"
                                                  "  important    =  FALSE;\n"
                                                  "  permanent    =  TRUE;\n"
                                                  "  description  =  DIALOG_ENDE;\n"
                                                  "};\n"
                                                  "\n"
                                                  "func int Dia_Orlun_Exit_condition ()\n"
                                                  "{\n"
                                                  "  return TRUE;\n"
                                                  "};\n"
                                                  "\n"
                                                  "func void Dia_Orlun_Exit_info ()\n"
                                                  "{\n"
                                                  "  AI_StopProcessInfos(self);\n"
                                                  "};\n"));
}

TEST(DialogGenerator, DialogStartOfAHeroDialog)
{
    DialogPageValues v;
    v.increment = QStringLiteral("7");
    // The start's hero line takes the counter as it stands, 7 written as 07. The line ends the
    // list without a closing brace, which DialogEndLines adds later.
    EXPECT_EQ(DialogStartLines(v, TDialog{}, texts), expected("\n#\n//////////////  New\n#\n\n"
                                                              "instance Dia_Orlun_New (C_INFO)\n"
                                                              "{\n"
                                                              "  npc          =  NPC_901_Orlun;\n"
                                                              "  nr           =  100;\n"
                                                              "  condition    =  Dia_Orlun_New_condition;\n"
                                                              "  information  =  Dia_Orlun_New_info;\n"
                                                              "  important    =  FALSE;\n"
                                                              "  permanent    =  FALSE;\n"
                                                              "  description  =  \"FILL_IN\";\n"
                                                              "};\n"
                                                              "\n"
                                                              "func int Dia_Orlun_New_condition ()\n"
                                                              "{\n"
                                                              "  return TRUE;\n"
                                                              "};\n"
                                                              "\n"
                                                              "func void Dia_Orlun_New_info ()\n"
                                                              "{\n"
                                                              "  AI_Output(other,self,\"Orlun_New_15_07\"); // \n"));
    // After Dialog Start the counter is set back to 1, whatever it held before.
    EXPECT_EQ(v.increment, QStringLiteral("1"));
}

TEST(DialogGenerator, DialogStartOfAnImportantTradeDialog)
{
    DialogPageValues v;
    v.importance.clear();  // repaired to 100
    v.denotion = QStringLiteral("Trade");
    v.important = v.permanent = v.trade = true;
    v.condition = 3;
    TDialog d;
    d.NPC = QStringLiteral("VLK_400_Bob");
    d.NPCNAME = QStringLiteral("Bob");
    d.NPCVOICE = 4;
    // With these flags the opening line is spoken by the NPC with its voice 4, a trade line is
    // added and no description line is written. Condition 3 combines the KnowsInfo and HasItems
    // checks.
    EXPECT_EQ(DialogStartLines(v, d, texts),
              expected("\n#\n//////////////  Trade\n#\n\n"
                       "instance Dia_Bob_Trade (C_INFO)\n"
                       "{\n"
                       "  npc          =  VLK_400_Bob;\n"
                       "  nr           =  100;\n"
                       "  condition    =  Dia_Bob_Trade_condition;\n"
                       "  information  =  Dia_Bob_Trade_info;\n"
                       "  important    =  TRUE;\n"
                       "  permanent    =  TRUE;\n"
                       "  trade        =  TRUE;\n"
                       "};\n"
                       "\n"
                       "func int Dia_Bob_Trade_condition ()\n"
                       "{\n"
                       "  if (Npc_KnowsInfo(other,--FILL_IN--)) && (Npc_HasItems(other,--FILL_IN--)>1)\n"
                       "    { return TRUE; };\n"
                       "};\n"
                       "\n"
                       "func void Dia_Bob_Trade_info ()\n"
                       "{\n"
                       "  AI_Output(self,other,\"Bob_Trade_4_01\"); // \n"));
    // An empty importance is written as nr 100 and is also written back into the field.
    EXPECT_EQ(v.importance, QStringLiteral("100"));
}

TEST(DialogGenerator, DialogStartConditionByEntry)
{
    // Only entries 1 to 3 reach the condition function of a new dialog.
    const std::pair<int, const char*> rows[] = {
        {0, "  return TRUE;"},
        {1, "  if (Npc_KnowsInfo(other,--FILL_IN--))\n    { return TRUE; };"},
        {2, "  if (Npc_HasItems(other,--FILL_IN--)>1)\n    { return TRUE; };"},
        {4, "  return TRUE;"},
        {12, "  return TRUE;"},
    };
    for (const auto& [entry, body] : rows) {
        DialogPageValues v;
        v.condition = entry;
        const QStringList lines = DialogStartLines(v, TDialog{}, texts);
        // The body starts two lines after the function header, past the "{", and ends before the
        // next "};", which closes that function.
        const qsizetype from = lines.indexOf(QStringLiteral("func int Dia_Orlun_New_condition ()")) + 2;
        const qsizetype to = lines.indexOf(QStringLiteral("};"), from);
        EXPECT_EQ(lines.mid(from, to - from), split(QLatin1String(body))) << entry;
    }
}

TEST(DialogGenerator, OutputNamesFollowTheCounter)
{
    struct Row {
        const char* increment;
        Speaker speaker;
        const char* line;
        const char* next;
    };
    // Rule from the rows: a counter below 10 gets a "0" put before the text as typed (9 → 09, 05 →
    // 005), empty counts as 1, and the counter then becomes its value plus one (05 → 6). At the
    // largest 64-bit value it stays unchanged instead of overflowing.
    const Row rows[] = {
        {"1", Speaker::Hero, "  AI_Output(other,self,\"Orlun_New_15_01\"); // ", "2"},
        {"1", Speaker::Npc, "  AI_Output(self,other,\"Orlun_New_12_01\"); // ", "2"},
        {"9", Speaker::Npc, "  AI_Output(self,other,\"Orlun_New_12_09\"); // ", "10"},
        {"10", Speaker::Npc, "  AI_Output(self,other,\"Orlun_New_12_10\"); // ", "11"},
        {"05", Speaker::Hero, "  AI_Output(other,self,\"Orlun_New_15_005\"); // ", "6"},
        {"", Speaker::Hero, "  AI_Output(other,self,\"Orlun_New_15_01\"); // ", "2"},
        {"123", Speaker::Hero, "  AI_Output(other,self,\"Orlun_New_15_123\"); // ", "124"},
        {"9223372036854775807", Speaker::Hero, "  AI_Output(other,self,\"Orlun_New_15_9223372036854775807\"); // ",
         "9223372036854775807"},
    };
    for (const Row& row : rows) {
        DialogPageValues v;
        v.increment = QLatin1String(row.increment);
        EXPECT_EQ(TalkLines(v, TDialog{}, row.speaker), (QStringList{QLatin1String(row.line), QString()}))
            << row.increment;
        EXPECT_EQ(v.increment, QLatin1String(row.next));
    }
}

TEST(DialogGenerator, FreshTabDialogStartThenNpcTalks)
{
    DialogPageValues v;
    const TDialog d;
    const QStringList start = DialogStartLines(v, d, texts);
    // The start's output line is second to last, because every block ends with an empty line.
    EXPECT_EQ(start.at(start.size() - 2), QStringLiteral("  AI_Output(other,self,\"Orlun_New_15_01\"); // "));
    EXPECT_EQ(v.increment, QStringLiteral("1"));
    // The counter was reset to 1 by the start. Because the NPC's voice differs from the hero's,
    // the name 12_01 does not clash with 15_01.
    EXPECT_EQ(TalkLines(v, d, Speaker::Npc).first(),
              QStringLiteral("  AI_Output(self,other,\"Orlun_New_12_01\"); // "));
}

TEST(DialogGenerator, OutputNamesNeverRepeatOneTheDocumentUses)
{
    // Steps: 'S' Dialog Start (hero line), 'H' Hero Talks, 'N' NPC Talks, each writing into the same document.
    struct Row {
        const char* what;
        const char* document;  // the text before the first step
        const char* steps;
        QStringList names;  // the output names written, in order
    };
    // These rows show names shared across all speakers: "SHN" gives the NPC number 03 because 01
    // and 02 are taken. In "SHS" the second start cannot reuse 01 after its reset, so it moves on
    // to 03.
    const Row rows[] = {
        {"fresh tab: Dialog Start, then NPC, hero, hero",
         "",
         "SNHH",
         {"Orlun_New_15_01", "Orlun_New_12_01", "Orlun_New_15_02", "Orlun_New_15_03"}},
        {"fresh tab: a hero line right after Dialog Start steps past the start's",
         "",
         "SHN",
         {"Orlun_New_15_01", "Orlun_New_15_02", "Orlun_New_12_03"}},
        {"a second dialog with the same denotion goes on after the first",
         "",
         "SHS",
         {"Orlun_New_15_01", "Orlun_New_15_02", "Orlun_New_15_03"}},
        {"names used in the document, in any letter case and spacing",
         "AI_Output (other, self, \"ORLUN_NEW_15_01\"); //a\r\nAI_Output(other,self,\"orlun_new_15_02\"); //b\r\n",
         "H",
         {"Orlun_New_15_03"}},
        {"only whole names count", "AI_Output(other,self,\"Orlun_New_15_011\"); //a\r\n", "H", {"Orlun_New_15_01"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const TDialog d;
        DialogPageValues v;
        QString document = QString::fromUtf8(r.document);
        QStringList written;
        for (const char* s = r.steps; *s; ++s) {
            // The used set is rebuilt from the whole document before every step, so each step sees
            // the names written by the steps before it.
            QSet<QString> used = UsedOutputNames(document);
            const QStringList lines = *s == 'S' ? DialogStartLines(v, d, texts, &used)
                                                : TalkLines(v, d, *s == 'H' ? Speaker::Hero : Speaker::Npc, &used);
            document += lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            const QString talk = lines.at(lines.size() - 2);
            // The output name is the text between the first pair of double quotes on the talk
            // line.
            written << talk.section(u'"', 1, 1);
        }
        EXPECT_EQ(written, r.names);
    }
}

TEST(DialogGenerator, DialogEnd)
{
    // Dialog End only closes the info function and adds the empty spacer line.
    EXPECT_EQ(DialogEndLines(), (QStringList{QStringLiteral("};"), QString()}));
}

TEST(DialogGenerator, ChoiceMenu)
{
    DialogPageValues v;
    v.choiceCount = QStringLiteral("2");
    // Each choice gets a numbered Info_AddChoice line and its own function, named by appending the
    // number to the dialog name. By default each such function clears the choices again.
    EXPECT_EQ(DialogOptionEndLines(v, TDialog{}, texts),
              expected("  Info_ClearChoices(Dia_Orlun_New);\n"
                       "\n"
                       "  Info_AddChoice(Dia_Orlun_New,\"Choice 1.\",Dia_Orlun_New_1);\n"
                       "\n"
                       "  Info_AddChoice(Dia_Orlun_New,\"Choice 2.\",Dia_Orlun_New_2);\n"
                       "\n"
                       "};\n"
                       "\n"
                       "func void Dia_Orlun_New_1 ()\n"
                       "{\n"
                       "\n"
                       "  Info_ClearChoices(Dia_Orlun_New);\n"
                       "};\n"
                       "\n"
                       "func void Dia_Orlun_New_2 ()\n"
                       "{\n"
                       "\n"
                       "  Info_ClearChoices(Dia_Orlun_New);\n"
                       "};\n"));

    v.allPositive = true;  // the choice functions leave the choices open
    EXPECT_EQ(DialogOptionEndLines(v, TDialog{}, texts).mid(8, 5), expected("func void Dia_Orlun_New_1 ()\n{\n\n};\n"));
}

TEST(DialogGenerator, ChoiceCountRepairs)
{
    struct Row {
        const char* field;
        const char* repaired;
        int choices;
    };
    // An empty count becomes 3 and anything below 2 becomes 2. A valid count is left as typed, so
    // "07" stays in the field but still gives 7 choices.
    const Row rows[] = {{"", "3", 3}, {"0", "2", 2}, {"1", "2", 2}, {"2", "2", 2}, {"5", "5", 5}, {"07", "07", 7}};
    for (const Row& row : rows) {
        DialogPageValues v;
        v.choiceCount = QLatin1String(row.field);
        const QStringList lines = DialogOptionEndLines(v, TDialog{}, texts);
        EXPECT_EQ(v.choiceCount, QLatin1String(row.repaired)) << row.field;
        EXPECT_EQ(lines.filter(QStringLiteral("Info_AddChoice(")).size(), row.choices) << row.field;
        EXPECT_EQ(lines.filter(QStringLiteral("func void Dia_Orlun_New_")).size(), row.choices) << row.field;
        EXPECT_TRUE(lines.contains(QStringLiteral("func void Dia_Orlun_New_%1 ()").arg(row.choices)));
    }
}

TEST(DialogGenerator, EveryCondition)
{
    const char* rows[] = {
        "  return TRUE;",
        "  if (Npc_KnowsInfo(other,--P--))",
        "  if (Npc_HasItems(other,--P--)>1)",
        "  if (Npc_KnowsInfo(other,--P--)) && (Npc_HasItems(other,--P--)>1)",
        "  if (--P--) && (--P--)",
        "  if (--P--) && (--P--) && (--P--)",
        "  if (--P--) && (--P--) && (--P--) && (--P--)",
        "  if (--P--) || (--P--)",
        "  if (--P--) || (--P--) || (--P--)",
        "  if (--P--) || (--P--) || (--P--) || (--P--)",
        "  if (Npc_IsDead(--P--))",
        "  if (Npc_IsInState(self,--P--))",
        "  if (other.guild == --P--)",
    };
    // The row table must match the number of condition entries, so adding an entry without a row
    // fails here first.
    ASSERT_EQ(std::size(rows), std::size_t(conditionEntries().size()));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        QStringList want = {QLatin1String(rows[i])};
        // Entry 0 is a bare return. Every other entry is an if, followed by the line that returns
        // TRUE.
        if (i > 0)
            want << QStringLiteral("    { return TRUE; };");
        want << QString();
        EXPECT_EQ(AddConditionLines(i, QStringLiteral("P")), want) << i;
    }
    // The entry texts shown in the list differ from the code they generate.
    EXPECT_EQ(conditionEntries().at(3), QStringLiteral("if (NPC_KnowsInfo ... and HasItems ..."));
}

TEST(DialogGenerator, EveryAction)
{
    const char* rows[] = {
        "  typed(statement);",
        "  Info_ClearChoices(Dia_Bob_Hi);",
        "  B_Attack(self,other,AR_NONE,1);",
        "  Log_CreateTopic(--P--,LOG_MISSION);",
        "  Log_SetTopicStatus(--P--,LOG_RUNNING);",
        "  B_LogEntry(--P--,\"--P--\");",
        "  B_GiveInvItems(other,self,--P--,1);",
        "  B_GiveInvItems(self,other,--P--,1);",
        "  B_GivePlayerXP(--P--);",
        "  Log_SetTopicStatus(--P--,LOG_SUCCESS);",
        "  Log_SetTopicStatus(--P--,LOG_FAILED);",
        "  B_CheckLog();",
        "  CreateInvItems(other,--P--,1);",
        "  AI_UseItem(other,--P--);",
        "LearnedPicklock()",
        "LearnedPickpocket()",
        "LearnedSneak()",
        "  TeachMeBow(Dia_Bob_Hi,--P--);",
        "  TeachMeCrossbow(Dia_Bob_Hi,--P--);",
        "  TeachMeDexterity(Dia_Bob_Hi,--P--);",
        "  TeachMeLife(Dia_Bob_Hi,--P--);",
        "  TeachMeMana(Dia_Bob_Hi,--P--);",
        "  TeachMePicklock(Dia_Bob_Hi,--P--);",
        "  TeachMePickpocket(Dia_Bob_Hi,--P--);",
        "  TeachMeSneak(Dia_Bob_Hi,--P--);",
        "  TeachMeStrength(Dia_Bob_Hi,--P--);",
        "  TeachMeSword1H(Dia_Bob_Hi,--P--);",
        "  TeachMeSword2H(Dia_Bob_Hi,--P--);",
        "  Wld_InsertNpc(-,\"wp\");",
        "  Wld_InsertItem(-,\"wp\");",
    };
    // The row table must match the number of action entries, so adding an entry without a row
    // fails here.
    ASSERT_EQ(std::size(rows), std::size_t(actionEntries().size()));
    TDialog d;
    d.NPCNAME = QStringLiteral("Bob");
    for (int i = 0; i < int(std::size(rows)); ++i) {
        DialogPageValues v;
        v.denotion = QStringLiteral("Hi");
        v.action = i;
        v.actionText = QStringLiteral("typed(statement);");
        // Entry 0 writes the typed actionText. Teaching entries name the dialog from NPCNAME and
        // denotion (Dia_Bob_Hi), and entries 14 to 16 produce bare text without indent or
        // semicolon.
        EXPECT_EQ(AddActionLines(v, d, QStringLiteral("P")), (QStringList{QLatin1String(rows[i]), QString()})) << i;
    }
    EXPECT_EQ(actionEntries().at(5), QStringLiteral("B_LogEntry(-,\"-\");"));
}

TEST(DialogGenerator, DiaryCalls)
{
    DialogPageValues v;
    v.diaryName = QStringLiteral("TOPIC_Bob");
    v.diarySays = QStringLiteral("Bob wants ale.");
    EXPECT_EQ(DiaryStartLines(v), expected("  Log_CreateTopic(TOPIC_Bob,LOG_MISSION);\n"
                                           "  Log_SetTopicStatus(TOPIC_Bob,LOG_RUNNING);\n"
                                           "  B_LogEntry(TOPIC_Bob,\"Bob wants ale.\");"));
    // Each diary call clears diarySays after using it, so the text is not written twice.
    EXPECT_TRUE(v.diarySays.isEmpty());

    v.diarySays = QStringLiteral("Found it.");
    EXPECT_EQ(DiaryNoteLines(v), expected("  B_LogEntry(TOPIC_Bob,\"Found it.\");"));
    EXPECT_TRUE(v.diarySays.isEmpty());

    v.diarySays = QStringLiteral("Done.");
    EXPECT_EQ(DiaryEndGoodLines(v), expected("  B_LogEntry(TOPIC_Bob,\"Done.\");\n"
                                             "  B_GivePlayerXP(1);\n"
                                             "  Log_SetTopicStatus(TOPIC_Bob,LOG_SUCCESS);\n"
                                             "  B_CheckLog();"));
    // diarySays was cleared by the previous call, so the bad ending writes an empty log entry.
    EXPECT_EQ(DiaryEndBadLines(v), expected("  B_LogEntry(TOPIC_Bob,\"\");\n"
                                            "  Log_SetTopicStatus(TOPIC_Bob,LOG_FAILED);\n"
                                            "  B_CheckLog();"));
}

TEST(DialogGenerator, UpperNote)
{
    AppIdentity id;
    id.BITAPPLICATION = 32;
    id.VERSION = {4, 9, 0};
    id.WEBADDRESS = QStringLiteral("https://mervalind.net");
    const QStringList filled = UpperNoteLines(QStringLiteral("Kestrovar"), QStringLiteral("see the forum"),
                                              QStringLiteral("Unknown author"), QStringLiteral("No note"), id);
    // The author is written in capitals, and the application line takes its bit width, major and
    // minor version and web address from the identity.
    EXPECT_EQ(filled, expected("\n#\n///\n///  CREATED BY KESTROVAR\n///\n///  see the forum\n///\n"
                               "///  Code generated by Mervalind 32bit v4.9, https://mervalind.net\n///\n#\n\n"));
    // An empty author or note is replaced by the fallback texts, and the fallback author is also
    // written in capitals.
    const QStringList empty = UpperNoteLines({}, {}, QStringLiteral("Unknown author"), QStringLiteral("No note"), id);
    EXPECT_EQ(empty.at(3), QStringLiteral("///  CREATED BY UNKNOWN AUTHOR"));
    EXPECT_EQ(empty.at(5), QStringLiteral("///  No note"));
}

TEST(DialogGenerator, SectionNote)
{
    EXPECT_EQ(SectionNoteLines(QStringLiteral("Quests"), QStringLiteral("of the harbour"), true,
                               QStringLiteral("Section"), QStringLiteral("No note to this section")),
              expected("\n#\n///\n///  QUESTS\n///\n///  of the harbour\n///\n#\n\n"));
    // When the flag is false the note line is left out. An empty section name falls back to the
    // given default, in capitals.
    EXPECT_EQ(SectionNoteLines({}, QStringLiteral("ignored"), false, QStringLiteral("Section"), QStringLiteral("x")),
              expected("\n#\n///\n///  SECTION\n///\n#\n\n"));
    const QStringList noNote =
        SectionNoteLines(QStringLiteral("a"), {}, true, QStringLiteral("Section"), QStringLiteral("No note"));
    EXPECT_EQ(noNote.at(5), QStringLiteral("///  No note"));
}

TEST(DialogGenerator, HelpPagesOfTheDialogKinds)
{
    const auto& kinds = dialogKinds();
    ASSERT_EQ(kinds.size(), 13u);
    const char* codes[] = {"d5", "d11", "d12", "d16", "d18", "d22", "d23", "d19", "d20", "d24", "d25", "d26", "d17"};
    // Each dialog kind's help code is checked in list order, so a kind added in the middle of the
    // list fails this test.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(kinds[i].code, QLatin1String(codes[i]));
    // The help address is the base, a fixed page path and the code with ".html". A trailing slash
    // on the base gives the same result.
    EXPECT_EQ(DialogHelpUrl(QStringLiteral("https://mervalind.net"), QStringLiteral("d12")),
              QStringLiteral("https://mervalind.net/pages/web/mw_cz/d12.html"));
    EXPECT_EQ(DialogHelpUrl(QStringLiteral("https://mervalind.net/"), QStringLiteral("d10")),
              QStringLiteral("https://mervalind.net/pages/web/mw_cz/d10.html"));
}

}  // namespace
