#pragma once

#include <QString>

#include <array>

// The NPC appearance updater's view of a script: the first B_SetNpcVisual call and its five values after `self`
// (gender, head, face, body texture, armour), where they stand, and how they are written back.

using NpcVisualValues = std::array<QString, 5>;  // gender, head, face, body texture, armour

struct NpcVisualCall {
    bool found = false;
    NpcVisualValues words;              // as written; the head without its quotes
    std::array<qsizetype, 5> starts{};  // where each word starts in the text
};

// Finds the first call of B_SetNpcVisual (the whole word, any letter case) outside comments and strings and reads
// its arguments up to the closing ")". It counts only when it has exactly six arguments, each one word or one
// string, the first being `self`; otherwise (or without any call) `found` is false. A commented-out call is no
// call.
NpcVisualCall findNpcVisualCall(const QString& text);

// The text with the five words of `call` replaced by `values`; quotes, commas, blanks and line breaks stay.
// The text itself when no call was found.
QString replaceNpcVisualWords(const QString& text, const NpcVisualCall& call, const NpcVisualValues& values);

// The call for the clipboard: one line, or five lines (the call's start with the gender, then one value a line).
QString npcVisualCallText(const NpcVisualValues& values, bool oneLine);
