#pragma once

#include "core/Dialog.h"

#include <QSet>
#include <QString>
#include <QStringList>

class LanguageText;

// The script for voice actors: every spoken line (AI_Output call) of dialogue scripts as a numbered line with
// speaker and subtitle, grouped by file and dialogue, with the voice file names and marks for lines that already
// have a voice file.
namespace Speakers {

// ";" and 55 "=".
QString STRSTARS();

struct Options {
    int whichVoice = 0;  // 0: "All"; else only files whose NPC voice is this number
    bool addFileNames = true;
    bool addDialogNames = true;
    bool onlyNonDubbed = false;
    bool denoteDubbed = true;
    bool addHint = true;
};

// The dialogue name of an output-unit name: its third part from the end, parts separated by "_"
// (DIA_Orlun_Hello_15_00 gives Hello; fewer than three parts give an empty text).
QString dialogueName(const QString& unitName);

struct SpokenLine {
    QString name;  // output-unit name between the quotes
    QString text;  // after "//" up to the end of the line
    bool hero = false;
};
// The AI_Output calls of a script: whole word, any letter case; the hero speaks when the next word is exactly
// "other". A call without a following quoted name or "//" ends the scan of the file.
QList<SpokenLine> spokenLines(const QString& text);

// One export: the opening block, the files, the closing block.
class Export {
public:
    // `dubbed`: upper-case names of the voice files found (without extension); used when onlyNonDubbed or
    // denoteDubbed is on.
    Export(const LanguageText& language, Options options, QString signature, QSet<QString> dubbed);

    void PrepareMemo();
    // One file; answers false when the voice filter leaves it out.
    bool ScanFile(const QString& name, const QString& text);
    void FinishMemo();

    const QStringList& lines() const { return lines_; }
    QString text() const;  // the lines joined with CR LF, a final one included

    int NUMBEROFFILES = 0;
    int NUMBEROFNPCTALKS = 0;
    int NUMBEROFHEROTALKS = 0;
    int NUMBEROFDUBBED = 0;
    QString ACTUALFILE;

private:
    void WriteItem(const SpokenLine& line, const TDialog& dialog);
    QString line(int n) const;

    const LanguageText& language_;
    Options options_;
    QString signature_;
    QSet<QString> dubbed_;
    QStringList lines_;
    QString previousDialogue_;
};

// The dialogue folder's scripts: "_work/Data/Scripts/Content/Story/Dialoge/" of the game folder, not recursive,
// names not starting with "." and with the extension exactly ".d" (so ".D" is left out), in name order without
// regard to letter case. No folder: no files.
QStringList dialogueFolderFiles(const QString& gameFolder);

// The upper-case names of the voice files the game has: the audio check of the output-unit updater over the
// dialogue folder, with the original VDF archives and the MOD archives. Error text when an archive could not be
// read.
struct Voices {
    QSet<QString> names;
    QString error;
};
Voices dubbedVoices(const QString& gameFolder, const LanguageText& language, int ansiCodePage);

}  // namespace Speakers
