#include "language/Outline.h"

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

struct Reader {
    OutlineEntries entries;
    int category = -1;
    int toTake = 0;
    QString word;

    // Hands the current word to the declaration reader and empties it.
    void TestWords()
    {
        if (word.isEmpty())
            return;
        if (toTake == 0) {
            const QString upper = word.toUpper();
            for (int k = 0; k < OutlineCategoryCount; ++k) {
                if (upper == OutlineKeyword(k)) {
                    category = k;
                    toTake = OutlineWordsTaken(k);
                    entries.categories[k].append(word);
                    break;
                }
            }
        } else {
            entries.categories[category].last() += u' ' + word;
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
    static const char* const keywords[OutlineCategoryCount] = {"CONST",     "VAR",      "FUNC",
                                                               "PROTOTYPE", "INSTANCE", "CLASS"};
    return category >= 0 && category < OutlineCategoryCount ? QString::fromLatin1(keywords[category]) : QString();
}

int OutlineWordsTaken(int category)
{
    return category <= OutlineFunc ? 2 : 1;
}

OutlineEntries BuildOutlineEntries(QStringView text)
{
    Reader reader;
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
            if (isBreak(c)) {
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
                else if (isOutlineWordChar(c))
                    reader.word += c;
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
            }
            break;
        }
    }
    reader.TestWords();
    return reader.entries;
}
