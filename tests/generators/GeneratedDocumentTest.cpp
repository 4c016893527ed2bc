// One dialog script written by every command of the generators, in the order a modder would use them, through
// the real InsertText. The result is kept as a fixture: any change to a generated line shows up here.

#include "generators/CodeConventions.h"
#include "generators/DialogGenerator.h"
#include "generators/DialogHeader.h"
#include "generators/NpcGenerator.h"
#include "generators/Snippets.h"

#include "ScriptedRandom.h"
#include "TabsHost.h"

#include <QFile>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Both tests build the script through this one function, and each call below hands its lines to
// doc.insert in turn. The order of the calls is therefore the order of the kept script, so moving,
// adding or dropping a call changes the fixture.
QString buildDocument()
{
    OneDocument doc;
    // d refers into doc, so the NPC, name and voice set here are what every generator taking d
    // reads later on.
    TDialog& d = doc.dialog();
    d.NPC = QStringLiteral("VLK_4711_Hagen");
    d.NPCNAME = QStringLiteral("Hagen");
    d.NPCVOICE = 4;
    AppIdentity id;
    id.BITAPPLICATION = 32;
    id.VERSION = {4, 9, 0};
    id.VERSIONNAME = QStringLiteral("Emberfall");
    id.WEBADDRESS = QStringLiteral("https://mervalind.net");
    const DialogTexts texts;
    // One DialogPageValues serves all three dialogs, so a field set for an earlier dialog stays
    // set until it is reassigned. For example, diaryName stays "TOPIC_Hagen" for the second
    // dialog, and permanent stays true for the third.
    DialogPageValues v;

    doc.insert(UpperNoteLines(QStringLiteral("Kestrovar"), id.WEBADDRESS, QStringLiteral("Unknown author"),
                              QStringLiteral("No note"), id));
    doc.insert(SectionNoteLines(QStringLiteral("Dialogs of Hagen"), QStringLiteral("Harbour quests"), true,
                                QStringLiteral("Section"), QStringLiteral("No note to this section")));
    doc.insert(EndDialogLines(d));

    v.denotion = QStringLiteral("Hello");
    v.important = true;
    doc.insert(DialogStartLines(v, d, texts));
    doc.insert(TalkLines(v, d, Speaker::Hero));
    doc.insert(TalkLines(v, d, Speaker::Npc));
    v.diaryName = QStringLiteral("TOPIC_Hagen");
    v.diarySays = QStringLiteral("Hagen needs a messenger.");
    doc.insert(DiaryStartLines(v));
    doc.insert(DialogEndLines());

    v.denotion = QStringLiteral("Job");
    v.important = false;
    v.permanent = true;
    // Only the second dialog carries condition 1; the third sets it back to 0.
    v.condition = 1;
    doc.insert(DialogStartLines(v, d, texts));
    // Each entry of actionEntries, from index 0 to size−1, writes its own action lines, so a new
    // action entry also changes the fixture.
    for (int action = 0; action < int(actionEntries().size()); ++action) {
        v.action = action;
        doc.insert(AddActionLines(v, d, texts.placeholder));
    }
    // Only the diary text changes here; the diary lines below reuse the diaryName from the first
    // dialog.
    v.diarySays = QStringLiteral("The letter is delivered.");
    doc.insert(DiaryNoteLines(v));
    doc.insert(DiaryEndGoodLines(v));
    doc.insert(DiaryEndBadLines(v));
    doc.insert(DialogOptionEndLines(v, d, texts));

    v.denotion = QStringLiteral("Check");
    v.trade = true;
    v.condition = 0;
    doc.insert(DialogStartLines(v, d, texts));
    doc.insert(DialogEndLines());
    // The conditions' lines sit between this header and the closing brace, both written here by
    // hand.
    doc.insert(QStringList{QStringLiteral("func int Hagen_Conditions ()"), QStringLiteral("{")});
    for (int condition = 0; condition < int(conditionEntries().size()); ++condition)
        doc.insert(AddConditionLines(condition, texts.placeholder));
    doc.insert(QStringList{QStringLiteral("};")});

    for (const SnippetEntry& entry : snippetEntries())
        doc.insert(SnippetLines(entry.snippet));

    ScriptedRandom random;  // every draw at the top of its range
    NpcRequest npc;
    npc.NPC = d.NPC;
    npc.NPCNAME = d.NPCNAME;
    npc.voice = d.NPCVOICE;
    // The three calls share one ScriptedRandom and one NpcRequest, so the settings carry over: the
    // third NPC, drawn with DailyRoutines, is still female.
    doc.insert(CreateNPC(npc, NpcLooks{}, random, id));
    npc.drawType = NpcDrawType::Appearance;
    npc.male = false;
    doc.insert(CreateNPC(npc, NpcLooks{}, random, id));
    npc.drawType = NpcDrawType::DailyRoutines;
    npc.basicRoutinesOnly = false;
    doc.insert(CreateNPC(npc, NpcLooks{}, random, id));
    // The editor's whole text, with CRLF line ends, which ScriptIsPlausible splits on.
    return doc.editor()->text();
}

TEST(GeneratedDocument, EveryCommandMatchesTheKeptScript)
{
    const QString text = buildDocument();
    const QString path = QStringLiteral(MERVALIND_TEST_FIXTURES "/every_command.d");
    // With the variable set, the test first writes the fresh script over the fixture and then
    // reads it back, so the comparison passes and only records the new result.
    if (qEnvironmentVariableIsSet("MERVALIND_WRITE_FIXTURES")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(in.readAll()));
}

TEST(GeneratedDocument, ScriptIsPlausible)
{
    const QString text = buildDocument();
    // Braces and parentheses close on every line (the conditions aside) and over the whole script; quotes pair.
    EXPECT_EQ(text.count(QLatin1Char('{')), text.count(QLatin1Char('}')));
    EXPECT_EQ(text.count(QLatin1Char('(')), text.count(QLatin1Char(')')));
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        EXPECT_EQ(line.count(QLatin1Char('"')) % 2, 0) << line.toStdString();
    // Every dialog instance names functions that the script defines.
    for (const char* name : {"Dia_Hagen_Exit", "Dia_Hagen_Hello", "Dia_Hagen_Job", "Dia_Hagen_Check"}) {
        const QString n = QLatin1String(name);
        EXPECT_TRUE(text.contains(QStringLiteral("instance ") + n + QStringLiteral(" (C_INFO)"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("func int ") + n + QStringLiteral("_condition ()"))) << name;
        EXPECT_TRUE(text.contains(QStringLiteral("func void ") + n + QStringLiteral("_info ()"))) << name;
    }
    // The script reads back as Hagen's dialogs.
    TDialog scanned;
    // HEROVOICE is never assigned in buildDocument, so the expected 15 has to come from the
    // scanned text.
    ScanForDialog(scanned, text);
    EXPECT_EQ(scanned.NPC, QStringLiteral("VLK_4711_Hagen"));
    EXPECT_EQ(scanned.NPCNAME, QStringLiteral("Hagen"));
    EXPECT_EQ(scanned.NPCVOICE, 4);
    EXPECT_EQ(scanned.HEROVOICE, 15);
}

}  // namespace
