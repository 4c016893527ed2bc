/*
 * Builds the text of a mod's INI file and handles the one-line RTF value of its Description key.
 * generate assembles the file entry by entry from banner blocks, the caller's fields and fixed
 * German explanations written by addHint; the caller joins the lines. importDescription and
 * exportDescription convert between that value and a list of paragraphs split at \par,
 * sizeEstimate and formatted serve the editor of those paragraphs, and descriptionValue finds the
 * value in an INI text so writeDescription can splice a new one in. Nothing here keeps state
 * between calls.
 */
#include "gamedata/ini/IniCreator.h"

namespace IniCreator {

namespace {

// These sample values appear both in defaults() and inside the RTF of sampleDescription(), so
// changing one changes both.
const QString kSampleTitle = QStringLiteral("The Lost Harbour");
const QString kSampleTeam = QStringLiteral("Harbour Team");
const QString kSampleWeb = QStringLiteral("www.example.org");

// The explanations are German, as the game's own INI files are. None of them holds a word the starter or the
// launch looks for (the keys of [INFO], VDF, Base): those searches take the first match anywhere in the file.
struct Hint {
    // label and format are UTF-8 C strings converted in addHint; lines are already QStrings.
    const char* label;
    const char* format;
    QStringList lines;
};

// clang-format off
const Hint kNameHint{"; Info: Name der Modifikation", "; Format: <Text>", {
    "; Der umgekehrte Schr\u00e4gstrich (\\) sollte nicht verwendet werden."}};
const Hint kDescriptionHint{"; Info: Beschreibung der Modifikation", "; Format: <Text>|<RichText>|<SymLink>", {
    "; Ein Wert, der mit {\\rtf1 beginnt, wird als RTF-Text gelesen.",
    "; Ein Wert, der mit !<symlink> beginnt, nennt eine Datei, deren Inhalt gezeigt wird;",
    "; auch dieser Inhalt wird als RTF erkannt, wenn er so beginnt.",
    "; Jeder andere Wert wird als einfacher Text gezeigt.",
    "; Der Starter liest h\u00f6chstens 4096 Zeichen eines INI-Wertes."}};
const Hint kSymbolHint{"; Info: Angezeigtes Symbol", "; Format: <Dateipfad>[,<Index>]", {
    "; Die Datei kann eine .exe, .dll oder .ico sein,",
    "; angegeben relativ zum System-Ordner des Spiels.",
    "; Ein optionaler Index (Standard 0) w\u00e4hlt das n-te Symbol der Datei,",
    "; ein negativer Index die Ressource mit dieser Nummer.",
    "; Beispiel: GothicStarter.exe,0",
    "; Ohne g\u00fcltige Angabe zeigt der Starter das Symbol des Spiels."}};
const Hint kVolumeHint{"; Wert: VDFS-Volume(s)", "; Format: <Dateiname>[  <Dateiname>[  ...]]", {
    "; Namen ohne Pfad und mit Endung, getrennt durch zwei Leerzeichen.",
    "; Der Starter verschiebt zuerst alle Data\\*.mod nach Data\\modvdf\\",
    "; und bringt dann die genannten Dateien nach Data\\.",
    "; Der Schl\u00fcssel muss vorhanden sein, auch wenn er leer ist.",
    "; Der Wert !<invalid> l\u00e4sst den Starter diese INI-Datei \u00fcberspringen.",
    "; Archive, die nicht in Data\\ModVDF\\ liegen, werden nicht verschoben.",
    "; Gro\u00df- und Kleinschreibung der Namen spielt keine Rolle.",
    "; Beispiel: MeinMod.mod  MeineTexturen.mod"}};
const Hint kScriptHint{"; Wert: Skriptdateien", "; Format: <Dateipfad>", {
    "; Die Namen der Skriptquellen (.src) ohne Endung,",
    "; relativ zum Skript-Ordner _work\\Data\\Scripts\\.",
    "; Derselbe Name benennt auch die \u00fcbersetzten Skripte (.DAT).",
    "; Fehlt ein Eintrag, gelten die Skripte des Spiels.",
    "; Beispiel: Game=Content\\Gothic"}};
const Hint kOutputHint{"; Wert: Sprachausgabe/Untertitel", "; Format: <Dateipfad>", {
    "; Die Sammlung der Ausgabeeinheiten (.BIN) ohne Endung,",
    "; relativ zum Ordner der Ausgabeeinheiten."}};
const Hint kWorldHint{"; Wert: Startwelt", "; Format: <Dateipfad>", {
    "; Die Startwelt eines neuen Spiels mit Endung (.zen),",
    "; relativ zum Welten-Ordner _work\\Data\\Worlds\\."}};
const Hint kPlayerHint{"; Wert: Spieler", "; Format: <Instanz>", {
    "; Die Instanz, die als Spielerfigur verwendet wird."}};
// clang-format on

QString separator(char c)
{
    // A semicolon plus 79 copies of c: an 80-character rule line, always a comment in the INI.
    return u';' + QString(79, QLatin1Char(c));
}

void addHint(QStringList& out, const Hint& hint)
{
    // Each hint starts with an empty entry, then its label, format and explanation lines, each an
    // entry of its own.
    out << QString() << QString::fromUtf8(hint.label) << QString::fromUtf8(hint.format) << hint.lines;
}

void addBanner(QStringList& out, const QString& title)
{
    // A banner is five entries: rule, empty comment, title, empty comment, rule.
    out << separator('-') << QStringLiteral(";") << title << QStringLiteral(";") << separator('-');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

IniFields defaults()
{
    IniFields f;
    f.title = kSampleTitle;
    f.version = QStringLiteral("1.0.0.");
    f.authors = kSampleTeam;
    f.webpage = kSampleWeb + QStringLiteral(" forum.example.org");
    // A short RTF; the window replaces it with sampleDescription() when it opens, so only a later
    // "Default" shows this one.
    f.description = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par Text of description.}");
    f.icon = QStringLiteral("GothicStarter.exe");
    f.vdf = QStringLiteral("MyMod.mod");
    f.world = QStringLiteral("MyWorld.ZEN");
    f.player = QStringLiteral("PC_Hero");
    f.forceSubtitles = true;
    return f;
}

QString sampleDescription()
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\pard\\qc\\lang1031\\par \\fs40 \\scaps \\b ") + kSampleTitle +
           QStringLiteral(
               " \\b0 \\scaps0\\par \\par \\fs32 \\b \\i Gothic 2 Modification \\i0 \\b0\\par \\ql\\par "
               "\\b Description: \\b0 Once upon a time ...\\par \\par \\b Credits: \\b0 ") +
           kSampleTeam + QStringLiteral("\\par \\par \\b Web: \\b0 \\ul ") + kSampleWeb + QStringLiteral(" \\ul0}");
}

QStringList generate(const IniFields& f, const QString& signature)
{
    const QString empty;
    QStringList out;
    const QString titleComment =
        QStringLiteral("; Konfigurationsdatei um das originale \"Gothic II - Die Nacht Raben\" zu spielen");
    // The signature gets a "; " prefix so it stays a comment whatever the host supplies, empty
    // included.
    out << empty << separator('=') << QStringLiteral(";") << titleComment << QStringLiteral(";")
        << QStringLiteral("; ") + signature << QStringLiteral(";") << separator('=') << empty << empty;

    addBanner(out, QStringLiteral("; Informationen (GothicStarter)"));
    out << empty << empty << QStringLiteral("[INFO]") << empty;
    out << QStringLiteral("Title=") + f.title;
    addHint(out, kNameHint);
    out << empty << QStringLiteral("Version=") + f.version;
    addHint(out, kNameHint);
    out << empty << QStringLiteral("Authors=") + f.authors;
    addHint(out, kNameHint);
    out << empty << QStringLiteral("Webpage=") + f.webpage;
    addHint(out, kNameHint);
    out << empty << QStringLiteral("Description=") + f.description;
    addHint(out, kDescriptionHint);
    out << empty << QStringLiteral("Icon=") + f.icon;
    addHint(out, kSymbolHint);
    out << empty << empty;

    addBanner(out, QStringLiteral("; Volumes/Skripte (GothicStarter/Engine)"));
    // The VDF key is written even when f.vdf is empty, so the key is present as its hint requires.
    out << empty << empty << QStringLiteral("[FILES]") << empty << QStringLiteral("VDF=") + f.vdf;
    addHint(out, kVolumeHint);
    // The script, output-unit and option entries are fixed text; none of them comes from the
    // fields.
    out << empty << QStringLiteral("Game=Content\\Gothic") << QStringLiteral("FightAI=Content\\Fight")
        << QStringLiteral("Menu=System\\Menu") << QStringLiteral("Camera=System\\Camera")
        << QStringLiteral("Music=System\\Music") << QStringLiteral("SoundEffects=System\\SFX")
        << QStringLiteral("ParticleEffects=System\\ParticleFX") << QStringLiteral("VisualEffects=System\\VisualFX");
    addHint(out, kScriptHint);
    out << empty << QStringLiteral("OutputUnits=OU");
    addHint(out, kOutputHint);
    out << empty << empty;

    addBanner(out, QStringLiteral("; Startwelt/Spieler (Engine)"));
    out << empty << empty << QStringLiteral("[SETTINGS]") << empty << QStringLiteral("World=") + f.world;
    addHint(out, kWorldHint);
    out << empty << QStringLiteral("Player=") + f.player;
    addHint(out, kPlayerHint);
    out << empty << empty;

    addBanner(out, QStringLiteral(";  Einstellungen (Engine)"));
    out << empty << empty << QStringLiteral("[OPTIONS]") << empty;
    out << QStringLiteral("show_Info=0") << QStringLiteral("show_InfoX=800") << QStringLiteral("show_InfoY=7200")
        << empty;
    out << QStringLiteral("; show_Info=0 blendet den Titel des Spiels in den Men\u00fcs aus;")
        << QStringLiteral("; show_InfoX und show_InfoY legen seine Stelle fest.") << empty;
    out << QStringLiteral("show_Version=1") << QStringLiteral("show_VersionX=6500")
        << QStringLiteral("show_VersionY=7200") << empty;
    out << QStringLiteral("; show_Version=0 blendet die Nummer des Spielstands der Modifikation aus;")
        << QStringLiteral("; show_VersionX und show_VersionY legen ihre Stelle fest.") << empty;
    out << QStringLiteral("show_Focus=1") << QStringLiteral("show_FocusItm=1") << QStringLiteral("show_FocusMob=1")
        << QStringLiteral("show_FocusNpc=1") << QStringLiteral("show_FocusBar=1") << empty;
    out << QStringLiteral("; show_Focus=0 blendet den Fokus des Spielers ganz aus;")
        << QStringLiteral("; show_FocusItm=0 die Namen der Gegenst\u00e4nde, show_FocusMob=0 die")
        << QStringLiteral("; der beweglichen Objekte, show_FocusNpc=0 die Namen der Personen und")
        << QStringLiteral("; Monster, show_FocusBar=0 den Lebensbalken.") << empty;
    // The only option taken from the fields: true writes 1, false writes 0.
    out << (f.forceSubtitles ? QStringLiteral("force_Subtitles=1") : QStringLiteral("force_Subtitles=0")) << empty;
    out << QStringLiteral("; force_Subtitles=1 erzwingt die Untertitel.") << empty;
    out << QStringLiteral("force_Parameters=") << empty;
    out << QStringLiteral("; force_Parameters gibt dem Spiel weitere Parameter mit,")
        << QStringLiteral("; zum Beispiel -time:17:05 f\u00fcr ein neues Spiel um 17:05 Uhr.") << empty;
    // An empty [MOD] section closes the file.
    out << QStringLiteral("[MOD]") << empty;
    return out;
}

QString fileNameForTitle(const QString& title, QString* error)
{
    // Stores the reason only when the caller passed a place for it; the empty return is what
    // signals refusal.
    auto refuse = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (title.trimmed().isEmpty())
        return refuse(QStringLiteral("The title is empty, so it cannot name the INI file."));
    for (const QChar c : title)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            return refuse(QStringLiteral("The title \"%1\" cannot name a file in System: it holds \"%2\".")
                              .arg(title, QString(c)));
    // "Mod." and "Mod " are refused as well; "My Mod" gives "My Mod.ini".
    if (title.contains(QStringLiteral("..")) || title.endsWith(u' ') || title.endsWith(u'.'))
        return refuse(QStringLiteral("The title \"%1\" cannot name a file in System.").arg(title));
    return title + QStringLiteral(".ini");
}

QStringList importDescription(const QString& text)
{
    QStringList lines;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // i + 4 <= n - 1 makes sure a character follows "par", so a "\par" at the very end stays
        // text; "\parx" is no break, while "\PAR " is.
        const bool breaks = text[i] == u'\\' && i + 4 <= n - 1 &&
                            text.mid(i + 1, 3).compare(QLatin1String("par"), Qt::CaseInsensitive) == 0 &&
                            (text[i + 4] == u' ' || text[i + 4] == u'\\');
        if (!breaks) {
            line += text[i];
            continue;
        }
        lines << line;
        line.clear();
        i += 3;  // the loop steps past the "r"
        // Only a blank is consumed; a backslash stays to start the next line's control word, as in
        // "a\par\b x" giving "a" and "\b x".
        if (text[i + 1] == u' ')
            ++i;
    }
    // An empty last paragraph is dropped: "a\par " gives ["a"], and empty text gives no lines at
    // all.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString exportDescription(const QStringList& lines)
{
    // ["a", "b"] gives "a\par b"; an empty list gives an empty string, and no "\par" follows the
    // last line.
    return lines.join(QStringLiteral("\\par "));
}

int sizeEstimate(const QStringList& lines)
{
    qsizetype text = 0;
    for (const QString& l : lines)
        text += l.size() + 2;  // every line with its CR LF
    const qsizetype n = lines.size();
    // Worked numbers: ["ab", "c"] gives 7 from the lines, plus 4, minus 4, so 7; one line "x"
    // gives 3 − 2 = 1; no lines give 0.
    return int(text + 4 * std::max<qsizetype>(n - 1, 0) - 2 * n);
}

QString formatted(Format format, const QString& s, int fontSize)
{
    switch (format) {
    // The paired formats put a blank after the opening word and before the closing one: "x"
    // becomes "\b x \b0"; an empty selection still yields the pair.
    case Format::Bold: return QStringLiteral("\\b ") + s + QStringLiteral(" \\b0");
    case Format::Italic: return QStringLiteral("\\i ") + s + QStringLiteral(" \\i0");
    case Format::Underline: return QStringLiteral("\\ul ") + s + QStringLiteral(" \\ul0");
    case Format::Caps: return QStringLiteral("\\caps ") + s + QStringLiteral(" \\caps0");
    case Format::SmallCaps: return QStringLiteral("\\scaps ") + s + QStringLiteral(" \\scaps0");
    // \fs counts half points, so font size 12 writes "\fs24 ". This and the cases below only
    // prefix the text and close nothing.
    case Format::Size: return QStringLiteral("\\fs%1 ").arg(2 * fontSize) + s;
    case Format::Left: return QStringLiteral("\\ql ") + s;
    case Format::Center: return QStringLiteral("\\qc ") + s;
    case Format::Right: return QStringLiteral("\\qr ") + s;
    case Format::Justify: return QStringLiteral("\\qj ") + s;
    case Format::Reset: return QStringLiteral("\\plain ") + s;
    // \cf1 to \cf4 pick the four entries of colourTable() in order; the empty entry before its
    // first ";" is index 0.
    case Format::Black: return QStringLiteral("\\cf1 ") + s;
    case Format::Red: return QStringLiteral("\\cf2 ") + s;
    case Format::Green: return QStringLiteral("\\cf3 ") + s;
    case Format::Blue: return QStringLiteral("\\cf4 ") + s;
    }
    // Reached only for a value outside the enumerators; the selection comes back unchanged.
    return s;
}

QString colourTable()
{
    return QStringLiteral(
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}");
}

QStringList insertColourTable(const QStringList& lines)
{
    QStringList out = lines;
    // An empty list gets the table as its only line; otherwise it goes after the first line:
    // ["{\rtf1", "x"] becomes ["{\rtf1", table, "x"].
    out.insert(std::min<qsizetype>(1, out.size()), colourTable());
    return out;
}

std::optional<Range> descriptionValue(const QString& text)
{
    static const QLatin1String key("description");
    qsizetype lineStart = 0;
    // The <= also scans the empty line after a final break, and it scans empty text once; the
    // break below ends the loop.
    while (lineStart <= text.size()) {
        qsizetype lineEnd = lineStart;
        // In a CR LF pair the LF starts an empty line of its own, which never matches.
        while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
            ++lineEnd;
        qsizetype i = lineStart;
        while (i < lineEnd && isBlank(text[i]))
            ++i;
        // The key is matched case-insensitively as a prefix, and only blanks may stand between it
        // and "="; "Descriptions=" fails at the "s".
        if (QStringView(text).mid(i, lineEnd - i).startsWith(key, Qt::CaseInsensitive)) {
            i += key.size();
            while (i < lineEnd && isBlank(text[i]))
                ++i;
            // "Description = ab" gives the range just after "=", so the value is " ab", with its
            // leading blank; the first matching line wins.
            if (i < lineEnd && text[i] == u'=')
                return Range{i + 1, lineEnd - i - 1};
        }
        // The last line has been looked at, so the key is absent.
        if (lineEnd >= text.size())
            break;
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

std::optional<QString> writeDescription(const QString& iniText, const QString& value)
{
    // Works on a copy; the caller's text is untouched, and only the first Description line
    // changes.
    const auto range = descriptionValue(iniText);
    if (!range)
        return std::nullopt;
    QString out = iniText;
    out.replace(range->start, range->length, value);
    return out;
}

}  // namespace IniCreator
