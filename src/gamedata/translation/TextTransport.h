#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// The player-visible texts of script files as one plain list, one text per line, and the way back. Export walks
// the documents in order and collects their texts; import walks the same documents in the same order and puts
// the list's lines back, matched only by position. Two kinds of places:
//   keyword strings:    the first quoted string on the rest of the line after one of twelve keywords
//                       (description = "…", B_LogEntry (…, "…"), Doc_PrintLines (…, "…"), …);
//   dialogue comments:  the text after the "//" that follows an AI_Output call (the subtitle).
// A place is found on the original text in both directions, so an import puts each line exactly where export
// took it from, and nothing else of the file changes.
namespace Texts {

// The keyword table (FindArr): index 0–11 of a word, compared without letter case, or -1.
int IsOneOfThem(QStringView word);

// The text between the first two double quotes of `s` (empty when there are not two or nothing lies between
// them). With extractOnly false and a non-empty result: `s` with that text replaced by `replacement`.
QString GetSpecialSubstring(const QString& s, const QString& replacement, bool extractOnly);

enum class Kind { KeywordString, DialogueComment };

// A text in a document: the characters [start, end) of the document's text.
struct Place {
    Kind kind = Kind::KeywordString;
    qsizetype start = 0;
    qsizetype end = 0;
};

// The places of one kind in a text, in text order.
std::vector<Place> keywordPlaces(QStringView text);
// An AI_Output call without any "//" after it in the text has no place.
std::vector<Place> commentPlaces(QStringView text);

// Which texts travel: both kinds (every keyword string of every document, then every dialogue comment of every
// document), or one kind.
enum class Transport { Full, CommentsOnly, KeywordsOnly };

// Every place of the documents in transport order: per document index, its places.
struct PlaceList {
    struct Entry {
        int document = 0;
        Place place;
    };
    std::vector<Entry> entries;
};
PlaceList findPlaces(const std::vector<QString>& documents, Transport transport);

// The list lines of an export.
QStringList exportTexts(const std::vector<QString>& documents, Transport transport);
// The list pane's text of an export: every line followed by a line break, so that an empty last text is kept.
QString joinList(const QStringList& lines, QStringView lineBreak = u"\n");

// One replacement in a document's original text.
struct Edit {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
};

struct ImportResult {
    QString error;                         // the import was refused: nothing is to change
    int places = 0;                        // places found in the documents
    int listLines = 0;                     // lines of the list, trailing empty lines not counted
    int ignoredLines = 0;                  // lines after the last place (trailing empty lines not counted)
    int quotesRemoved = 0;                 // double quotes left out of lines that go into strings
    int changedPlaces = 0;                 // places whose text differs from before
    std::vector<std::vector<Edit>> edits;  // per document, in text order, only the places that change
    std::vector<QString> texts;            // per document, the text after the import
    bool ok() const { return error.isEmpty(); }
};

// Puts list line i into place i. A list with fewer lines than there are places is refused with both numbers;
// lines beyond the last place are ignored and counted. A double quote in a line that goes into a string is
// left out (it would end the string); a comment keeps its quotes.
ImportResult importTexts(const std::vector<QString>& documents, const QStringList& list, Transport transport);

// Lines and columns (0-based, in UTF-16 units) of an offset, for editors.
struct LineColumn {
    int line = 0;
    int column = 0;
};
class LineIndex {
public:
    explicit LineIndex(QStringView text);
    LineColumn at(qsizetype offset) const;

private:
    std::vector<qsizetype> starts_;
};

}  // namespace Texts
