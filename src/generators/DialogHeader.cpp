#include "generators/DialogHeader.h"

#include "core/Language.h"

#include <QRegularExpression>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The first whole-word occurrence of `word` (letter case must match), or -1.
qsizetype findWholeWord(const QString& text, const QString& word)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseSensitive);
        if (at < 0)
            return -1;
        const qsizetype end = at + word.size();
        const bool startOk = at == 0 || !isWordChar(text.at(at - 1));
        const bool endOk = end >= text.size() || !isWordChar(text.at(end));
        if (startOk && endOk)
            return at;
        from = at + 1;
    }
}

// The voice number of an output name: the part between its last "_" and the "_" before it.
int voiceOfOutputName(const QString& name, int notANumber)
{
    const qsizetype last = name.lastIndexOf(QLatin1Char('_'));
    if (last <= 0)
        return 0;
    const qsizetype before = name.lastIndexOf(QLatin1Char('_'), last - 1);
    if (before < 0)
        return 0;
    bool ok = false;
    const int voice = name.mid(before + 1, last - before - 1).toInt(&ok, 10);
    return ok ? voice : notANumber;
}

// Finds the first call of `speaker` to `listener` (any letter case, also inside a longer word), then the quoted
// output name after it; sets `voice` when the name is not empty. The game's scripts write the call as
// "AI_Output(self,other", "AI_Output (self, other", "AI_Output\t(self ,other" and so on, so any run of blanks,
// tabs or line breaks is taken before and inside the bracket and around the comma.
void scanVoice(const QString& text, const QRegularExpression& call, int notANumber, int& voice)
{
    const QRegularExpressionMatch match = call.match(text);
    if (!match.hasMatch())
        return;
    const qsizetype open = text.indexOf(QLatin1Char('"'), match.capturedEnd());
    if (open < 0)
        return;
    const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return;
    const QString name = text.mid(open + 1, close - open - 1);
    if (!name.isEmpty())
        voice = voiceOfOutputName(name, notANumber);
}

QRegularExpression outputCall(const char* speaker, const char* listener)
{
    return QRegularExpression(
        QStringLiteral("AI_Output\\s*\\(\\s*%1\\s*,\\s*%2").arg(QLatin1String(speaker), QLatin1String(listener)),
        QRegularExpression::CaseInsensitiveOption);
}

// A voice field of Dialog Settings: empty, unreadable or outside 0..100 gives the default.
QString repairedVoice(const QString& text, int fallback)
{
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < 0 || v > 100)
        return QString::number(fallback);
    return QString::number(v);
}

}  // namespace

void ScanForDialog(TDialog& dialog, const QString& text)
{
    const qsizetype npc = findWholeWord(text, QStringLiteral("npc"));
    if (npc >= 0) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), npc + 3);
        const qsizetype semicolon = eq < 0 ? -1 : text.indexOf(QLatin1Char(';'), eq + 1);
        if (semicolon >= 0) {
            QString value;
            for (QChar c : text.mid(eq + 1, semicolon - eq - 1))
                if (c != QLatin1Char(' ') && (c.unicode() < 3 || c.unicode() > 13))
                    value += c;
            dialog.NPC = value;
            dialog.NPCNAME = value.mid(value.lastIndexOf(QLatin1Char('_')) + 1);
        }
    }
    static const QRegularExpression npcLine = outputCall("self", "other");
    static const QRegularExpression heroLine = outputCall("other", "self");
    scanVoice(text, npcLine, 12, dialog.NPCVOICE);
    scanVoice(text, heroLine, 15, dialog.HEROVOICE);
}

bool isDialogScript(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".d"), Qt::CaseInsensitive);
}

QString WriteDialogCaption(const TDialog& dialog, const LanguageText& language)
{
    const QString bar = QStringLiteral("  |  ");
    const QString colon = QStringLiteral(": ");
    return language.GetLangString(Lang::DialogHeaderNpc) + colon + dialog.NPC + bar +
           language.GetLangString(Lang::DialogHeaderNpcName) + colon + dialog.NPCNAME + bar +
           language.GetLangString(Lang::DialogHeaderNpcVoice) + colon + QString::number(dialog.NPCVOICE) + bar +
           language.GetLangString(Lang::DialogHeaderHeroVoice) + colon + QString::number(dialog.HEROVOICE);
}

DialogSettingsFields DialogSettingsFields::from(const TDialog& dialog)
{
    return {dialog.NPC, dialog.NPCNAME, QString::number(dialog.NPCVOICE), QString::number(dialog.HEROVOICE)};
}

void DialogSettingsFields::clear()
{
    npc.clear();
    npcName.clear();
    npcVoice.clear();
    heroVoice = QStringLiteral("15");
}

TDialog DialogSettingsFields::repaired()
{
    const TDialog initial;
    if (npc.isEmpty())
        npc = initial.NPC;
    if (npcName.isEmpty())
        npcName = initial.NPCNAME;
    npcVoice = repairedVoice(npcVoice, initial.NPCVOICE);
    heroVoice = repairedVoice(heroVoice, initial.HEROVOICE);
    return {npc, npcName, npcVoice.toInt(), heroVoice.toInt()};
}
