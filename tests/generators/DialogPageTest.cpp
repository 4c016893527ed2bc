/*
 * Tests the dialog page through its widgets and commands as a user would reach them. Widgets are
 * found by object name, and clicks and typing go through QTest. The generated text is read back
 * with f.lines(). Menu commands are looked up by id in page.commands(), a list of id and handler
 * pairs. The tab's header lives in f.doc.dialog(); the settings window edits it and each stored
 * change is counted in f.headerChanges. Help links are recorded in f.opened.
 */
#include "generators/pages/DialogPage.h"
#include "generators/pages/DialogSettingsWindow.h"

#include "PageFixture.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// f is declared before page because page is built from f.context, and members are initialized in
// declaration order.
struct DialogPageTest : ::testing::Test {
    PageFixture f;
    DialogPage page{f.context};

    // Looks a widget up by object name. A missing widget records a failure that names it.
    template <typename T>
    T* child(const char* name)
    {
        T* w = page.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    QString field(const char* name) { return child<QLineEdit>(name)->text(); }
    // The field is cleared, then the text is sent key by key, so any input filtering of the field
    // applies as it would to typing.
    void type(const char* name, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Runs the first handler whose menu id matches. If the id is unknown, the test fails.
    void run(const char* id)
    {
        for (auto& [menuId, handler] : page.commands())
            if (menuId == QLatin1String(id))
                return handler();
        ADD_FAILURE() << "no command " << id;
    }
};

TEST_F(DialogPageTest, InitialValuesAndCaptions)
{
    EXPECT_EQ(field("dialogImportance"), QStringLiteral("100"));
    EXPECT_EQ(field("dialogDenotion"), QStringLiteral("New"));
    EXPECT_EQ(field("dialogIncrement"), QStringLiteral("1"));
    EXPECT_EQ(field("choiceCount"), QStringLiteral("3"));
    EXPECT_EQ(field("diaryName"), QStringLiteral("MyQuest"));
    EXPECT_TRUE(field("diarySays").isEmpty());
    for (const char* box : {"permanent", "important", "trade", "allPositive"})
        EXPECT_FALSE(child<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(child<QComboBox>("conditions")->currentText(), QStringLiteral("return TRUE;"));
    // The two lists start with 13 conditions and 30 actions.
    EXPECT_EQ(child<QComboBox>("conditions")->count(), 13);
    EXPECT_EQ(child<QComboBox>("actions")->currentText(), QStringLiteral("AI_StopProcessInfos(self);"));
    EXPECT_EQ(child<QComboBox>("actions")->count(), 30);
    EXPECT_EQ(child<QComboBox>("dialogKinds")->itemText(0), QStringLiteral("Monolog"));
    EXPECT_EQ(child<QPushButton>("dialogStart")->text(), QStringLiteral("Dialog Start"));
    EXPECT_EQ(child<QPushButton>("diaryEndGood")->text(), QStringLiteral("Diary End Good"));
    EXPECT_EQ(child<QCheckBox>("allPositive")->text(), QStringLiteral("All pos."));

    // A language file replaces the captions.
    QStringList lines(951);
    // Indices 173 and 226 hold the captions of the start button and the first dialog kind.
    // applyAll then pushes the new texts onto the live widgets.
    lines[173] = QStringLiteral("Začátek dialogu");
    lines[226] = QStringLiteral("Monolog CZ");
    f.language.setLines(lines);
    f.captions.applyAll(f.language);
    EXPECT_EQ(child<QPushButton>("dialogStart")->text(), QStringLiteral("Začátek dialogu"));
    EXPECT_EQ(child<QComboBox>("dialogKinds")->itemText(0), QStringLiteral("Monolog CZ"));
}

TEST_F(DialogPageTest, DigitFieldsTakeDigitsOnly)
{
    // "1a-2 b3" keeps only its digits, "123". The denotion field takes any text.
    for (const char* name : {"dialogImportance", "dialogIncrement", "choiceCount"}) {
        type(name, QStringLiteral("1a-2 b3"));
        EXPECT_EQ(field(name), QStringLiteral("123")) << name;
    }
    type("dialogDenotion", QStringLiteral("Hi 2"));
    EXPECT_EQ(field("dialogDenotion"), QStringLiteral("Hi 2"));
}

TEST_F(DialogPageTest, PresetButtons)
{
    // The presets: quest sets importance 1, normal sets 101, each choicesN button sets the count
    // to N, and diaryClear empties the diary text.
    click("quest");
    EXPECT_EQ(field("dialogImportance"), QStringLiteral("1"));
    click("normal");
    EXPECT_EQ(field("dialogImportance"), QStringLiteral("101"));
    for (int n = 2; n <= 5; ++n) {
        click(QStringLiteral("choices%1").arg(n).toLatin1().constData());
        EXPECT_EQ(field("choiceCount"), QString::number(n));
    }
    child<QLineEdit>("diarySays")->setText(QStringLiteral("x"));
    click("diaryClear");
    EXPECT_TRUE(field("diarySays").isEmpty());
}

TEST_F(DialogPageTest, DialogStartThenTalkInAFreshTab)
{
    // With the importance field empty, dialogStart writes nr = 100 and fills the field back in. It
    // also resets the increment to 1; npcTalks then uses 1 and leaves 2.
    type("dialogImportance", QString());
    click("dialogStart");
    EXPECT_EQ(field("dialogImportance"), QStringLiteral("100"));
    EXPECT_EQ(field("dialogIncrement"), QStringLiteral("1"));
    click("npcTalks");
    EXPECT_EQ(field("dialogIncrement"), QStringLiteral("2"));
    const QStringList lines = f.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("  nr           =  100;")));
    // Output names join the NPC name, the denotion, the voice and the increment: Orlun, New, 15
    // for the hero, 12 for the NPC, and 01.
    EXPECT_TRUE(lines.contains(QStringLiteral("  AI_Output(other,self,\"Orlun_New_15_01\"); // ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  AI_Output(self,other,\"Orlun_New_12_01\"); // ")));
    EXPECT_EQ(lines.indexOf(QStringLiteral("  AI_Output(self,other,\"Orlun_New_12_01\"); // ")), 25);
}

// The names come from the tab's header, not from defaults. The increment "05" is written as 005,
// giving Bob_Hi_3_005, and the field then moves on to 6.
TEST_F(DialogPageTest, OutputNamesUseTheTabsHeader)
{
    f.doc.dialog().NPCNAME = QStringLiteral("Bob");
    f.doc.dialog().HEROVOICE = 3;
    type("dialogDenotion", QStringLiteral("Hi"));
    type("dialogIncrement", QStringLiteral("05"));
    click("heroTalks");
    EXPECT_EQ(f.lines().first(), QStringLiteral("  AI_Output(other,self,\"Bob_Hi_3_005\"); // "));
    EXPECT_EQ(field("dialogIncrement"), QStringLiteral("6"));
}

TEST_F(DialogPageTest, ChoiceMenuRepairsItsCount)
{
    // A count of 1 is raised to the smallest menu, 2, both in the output and in the field. With
    // all positive choices only one ClearChoices is written.
    type("choiceCount", QStringLiteral("1"));
    child<QCheckBox>("allPositive")->setChecked(true);
    run("dialog.option_end");
    EXPECT_EQ(field("choiceCount"), QStringLiteral("2"));
    const QStringList lines = f.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("Info_AddChoice(")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("Info_ClearChoices(")).size(), 1);  // "All pos.": only the menu's own
}

TEST_F(DialogPageTest, ConditionsAndActionsFromTheLists)
{
    // The two buttons add the chosen list items, each followed by an empty line. The menu command
    // then uses the text typed into the action box rather than a list item.
    child<QComboBox>("conditions")->setCurrentIndex(12);
    click("addCondition");
    child<QComboBox>("actions")->setCurrentIndex(17);
    click("addAction");
    child<QComboBox>("actions")->setEditText(QStringLiteral("Npc_ExchangeRoutine(self,\"START\");"));
    run("dialog.add_action");
    EXPECT_EQ(f.lines(),
              (QStringList{QStringLiteral("  if (other.guild == --FILL_IN--)"), QStringLiteral("    { return TRUE; };"),
                           QString(), QStringLiteral("  TeachMeBow(Dia_Orlun_New,--FILL_IN--);"), QString(),
                           QStringLiteral("  Npc_ExchangeRoutine(self,\"START\");"), QString(), QString()}));
}

TEST_F(DialogPageTest, DiaryEndGoodDiffersBetweenMenuAndPage)
{
    child<QLineEdit>("diarySays")->setText(QStringLiteral("one"));
    // The menu entry writes only a diary entry and empties the text field. The button then writes
    // the whole successful end, with an empty entry because the field is now empty.
    run("dialog.diary_end_good");  // the menu entry: a diary entry only
    EXPECT_TRUE(field("diarySays").isEmpty());
    click("diaryEndGood");  // the page's button: the whole successful end
    EXPECT_EQ(f.lines(),
              (QStringList{QStringLiteral("  B_LogEntry(MyQuest,\"one\");"),
                           QStringLiteral("  B_LogEntry(MyQuest,\"\");"), QStringLiteral("  B_GivePlayerXP(1);"),
                           QStringLiteral("  Log_SetTopicStatus(MyQuest,LOG_SUCCESS);"),
                           QStringLiteral("  B_CheckLog();"), QString()}));
}

TEST_F(DialogPageTest, EveryMenuCommandHasAHandler)
{
    // Each id must appear once with a callable handler. The 15 ids listed must all be present,
    // alongside 19 snippet commands.
    const char* ids[] = {"dialog.upper_note",    "dialog.note",       "dialog.end_dialog",       "dialog.dialog_start",
                         "dialog.hero_talks",    "dialog.npc_talks",  "dialog.dialog_end",       "dialog.option_end",
                         "dialog.diary_start",   "dialog.diary_note", "dialog.diary_end_good",   "dialog.diary_end_bad",
                         "dialog.add_condition", "dialog.add_action", "settings.dialog_settings"};
    QStringList known;
    for (const auto& [id, handler] : page.commands()) {
        EXPECT_FALSE(known.contains(id)) << id.toStdString();
        EXPECT_TRUE(bool(handler));
        known << id;
    }
    for (const char* id : ids)
        EXPECT_TRUE(known.contains(QLatin1String(id))) << id;
    EXPECT_EQ(known.filter(QStringLiteral("dialog.snippets.")).size(), 19);

    run("dialog.snippets.while_loop");
    EXPECT_EQ(f.lines(), (QStringList{QStringLiteral("while(condition);"), QStringLiteral("  // code"),
                                      QStringLiteral("end;"), QString()}));
}

TEST_F(DialogPageTest, HelpOfTheChosenDialogKind)
{
    // Help for the dialog kind at index 2 is recorded in f.opened rather than launched, so exactly
    // one link is expected.
    child<QComboBox>("dialogKinds")->setCurrentIndex(2);
    click("dialogHelpGo");
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened.first().toString(), QStringLiteral("https://mervalind.net/pages/web/mw_cz/d12.html"));
}

TEST_F(DialogPageTest, DialogSettingsEditTheCurrentTabsHeader)
{
    f.doc.dialog().NPC = QStringLiteral("VLK_1_Ann");
    f.doc.dialog().NPCNAME = QStringLiteral("Ann");
    run("settings.dialog_settings");
    DialogSettingsWindow* w = page.dialogSettingsWindow();
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dialog Settings"));
    auto edit = [w](const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); };
    EXPECT_EQ(edit("npc")->text(), QStringLiteral("VLK_1_Ann"));
    EXPECT_EQ(edit("npcVoice")->text(), QStringLiteral("12"));

    // A voice of 150 is out of range and Set stores the default 12, while hero voice 3 is kept.
    // One stored change is counted.
    edit("npcVoice")->setText(QStringLiteral("150"));
    edit("heroVoice")->setText(QStringLiteral("3"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("set")), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(f.doc.dialog().NPC, QStringLiteral("VLK_1_Ann"));
    EXPECT_EQ(f.doc.dialog().NPCVOICE, 12);
    EXPECT_EQ(f.doc.dialog().HEROVOICE, 3);
    EXPECT_EQ(f.headerChanges, 1);

    // Reopening reads the header again. Default refills the fields from the tab's header (Ann, 3),
    // not from the built-in values. Cancel after Clear stores nothing, so the count stays at 1.
    w->showForCurrentTab();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("clear")), Qt::LeftButton);
    EXPECT_TRUE(edit("npc")->text().isEmpty());
    EXPECT_TRUE(edit("npcName")->text().isEmpty());
    EXPECT_TRUE(edit("npcVoice")->text().isEmpty());
    EXPECT_EQ(edit("heroVoice")->text(), QStringLiteral("15"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("default")), Qt::LeftButton);
    EXPECT_EQ(edit("npcName")->text(), QStringLiteral("Ann"));
    EXPECT_EQ(edit("heroVoice")->text(), QStringLiteral("3"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("clear")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(f.doc.dialog().NPCNAME, QStringLiteral("Ann"));  // Cancel stores nothing
    EXPECT_EQ(f.headerChanges, 1);
}

TEST(DialogPageWithoutHeader, CommandsUseTheInitialHeader)
{
    // While no tab is open the main window hands out no header; the commands still run.
    PageFixture f;
    // currentDialog returns a null pointer, as it does while no tab is open.
    f.context.currentDialog = [] { return static_cast<TDialog*>(nullptr); };
    DialogPage page(f.context);
    for (auto& [id, handler] : page.commands())
        if (id == QLatin1String("dialog.end_dialog"))
            handler();
    // end_dialog still writes its block, using the initial header's name.
    EXPECT_TRUE(f.lines().contains(QStringLiteral("instance Dia_Orlun_Exit (C_INFO)")));
    page.showDialogSettings();
    // Set without a tab still closes the window.
    QTest::mouseClick(page.dialogSettingsWindow()->findChild<QPushButton*>(QStringLiteral("set")), Qt::LeftButton);
    EXPECT_FALSE(page.dialogSettingsWindow()->isVisible());
}

}  // namespace
