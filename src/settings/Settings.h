#pragma once

#include "core/Version.h"

#include <QDir>
#include <QString>
#include <QStringList>

// A colour as the settings file stores it: 0x00BBGGRR.
using TColor = quint32;

struct TPanels {
    bool MAINTOOLBAR = true;
    bool TOOLBAR1 = true;
    bool DIALOGPANEL = true;
    bool TREEVIEWPANEL = true;
    bool FOLDERVIEWPANEL = true;
    bool LOWERLINE1 = true;
    bool LOWERLINE2 = true;
    bool DIALOGONRIGHT = false;
    int TREEVIEWWIDTH = 1;  // 0 = 200, 1 = 240, 2 = 285, 3 = 320 pixels
    int FOLDERVIEWWIDTH = 1;
    bool TREEVIEWONRIGHT = true;
    bool FOLDERVIEWONRIGHT = true;
    bool RIGHTTOOLBAR = true;
};

struct TFolderViewSettings {
    bool LOOKFORDFILES = true;
    bool LOOKFORSRCFILES = true;
    bool LOOKFORINIFILES = true;
    bool LOOKFORANYFILE = false;
    bool ONLYSCRIPTSFOLDER = true;
};

struct TMusic {
    bool LOOPONE = false;
    bool STARTMUSICENABLED = true;
    bool NORMALMUSICENABLED = true;
    bool PLAYAMBIENT = true;
};

struct TGothic {
    bool NOSOUND = false;
    bool NOMUSIC = false;
    bool REPARSE = false;
    bool SPACER = false;
    bool WINDOW = false;
    int ZSPY = 0;  // message level 0, 4, 5, 8 or 10
    bool CONVERTTEXTURES = false;
    bool CONVERTDATA = false;
    bool CONVERTALL = false;
    bool VDFSPHYSFIRST = false;
    bool FPSLIMIT = false;
};

struct THight {
    TColor COMMENTS = 0x002974CF;
    TColor CONSTANTS = 0x00266B77;
    TColor KEYWORDS = 0x001B8F3A;
    TColor NUMBERS = 0x0000DFDF;
    TColor OBJECTS = 0x0001817D;
    TColor STRINGS = 0x002974CF;
    TColor SYMBOLS = 0x0023E2D5;
};

struct TStayOnTop {
    bool EXPORTFORSPEAKERS = false;
    bool INICREATOR = false;
    bool EDITORSETTINGS = false;
    bool OUUPDATER = false;
    bool OUIMEXPORTER = false;
    bool CREATENPCS = false;
    bool CAMPSITE = false;
    bool TEXTIMEXPORTER = false;
    bool PROJECTOP = false;
    bool SEARCHREPLACE = false;
    bool BASICSCRIPTSCREATOR = false;
    bool ZENFILESUPDATER = false;
    bool NPCAPPEARANCEUPDATER = false;
    bool ZENREPAIRER = false;
    bool ASYNTAXCHECK = false;
    bool TEXTURESCONVERTER = false;
    bool GOTHICMUSICPLAYER = false;
    bool USERPANEL = false;
    bool GSTARTER = false;
    bool DVDFS = false;
    bool PLUGINS = false;
};

struct TSpellCheck {
    bool ACTIVATED = true;
    int LANGUAGE = -1;  // -1: follows the interface language
    bool SETNONEDFILESFULLCHECK = true;
    bool SETBODYOFFILESCHECK = false;
    bool SETSTRINGSCHECK = true;
    bool SETSHORTCOMMENTSCHECK = true;
    bool SETLONGCOMMENTSCHECK = true;
    bool SET50LINESONLYCHECK = false;
    bool SETSUPERGLOW = false;
    bool SETFULLFILEWHILEAUTO = false;
};

struct TSettings {
    int LANGUAGE = 0;
    TPanels PANELS;
    bool SETTINGSSAVED = true;
    bool OPENLASTTABSONSTART = true;
    bool ALWAYSONTOP = false;  // never stored
    bool REOPENACTIVE = true;
    bool CONTRIBUTEONSTART = true;
    bool STARTMAXIMILIZED = false;
    QString PATHGOTHIC;
    QString PATHGOTHIC1;
    QString PATHGOTHIC2;
    bool USEGOTHIC2 = true;
    TFolderViewSettings FOLDERVIEWSETTINGS;
    TMusic MUSIC;
    TGothic GOTHIC;
    bool SEARCHFORUPDATES = true;
    bool ENCODINGSAVEFILEIFCHANGED = true;
    TColor COLORBACKGROUND = 0x002F2F2F;
    TColor COLORTEXT = 0x00FFFFFF;
    QString FONTNAME = QStringLiteral("DejaVu Sans Mono");
    int FONTSIZE = 10;
    THight HIGHT;
    TStayOnTop STAYONTOP;
    bool YOUAREUSERONLY = false;
    bool SHOWUSERPANEL = true;
    bool TEXTSGOINGTOTHERIGHT = false;
    bool MOVINGTEXTSSTOPPED = false;
    TSpellCheck SPELLCHECK;
    // Stored after the tabled lines: the code page of files without a mark that are not UTF-8
    // (0 = chosen from the user's locale).
    int ANSICODEPAGE = 0;
};

// Number of lines of the settings file, the code page line included.
constexpr int kSettingsTabledLines = 94;
constexpr int kSettingsFileLines = 95;

// The default game folders. On Windows the installation folders; elsewhere the first installation of the game
// found in the usual places below `home` (the program folders of the default Wine prefix, Steam's libraries),
// recognised by the game's program in its System folder, else its installation folder in that Wine prefix.
QString defaultGothicFolder(int game, const QString& home = QDir::homePath());

void SettingsInit(TSettings& settings, TVersion& lastVersion);

// Reads the lines of a settings file into the record. Missing lines keep their defaults and set
// CONTRIBUTEONSTART; lines that should hold a number or a colour but do not keep their defaults (a boolean
// reads as false) and are listed in `damagedLines`. Only a version that was read and is below 3.4.0 makes
// the file too old; a version line that cannot be read is listed as damaged and the rest is read.
struct SettingsParse {
    TVersion lastVersion;
    bool tooOld = false;      // written before 3.4.0: to be discarded
    bool empty = false;       // no lines at all
    QList<int> damagedLines;  // from 0
};
SettingsParse parseSettingsLines(const QStringList& lines, TSettings& settings);
QStringList settingsToLines(const TSettings& settings, const TVersion& writer);

// Colours as text: standard colours by name ("clWhite"), others as "$" + 8 hex digits.
QString colorToString(TColor color);
bool colorFromString(const QString& text, TColor& color);
