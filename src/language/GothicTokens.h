#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

// The tokenizer of the Gothic highlighter, without any editor: it styles the UTF-8 bytes of one line at a
// time, carrying an open block comment from line to line.
//
// - Comments: "/*" ... "*/" and "(*" ... "*)" (both may span lines), "//" to the line end; a comment starts
//   only where a token starts, so "a//b" is one word.
// - Strings: from a double quote to the next one or the line end.
// - Words start with a letter, "_" or a non-ASCII byte and run over every printable ASCII character ("!" to
//   "~") and every non-ASCII byte, so a word ends only at a blank or the line end: "if(x)" is one word.
// - Numbers start with a digit and run over digits, letters, "_" and ".".
// - Any other printable character is a one-character symbol, "{" and "}" included.
enum GothicStyle : int {
    GothicDefault = 0,       // blanks and control characters
    GothicComment = 1,       // "//" line comments
    GothicBlockComment = 2,  // "/*" ... "*/"
    GothicParenComment = 3,  // "(*" ... "*)"
    GothicString = 4,
    GothicKeyword = 5,
    GothicConstant = 6,
    GothicObject = 7,
    GothicNumber = 8,
    GothicSymbol = 9,
    GothicIdentifier = 10,    // a word in no list
    GothicVariable = 11,      // fixed colour; the script language has no "$" variables, so nothing gets it
    GothicPreprocessor = 12,  // fixed colour; no preprocessor detection, so nothing gets it
    GothicStyleCount = 13,
};

// The three word lists, matched with the letter case of ASCII letters ignored.
class GothicVocabulary {
public:
    void setWords(const QStringList& keywords, const QStringList& constants, const QStringList& objects);
    // Keywords from ScriptKeywords() and the two lists shipped in the data folder ("highlight_constants.txt",
    // "highlight_objects.txt"); a list that cannot be read stays empty and its reason goes to `errors`.
    static GothicVocabulary fromDataFolder(const QString& dataFolder, QStringList* errors = nullptr);

    // GothicKeyword, GothicConstant, GothicObject or GothicIdentifier.
    int classify(QByteArrayView word) const;
    int size() const { return int(words_.size()); }

private:
    QHash<QByteArray, int> words_;  // upper-cased UTF-8 -> style
};

// Styles `length` bytes of one line (its line break may be included). `state` is the block comment open at the
// line's start (0, GothicBlockComment or GothicParenComment); the result is the one open at its end.
// `styles` receives one style per byte.
int StyleGothicLine(const char* text, int length, int state, const GothicVocabulary& words, std::uint8_t* styles);

// Braces of one styled line that count for folding: those styled as symbols.
struct BraceCount {
    int opened = 0;
    int closed = 0;
};
BraceCount CountFoldBraces(const char* text, int length, const std::uint8_t* styles);
