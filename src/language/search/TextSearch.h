#pragma once

#include "language/ScriptBuffer.h"

#include <QString>
#include <QStringView>

#include <vector>

// Option bits of the search and replace operations.
enum SearchOption : int {
    SEARCHMATCHCASE = 1,      // "Match Case"
    SEARCHWHOLEWORD = 2,      // "Whole Word"
    SEARCHBACKWARDS = 4,      // "Backwards"
    SEARCHENTIRESCOPE = 8,    // "Entire Scope": from the start (or end) of the text instead of the caret
    SEARCHSELECTEDONLY = 16,  // "Selected Only"
    SEARCHREPLACE = 32,       // replace the found occurrence
    SEARCHREPLACEALL = 64,    // replace all occurrences
    SEARCHPROMPT = 128,       // ask before replacing (the window keeps it off)
};

// The window's check boxes.
struct SearchChecks {
    bool matchCase = false;
    bool wholeWord = false;
    bool backwards = false;
    bool entireScope = false;
    bool selectedOnly = false;
    bool prompt = false;
};

// The option bits of the check boxes (bits 0-4 and 7); the replace operations add their own bits.
int MakeOptions(const SearchChecks& checks);

// Finds one text in another with the options' case and whole-word rules. A whole word is an occurrence with no
// letter, digit or "_" right before or after it. Without "Match Case" a text made of ASCII characters only
// ignores the case of ASCII letters; any other text ignores letter case the way Qt folds it.
class TextMatcher {
public:
    TextMatcher(QString what, int options);
    const QString& what() const { return what_; }
    bool isEmpty() const { return what_.isEmpty(); }
    // The first occurrence starting at or after `from` and ending at or before `to`, or -1.
    qsizetype findForward(QStringView text, qsizetype from, qsizetype to) const;
    // The last occurrence starting at or after `from` and ending at or before `to`, or -1.
    qsizetype findBackward(QStringView text, qsizetype from, qsizetype to) const;
    // Whether an occurrence between these two characters (0 at either end of the text) fits "Whole Word".
    bool boundariesFit(QChar before, QChar after) const;
    static bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

private:
    bool matchesAt(QStringView text, qsizetype at) const;
    bool wholeWordAt(QStringView text, qsizetype at) const;

    QString what_;
    bool matchCase_;
    bool wholeWord_;
    bool asciiFold_;
    char16_t firstLower_ = 0;
    char16_t firstUpper_ = 0;
};

// One replacement a search-and-replace made: `length` characters at `at` of the text as it was before the
// call became `text`. An editor that mirrors the buffer applies these (from the back) to keep its undo steps
// and the marks on untouched lines.
struct TextEdit {
    qsizetype at = 0;
    qsizetype length = 0;
    QString text;
};

// The editor's search-and-replace from the caret, with every option bit: finds (and selects) the next
// occurrence, or with SEARCHREPLACE replaces it, or with SEARCHREPLACEALL replaces every occurrence from the
// start point on. Returns how many occurrences were found or replaced (0 = none). An empty search text finds
// nothing. After a forward search the caret is at the end of the match (or of its replacement), so the next
// call continues after it. The replacements are added to `edits` in text order when it is given.
int SearchReplace(ScriptBuffer& buffer, const QString& what, const QString& replacement, int options,
                  std::vector<TextEdit>* edits = nullptr);

// "Search": from the caret; when nothing is found, once more from the start of the text (the end when
// searching backwards). True when something is selected.
bool SearchInDocument(ScriptBuffer& buffer, const QString& what, int options);
// "Replace": the next occurrence from the caret. True when one was replaced.
bool ReplaceInDocument(ScriptBuffer& buffer, const QString& what, const QString& replacement, int options,
                       std::vector<TextEdit>* edits = nullptr);
// "Replace All": every occurrence from the start of the text; returns how many.
int ReplaceAllInDocument(ScriptBuffer& buffer, const QString& what, const QString& replacement, int options,
                         std::vector<TextEdit>* edits = nullptr);
