#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the Gothic Starter reads from the mods' INI files: the list of mods of both games and, for the chosen
// one, its title, version, authors, links, description, icon and pictures. No widgets.
namespace GameStart {

// The INI value the starter shows: the key found from the start of the text (any letter case, also inside
// longer words), then the next "=", and the rest of that line. A missing key therefore yields the value of
// the first "=" in the file.
QString GetIniSubTag(const QString& iniText, const QString& key);

// The "Webpage" value as up to three links: a blank ends a link, the next non-blank starts the next one, the
// blank after the third ends the reading; commas are dropped wherever they are.
QStringList webLinks(const QString& value);

struct Description {
    bool rtf = false;  // `html` renders the RTF text; otherwise `lines` is the plain text
    QString html;
    QStringList lines;
    bool centred = false;
};
// MakeDescription: "!<symlink>name" reads the file `name` beside the INI instead; a text starting with "{\rtf"
// is rich text; any other value is plain text between quotes whose "\par" breaks a line and "\qc" centres it.
Description MakeDescription(QString value, const QString& iniFolder, int ansiCodePage = 0);

// The formatting of an RTF description as HTML: paragraphs, alignment, bold, italic, underline, capitals, font
// size and the colours of its colour table. Other control words and the font and style tables are skipped.
QString rtfToHtml(const QString& rtf);

struct TStarterItem {
    QString FULLPATH;  // the INI file; empty for headings and empty lines
    int GOTHIC = 0;    // 0 heading or empty line, 1 Gothic 1, 2 Gothic 2
    QString text;      // the line shown
};

// LoadINIs: empty line, "<=> Gothic 2 <=>", the mods of Gothic 2 (when wanted), empty line, "<=> Gothic 1 <=>",
// the mods of Gothic 1, empty line. A mod is an ".ini" of the game's System folder other than Gothic.ini and
// DefaultMod.ini, shown by its title or (with `fileNames`) by its file name without extension.
QList<TStarterItem> LoadINIs(const QString& pathGothic1, const QString& pathGothic2, bool gothic1, bool gothic2,
                             bool fileNames, int ansiCodePage = 0);
// The first entry that is a mod, or -1.
int firstMod(const QList<TStarterItem>& items);
// Down/Up in the list: the next or previous mod, wrapping around; -1 when there is none.
int stepMod(const QList<TStarterItem>& items, int from, int step);

// The four screenshots (<stem>1.jpg … <stem>4.jpg) and the header background (<stem>B.jpg) of a mod's INI;
// an entry is empty where the picture does not exist.
QStringList pictureFiles(const QString& iniPath);

// The icon to show: the INI's "Icon" value when it names an .ico or .exe beside it, else the game's own program.
QString iconFile(const QString& iniPath, const QString& iconValue, int gothic, const QString& gameFolder);

}  // namespace GameStart
