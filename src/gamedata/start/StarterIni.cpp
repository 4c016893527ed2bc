/*
 * Turns the mod INI files of both games into what the starter shows. LoadINIs lists the .ini files
 * of each game's System folder under headings, naming each mod by its file name or by the value
 * GetIniSubTag finds for "Title". firstMod and stepMod move a selection over that list and skip
 * the headings and blank lines. For the chosen mod, MakeDescription follows a "!<symlink>" to a
 * text file, then either hands rich text to rtfToHtml or splits plain text at "\par". webLinks,
 * pictureFiles and iconFile derive the links, screenshot paths and icon path; no function keeps
 * state between calls.
 */
#include "gamedata/start/StarterIni.h"

#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace GameStart {

namespace {

// Reads with the given ANSI code page when it is positive, else with TextFile's own default; a
// failed read gives an empty string, so callers see an empty value rather than an error.
QString readText(const QString& path, int ansiCodePage)
{
    const auto r = ansiCodePage > 0 ? TextFile::readText(path, ansiCodePage) : TextFile::readText(path);
    return r.ok() ? r.value.text : QString();
}

// The last dot and what follows, upper-cased for case-blind comparison: "Mod.v2.ini" gives ".INI";
// a name without a dot gives an empty string.
QString upperExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString escaped(const QString& s)
{
    return s.toHtmlEscaped();
}

}  // namespace

QString GetIniSubTag(const QString& iniText, const QString& key)
{
    // A key that is not found leaves the search at the start, so the first "=" of the file answers.
    const qsizetype at = iniText.indexOf(key, 0, Qt::CaseInsensitive);
    const qsizetype eq = iniText.indexOf(u'=', at < 0 ? 0 : at + key.size());
    if (eq < 0)
        return {};
    // The value runs up to the first CR or LF and is not trimmed, so "Title = My Mod" yields " My
    // Mod".
    qsizetype end = eq + 1;
    while (end < iniText.size() && iniText[end] != u'\n' && iniText[end] != u'\r')
        ++end;
    return iniText.mid(eq + 1, end - eq - 1);
}

QStringList webLinks(const QString& value)
{
    // Always three entries, the unused ones empty, so callers can index 0 to 2 without checking
    // the size.
    QStringList links{QString(), QString(), QString()};
    int index = 0;
    bool inLink = true;
    for (const QChar c : value) {
        if (c == u',')
            continue;
        if (c == u' ') {
            if (inLink) {
                inLink = false;
                if (index == 2)
                    break;
            }
            continue;
        }
        if (!inLink) {
            ++index;
            inLink = true;
        }
        links[index] += c;
    }
    return links;
}

Description MakeDescription(QString value, const QString& iniFolder, int ansiCodePage)
{
    Description d;
    // The marker is matched case-blind. The file is read only when the name is non-empty, free of
    // "..", and names an existing file beside the INI; otherwise the marker text itself becomes
    // the description.
    if (value.left(10).toUpper() == u"!<SYMLINK>") {
        const QString name = value.mid(10).trimmed();
        const QString path = GamePaths::resolve(iniFolder, name);
        if (!name.isEmpty() && !name.contains(u"..") && QFileInfo(path).isFile())
            value = readText(path, ansiCodePage);
    }
    if (value.left(5).toUpper() == u"{\\RTF") {
        d.rtf = true;
        d.html = rtfToHtml(value);
        return d;
    }
    QString line;
    // Drops the first and last characters, the quotes around the value; a value of two characters
    // or fewer gives no text and so one empty line.
    const QString inner = value.size() > 2 ? value.mid(1, value.size() - 2) : QString();
    for (qsizetype i = 0; i < inner.size();) {
        if (inner[i] != u'\\') {
            line += inner[i++];
            continue;
        }
        // A command runs to the next blank or backslash, and only "par" and "qc" have an effect.
        // Example: "One\par Two" between quotes gives the lines "One" and " Two".
        qsizetype end = i + 1;
        while (end < inner.size() && inner[end] != u' ' && inner[end] != u'\\')
            ++end;
        const QString word = inner.mid(i + 1, end - i - 1).toLower();
        if (word == u"par") {
            d.lines << line;
            line.clear();
        } else if (word == u"qc") {
            d.centred = true;
        }
        i = end;  // a blank after the command stays text
    }
    d.lines << line;
    return d;
}

QString rtfToHtml(const QString& rtf)
{
    // The character formatting of one RTF group. A copy is pushed at each "{" and dropped at "}",
    // so changes made inside a group end with it.
    struct Format {
        bool bold = false, italic = false, underline = false, caps = false;
        int halfPoints = 0;
        int colour = 0;
        bool skip = false;  // inside a table or other destination that is not text
    };
    struct Paragraph {
        QString align = QStringLiteral("left");
        QString html;
    };
    QStringList colours;  // by index; an empty entry is the default colour
    QList<Format> stack{Format()};
    QList<Paragraph> paragraphs{Paragraph()};
    QString align = QStringLiteral("left");
    bool inColourTable = false;
    int red = 0, green = 0, blue = 0;
    bool colourSet = false;

    // Wraps the text in a span styled by the format on top of the stack; text of a skipped group
    // is dropped. "\fs24" becomes "font-size:12pt", and a colour is used only when its table entry
    // exists and is not the default.
    auto append = [&](const QString& text) {
        const Format& f = stack.last();
        if (f.skip || text.isEmpty())
            return;
        QString style;
        if (f.bold)
            style += QStringLiteral("font-weight:bold;");
        if (f.italic)
            style += QStringLiteral("font-style:italic;");
        if (f.underline)
            style += QStringLiteral("text-decoration:underline;");
        if (f.caps)
            style += QStringLiteral("text-transform:uppercase;");
        if (f.halfPoints > 0)
            style += QStringLiteral("font-size:%1pt;").arg(f.halfPoints / 2.0);
        if (f.colour >= 0 && f.colour < colours.size() && !colours[f.colour].isEmpty())
            style += QStringLiteral("color:%1;").arg(colours[f.colour]);
        paragraphs.last().align = align;
        paragraphs.last().html +=
            style.isEmpty() ? escaped(text) : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped(text));
    };

    // Plain characters gather here and are written out only at a group boundary or a control word,
    // so each run of text gets the format that was in force while it was read.
    QString pending;
    auto flush = [&] {
        append(pending);
        pending.clear();
    };
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = rtf[i];
        if (c == u'{') {
            flush();
            stack.append(stack.last());
            ++i;
            continue;
        }
        if (c == u'}') {
            flush();
            if (stack.size() > 1)
                stack.removeLast();
            // The colour table ends once the group that opened it closes and the enclosing group
            // is not skipped.
            inColourTable = inColourTable && stack.last().skip;
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            ++i;
            continue;
        }
        if (c != u'\\') {
            // Each ";" ends a colour entry: "{\colortbl;\red255\green0\blue0;}" gives the entries
            // "" and "#ff0000", so "\cf1" colours text red.
            if (inColourTable && c == u';') {
                // An entry without colour words is the default colour ("{\colortbl;" starts with one).
                if (colourSet)
                    colours << QStringLiteral("#%1%2%3")
                                   .arg(red, 2, 16, QLatin1Char('0'))
                                   .arg(green, 2, 16, QLatin1Char('0'))
                                   .arg(blue, 2, 16, QLatin1Char('0'));
                else
                    colours << QString();
                red = green = blue = 0;
                colourSet = false;
            } else {
                pending += c;
            }
            ++i;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n)
            break;
        const QChar next = rtf[i + 1];
        if (next == u'\\' || next == u'{' || next == u'}') {
            pending += next;
            i += 2;
            continue;
        }
        if (next == u'\'') {
            bool ok = false;
            // A "\'hh" byte is decoded with code page 1252; four characters are consumed even when
            // the two hex digits are not valid.
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            if (ok)
                pending += CodePage::toUnicode(QByteArray(1, char(code)), 1252);
            i += 4;
            continue;
        }
        // Marks the current group as an ignorable destination, so its text is dropped until the
        // group closes.
        if (next == u'*') {
            flush();
            stack.last().skip = true;
            i += 2;
            continue;
        }
        if (!next.isLetter()) {
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && rtf[k] == u'-')
            ++k;
        // The parameter is an optional minus and digits, at most ten characters in all; one that
        // does not fit an int leaves hasNumber false.
        while (k < n && rtf[k].isDigit() && k - j < 10)
            ++k;
        bool hasNumber = false;
        const int number = rtf.mid(j, k - j).toInt(&hasNumber);
        if (k < n && rtf[k] == u' ')
            ++k;  // the blank that ends a control word belongs to it
        i = k;
        flush();
        Format& f = stack.last();
        if (word == u"par" || word == u"line") {
            paragraphs.last().align = align;
            paragraphs.append(Paragraph());
        } else if (word == u"pard") {
            align = QStringLiteral("left");
        } else if (word == u"ql" || word == u"qc" || word == u"qr" || word == u"qj") {
            static const QHash<QString, QString> aligns{{QStringLiteral("ql"), QStringLiteral("left")},
                                                        {QStringLiteral("qc"), QStringLiteral("center")},
                                                        {QStringLiteral("qr"), QStringLiteral("right")},
                                                        {QStringLiteral("qj"), QStringLiteral("justify")}};
            align = aligns.value(word);
            paragraphs.last().align = align;
        } else if (word == u"b") {
            // "\b" alone or with a non-zero number turns bold on, and "\b0" turns it off; the same
            // rule holds for italic, underline and capitals.
            f.bold = !hasNumber || number != 0;
        } else if (word == u"i") {
            f.italic = !hasNumber || number != 0;
        } else if (word == u"ul") {
            f.underline = !hasNumber || number != 0;
        } else if (word == u"ulnone") {
            f.underline = false;
        } else if (word == u"caps" || word == u"scaps") {
            f.caps = !hasNumber || number != 0;
        } else if (word == u"fs") {
            // Half points from 1 to 400 (up to 200 pt); any other value means the text has no size
            // of its own.
            f.halfPoints = hasNumber && number > 0 && number <= 400 ? number : 0;
        } else if (word == u"cf") {
            f.colour = hasNumber ? number : 0;
        } else if (word == u"plain") {
            // Resets the character formatting but keeps the skip flag, so a hidden destination
            // stays hidden.
            const bool skip = f.skip;
            f = Format();
            f.skip = skip;
        } else if (word == u"tab") {
            pending += u'\t';
        } else if (word == u"u" && hasNumber) {
            pending += QChar(char16_t(number < 0 ? number + 65536 : number));
            if (i < n && rtf[i] != u'\\' && rtf[i] != u'{' && rtf[i] != u'}')
                ++i;  // the replacement character for readers without Unicode
        } else if (word == u"colortbl") {
            f.skip = true;
            inColourTable = true;
        } else if (word == u"red" && inColourTable) {
            red = qBound(0, number, 255);
            colourSet = true;
        } else if (word == u"green" && inColourTable) {
            green = qBound(0, number, 255);
            colourSet = true;
        } else if (word == u"blue" && inColourTable) {
            blue = qBound(0, number, 255);
            colourSet = true;
        } else if (word == u"fonttbl" || word == u"stylesheet" || word == u"info" || word == u"pict" ||
                   word == u"header" || word == u"footer") {
            f.skip = true;
        }
    }
    flush();
    QString html;
    for (const Paragraph& p : paragraphs)
        html += QStringLiteral("<p style=\"margin:0;text-align:%1\">%2</p>").arg(p.align, p.html);
    return html;
}

QList<TStarterItem> LoadINIs(const QString& pathGothic1, const QString& pathGothic2, bool gothic1, bool gothic2,
                             bool fileNames, int ansiCodePage)
{
    QList<TStarterItem> items;
    // Adds the mods of one game folder, tagged with game; an empty folder adds nothing. Files are
    // listed by name, so the mods come sorted.
    auto scan = [&](const QString& gameFolder, int game) {
        if (gameFolder.isEmpty())
            return;
        const QString system = GamePaths::resolve(gameFolder, QStringLiteral("System"));
        const QFileInfoList entries = QDir(system).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& e : entries) {
            const QString name = e.fileName();
            const QString upper = name.toUpper();
            if (name.startsWith(u'.') || upperExtension(name) != u".INI" || upper == u"GOTHIC.INI" ||
                upper == u"DEFAULTMOD.INI")
                continue;
            TStarterItem item;
            item.FULLPATH = e.absoluteFilePath();
            item.GOTHIC = game;
            // A title that cannot be read gives an empty line text rather than dropping the mod.
            item.text = fileNames ? e.completeBaseName()
                                  : GetIniSubTag(readText(item.FULLPATH, ansiCodePage), QStringLiteral("Title"));
            items << item;
        }
    };
    // Headings and blank lines carry GOTHIC 0, which firstMod and stepMod skip; both headings
    // appear even when their game is not scanned.
    items << TStarterItem{{}, 0, {}} << TStarterItem{{}, 0, QStringLiteral("<=> Gothic 2 <=>")};
    if (gothic2)
        scan(pathGothic2, 2);
    items << TStarterItem{{}, 0, {}} << TStarterItem{{}, 0, QStringLiteral("<=> Gothic 1 <=>")};
    if (gothic1)
        scan(pathGothic1, 1);
    items << TStarterItem{{}, 0, {}};
    return items;
}

int firstMod(const QList<TStarterItem>& items)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].GOTHIC > 0)
            return i;
    return -1;
}

int stepMod(const QList<TStarterItem>& items, int from, int step)
{
    const int n = int(items.size());
    if (n == 0 || firstMod(items) < 0)
        return -1;
    // A from outside the list starts just before the first entry when stepping forward, or just
    // after the last when stepping back, so the first step lands at an end of the list.
    int i = from < 0 || from >= n ? (step > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
        // The double modulo keeps the index in range for negative steps: with 7 entries, 0 - 1
        // gives ((-1 % 7) + 7) % 7 = 6.
        i = ((i + step) % n + n) % n;
        if (items[i].GOTHIC >= 1)
            return i;
    }
    return -1;
}

QStringList pictureFiles(const QString& iniPath)
{
    const QFileInfo ini(iniPath);
    QStringList files;
    // Always five entries in this order. "My.Mod.ini" looks for "My.Mod1.jpg" to "My.Mod4.jpg" and
    // "My.ModB.jpg" in the same folder, keeping the inner dots of the stem.
    for (const char* suffix : {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "B.jpg"}) {
        const QString path = GamePaths::resolve(ini.absolutePath(), ini.completeBaseName() + QLatin1String(suffix));
        files << (QFileInfo(path).isFile() ? path : QString());
    }
    return files;
}

QString iconFile(const QString& iniPath, const QString& iconValue, int gothic, const QString& gameFolder)
{
    const QString value = iconValue.trimmed();
    // The value must be longer than three characters and free of ".."; it is resolved against the
    // INI's folder and used only when it names an existing .ico or .exe.
    if (value.size() > 3 && !value.contains(u"..")) {
        const QString ext = upperExtension(value);
        const QString path = GamePaths::resolve(QFileInfo(iniPath).absolutePath(), value);
        if ((ext == u".ICO" || ext == u".EXE") && QFileInfo(path).isFile())
            return path;
    }
    // The fallback is the game's own program in its System folder, returned without checking that
    // it exists.
    return GamePaths::resolve(gameFolder,
                              gothic == 1 ? QStringLiteral("System/Gothic.exe") : QStringLiteral("System/Gothic2.exe"));
}

}  // namespace GameStart
