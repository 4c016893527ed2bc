#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <functional>

// Which parts of a script the spell check reads.
struct SpellRegions {
    bool code = false;  // the body outside comments and strings
    bool strings = true;
    bool lineComments = true;   // "// ..."
    bool blockComments = true;  // "/* ... */"

    static SpellRegions everything() { return {true, true, true, true}; }
};

// A word the walk handed over: its text, its line (counted from 0 in the walked text) and where it starts.
struct SpellWord {
    QString word;
    int line = 0;
    qsizetype offset = 0;
};

// Walks script text the way the spell check reads it: four states (code, line comment, block comment,
// string), words made of letters, digits, "_" and every character from 128 up, an apostrophe inside a word
// ("don't") kept, and only words of the chosen regions whose line lies in [firstLine, lastLine] handed over.
// The walk stops after lastLine. One-letter words are handed over too; the checker skips them.
void walkSpellWords(QStringView text, const SpellRegions& regions, int firstLine, int lastLine,
                    const std::function<void(const SpellWord&)>& handOver);

// Word characters of the walk.
bool isSpellWordChar(QChar c);

// Every whole-word occurrence (the characters on both sides are not word characters) of a term in the
// text, as (offset, length).
struct TextRange {
    qsizetype offset = 0;
    qsizetype length = 0;
    bool operator==(const TextRange&) const = default;
};
QList<TextRange> wholeWordOccurrences(QStringView text, QStringView term);

// How the editor sorts characters for its whole-word search. A whole word starts where the class changes
// (or at the text's start) and ends where it changes again (or at the text's end); only word and punctuation
// characters can start or end one.
enum class EditorCharClass : unsigned char { Space, NewLine, Word, Punctuation };
// The classes of the ASCII characters as the editor has them set; characters from 128 up take theirs from
// their Unicode category (letters, digits and marks are word characters).
using EditorAsciiClasses = std::array<EditorCharClass, 128>;
// The editor's default: letters, digits and "_" make words, control characters and the space are space.
EditorAsciiClasses defaultEditorAsciiClasses();

// Every whole-word, case-sensitive occurrence of each term in the byte range [from, to) of UTF-8 text, the
// very places the editor's own whole-word search finds when run term by term over that range (one term's
// occurrences never overlap), as byte ranges. One pass over the text, whatever the number of terms.
QList<TextRange> editorWholeWordMatches(QByteArrayView utf8, qsizetype from, qsizetype to, const QStringList& terms,
                                        const EditorAsciiClasses& ascii);
