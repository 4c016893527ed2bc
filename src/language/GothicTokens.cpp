/*
 * Turns the UTF-8 bytes of one script line into one style byte per byte, and counts the fold
 * braces among them. A GothicVocabulary maps upper-cased words to the keyword, constant or object
 * style, and fromDataFolder fills it from ScriptKeywords and two word list files. StyleGothicLine
 * takes the comment state left by the previous line and returns the state for the next one, so
 * lines must be styled in order. CountFoldBraces then reads the styles that call wrote, so both
 * must cover the same bytes.
 */
#include "language/GothicTokens.h"

#include "language/WordLists.h"

#include <QDir>

namespace {

// Only a to z are raised, so "Hero" matches "HERO", but non-ASCII letters keep their case and must
// match exactly.
QByteArray upperAscii(QByteArrayView word)
{
    QByteArray upper(word.data(), word.size());
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

bool isLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
bool isWordByte(unsigned char c)
{
    // Space, DEL and control bytes are the only bytes that end a word.
    return (c >= 0x21 && c <= 0x7E) || c >= 0x80;
}
bool isNumberByte(unsigned char c)
{
    return isDigit(c) || isLetter(c) || c == '_' || c == '.';
}

}  // namespace

void GothicVocabulary::setWords(const QStringList& keywords, const QStringList& constants, const QStringList& objects)
{
    words_.clear();
    words_.reserve(objects.size() + constants.size() + keywords.size());
    // Objects first, keywords last: should a name ever stand in two lists, the keyword wins, then the constant.
    for (const QString& w : objects)
        words_.insert(upperAscii(w.toUtf8()), GothicObject);
    for (const QString& w : constants)
        words_.insert(upperAscii(w.toUtf8()), GothicConstant);
    for (const QString& w : keywords)
        words_.insert(upperAscii(w.toUtf8()), GothicKeyword);
}

GothicVocabulary GothicVocabulary::fromDataFolder(const QString& dataFolder, QStringList* errors)
{
    QString error;
    const QDir dir(dataFolder);
    const QStringList constants = ReadWordList(dir.filePath(FILENAMEWORDSCONSTANTS), &error);
    if (!error.isEmpty() && errors)
        errors->append(error);
    // Cleared so that a failure to read the constants list is not reported a second time after the
    // objects list.
    error.clear();
    const QStringList objects = ReadWordList(dir.filePath(FILENAMEWORDSOBJECTS), &error);
    if (!error.isEmpty() && errors)
        errors->append(error);
    GothicVocabulary vocabulary;
    vocabulary.setWords(ScriptKeywords(), constants, objects);
    return vocabulary;
}

int GothicVocabulary::classify(QByteArrayView word) const
{
    return words_.value(upperAscii(word), GothicIdentifier);
}

int StyleGothicLine(const char* text, int length, int state, const GothicVocabulary& words, std::uint8_t* styles)
{
    // Reads past the end as 0, so the two-byte checks at i + 1 and j + 1 need no bounds test and
    // never match on the last byte.
    const auto at = [&](int i) -> unsigned char { return i < length ? static_cast<unsigned char>(text[i]) : 0; };
    const auto fill = [&](int from, int to, int style) {
        for (int k = from; k < to; ++k)
            styles[k] = std::uint8_t(style);
    };
    int i = 0;
    while (i < length) {
        if (state == GothicBlockComment || state == GothicParenComment) {
            const unsigned char close = state == GothicBlockComment ? '/' : ')';
            int j = i;
            while (j < length && !(at(j) == '*' && at(j + 1) == close))
                ++j;
            if (j < length) {
                fill(i, j + 2, state);
                i = j + 2;
                state = 0;
            } else {
                fill(i, length, state);
                i = length;
            }
            continue;
        }
        const unsigned char c = at(i);
        const unsigned char n = at(i + 1);
        if (c == '/' && n == '/') {
            fill(i, length, GothicComment);
            i = length;
        } else if (c == '/' && n == '*') {
            fill(i, i + 2, GothicBlockComment);
            state = GothicBlockComment;
            i += 2;
        } else if (c == '(' && n == '*') {
            fill(i, i + 2, GothicParenComment);
            state = GothicParenComment;
            i += 2;
        } else if (c == '"') {
            int j = i + 1;
            // A string stops before a line break, so an unterminated string is never carried to
            // the next line.
            while (j < length && at(j) != '"' && at(j) != '\r' && at(j) != '\n')
                ++j;
            if (at(j) == '"')
                ++j;
            fill(i, j, GothicString);
            i = j;
        } else if (isDigit(c)) {
            int j = i + 1;
            while (j < length && isNumberByte(at(j)))
                ++j;
            fill(i, j, GothicNumber);
            i = j;
        } else if (isLetter(c) || c == '_' || c >= 0x80) {
            int j = i + 1;
            while (j < length && isWordByte(at(j)))
                ++j;
            fill(i, j, words.classify(QByteArrayView(text + i, j - i)));
            i = j;
        } else if (c >= 0x21 && c <= 0x7E) {
            fill(i, i + 1, GothicSymbol);
            ++i;
        } else {
            // Blanks, control bytes and DEL end up here.
            fill(i, i + 1, GothicDefault);
            ++i;
        }
    }
    return state;
}

// Braces inside comments, strings or words are not styled as symbols and are not counted. For
// example, "{ }" gives opened 0 and closed 0, while "} {" gives closed 1 and opened 1.
BraceCount CountFoldBraces(const char* text, int length, const std::uint8_t* styles)
{
    BraceCount count;
    for (int i = 0; i < length; ++i) {
        if (styles[i] != GothicSymbol)
            continue;
        if (text[i] == '{')
            ++count.opened;
        else if (text[i] == '}') {
            if (count.opened > 0)
                --count.opened;  // a brace closed on its own line does not change the depth
            else
                ++count.closed;
        }
    }
    return count;
}
