#include "language/Outline.h"

#include <string>
#include <string_view>

namespace {

bool isOutlineWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool endsWord(QChar c)
{
    return c == u' ' || c == u'(' || c == u')' || c == u';' || c == u',' || c == u'=';
}

// The keywords as they stand, upper case.
constexpr std::string_view kKeywords[OutlineCategoryCount] = {"CONST", "VAR", "FUNC", "PROTOTYPE", "INSTANCE", "CLASS"};

// Words are made of ASCII letters, digits and "_" only, so an ASCII comparison is the whole comparison.
bool isKeyword(QStringView word, std::string_view keyword)
{
    const auto n = qsizetype(keyword.size());
    if (word.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = word[i].unicode();
        if (c >= 'a' && c <= 'z')
            c = char16_t(c - 'a' + 'A');
        if (c != char16_t(keyword[i]))
            return false;
    }
    return true;
}

struct Reader {
    OutlineEntries entries;
    int category = -1;
    int toTake = 0;
    std::u16string word;  // appended to a character at a time: kept out of QString's out-of-line append

    // Hands the current word to the declaration reader and empties it (keeping its room for the next one).
    void TestWords()
    {
        if (word.empty())
            return;
        const QStringView view(word.data(), qsizetype(word.size()));
        if (toTake == 0) {
            for (int k = 0; k < OutlineCategoryCount; ++k) {
                if (isKeyword(view, kKeywords[k])) {
                    category = k;
                    toTake = OutlineWordsTaken(k);
                    entries.categories[k].append(view.toString());
                    break;
                }
            }
        } else {
            QString& entry = entries.categories[category].last();
            entry += u' ';
            entry += view;
            --toTake;
        }
        word.clear();
    }
};

}  // namespace

int OutlineEntries::total() const
{
    int sum = 0;
    for (const QStringList& list : categories)
        sum += int(list.size());
    return sum;
}

QString OutlineKeyword(int category)
{
    return category >= 0 && category < OutlineCategoryCount
               ? QString::fromLatin1(kKeywords[category].data(), qsizetype(kKeywords[category].size()))
               : QString();
}

int OutlineWordsTaken(int category)
{
    return category <= OutlineFunc ? 2 : 1;
}

OutlineEntries BuildOutlineEntries(QStringView text)
{
    Reader reader;
    reader.word.reserve(64);
    int phase = PHASEVOID;
    const qsizetype length = text.size();
    const auto next = [&](qsizetype i) { return i + 1 < length ? text[i + 1] : QChar(0); };
    // Skips a line break of one or two characters starting at i.
    const auto skipBreak = [&](qsizetype i) { return isBreak(next(i)) && next(i) != text[i] ? i + 2 : i + 1; };
    qsizetype i = 0;
    while (i < length) {
        const QChar c = text[i];
        const QChar n = next(i);
        switch (phase) {
        case PHASEVOID:
            if (isOutlineWordChar(c)) {
                // A run of word characters goes to the word at once.
                qsizetype end = i + 1;
                while (end < length && isOutlineWordChar(text[end]))
                    ++end;
                reader.word.append(reinterpret_cast<const char16_t*>(text.data() + i), size_t(end - i));
                i = end;
            } else if (isBreak(c)) {
                reader.TestWords();
                i = skipBreak(i);
            } else if (c == u'/' && n == u'*') {
                phase = PHASECOMLONG;
                i += 2;
            } else if (c == u'/' && n == u'/') {
                phase = PHASECOMSHORT;
                i += 2;
            } else {
                if (c == u'"')
                    phase = PHASESTRING;
                else if (endsWord(c))
                    reader.TestWords();
                ++i;
            }
            break;
        case PHASECOMSHORT:
            if (isBreak(c)) {
                reader.TestWords();
                i = skipBreak(i);
                phase = PHASEVOID;
            } else {
                // The rest of the line is comment.
                ++i;
                while (i < length && !isBreak(text[i]))
                    ++i;
            }
            break;
        case PHASECOMLONG:
            if (isBreak(c)) {
                reader.TestWords();
                i = skipBreak(i);
            } else if (c == u'*' && n == u'/') {
                i += 2;
                phase = PHASEVOID;
            } else {
                ++i;
                while (i < length && text[i] != u'*' && !isBreak(text[i]))
                    ++i;
            }
            break;
        case PHASESTRING:
            if (c == u'"') {
                phase = PHASEVOID;
                ++i;
            } else if (isBreak(c)) {
                // An unclosed string ends at its line end; the break itself is read as code.
                phase = PHASEVOID;
            } else {
                ++i;
                while (i < length && text[i] != u'"' && !isBreak(text[i]))
                    ++i;
            }
            break;
        }
    }
    reader.TestWords();
    return reader.entries;
}
