/*
 * Builds the voice actors' script as a list of text lines, through three calls that must come in
 * order. PrepareMemo clears the lines and counters and writes the opening block. ScanFile adds one
 * block per dialogue script with its spoken lines. FinishMemo adds the statistics and an optional
 * recording hint. spokenLines finds each AI_Output call with its unit name and subtitle. The
 * options decide which file names, dialogue headings and dubbed marks appear. dialogueFolderFiles
 * and dubbedVoices gather the inputs: the scripts to scan and the names of the voice files the
 * game already has.
 */
#include "gamedata/translation/SpeakerExport.h"

#include "core/FolderListing.h"
#include "core/GamePaths.h"
#include "core/Language.h"
#include "gamedata/ou/OuUpdater.h"
#include "generators/DialogHeader.h"
#include "language/TextStepping.h"

namespace Speakers {

namespace {

// Blank lines of the export hold a single space instead of being empty.
const QString kBlank = QStringLiteral(" ");

// The English texts of the export's lines, for a language file that lacks them.
QString english(int n)
{
    switch (n) {
    case 571: return QStringLiteral("Statistics");
    case 572: return QStringLiteral("Files");
    case 573: return QStringLiteral("NPC lines");
    case 574: return QStringLiteral("Hero lines");
    case 575: return QStringLiteral("Dubbed lines");
    case 576: return QStringLiteral("Lines still to dub");
    case 577: return QStringLiteral("Recording hint");
    case 578: return QStringLiteral("Record every line into its own file with the name given above.");
    case 579: return QStringLiteral("File format");
    case 580: return QStringLiteral("Compression");
    case 581: return QStringLiteral("Dialog");
    case 582: return QStringLiteral("Hero");
    case 583: return QStringLiteral("Dubbed");
    case 584: return QStringLiteral("Voice file");
    case 585: return QStringLiteral("File");
    case 586: return QStringLiteral("NPC");
    case 587: return QStringLiteral("NPC name");
    case 588: return QStringLiteral("NPC voice");
    case 595: return QStringLiteral("More advice on recording");
    default: return {};
    }
}

// Where recording advice for the game's voice files is kept.
const QString kRecordingAdvice = QStringLiteral("https://mervalind.net/voice-recording");

// Stops at the first CR or LF, or at the end, so the returned offset leaves out the line break.
qsizetype lineEnd(const QString& text, qsizetype p)
{
    while (p < text.size() && text[p] != u'\n' && text[p] != u'\r')
        ++p;
    return p;
}

}  // namespace

QString STRSTARS()
{
    return QStringLiteral(";") + QString(55, u'=');
}

QString dialogueName(const QString& unitName)
{
    const QStringList parts = unitName.split(u'_');
    // "DIA_X_Y_Z_15_00" splits into six parts and gives "Z".
    if (parts.size() < 3)
        return {};
    return parts[parts.size() - 3];
}

QList<SpokenLine> spokenLines(const QString& text)
{
    QList<SpokenLine> out;
    qsizetype from = 0;
    const QStringView view(text);
    for (;;) {
        const qsizetype at = view.indexOf(u"AI_Output", from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // Points just past the nine letters of "AI_Output".
        const qsizetype after = at + 9;
        from = after;  // every step moves forward
        // When IsWordChar holds for the character before or after the match, it is part of a
        // longer word and is skipped. from has already moved on, so the scan still advances.
        if ((at > 0 && IsWordChar(text[at - 1])) || (after < text.size() && IsWordChar(text[after])))
            continue;
        SpokenLine line;
        qsizetype wordStart = 0;
        qsizetype wordEnd = 0;
        // A call with no following word keeps hero false.
        if (FindNextWord(view, after, &wordStart, &wordEnd))
            line.hero = view.mid(wordStart, wordEnd - wordStart) == u"other";
        // The name comes from the first two quotes after the call, even when they are on a later
        // line.
        const qsizetype q1 = text.indexOf(u'"', after);
        const qsizetype q2 = q1 < 0 ? -1 : text.indexOf(u'"', q1 + 1);
        if (q2 < 0)
            break;
        line.name = text.mid(q1 + 1, q2 - q1 - 1);
        const qsizetype slashes = text.indexOf(QStringLiteral("//"), q2 + 1);
        if (slashes < 0)
            break;
        // The subtitle runs from the first "//" after the name to the end of that line, without
        // the break, and the next search starts there.
        const qsizetype end = lineEnd(text, slashes + 2);
        line.text = text.mid(slashes + 2, end - slashes - 2);
        out << line;
        from = end;
    }
    return out;
}

Export::Export(const LanguageText& language, Options options, QString signature, QSet<QString> dubbed)
    : language_(language), options_(options), signature_(std::move(signature)), dubbed_(std::move(dubbed))
{
}

QString Export::line(int n) const
{
    // A missing or empty language entry falls back to the built-in English text.
    const QString text = language_.GetLangString(n);
    return text.isEmpty() ? english(n) : text;
}

QString Export::text() const
{
    QString out;
    for (const QString& l : lines_)
        out += l + QStringLiteral("\r\n");
    return out;
}

void Export::PrepareMemo()
{
    lines_.clear();
    // The counters restart here, so the numbering and statistics cover only the files scanned
    // after this call.
    NUMBEROFFILES = NUMBEROFNPCTALKS = NUMBEROFHEROTALKS = NUMBEROFDUBBED = 0;
    lines_ << kBlank << STRSTARS() << signature_ << STRSTARS() << kBlank;
}

bool Export::ScanFile(const QString& name, const QString& text)
{
    TDialog dialog;
    SetInitialDialog(dialog);
    ScanForDialog(dialog, text);
    // whichVoice 0 lets every file through; otherwise the NPC voice found in the script must
    // match. A file that is filtered out adds no lines and no counts.
    if (options_.whichVoice != 0 && options_.whichVoice != dialog.NPCVOICE)
        return false;
    ++NUMBEROFFILES;
    ACTUALFILE = name;
    previousDialogue_.clear();  // a new file always starts with a fresh heading
    lines_ << kBlank << STRSTARS() << STRSTARS()
           << line(585) + QStringLiteral(" ") + QString::number(NUMBEROFFILES) + QStringLiteral(": ") + ACTUALFILE
           << line(586) + QStringLiteral(": ") + dialog.NPC << line(587) + QStringLiteral(": ") + dialog.NPCNAME
           << line(588) + QStringLiteral(": ") + QString::number(dialog.NPCVOICE) << STRSTARS() << STRSTARS() << kBlank;
    // Hero lines and NPC lines have separate counters, and both keep counting from file to file.
    for (const SpokenLine& spoken : spokenLines(text))
        WriteItem(spoken, dialog);
    lines_ << kBlank;
    return true;
}

void Export::WriteItem(const SpokenLine& spoken, const TDialog& dialog)
{
    bool isDubbed = false;
    if (options_.addDialogNames) {
        // The dubbed lookup runs only while addDialogNames is on. With it off, no line is left out
        // and none is marked. The unit name is upper-cased to match the names in dubbed_.
        if ((options_.onlyNonDubbed || options_.denoteDubbed) && dubbed_.contains(spoken.name.toUpper())) {
            if (options_.onlyNonDubbed)
                return;
            isDubbed = options_.denoteDubbed;
        }
        const QString dialogue = dialogueName(spoken.name);
        // A heading is written whenever the dialogue name differs from the previous line's. Lines
        // of one dialogue that are not next to each other each get their own heading.
        if (dialogue != previousDialogue_) {
            previousDialogue_ = dialogue;
            lines_ << kBlank << kBlank << STRSTARS()
                   << line(581) + QStringLiteral(" (") + line(582) + QStringLiteral(" & ") + dialog.NPCNAME +
                          QStringLiteral("): ") + dialogue
                   << STRSTARS();
        }
    }
    QString mark;
    if (options_.denoteDubbed && isDubbed) {
        mark = QStringLiteral(" - ") + line(583).toUpper();
        // Only marked lines count as dubbed; lines left out by onlyNonDubbed are counted nowhere.
        ++NUMBEROFDUBBED;
    }
    if (options_.addFileNames)
        lines_ << kBlank << line(584) + QStringLiteral(": ") + spoken.name + QStringLiteral(".wav");
    const QString quoted = QStringLiteral("\"") + spoken.text + QStringLiteral("\"") + mark;
    if (spoken.hero) {
        ++NUMBEROFHEROTALKS;
        lines_ << QString::number(NUMBEROFHEROTALKS) + QStringLiteral(". ") + line(582) + QStringLiteral(": ") + quoted;
    } else {
        ++NUMBEROFNPCTALKS;
        lines_ << QString::number(NUMBEROFNPCTALKS) + QStringLiteral(". ") + dialog.NPCNAME + QStringLiteral(": ") +
                      quoted;
    }
}

void Export::FinishMemo()
{
    lines_ << kBlank << kBlank << STRSTARS() << STRSTARS() << STRSTARS() << kBlank << line(571) + QStringLiteral(":")
           << kBlank << line(572) + QStringLiteral(": ") + QString::number(NUMBEROFFILES)
           << line(573) + QStringLiteral(": ") + QString::number(NUMBEROFNPCTALKS)
           << line(574) + QStringLiteral(":  ") + QString::number(NUMBEROFHEROTALKS);
    if (options_.denoteDubbed) {
        lines_ << line(575) + QStringLiteral(": ") + QString::number(NUMBEROFDUBBED)
               << line(576) + QStringLiteral(": ") +
                      QString::number(NUMBEROFHEROTALKS + NUMBEROFNPCTALKS - NUMBEROFDUBBED);
    }
    if (options_.addHint) {
        lines_ << kBlank << STRSTARS() << kBlank << line(577) + QStringLiteral(":") << kBlank << line(578)
               << line(579) + QStringLiteral(": WAV") << line(580) + QStringLiteral(": IMA ADPCM 44kHz, 4Bit, Mono.")
               << kBlank << line(595) + QStringLiteral(": ") + kRecordingAdvice;
    }
    lines_ << kBlank << STRSTARS() << STRSTARS() << STRSTARS();
}

QStringList dialogueFolderFiles(const QString& gameFolder)
{
    // Only this one folder is listed; its subfolders are not entered.
    const QString folder = GamePaths::resolve(gameFolder, QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge"));
    QSet<QString> seen;
    const auto entries = FolderListing::listForWalk(folder, seen);
    QStringList files;
    if (!entries)
        return files;
    for (const auto& e : *entries) {
        if (e.entry.isFile && e.entry.name.endsWith(QLatin1String(".d"), Qt::CaseSensitive))
            files << folder + u'/' + e.entry.name;
    }
    return files;
}

Voices dubbedVoices(const QString& gameFolder, const LanguageText& language, int ansiCodePage)
{
    Ou::OuUpdater updater(language);
    updater.gameFolder = gameFolder;
    updater.ansiCodePage = ansiCodePage;
    updater.options.onlyDialogeFolder = true;
    updater.options.scanOriginalVdf = true;
    updater.options.scanModFiles = true;
    // AudioFiles is read whatever the check's error, and both are returned together.
    const Ou::ActionResult result = updater.checkAudioDubbing();
    Voices voices;
    voices.error = result.error;
    for (const QString& name : updater.AudioFiles())
        voices.names.insert(name.toUpper());
    return voices;
}

}  // namespace Speakers
