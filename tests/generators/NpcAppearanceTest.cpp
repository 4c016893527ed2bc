/*
 * Tests finding the first real B_SetNpcVisual call in script text, rewriting its five arguments
 * after self, and the two clipboard forms of the call. findNpcVisualCall returns a found flag and
 * the five words. replaceNpcVisualWords takes the text together with the call found in that same
 * text, plus the new words. The table of cases fixes which texts count as a call.
 */
#include "generators/NpcAppearance.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Uses CRLF line ends and spaces after the commas, so the rewrite test can show that this layout
// survives.
const QString femaleCall = QStringLiteral(
    "instance X (Npc_Default)\r\n{\r\n  B_SetNpcVisual (self, FEMALE, \"Hum_Head_Babe\", FaceBabe_N_Blondie, "
    "BodyTex_N, ItAr_VlkBabe_M);\r\n};\r\n");

}  // namespace

TEST(NpcAppearance, FindsTheFirstRealCall)
{
    // Each row holds a label, the input text, whether a call should be found, and the expected
    // words, which are compared only when a call is found.
    struct Row {
        const char* what;
        QString text;
        bool found;
        NpcVisualValues words;
    };
    const NpcVisualValues female = {"FEMALE", "Hum_Head_Babe", "FaceBabe_N_Blondie", "BodyTex_N", "ItAr_VlkBabe_M"};
    const NpcVisualValues male = {"MALE", "Hum_Head_Pony", "Face_N_Scar", "BodyTex_N", "ItAr_MIL_L"};
    const QString maleCall =
        QStringLiteral("B_SetNpcVisual(self,MALE,\"Hum_Head_Pony\",Face_N_Scar,BodyTex_N,ItAr_MIL_L);");
    // Calls inside comments or strings, longer names, four or six arguments, an expression, an
    // unclosed call and an empty string all count as no call. A malformed first call also hides a
    // correct call after it.
    const Row rows[] = {
        {"the female call", femaleCall, true, female},
        {"any letter case, lines and comments between",
         QStringLiteral("b_setnpcvisual ( self ,\n  MALE, /* head */ \"Hum_Head_Pony\",\n  Face_N_Scar, // face\n"
                        "  BodyTex_N,\n  ItAr_MIL_L );"),
         true, male},
        {"no call", QStringLiteral("instance X (Npc_Default) { };"), false, {}},
        {"a commented-out call only",
         QStringLiteral("// ") + maleCall + QStringLiteral("\n/* ") + maleCall + QStringLiteral(" */"),
         false,
         {}},
        {"a commented-out call before the real one",
         QStringLiteral("// B_SetNpcVisual(self,FEMALE,\"a\",b,c,d);\n") + maleCall, true, male},
        {"the name in a string", QStringLiteral("PrintScreen(\"B_SetNpcVisual(self,a,b,c,d,e)\");"), false, {}},
        {"a longer name is another function", QStringLiteral("B_SetNpcVisualEx(self,MALE,\"h\",f,b,a);"), false, {}},
        {"four arguments after self", QStringLiteral("B_SetNpcVisual(self,MALE,\"h\",f,b);"), false, {}},
        {"six arguments after self", QStringLiteral("B_SetNpcVisual(self,MALE,\"h\",f,b,a,x);"), false, {}},
        {"an expression", QStringLiteral("B_SetNpcVisual(self,MALE,\"h\",f,b + 1,a);"), false, {}},
        {"the declaration is passed over",
         QStringLiteral("func void B_SetNpcVisual(var C_NPC slf, var int gender) {};") + maleCall, true, male},
        {"the first call decides", QStringLiteral("B_SetNpcVisual(self,MALE,\"h\",f);") + maleCall, false, {}},
        {"an unclosed call", QStringLiteral("B_SetNpcVisual(self,MALE,\"h\",f,b,a"), false, {}},
        {"an empty string", QStringLiteral("B_SetNpcVisual(self,MALE,\"\",f,b,a);"), false, {}},
    };
    for (const Row& r : rows) {
        const NpcVisualCall call = findNpcVisualCall(r.text);
        EXPECT_EQ(call.found, r.found) << r.what;
        if (r.found) {
            EXPECT_EQ(call.words, r.words) << r.what;
        }
    }
}

TEST(NpcAppearance, WritesBackWordByWord)
{
    const NpcVisualCall call = findNpcVisualCall(femaleCall);
    ASSERT_TRUE(call.found);
    // Writing back the words just found returns the text unchanged.
    EXPECT_EQ(replaceNpcVisualWords(femaleCall, call, call.words), femaleCall) << "no change, no difference";
    const NpcVisualValues other = {"MALE", "Hum_Head_Bald", "Face_B_Saturas", "BodyTex_B", "ItAr_Smith"};
    QString expected = femaleCall;
    // Only the argument span is swapped; "self" and all spacing stay as they were.
    expected.replace(QStringLiteral("FEMALE, \"Hum_Head_Babe\", FaceBabe_N_Blondie, BodyTex_N, ItAr_VlkBabe_M"),
                     QStringLiteral("MALE, \"Hum_Head_Bald\", Face_B_Saturas, BodyTex_B, ItAr_Smith"));
    EXPECT_EQ(replaceNpcVisualWords(femaleCall, call, other), expected);

    const QString spread =
        QStringLiteral("B_SetNpcVisual (self,\r\n    MALE,\r\n    \"A\",\r\n    F,\r\n    B,\r\n    C);");
    const NpcVisualCall spreadCall = findNpcVisualCall(spread);
    ASSERT_TRUE(spreadCall.found);
    EXPECT_EQ(replaceNpcVisualWords(spread, spreadCall,
                                    {"FEMALE", "Hum_Head_Babe8", "FaceBabe_L_Charlotte", "BodyTex_L", "ItAr_DJG_Babe"}),
              QStringLiteral(
                  "B_SetNpcVisual (self,\r\n    FEMALE,\r\n    \"Hum_Head_Babe8\",\r\n    FaceBabe_L_Charlotte,\r\n"
                  "    BodyTex_L,\r\n    ItAr_DJG_Babe);"));
    const QString none = QStringLiteral("// B_SetNpcVisual(self,MALE,\"h\",f,b,a);");
    // Where no call was found, the text comes back unchanged.
    EXPECT_EQ(replaceNpcVisualWords(none, findNpcVisualCall(none), other), none);
}

TEST(NpcAppearance, ClipboardForms)
{
    const NpcVisualValues v = {"FEMALE", "Hum_Head_Babe", "FaceBabe_N_Blondie", "BodyTex_N", "ItAr_VlkBabe_M"};
    // true gives one line with no spaces; false breaks the line after each argument from the
    // gender on, using LF line ends.
    EXPECT_EQ(
        npcVisualCallText(v, true),
        QStringLiteral("B_SetNpcVisual(self,FEMALE,\"Hum_Head_Babe\",FaceBabe_N_Blondie,BodyTex_N,ItAr_VlkBabe_M);"));
    EXPECT_EQ(npcVisualCallText(v, false), QStringLiteral("B_SetNpcVisual(self,FEMALE,\n\"Hum_Head_Babe\",\n"
                                                          "FaceBabe_N_Blondie,\nBodyTex_N,\nItAr_VlkBabe_M);"));
}
