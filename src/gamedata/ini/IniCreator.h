#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The INI Creator: the commented INI file that starts a mod, and the small editor of its one-line RTF
// description. No widgets.
namespace IniCreator {

struct IniFields {
    QString title;
    QString version;
    QString authors;
    QString webpage;
    QString description;
    QString icon;
    QString vdf;
    QString world;
    QString player;
    bool forceSubtitles = true;
};

// The form's values after "Default".
IniFields defaults();
// The description "New" imports: a sample with a centred title, a subtitle, a text, credits and a link.
QString sampleDescription();

// "Generate": the mod INI as lines ([INFO], [FILES], [SETTINGS], [OPTIONS], [MOD]) with their German
// explanations. `signature` is the one-line note of the program that wrote it.
QStringList generate(const IniFields& fields, const QString& signature);

// The file name "Open in Mervalind" gives the new document: the title + ".ini". Empty when the title cannot be
// a file name in System (empty, a separator, "..", or a character Windows refuses); `error` says why.
QString fileNameForTitle(const QString& title, QString* error = nullptr);

// Description text of the RTF editor: each line one paragraph.
// Import: "\par" (any letter case) followed by a blank or a backslash breaks the line; the blank goes with it.
QStringList importDescription(const QString& text);
// Export: the lines joined with "\par " between them.
QString exportDescription(const QStringList& lines);
// The "S: " estimate: the editor's text (every line with its line break) + 4 × (lines − 1) − 2 × lines.
int sizeEstimate(const QStringList& lines);

// The formatting buttons: what replaces the selection.
enum class Format {
    Bold,
    Italic,
    Underline,
    Caps,
    SmallCaps,
    Size,
    Left,
    Center,
    Right,
    Justify,
    Reset,
    Black,
    Red,
    Green,
    Blue
};
QString formatted(Format format, const QString& selection, int fontSize = 12);
// "Insert Color Table": its own line, put before the editor's second line.
QString colourTable();
QStringList insertColourTable(const QStringList& lines);

// "Read Actual File" / "Write Actual File": the value of the "Description" key in an INI text, as the range
// after its "=" to the end of its line. Only a key at the start of a line counts (blanks before it allowed), so
// a title such as "Descriptions" or a comment is never taken for it.
struct Range {
    qsizetype start = 0;
    qsizetype length = 0;
};
std::optional<Range> descriptionValue(const QString& iniText);
// The text with the description value replaced by `value`; nullopt when it has no "Description" key.
std::optional<QString> writeDescription(const QString& iniText, const QString& value);

}  // namespace IniCreator
