#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// The outline of one document: its declarations by kind, read by a small character lexer over the text that
// knows line comments, block comments and strings, and nothing of the help list or the scanner.

enum OutlineCategory : int {
    OutlineConst = 0,
    OutlineVar = 1,
    OutlineFunc = 2,
    OutlinePrototype = 3,
    OutlineInstance = 4,
    OutlineClass = 5,
    OutlineCategoryCount = 6,
};

// Lexer states.
enum OutlinePhase : int { PHASEVOID = 0, PHASECOMSHORT = 1, PHASECOMLONG = 2, PHASESTRING = 3 };

struct OutlineEntries {
    // Per category, the entries in the order found: the keyword as written and the words taken after it,
    // separated by blanks ("func void Init_Hero", "instance PC_Hero").
    std::array<QStringList, OutlineCategoryCount> categories;
    int total() const;
};

// Reads a document's text. Words are made of 0-9, A-Z, a-z and "_" only; a blank, "(", ")", ";", "," or "="
// and every line break end a word; all other characters are skipped without ending it ("var int arr[MAX];"
// gives "var int arrMAX"). A keyword (CONST, VAR, FUNC: two words taken; PROTOTYPE, INSTANCE, CLASS: one)
// starts an entry. A string that is not closed ends at its line end.
OutlineEntries BuildOutlineEntries(QStringView text);

// The keyword (upper case) and the number of words taken after it.
QString OutlineKeyword(int category);
int OutlineWordsTaken(int category);
