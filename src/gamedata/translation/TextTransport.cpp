/*
 * Finds the places in script texts that carry text, as character offsets: quoted strings after
 * certain keywords, and the comments after AI_Output calls. Export reads the text at each place
 * into one list line. Import pairs the list lines with the same places in the same order, drops
 * places that lie inside others, rebuilds each document and keeps only the changed places as
 * edits. LineIndex turns offsets into a line and column for editors that select that way.
 */
#include "gamedata/translation/TextTransport.h"

#include "language/TextStepping.h"

#include <algorithm>
#include <array>

namespace Texts {

namespace {

// clang-format off
constexpr std::array<QStringView, 12> kFindArr = {
    u"description", u"name", u"string", u"Info_AddChoice", u"B_LogEntry", u"PrintScreen", u"AI_PrintScreen",
    u"WriteTeacherNote", u"Doc_PrintLine", u"Doc_PrintLines", u"mDoc_PrintLine", u"mDoc_PrintLines",
};
// clang-format on

qsizetype lineEndFrom(QStringView text, qsizetype p)
{
    const qsizetype n = text.size();
    // Stops at a CR or an LF, so in a CR LF pair the offset stays on the CR.
    while (p < n && text[p] != u'\n' && text[p] != u'\r')
        ++p;
    return p;
}

// The inner text of the first quoted string of text[from, to): [start, end), empty range when there is none.
bool firstQuoted(QStringView text, qsizetype from, qsizetype to, qsizetype* start, qsizetype* end)
{
    const qsizetype p1 = text.mid(from, to - from).indexOf(u'"');
    if (p1 < 0)
        return false;
    const qsizetype p2 = text.mid(from + p1 + 1, to - from - p1 - 1).indexOf(u'"');
    if (p2 <= 0)  // no closing quote, or nothing between the two
        return false;
    *start = from + p1 + 1;
    *end = from + p1 + 1 + p2;
    return true;
}

}  // namespace

int IsOneOfThem(QStringView word)
{
    for (size_t i = 0; i < kFindArr.size(); ++i) {
        // Letter case does not matter, so "PRINTSCREEN" matches; the result is the keyword's
        // index, or -1 for none.
        if (word.size() == kFindArr[i].size() && word.compare(kFindArr[i], Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QString GetSpecialSubstring(const QString& s, const QString& replacement, bool extractOnly)
{
    qsizetype start = 0;
    qsizetype end = 0;
    // With no quoted string, or only an empty one, the result is empty. For s = x "ab" y and
    // replacement cd, the result is x "cd" y; with extractOnly it is ab.
    if (!firstQuoted(s, 0, s.size(), &start, &end))
        return {};
    if (extractOnly)
        return s.mid(start, end - start);
    return s.left(start) + replacement + s.mid(end);
}

std::vector<Place> keywordPlaces(QStringView text)
{
    std::vector<Place> places;
    qsizetype caret = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    while (FindNextWord(text, caret, &start, &end)) {
        caret = end;
        const QStringView word = text.mid(start, end - start);
        // The length bounds match the shortest and longest keywords, four and sixteen letters, so
        // most words are skipped before the keyword list is searched.
        if (word.size() < 4 || word.size() > 16 || IsOneOfThem(word) < 0)
            continue;
        // The rest of the line; the search goes on behind it.
        const qsizetype lineEnd = lineEndFrom(text, end);
        qsizetype s = 0;
        qsizetype e = 0;
        // Only the first quoted string on the rest of the line counts, and an empty one gives no
        // place.
        if (firstQuoted(text, end, lineEnd, &s, &e))
            places.push_back({Kind::KeywordString, s, e});
        // A second keyword later on the same line is therefore never examined.
        caret = lineEnd;
    }
    return places;
}

std::vector<Place> commentPlaces(QStringView text)
{
    std::vector<Place> places;
    qsizetype from = 0;
    for (;;) {
        const qsizetype call = text.indexOf(u"AI_Output", from, Qt::CaseInsensitive);
        if (call < 0)
            break;
        const qsizetype afterCall = call + 9;
        // The comment is the first "//" after the call, even on a later line. Its place runs to
        // the line end and may be empty.
        const qsizetype slashes = text.indexOf(u"//", afterCall);
        if (slashes < 0)
            break;  // no comment anywhere below: neither this call nor a later one has a text
        const qsizetype start = slashes + 2;
        const qsizetype end = lineEndFrom(text, start);
        places.push_back({Kind::DialogueComment, start, end});
        from = end;
    }
    return places;
}

PlaceList findPlaces(const std::vector<QString>& documents, Transport transport)
{
    PlaceList list;
    auto addKind = [&](Kind kind) {
        for (int d = 0; d < int(documents.size()); ++d) {
            const auto places =
                kind == Kind::KeywordString ? keywordPlaces(documents[size_t(d)]) : commentPlaces(documents[size_t(d)]);
            for (const Place& p : places)
                list.entries.push_back({d, p});
        }
    };
    // All keyword strings of all documents come first, then all comments, each group in document
    // order. List lines are read and matched in this order.
    if (transport != Transport::CommentsOnly)
        addKind(Kind::KeywordString);
    if (transport != Transport::KeywordsOnly)
        addKind(Kind::DialogueComment);
    return list;
}

QStringList exportTexts(const std::vector<QString>& documents, Transport transport)
{
    QStringList lines;
    for (const PlaceList::Entry& e : findPlaces(documents, transport).entries)
        lines << documents[size_t(e.document)].mid(e.place.start, e.place.end - e.place.start);
    return lines;
}

QString joinList(const QStringList& lines, QStringView lineBreak)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += lineBreak;
    }
    return text;
}

ImportResult importTexts(const std::vector<QString>& documents, const QStringList& list, Transport transport)
{
    ImportResult result;
    const PlaceList places = findPlaces(documents, transport);
    result.places = int(places.entries.size());
    int counted = int(list.size());
    // Trailing empty lines are not counted. A list of 5 lines whose last 2 are empty counts 3;
    // with 2 places, 1 line is ignored.
    while (counted > 0 && list[counted - 1].isEmpty())
        --counted;
    result.listLines = counted;
    // A line that is empty in the list may be the text of a place (an empty comment), so it counts when a place
    // needs it.
    if (int(list.size()) < result.places) {
        result.error = QStringLiteral(
                           "The list has %1 lines, but the scripts have %2 places for texts. Nothing was "
                           "imported.")
                           .arg(list.size())
                           .arg(result.places);
        return result;
    }
    result.ignoredLines = std::max(0, counted - result.places);

    std::vector<std::vector<Edit>> edits(documents.size());
    for (int i = 0; i < result.places; ++i) {
        const PlaceList::Entry& e = places.entries[size_t(i)];
        QString line = list[i];
        if (e.place.kind == Kind::KeywordString) {
            // Quotes are removed from keyword strings because the text goes back between the
            // script's own quotes; comments keep their quotes.
            result.quotesRemoved += int(line.count(u'"'));
            line.remove(u'"');
        }
        edits[size_t(e.document)].push_back({e.place.start, e.place.end, line});
    }

    result.edits.resize(documents.size());
    result.texts.resize(documents.size());
    for (size_t d = 0; d < documents.size(); ++d) {
        std::vector<Edit>& docEdits = edits[d];
        // The stable sort keeps list order among places that share a start.
        std::stable_sort(docEdits.begin(), docEdits.end(),
                         [](const Edit& a, const Edit& b) { return a.start < b.start; });
        // A keyword string inside a comment that is replaced as a whole: the comment's text wins, as when the
        // two kinds are put back one after the other.
        std::vector<Edit> kept;
        for (const Edit& edit : docEdits) {
            // Example: a comment at [5,30) and a keyword string at [10,20) inside it. Sorted by
            // start, the comment comes first and the string is dropped. With equal starts, [5,10)
            // followed by [5,30), the longer place replaces the shorter one.
            if (!kept.empty() && edit.start < kept.back().end) {
                Edit& previous = kept.back();
                if (edit.end <= previous.end)
                    continue;  // inside the previous place
                if (previous.start >= edit.start && previous.end <= edit.end) {
                    previous = edit;  // the previous place lies inside this one
                    continue;
                }
                result.error = QStringLiteral("Two texts overlap in document %1 at offset %2; nothing was imported.")
                                   .arg(d + 1)
                                   .arg(edit.start);
                return result;
            }
            kept.push_back(edit);
        }
        const QString& original = documents[d];
        QString text;
        text.reserve(original.size() + original.size() / 8);
        qsizetype at = 0;
        for (const Edit& edit : kept) {
            const QStringView before = QStringView(original).mid(edit.start, edit.end - edit.start);
            text += QStringView(original).mid(at, edit.start - at);
            text += edit.text;
            at = edit.end;
            // Every kept place goes into the new text, but only places whose text differs are
            // counted and returned as edits.
            if (before != edit.text) {
                ++result.changedPlaces;
                result.edits[d].push_back(edit);
            }
        }
        text += QStringView(original).mid(at);
        result.texts[d] = std::move(text);
    }
    return result;
}

LineIndex::LineIndex(QStringView text)
{
    starts_.push_back(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone CR ends a line. In a CR LF pair only the LF starts a new line, so the pair counts
        // as one break.
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
            starts_.push_back(i + 1);
    }
}

LineColumn LineIndex::at(qsizetype offset) const
{
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const int line = int(it - starts_.begin()) - 1;
    return {line, int(offset - starts_[size_t(line)])};
}

}  // namespace Texts
