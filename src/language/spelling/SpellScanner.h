#pragma once

#include <QList>
#include <QString>
#include <QStringView>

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
