#pragma once

#include "core/AppInfo.h"
#include "core/Dialog.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// The dialog builder: every command of the Dialog page as a function from the page's values and the tab's
// dialog header to the lines it writes. Commands that repair or advance a field of the page do so in the
// values they are given; the page shows them again afterwards.

// The values of the Dialog page that enter the generated text.
struct DialogPageValues {
    QString importance = QStringLiteral("100");  // "Dialog Importance", digits only
    QString denotion = QStringLiteral("New");    // "Dialog Denotion" (D)
    QString increment = QStringLiteral("1");     // "Increment": the number of the next spoken line
    bool permanent = false;
    bool important = false;
    bool trade = false;
    int condition = 0;                                                  // index into conditionEntries()
    int action = 0;                                                     // index into actionEntries()
    QString actionText = QStringLiteral("AI_StopProcessInfos(self);");  // the action list's edit field
    bool allPositive = false;                                           // "All pos.": choices stay open
    QString choiceCount = QStringLiteral("3");                          // digits only
    QString diaryName = QStringLiteral("MyQuest");
    QString diarySays;
};

// Interface texts that reach the generated code.
struct DialogTexts {
    QString placeholder = QStringLiteral("FILL_IN");  // language line 169: a name or value still to fill in
    QString choice = QStringLiteral("Choice");        // language line 168: the label of a numbered choice
};

enum class Speaker { Hero, Npc };

// The lists of the page, in their order.
const QStringList& conditionEntries();  // 13 entries
const QStringList& actionEntries();     // 30 entries

// "End Dialog": the exit dialog of the NPC.
QStringList EndDialogLines(const TDialog& dialog);
// The output names of the AI_Output calls in a script text, in upper case (the game does not tell case apart).
QSet<QString> UsedOutputNames(const QString& text);
// "Dialog Start": banner, instance, condition function and the open info function with its first line.
// With `used` (the output names the document has, see UsedOutputNames) its spoken line takes a name that
// is not among them, and the name joins them.
QStringList DialogStartLines(DialogPageValues& values, const TDialog& dialog, const DialogTexts& texts,
                             QSet<QString>* used = nullptr);
// "Hero Talks" / "NPC Talks": one output line and an empty line; advances "Increment". With `used`, a whole
// output name already there steps the counter on until the name is free; the name then joins `used`.
QStringList TalkLines(DialogPageValues& values, const TDialog& dialog, Speaker speaker, QSet<QString>* used = nullptr);
// "Dialog End".
QStringList DialogEndLines();
// "Dialog Option End": the choice menu and its choice functions.
QStringList DialogOptionEndLines(DialogPageValues& values, const TDialog& dialog, const DialogTexts& texts);
// The condition of list entry `index` (one line, or an "if" line and its "{ return TRUE; };").
QStringList ConditionLines(int index, const QString& placeholder);
// "Add" beside the conditions: the condition and an empty line.
QStringList AddConditionLines(int index, const QString& placeholder);
// "Add" beside the actions: the statement of the selected entry and an empty line.
QStringList AddActionLines(const DialogPageValues& values, const TDialog& dialog, const QString& placeholder);

// Diary calls. Every diary entry empties "Diary Says".
QStringList DiaryStartLines(DialogPageValues& values);
QStringList DiaryNoteLines(DialogPageValues& values);
QStringList DiaryEndGoodLines(DialogPageValues& values);
QStringList DiaryEndBadLines(DialogPageValues& values);

// The Upper Note window's block. Empty fields give the fallback texts (language lines 73 and 74).
QStringList UpperNoteLines(const QString& createdBy, const QString& note, const QString& unknownAuthor,
                           const QString& noNote, const AppIdentity& identity);
// The Section Note window's block. Empty fields give the fallback texts (language lines 76 and 77).
QStringList SectionNoteLines(const QString& section, const QString& note, bool withNote, const QString& noSection,
                             const QString& noNote);

// The help pages of the dialog kinds ("Go" on the Dialog page).
struct DialogKind {
    int langLine;
    QString caption;  // built-in English
    QString code;     // page name, e.g. "d12"
};
const std::vector<DialogKind>& dialogKinds();
// base + "pages/web/mw_cz/" + code + ".html"; a missing "/" at the end of the base is added.
QString DialogHelpUrl(const QString& baseAddress, const QString& code);

// The field values of a digit-only field as a number; empty or unreadable text gives 0.
qint64 digitsValue(const QString& text);
