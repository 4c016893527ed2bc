/*
 * Reads and writes the line-per-field settings file: three version lines, then the fields in the
 * order visitFields gives, shared by LineReader for parsing and LineWriter for saving. Colours go
 * through a fixed name table or "$" hex text, and the default game folders are looked up below the
 * home folder. SettingsInit gives the record its defaults, which parsing keeps for any line that
 * is missing or damaged. parseSettingsLines stops early on an empty or too-old file and otherwise
 * reports short and damaged files.
 */
#include "settings/Settings.h"

#include "core/GamePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file's line order, one call per line from line 3 on. Reading and writing share it, so the two
// cannot drift apart.
template <typename V>
void visitFields(TSettings& s, V& v)
{
    // V must offer integer, boolean, text and color with these signatures; after the three version
    // lines this first field lands on position 3 from 0, so a damaged language line is listed as
    // 3.
    v.integer(s.LANGUAGE);
    v.boolean(s.SETTINGSSAVED);
    v.boolean(s.OPENLASTTABSONSTART);
    v.boolean(s.PANELS.MAINTOOLBAR);
    v.boolean(s.PANELS.TOOLBAR1);
    v.boolean(s.PANELS.DIALOGPANEL);
    v.boolean(s.PANELS.TREEVIEWPANEL);
    v.boolean(s.PANELS.DIALOGONRIGHT);
    v.integer(s.PANELS.TREEVIEWWIDTH);
    v.boolean(s.PANELS.LOWERLINE1);
    v.boolean(s.PANELS.LOWERLINE2);
    v.boolean(s.REOPENACTIVE);
    v.boolean(s.CONTRIBUTEONSTART);
    v.boolean(s.STARTMAXIMILIZED);
    // false here: an empty path line clears the path, whereas the font name line below keeps its
    // default when empty.
    v.text(s.PATHGOTHIC, false);
    v.boolean(s.PANELS.FOLDERVIEWPANEL);
    v.integer(s.PANELS.FOLDERVIEWWIDTH);
    v.boolean(s.FOLDERVIEWSETTINGS.LOOKFORANYFILE);
    v.boolean(s.FOLDERVIEWSETTINGS.LOOKFORDFILES);
    v.boolean(s.FOLDERVIEWSETTINGS.LOOKFORSRCFILES);
    v.boolean(s.FOLDERVIEWSETTINGS.LOOKFORINIFILES);
    v.boolean(s.FOLDERVIEWSETTINGS.ONLYSCRIPTSFOLDER);
    v.boolean(s.PANELS.TREEVIEWONRIGHT);
    v.boolean(s.PANELS.FOLDERVIEWONRIGHT);
    v.boolean(s.MUSIC.LOOPONE);
    v.boolean(s.MUSIC.STARTMUSICENABLED);
    v.boolean(s.MUSIC.NORMALMUSICENABLED);
    v.boolean(s.MUSIC.PLAYAMBIENT);
    v.boolean(s.GOTHIC.NOSOUND);
    v.boolean(s.GOTHIC.NOMUSIC);
    v.boolean(s.GOTHIC.REPARSE);
    v.boolean(s.GOTHIC.SPACER);
    v.boolean(s.GOTHIC.WINDOW);
    v.integer(s.GOTHIC.ZSPY);
    v.boolean(s.GOTHIC.CONVERTTEXTURES);
    v.boolean(s.GOTHIC.CONVERTDATA);
    v.boolean(s.GOTHIC.CONVERTALL);
    v.boolean(s.GOTHIC.VDFSPHYSFIRST);
    v.text(s.PATHGOTHIC1, false);
    v.text(s.PATHGOTHIC2, false);
    v.boolean(s.USEGOTHIC2);
    v.boolean(s.SEARCHFORUPDATES);
    v.boolean(s.ENCODINGSAVEFILEIFCHANGED);
    v.color(s.COLORBACKGROUND);
    v.color(s.COLORTEXT);
    v.text(s.FONTNAME, true);
    v.integer(s.FONTSIZE);
    v.color(s.HIGHT.COMMENTS);
    v.color(s.HIGHT.CONSTANTS);
    v.color(s.HIGHT.KEYWORDS);
    v.color(s.HIGHT.NUMBERS);
    v.color(s.HIGHT.OBJECTS);
    v.color(s.HIGHT.STRINGS);
    v.color(s.HIGHT.SYMBOLS);
    v.boolean(s.PANELS.RIGHTTOOLBAR);
    TStayOnTop& t = s.STAYONTOP;
    // The initializer list fixes the file order of these seventeen flags; the other four
    // stay-on-top flags are stored further down, between other fields.
    for (bool* flag :
         {&t.EXPORTFORSPEAKERS, &t.INICREATOR, &t.EDITORSETTINGS, &t.OUUPDATER, &t.OUIMEXPORTER, &t.CREATENPCS,
          &t.CAMPSITE, &t.TEXTIMEXPORTER, &t.PROJECTOP, &t.SEARCHREPLACE, &t.BASICSCRIPTSCREATOR, &t.ZENFILESUPDATER,
          &t.NPCAPPEARANCEUPDATER, &t.ZENREPAIRER, &t.ASYNTAXCHECK, &t.TEXTURESCONVERTER, &t.GOTHICMUSICPLAYER})
        v.boolean(*flag);
    v.boolean(s.YOUAREUSERONLY);
    v.boolean(s.SHOWUSERPANEL);
    v.boolean(t.USERPANEL);
    v.boolean(s.TEXTSGOINGTOTHERIGHT);
    v.boolean(t.GSTARTER);
    v.boolean(s.MOVINGTEXTSSTOPPED);
    TSpellCheck& c = s.SPELLCHECK;
    v.boolean(c.ACTIVATED);
    v.integer(c.LANGUAGE);
    v.boolean(c.SETNONEDFILESFULLCHECK);
    v.boolean(c.SETBODYOFFILESCHECK);
    v.boolean(c.SETSTRINGSCHECK);
    v.boolean(c.SETSHORTCOMMENTSCHECK);
    v.boolean(c.SETLONGCOMMENTSCHECK);
    v.boolean(c.SET50LINESONLYCHECK);
    v.boolean(c.SETFULLFILEWHILEAUTO);  // stored before SETSUPERGLOW
    v.boolean(c.SETSUPERGLOW);
    v.boolean(t.DVDFS);
    v.boolean(t.PLUGINS);
    v.boolean(s.GOTHIC.FPSLIMIT);
    // The last of 92 fields, so a full file has 95 lines, kSettingsFileLines.
    v.integer(s.ANSICODEPAGE);
}

// Takes one line per call. A line that is not there leaves the field as it is and marks the file as short;
// the counter then does not move, so every later field keeps its default too.
class LineReader {
public:
    // Holds a reference to the list, which has to outlive the reader.
    explicit LineReader(const QStringList& lines) : lines_(lines) {}

    bool next(QString& out)
    {
        if (index_ >= lines_.size()) {
            short_ = true;
            return false;
        }
        out = lines_[index_++];
        return true;
    }
    bool wasShort() const { return short_; }
    // The lines (from 0) that should hold a number or a colour but hold something else.
    const QList<int>& damaged() const { return damaged_; }

    // A version part: a number from 0 up; false when the line is missing or holds anything else.
    bool versionPart(int& field)
    {
        QString line;
        if (!next(line))
            return false;
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        if (!ok || value < 0) {
            // index_ has already moved past the line, so index_ - 1 is its position from 0,
            // version lines counted; a negative part counts as damaged here, unlike in integer().
            damaged_ << int(index_ - 1);
            return false;
        }
        field = value;
        return true;
    }
    void integer(int& field)
    {
        QString line;
        if (!next(line))
            return;
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        if (ok)
            field = value;
        else
            damaged_ << int(index_ - 1);
    }
    void boolean(bool& field)
    {
        QString line;
        if (!next(line))
            return;
        bool ok = false;
        const int value = line.trimmed().toInt(&ok);
        // Only exactly 1 is true: "2" reads as false and is not marked damaged, while "yes" reads
        // as false and is.
        field = ok && value == 1;
        if (!ok)
            damaged_ << int(index_ - 1);
    }
    void text(QString& field, bool keepDefaultWhenEmpty)
    {
        QString line;
        if (!next(line))
            return;
        // An empty line is taken as an empty value unless keepDefaultWhenEmpty; text lines are
        // never trimmed and never listed as damaged.
        if (!(keepDefaultWhenEmpty && line.isEmpty()))
            field = line;
    }
    void color(TColor& field)
    {
        QString line;
        // An empty colour line keeps the default and is not listed as damaged.
        if (!next(line) || line.isEmpty())
            return;
        TColor value = 0;
        if (colorFromString(line.trimmed(), value))
            field = value;
        else
            damaged_ << int(index_ - 1);
    }

private:
    const QStringList& lines_;
    qsizetype index_ = 0;
    bool short_ = false;
    QList<int> damaged_;
};

class LineWriter {
public:
    QStringList lines;
    void integer(int& v) { lines << QString::number(v); }
    void boolean(bool& v) { lines << (v ? QStringLiteral("1") : QStringLiteral("0")); }
    // Text is written as it stands, whatever the keep-default flag says.
    void text(QString& v, bool) { lines << v; }
    void color(TColor& v) { lines << colorToString(v); }
};

struct NamedColor {
    const char* name;
    TColor value;
};

// The standard colour names of the settings file.
constexpr NamedColor kColorNames[] = {
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
};

}  // namespace

QString colorToString(TColor color)
{
    // Named colours win, so 0xFFFFFF is written "clWhite"; any other value, such as 0x2F2F2F,
    // becomes "$002F2F2F".
    for (const NamedColor& c : kColorNames)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool colorFromString(const QString& text, TColor& color)
{
    for (const NamedColor& c : kColorNames) {
        // Names match in any case, so "CLWHITE" reads as white.
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = c.value;
            return true;
        }
    }
    bool ok = false;
    quint64 value = 0;
    // Without "$" the text is read as decimal; a value over 32 bits, such as "$100000000", is
    // refused and color is left unchanged.
    if (text.startsWith(u'$'))
        value = text.mid(1).toULongLong(&ok, 16);
    else
        value = text.toULongLong(&ok, 10);
    if (!ok || value > 0xFFFFFFFFull)
        return false;
    color = TColor(value);
    return true;
}

QString defaultGothicFolder(int game, const QString& home)
{
    // Game 1 selects the first game's names; any other value selects the second game's.
    const QString name = game == 1 ? QStringLiteral("Gothic I") : QStringLiteral("Gothic II");
#ifdef Q_OS_WIN
    Q_UNUSED(home);
    return QStringLiteral("C:\\Program Files\\") + name;
#else
    const QString wine = home + QStringLiteral("/.wine/drive_c/");
    const QStringList steamLibraries{home + QStringLiteral("/.steam/steam/steamapps/common/"),
                                     home + QStringLiteral("/.local/share/Steam/steamapps/common/"),
                                     home + QStringLiteral("/.var/app/com.valvesoftware.Steam/.local/share/Steam/"
                                                           "steamapps/common/")};
    static const char* const firstGame[] = {"Gothic I", "Gothic", "JoWooD/Gothic"};
    static const char* const secondGame[] = {"Gothic II", "Gothic 2", "JoWooD/Gothic II"};
    QStringList candidates;
    // The candidate order decides the winner when the game is installed in several places: the
    // prefix's program folders first, then one more folder of the prefix, then the libraries under
    // home.
    for (const char* programs : {"Program Files/", "Program Files (x86)/"}) {
        for (const char* folder : game == 1 ? firstGame : secondGame)
            candidates << wine + QLatin1String(programs) + QLatin1String(folder);
    }
    candidates << wine + (game == 1 ? QStringLiteral("GOG Games/Gothic") : QStringLiteral("GOG Games/Gothic 2 Gold"));
    for (const QString& library : steamLibraries)
        candidates << library + (game == 1 ? QStringLiteral("Gothic") : QStringLiteral("Gothic II"));
    const QString program = game == 1 ? QStringLiteral("System/Gothic.exe") : QStringLiteral("System/Gothic2.exe");
    for (const QString& folder : candidates) {
        // A folder counts only when the program path under it, as GamePaths::resolve builds it, is
        // an existing file.
        if (QFileInfo(GamePaths::resolve(folder, program)).isFile())
            return folder;
    }
    // Returned even when nothing was found, so the result is never empty.
    return wine + QStringLiteral("Program Files/") + name;
#endif
}

void SettingsInit(TSettings& settings, TVersion& lastVersion)
{
    settings = TSettings{};
    settings.PATHGOTHIC1 = defaultGothicFolder(1);
    settings.PATHGOTHIC2 = defaultGothicFolder(2);
    // The active path starts as the second game's, in line with USEGOTHIC2's default of true.
    settings.PATHGOTHIC = settings.PATHGOTHIC2;
    lastVersion = TVersion{0, 0, 0};
}

SettingsParse parseSettingsLines(const QStringList& lines, TSettings& settings)
{
    SettingsParse result;
    if (lines.isEmpty()) {
        // An empty file only sets CONTRIBUTEONSTART and leaves every other field as it was.
        settings.CONTRIBUTEONSTART = true;
        result.empty = true;
        return result;
    }
    LineReader reader(lines);
    // Only a version that was read can say the file is too old; a damaged version line is read past and the
    // rest of the file taken as today's layout.
    const bool major = reader.versionPart(result.lastVersion.VERSION);
    const bool minor = reader.versionPart(result.lastVersion.SUBVERSION);
    // A file whose first two lines read, say, 3 and 3 is too old and returns before any field is
    // read; the comparison runs before the third version part has been read.
    if (major && minor && IsGreaterVersion(TVersion{3, 4, 0}, result.lastVersion)) {
        result.tooOld = true;
        return result;
    }
    reader.versionPart(result.lastVersion.SUBSUBVERSION);
    // The code page line came later than the tabled ones; its absence does not make a file "short".
    const bool hasCodePageLine = lines.size() >= kSettingsFileLines;
    visitFields(settings, reader);
    // A file of exactly 94 lines lacks only the code page line and is not treated as short; a
    // 60-line file sets CONTRIBUTEONSTART, its unread fields at their defaults.
    if (reader.wasShort() && (lines.size() < kSettingsTabledLines || hasCodePageLine))
        settings.CONTRIBUTEONSTART = true;
    // Damaged positions count from the first version line, from 0.
    result.damagedLines = reader.damaged();
    return result;
}

QStringList settingsToLines(const TSettings& settings, const TVersion& writer)
{
    LineWriter w;
    w.lines << QString::number(writer.VERSION) << QString::number(writer.SUBVERSION)
            << QString::number(writer.SUBSUBVERSION);
    // visitFields takes a non-const record, so the writer works on a copy; LineWriter only reads
    // the fields.
    TSettings copy = settings;
    visitFields(copy, w);
    return w.lines;
}
