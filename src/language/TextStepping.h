#pragma once

#include "language/ScriptBuffer.h"

#include <QString>
#include <QStringView>

#include <array>
#include <string_view>

// Small helpers that step through script text on a buffer with caret and selection. The scanner is built
// from them, and the syntax checks and generators reuse them.

namespace text_stepping_detail {
constexpr std::array<bool, 128> makeWordTable()
{
    std::array<bool, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[size_t(c)] = true;
    for (char c : std::string_view(" \t\r\n!\"'()*+,-./:;<=>?@[\\]^{|}"))
        table[size_t(c)] = false;
    return table;
}
inline constexpr std::array<bool, 128> kWordTable = makeWordTable();
}  // namespace text_stepping_detail

// Word characters: everything but blanks (space, tab), line breaks and the break characters
// ! " ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ { | }. Letters, digits, "_", # $ % & ~ ` and every
// character from 128 up are word characters.
inline bool IsWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 128 || text_stepping_detail::kWordTable[u];
}

// The text without the characters 3 to 13 (tab, line feed and carriage return among them).
QString CheckStringBadChars(QStringView text);
// True when CheckStringBadChars would leave nothing of `text`.
bool IsOnlyBadChars(QStringView text);

// Finds `what` at or after the caret, ignoring letter case; selects it with the caret at its end.
// Without a match caret and selection stay as they are.
bool SearchForward(ScriptBuffer& buffer, QStringView what);

// Where the next word after `caret` lies: the word under the caret is skipped (only a word at the very start
// of the text counts from there), then blanks, break characters and line breaks. False at the end of the text.
bool FindNextWord(QStringView text, qsizetype caret, qsizetype* start, qsizetype* end);

// Selects the next word after the caret (caret at its end). Words made only of the characters
// CheckStringBadChars removes are passed over. False when the text holds no further word.
bool SynSelectNextWord(ScriptBuffer& buffer);

// Selects from the caret to the end of its line; the caret ends at the line end.
void SynSelectToEndOfLine(ScriptBuffer& buffer);

// Modes of SynOverwriteFileWithoutCommentary.
enum CommentRemoval : int {
    TOEBOTH = 0,   // block and line comments
    TOELONG = 1,   // block comments only
    TOESHORT = 2,  // line comments only
};

// Removes comments in place. Block comments ("/*" up to the following "*/") become blanks, their line
// breaks kept, so every position outside them keeps its line and column; a "/*" without a following "*/"
// stays. Then the rest of each line after a "//" is deleted (the "//" stays). The caret goes to the start.
void SynOverwriteFileWithoutCommentary(ScriptBuffer& buffer, int mode);
QString OverwriteWithoutCommentary(QStringView text, int mode);

// The scanner's own comment removal, in this order: first the rest of every line after its first "//" is
// deleted (the "//" stays); then every "/*" up to the following "*/" is deleted with the line breaks
// inside, joining the lines around it. A "*/" after a "//" is gone by then, so a block comment runs on to
// the next "*/". A "/*" without a following "*/" stays.
QString RemoveScannerComments(QStringView text);
