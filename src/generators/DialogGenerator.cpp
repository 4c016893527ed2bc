/*
 * Turns each command of the Dialog page into the lines of script it writes, built from the page's
 * values and the tab's dialog header. Small helpers in the anonymous namespace build the pieces
 * many commands share: the indented statement, the --placeholder-- gap, the padded C_INFO field
 * and the Dia_<NPCNAME>_<denotion> name. DialogStartLines chains the banner, the instance,
 * ConditionLines and TalkLines into one info function that it leaves open. DialogEndLines or
 * DialogOptionEndLines later writes the closing "};". TalkLines, DialogOptionEndLines and the
 * diary commands change the values they are given (Increment, Choice Count, Diary Says), and
 * UsedOutputNames gives TalkLines the output names a document already holds.
 */
#include "generators/DialogGenerator.h"

#include "generators/CodeConventions.h"

#include <QRegularExpression>

#include <limits>

namespace {

const QChar dq = QLatin1Char('"');

// One indented statement of a generated body.
QString code(const QString& text)
{
    return SPACESCODE + text;
}

// "--P--": a value the user still has to fill in.
QString gap(const QString& placeholder)
{
    return QStringLiteral("--") + placeholder + QStringLiteral("--");
}

// A field line of a C_INFO instance: the name already padded to 13 characters by the caller.
QString field(const char* paddedName, const QString& value)
{
    // SPACESCODE, the padded name, '=', SPACESCODESMALL and the value, so field("nr           ",
    // "999;") gives "  nr           =  999;".
    return SPACESCODE + QLatin1String(paddedName) + QLatin1Char('=') + SPACESCODESMALL + value;
}

// With NPCNAME "Guard" and denotion "New" this gives "Dia_Guard_New", which then prefixes the
// _condition and _info functions and each numbered choice function.
QString dialogName(const TDialog& dialog, const QString& denotion)
{
    return QStringLiteral("Dia_") + dialog.NPCNAME + QLatin1Char('_') + denotion;
}

// The semicolon is part of the text, so the result can go straight into field() as a value.
QString boolText(bool on)
{
    return on ? QStringLiteral("TRUE;") : QStringLiteral("FALSE;");
}

// The body under an "if" condition, indented by both space runs so it sits one step deeper than
// the condition.
QString returnTrueLine()
{
    return SPACESCODE + SPACESCODESMALL + QStringLiteral("{ return TRUE; };");
}

// The parts are joined with "--) op (--" and wrapped in "if (--" and "--)": placeholder "FILL_IN",
// count 3 and "&&" give "if (--FILL_IN--) && (--FILL_IN--) && (--FILL_IN--)".
QString joinedParts(const QString& placeholder, int count, const QString& op)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << placeholder;
    return QStringLiteral("if (--") + parts.join(QStringLiteral("--) ") + op + QStringLiteral(" (--")) +
           QStringLiteral("--)");
}

// The text of a condition's first line, without indentation.
QString conditionText(int index, const QString& p)
{
    // The case numbers follow the order of conditionEntries(). Index 0 and every index outside
    // 1..12 give "return TRUE;", which ConditionLines recognises because it has no "if " prefix.
    switch (index) {
    case 1: return QStringLiteral("if (Npc_KnowsInfo(other,") + gap(p) + QStringLiteral("))");
    case 2: return QStringLiteral("if (Npc_HasItems(other,") + gap(p) + QStringLiteral(")>1)");
    case 3:
        return QStringLiteral("if (Npc_KnowsInfo(other,") + gap(p) + QStringLiteral(")) && (Npc_HasItems(other,") +
               gap(p) + QStringLiteral(")>1)");
    case 4: return joinedParts(p, 2, QStringLiteral("&&"));
    case 5: return joinedParts(p, 3, QStringLiteral("&&"));
    case 6: return joinedParts(p, 4, QStringLiteral("&&"));
    case 7: return joinedParts(p, 2, QStringLiteral("||"));
    case 8: return joinedParts(p, 3, QStringLiteral("||"));
    case 9: return joinedParts(p, 4, QStringLiteral("||"));
    case 10: return QStringLiteral("if (Npc_IsDead(") + gap(p) + QStringLiteral("))");
    case 11: return QStringLiteral("if (Npc_IsInState(self,") + gap(p) + QStringLiteral("))");
    case 12: return QStringLiteral("if (other.guild == ") + gap(p) + QStringLiteral(")");
    default: return QStringLiteral("return TRUE;");
    }
}

// The line is built before Diary Says is emptied, so this entry carries the typed text and the
// next entry starts empty.
QString diaryEntry(DialogPageValues& values)
{
    const QString line = code(QStringLiteral("B_LogEntry(") + values.diaryName + QLatin1Char(',') + dq +
                              values.diarySays + dq + QStringLiteral(");"));
    values.diarySays.clear();
    return line;
}

}  // namespace

// QString::toLongLong fails on text that is not a number or does not fit in qint64, and gives 0 in
// that case. A leading sign is accepted, so "-5" gives -5.
qint64 digitsValue(const QString& text)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? v : 0;
}

// These are the captions of the list. The generated text comes from conditionText, whose case
// numbers are these positions.
const QStringList& conditionEntries()
{
    static const QStringList entries = {
        QStringLiteral("return TRUE;"),
        QStringLiteral("if (Npc_KnowsInfo(other, ... ))"),
        QStringLiteral("if (Npc_HasItems(other, ... )>1)"),
        QStringLiteral("if (NPC_KnowsInfo ... and HasItems ..."),
        QStringLiteral("if (...) && (...)"),
        QStringLiteral("if (...) && (...) && (...)"),
        QStringLiteral("if (...) && (...) && (...) && (...)"),
        QStringLiteral("if (...) || (...)"),
        QStringLiteral("if (...) || (...) || (...)"),
        QStringLiteral("if (...) || (...) || (...) || (...)"),
        QStringLiteral("if (Npc_IsDead( ... ))"),
        QStringLiteral("if (Npc_IsInState(self, ... ))"),
        QStringLiteral("if (other.guild == ... )"),
    };
    return entries;
}

// Entry 0 stands for the free action field. AddActionLines writes the text of entries 14 to 29
// itself, so their spelling is part of the output.
const QStringList& actionEntries()
{
    static const QStringList entries = {
        QStringLiteral("AI_StopProcessInfos(self);"),
        QStringLiteral("Info_ClearChoices();"),
        QStringLiteral("B_Attack(self,other,AR_NONE,1);"),
        QStringLiteral("Log_CreateTopic(-,LOG_MISSION);"),
        QStringLiteral("Log_SetTopicStatus(-,LOG_RUNNING);"),
        QStringLiteral("B_LogEntry(-,\"-\");"),
        QStringLiteral("B_GiveInvItems(other,self,-,1);"),
        QStringLiteral("B_GiveInvItems(self,other,-,1);"),
        QStringLiteral("B_GivePlayerXP(-);"),
        QStringLiteral("Log_SetTopicStatus(-,LOG_SUCCESS);"),
        QStringLiteral("Log_SetTopicStatus(-,LOG_FAILED);"),
        QStringLiteral("B_CheckLog();"),
        QStringLiteral("CreateInvItems(other,-,1);"),
        QStringLiteral("AI_UseItem(other,-);"),
        QStringLiteral("LearnedPicklock"),
        QStringLiteral("LearnedPickpocket"),
        QStringLiteral("LearnedSneak"),
        QStringLiteral("TeachMeBow"),
        QStringLiteral("TeachMeCrossbow"),
        QStringLiteral("TeachMeDexterity"),
        QStringLiteral("TeachMeLife"),
        QStringLiteral("TeachMeMana"),
        QStringLiteral("TeachMePicklock"),
        QStringLiteral("TeachMePickpocket"),
        QStringLiteral("TeachMeSneak"),
        QStringLiteral("TeachMeStrength"),
        QStringLiteral("TeachMeSword1H"),
        QStringLiteral("TeachMeSword2H"),
        QStringLiteral("Wld_InsertNpc(-,\"wp\");"),
        QStringLiteral("Wld_InsertItem(-,\"wp\");"),
    };
    return entries;
}

QStringList EndDialogLines(const TDialog& dialog)
{
    // The name is built directly with the fixed denotion "Exit". The instance is written with nr
    // 999, permanent TRUE and DIALOG_ENDE, a condition that is always TRUE and an info function
    // that only stops the dialog.
    const QString name = QStringLiteral("Dia_") + dialog.NPCNAME + QStringLiteral("_Exit");
    QStringList lines = MakeDialogNote(QStringLiteral("Exit"));
    lines << QStringLiteral("instance ") + name + QStringLiteral(" (C_INFO)") << QStringLiteral("{")
          << field("npc          ", dialog.NPC + QLatin1Char(';')) << field("nr           ", QStringLiteral("999;"))
          << field("condition    ", name + QStringLiteral("_condition;"))
          << field("information  ", name + QStringLiteral("_info;")) << field("important    ", QStringLiteral("FALSE;"))
          << field("permanent    ", QStringLiteral("TRUE;")) << field("description  ", QStringLiteral("DIALOG_ENDE;"))
          << QStringLiteral("};") << QString() << QStringLiteral("func int ") + name + QStringLiteral("_condition ()")
          << QStringLiteral("{") << code(QStringLiteral("return TRUE;")) << QStringLiteral("};") << QString()
          << QStringLiteral("func void ") + name + QStringLiteral("_info ()") << QStringLiteral("{")
          << code(QStringLiteral("AI_StopProcessInfos(self);")) << QStringLiteral("};") << QString();
    return lines;
}

QSet<QString> UsedOutputNames(const QString& text)
{
    // The first two arguments may hold no comma or quote, and the captured third argument is the
    // quoted text up to the next quote or line break. Names are upper-cased, so "Guard_New_12_01"
    // and "GUARD_NEW_12_01" count as the same name.
    static const QRegularExpression call(QStringLiteral(R"re(AI_Output\s*\([^,"]*,[^,"]*,\s*"([^"\r\n]*)")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    QSet<QString> names;
    for (auto it = call.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1).toUpper());
    return names;
}

QStringList DialogStartLines(DialogPageValues& values, const TDialog& dialog, const DialogTexts& texts,
                             QSet<QString>* used)
{
    // The repair is written back into the values, so the page shows 100 afterwards.
    if (values.importance.isEmpty())
        values.importance = QStringLiteral("100");
    const QString name = dialogName(dialog, values.denotion);
    QStringList lines = MakeDialogNote(values.denotion);
    lines << QStringLiteral("instance ") + name + QStringLiteral(" (C_INFO)") << QStringLiteral("{")
          << field("npc          ", dialog.NPC + QLatin1Char(';'))
          << field("nr           ", values.importance + QLatin1Char(';'))
          << field("condition    ", name + QStringLiteral("_condition;"))
          << field("information  ", name + QStringLiteral("_info;"))
          << field("important    ", boolText(values.important)) << field("permanent    ", boolText(values.permanent));
    if (values.trade)
        lines << field("trade        ", QStringLiteral("TRUE;"));
    // Only a dialog that is not important gets a description line with the placeholder text.
    if (!values.important)
        lines << field("description  ", dq + texts.placeholder + dq + QLatin1Char(';'));
    lines << QStringLiteral("};") << QString() << QStringLiteral("func int ") + name + QStringLiteral("_condition ()")
          << QStringLiteral("{");
    // Only the first three conditions make sense at the head of a dialog; the others start as "return TRUE;".
    const int condition = values.condition >= 1 && values.condition <= 3 ? values.condition : 0;
    lines << ConditionLines(condition, texts.placeholder);
    lines << QStringLiteral("};") << QString() << QStringLiteral("func void ") + name + QStringLiteral("_info ()")
          << QStringLiteral("{");
    // An important dialog opens with an NPC line, any other dialog with a hero line.
    lines << TalkLines(values, dialog, values.important ? Speaker::Npc : Speaker::Hero, used);
    // This overwrites the counter that TalkLines has just advanced, so after Dialog Start the page
    // shows 1.
    values.increment = QStringLiteral("1");
    return lines;
}

QStringList TalkLines(DialogPageValues& values, const TDialog& dialog, Speaker speaker, QSet<QString>* used)
{
    if (values.increment.isEmpty())
        values.increment = QStringLiteral("1");
    // k only decides the leading zero and the stepping. The name itself uses the Increment text,
    // so an unreadable text gives k 0 but still appears as typed.
    qint64 k = digitsValue(values.increment);
    const bool hero = speaker == Speaker::Hero;
    const int voice = hero ? dialog.HEROVOICE : dialog.NPCVOICE;
    // The lambda captures by reference, so each call sees the current Increment and k. NPCNAME
    // "Guard", denotion "New", voice 12 and Increment "3" give "Guard_New_12_03", while Increment
    // "10" gives "Guard_New_12_10".
    const auto nameFor = [&] {
        return dialog.NPCNAME + QLatin1Char('_') + values.denotion + QLatin1Char('_') + QString::number(voice) +
               QLatin1Char('_') + (k < 10 ? QStringLiteral("0") : QString()) + values.increment;
    };
    QString name = nameFor();
    // Two lines under one name would share one subtitle and one voice file in the game.
    while (used && used->contains(name.toUpper()) && k < std::numeric_limits<qint64>::max()) {
        // Once a step is taken, the Increment text follows k. With "1" and GUARD_NEW_12_01 already
        // used, k becomes 2 and the name becomes "Guard_New_12_02". The loop also stops at the
        // qint64 maximum, so ++k cannot overflow.
        values.increment = QString::number(++k);
        name = nameFor();
    }
    // The chosen name is recorded, so a later call given the same set steps past it.
    if (used)
        used->insert(name.toUpper());
    // The line ends in "// ", so anything typed after the call on that line is a script comment.
    const QString line = SPACESCODE +
                         (hero ? QStringLiteral("AI_Output(other,self,") : QStringLiteral("AI_Output(self,other,")) +
                         dq + name + dq + QStringLiteral("); // ");
    // The next number is k+1, except at the qint64 maximum, where it stays the same.
    values.increment = QString::number(k < std::numeric_limits<qint64>::max() ? k + 1 : k);
    return {line, QString()};
}

QStringList DialogEndLines()
{
    return {QStringLiteral("};"), QString()};
}

QStringList DialogOptionEndLines(DialogPageValues& values, const TDialog& dialog, const DialogTexts& texts)
{
    // Empty gives 3. Any value below 2 gives 2, including unreadable text, which reads as 0, and
    // negative numbers, so "1" and "abc" both become "2".
    if (values.choiceCount.isEmpty())
        values.choiceCount = QStringLiteral("3");
    if (digitsValue(values.choiceCount) < 2)
        values.choiceCount = QStringLiteral("2");
    const qint64 count = digitsValue(values.choiceCount);
    const QString name = dialogName(dialog, values.denotion);
    // The same clear statement heads the menu and, unless All pos. is set, closes each choice
    // function.
    const QString clear = code(QStringLiteral("Info_ClearChoices(") + name + QStringLiteral(");"));
    QStringList lines = {clear, QString()};
    // With count 2, choice "Choice" and name Dia_Guard_New, the first line is
    // "Info_AddChoice(Dia_Guard_New,"Choice 1.",Dia_Guard_New_1);", each followed by an empty
    // line.
    for (qint64 i = 1; i <= count; ++i) {
        const QString n = QString::number(i);
        lines << code(QStringLiteral("Info_AddChoice(") + name + QLatin1Char(',') + dq + texts.choice +
                      QLatin1Char(' ') + n + QLatin1Char('.') + dq + QLatin1Char(',') + name + QLatin1Char('_') + n +
                      QStringLiteral(");"))
              << QString();
    }
    // This closes the info function opened by DialogStartLines. The choice functions follow after
    // it as separate functions.
    lines << QStringLiteral("};");
    for (qint64 i = 1; i <= count; ++i) {
        lines << QString()
              << QStringLiteral("func void ") + name + QLatin1Char('_') + QString::number(i) + QStringLiteral(" ()")
              << QStringLiteral("{") << QString();
        // With All pos. off, each choice clears the menu. With it on, the choice function leaves
        // the choices standing.
        if (!values.allPositive)
            lines << clear;
        lines << QStringLiteral("};");
    }
    lines << QString();
    return lines;
}

QStringList ConditionLines(int index, const QString& placeholder)
{
    const QString text = conditionText(index, placeholder);
    // A text without "if " is the single "return TRUE;" statement, which needs no body line.
    if (!text.startsWith(QLatin1String("if ")))
        return {code(text)};
    return {code(text), returnTrueLine()};
}

QStringList AddConditionLines(int index, const QString& placeholder)
{
    return ConditionLines(index, placeholder) << QString();
}

QStringList AddActionLines(const DialogPageValues& values, const TDialog& dialog, const QString& p)
{
    const QString name = dialogName(dialog, values.denotion);
    const int index = values.action;
    QString line;
    switch (index) {
    // Entry 0 writes the action field's text exactly as typed.
    case 0: line = code(values.actionText); break;
    // Unlike the list entry, the generated call names this dialog's instance.
    case 1: line = code(QStringLiteral("Info_ClearChoices(") + name + QStringLiteral(");")); break;
    case 2: line = code(QStringLiteral("B_Attack(self,other,AR_NONE,1);")); break;
    case 3: line = code(QStringLiteral("Log_CreateTopic(") + gap(p) + QStringLiteral(",LOG_MISSION);")); break;
    case 4: line = code(QStringLiteral("Log_SetTopicStatus(") + gap(p) + QStringLiteral(",LOG_RUNNING);")); break;
    case 5:
        line =
            code(QStringLiteral("B_LogEntry(") + gap(p) + QLatin1Char(',') + dq + gap(p) + dq + QStringLiteral(");"));
        break;
    case 6: line = code(QStringLiteral("B_GiveInvItems(other,self,") + gap(p) + QStringLiteral(",1);")); break;
    case 7: line = code(QStringLiteral("B_GiveInvItems(self,other,") + gap(p) + QStringLiteral(",1);")); break;
    case 8: line = code(QStringLiteral("B_GivePlayerXP(") + gap(p) + QStringLiteral(");")); break;
    case 9: line = code(QStringLiteral("Log_SetTopicStatus(") + gap(p) + QStringLiteral(",LOG_SUCCESS);")); break;
    case 10: line = code(QStringLiteral("Log_SetTopicStatus(") + gap(p) + QStringLiteral(",LOG_FAILED);")); break;
    case 11: line = code(QStringLiteral("B_CheckLog();")); break;
    case 12: line = code(QStringLiteral("CreateInvItems(other,") + gap(p) + QStringLiteral(",1);")); break;
    case 13: line = code(QStringLiteral("AI_UseItem(other,") + gap(p) + QStringLiteral(");")); break;
    case 14:
    case 15:
    // These three become the entry text followed by "()", e.g. "LearnedSneak()".
    case 16: line = actionEntries().at(index) + QStringLiteral("()"); break;
    case 28:
    // These two are written as in the list, with their "-" and "wp" left for the user to replace.
    case 29: line = code(actionEntries().at(index)); break;
    default:
        // Index 17 to 27 is a teacher call. For example, 25 gives
        // "TeachMeStrength(Dia_Guard_New,--FILL_IN--);". An index outside 0..29 returns an empty
        // list, so nothing is inserted.
        if (index >= 17 && index <= 27)
            line = code(actionEntries().at(index) + QStringLiteral("(") + name + QStringLiteral(",") + gap(p) +
                        QStringLiteral(");"));
        else
            return {};
    }
    return {line, QString()};
}

QStringList DiaryStartLines(DialogPageValues& values)
{
    // The topic is created and set running before its first entry, and that entry empties Diary
    // Says.
    return {code(QStringLiteral("Log_CreateTopic(") + values.diaryName + QStringLiteral(",LOG_MISSION);")),
            code(QStringLiteral("Log_SetTopicStatus(") + values.diaryName + QStringLiteral(",LOG_RUNNING);")),
            diaryEntry(values)};
}

QStringList DiaryNoteLines(DialogPageValues& values)
{
    return {diaryEntry(values)};
}

QStringList DiaryEndGoodLines(DialogPageValues& values)
{
    // A good end writes the entry, gives 1 XP, marks the topic LOG_SUCCESS and checks the log. A
    // bad end is the same without the XP and with LOG_FAILED.
    return {diaryEntry(values), code(QStringLiteral("B_GivePlayerXP(1);")),
            code(QStringLiteral("Log_SetTopicStatus(") + values.diaryName + QStringLiteral(",LOG_SUCCESS);")),
            code(QStringLiteral("B_CheckLog();"))};
}

QStringList DiaryEndBadLines(DialogPageValues& values)
{
    return {diaryEntry(values),
            code(QStringLiteral("Log_SetTopicStatus(") + values.diaryName + QStringLiteral(",LOG_FAILED);")),
            code(QStringLiteral("B_CheckLog();"))};
}

QStringList UpperNoteLines(const QString& createdBy, const QString& note, const QString& unknownAuthor,
                           const QString& noNote, const AppIdentity& identity)
{
    // Empty fields fall back to the given language texts. The author is upper-cased later, while
    // the note stays as typed.
    const QString author = createdBy.isEmpty() ? unknownAuthor : createdBy;
    const QString text = note.isEmpty() ? noNote : note;
    const TVersion& v = identity.VERSION;
    // This signature names major and minor version only.
    const QString signature = QStringLiteral("Code generated by Mervalind %1bit v%2.%3, ")
                                  .arg(identity.BITAPPLICATION)
                                  .arg(v.VERSION)
                                  .arg(v.SUBVERSION) +
                              identity.WEBADDRESS;
    const QString& s = SLASHESVERYSHORT;
    // Twelve lines: an empty line, long slashes, alternating "///" rows for author, note and
    // signature, long slashes and two empty lines.
    return {QString(), SLASHESLONG,
            s,         s + SPACESSHORT + QStringLiteral("CREATED BY ") + author.toUpper(),
            s,         s + SPACESSHORT + text,
            s,         s + SPACESSHORT + signature,
            s,         SLASHESLONG,
            QString(), QString()};
}

QStringList SectionNoteLines(const QString& section, const QString& note, bool withNote, const QString& noSection,
                             const QString& noNote)
{
    const QString& s = SLASHESVERYSHORT;
    // The heading is always upper-cased. The block has 8 lines without a note and 10 with one,
    // since the note adds its row and a "///" row.
    const QString heading = (section.isEmpty() ? noSection : section).toUpper();
    QStringList lines = {QString(), SLASHESLONG, s, s + SPACESSHORT + heading, s};
    if (withNote)
        lines << s + SPACESSHORT + (note.isEmpty() ? noNote : note) << s;
    lines << SLASHESLONG << QString() << QString();
    return lines;
}

const std::vector<DialogKind>& dialogKinds()
{
    // Each entry ties a language line, the built-in English caption and the help page name. The
    // list order is the order shown on the page.
    static const std::vector<DialogKind> kinds = {
        {226, QStringLiteral("Monolog"), QStringLiteral("d5")},
        {227, QStringLiteral("End Dialog"), QStringLiteral("d11")},
        {228, QStringLiteral("Standard Dialog"), QStringLiteral("d12")},
        {229, QStringLiteral("Option Dialog"), QStringLiteral("d16")},
        {230, QStringLiteral("Salesman Dialog"), QStringLiteral("d18")},
        {231, QStringLiteral("Dialog Continuation"), QStringLiteral("d22")},
        {232, QStringLiteral("Quest Dialog"), QStringLiteral("d23")},
        {233, QStringLiteral("Dialog Functions"), QStringLiteral("d19")},
        {234, QStringLiteral("Teacher of Strength, Dexterity, Mana"), QStringLiteral("d20")},
        {235, QStringLiteral("Teacher of Swords 1H, 2H, Bows, Crossbows"), QStringLiteral("d24")},
        {236, QStringLiteral("Teacher of Life"), QStringLiteral("d25")},
        {237, QStringLiteral("Teacher of Picklock, Sneak, Thief"), QStringLiteral("d26")},
        {238, QStringLiteral("Diary"), QStringLiteral("d17")},
    };
    return kinds;
}

QString DialogHelpUrl(const QString& baseAddress, const QString& code)
{
    QString base = baseAddress;
    // A base of "x" becomes "x/", so code "d12" gives "x/pages/web/mw_cz/d12.html".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("pages/web/mw_cz/") + code + QStringLiteral(".html");
}
