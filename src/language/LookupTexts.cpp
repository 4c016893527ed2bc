/*
 * Builds the look-up texts for a word: its hover hint and its object information. Both are drawn
 * from the help-list entry found for the word and from its separate description. Each heading
 * comes from the language file, with a built-in English fallback through LangLineOr.
 */
#include "language/LookupTexts.h"

#include "core/Language.h"
#include "language/TextStepping.h"

#include <algorithm>

QString LangLineOr(const LanguageText& language, int line, const char* english)
{
    const QString text = language.GetLangString(line);
    // An empty language line counts as missing, so a translation cannot blank a heading.
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

QString WordAt(QStringView line, qsizetype index, qsizetype* start)
{
    // An out-of-range index or a non-word character gives an empty word and leaves `start`
    // untouched.
    if (index < 0 || index >= line.size() || !IsWordChar(line[index]))
        return {};
    // The range [from, to) is the longest run of characters accepted by IsWordChar around index.
    qsizetype from = index;
    while (from > 0 && IsWordChar(line[from - 1]))
        --from;
    qsizetype to = index;
    while (to < line.size() && IsWordChar(line[to]))
        ++to;
    if (start)
        *start = from;
    return line.mid(from, to - from).toString();
}

QString HelpItemDeclaration(const THelpItem& item)
{
    QString line = item.FIRST + u' ';
    if (!item.SECOND.isEmpty())
        line += item.SECOND + u' ';
    return line + item.THIRD + u' ' + item.FOURTH;
}

QString HelpItemKindText(const THelpItem& item, const LanguageText& language)
{
    static const char* const kinds[] = {"VAR", "CONST", "FUNC", "PROTOTYPE", "INSTANCE", "CLASS"};
    static const char* const english[] = {"Variable", "Constant", "Function", "Prototype", "Instance", "Class"};
    const QString upper = item.FIRST.toUpper();
    for (int k = 0; k < 6; ++k)
        if (upper == QLatin1String(kinds[k]))
            return LangLineOr(language, Lang::HintKindVar + k, english[k]);
    return {};
}

HoverHint BuildHoverHint(const THelpList& list, const TDescriptions& descriptions, QStringView word,
                         const LanguageText& language)
{
    HoverHint hint;
    if (word.isEmpty())
        return hint;
    // Both sources are consulted, since the word may be in either, both or neither.
    const int i = list.GetHelpListItemIndex(word);
    const QString d = descriptions.GetDescription(word);
    const QString descriptionHeading = LangLineOr(language, Lang::HintDescriptionHeading, "Description") + u':';
    QStringList lines;
    // With neither a help-list entry nor a description, the empty text means no hint is shown.
    if (i < 0 && d.isEmpty())
        return hint;
    // Description only: the heading and the text, with no kind, declaration or file.
    if (i < 0) {
        lines << descriptionHeading << d;
    } else {
        const THelpItem& item = list.ITEMS[std::size_t(i)];
        lines << HelpItemKindText(item, language) + u':' << HelpItemDeclaration(item);
        if (!d.isEmpty())
            lines << QString() << descriptionHeading << d;
        // The scanner stores FILEPATH with a trailing separator, so plain concatenation gives the
        // full path.
        lines << QString() << LangLineOr(language, Lang::HintFileHeading, "File") + u':'
              << item.FILEPATH + item.FILENAME;
    }
    hint.text = lines.join(u'\n');
    // The height grows only for a declared word that also has a description, counting at least 120
    // characters: a 300-character description gives 150 + 150 = 300, a 40-character one 150 + 60 =
    // 210. Otherwise the height stays 150, and the width always keeps its default.
    const int w = (i >= 0 && !d.isEmpty()) ? std::max(int(d.size()), 120) : 0;
    hint.height = 150 + w / 2;
    return hint;
}

ObjectInformation BuildObjectInformation(const THelpList& list, const TDescriptions& descriptions, QStringView word,
                                         const LanguageText& language)
{
    ObjectInformation info;
    const int i = list.GetHelpListItemIndex(word);
    const QString d = descriptions.GetDescription(word);
    // The description line comes first and is added even when the description is empty.
    info.lines << LangLineOr(language, Lang::ObjectDescriptionHeading, "Description") + QStringLiteral(": ") + d;
    if (i < 0) {
        // An undeclared word keeps index -1 and the definition action disabled; the title tells a
        // described word from an unknown one.
        info.title =
            (d.isEmpty() ? LangLineOr(language, Lang::ObjectUnknown, "Unknown object")
                         : LangLineOr(language, Lang::ObjectDescribedOnly, "Undeclared object with description")) +
            QStringLiteral(": ") + word.toString();
        return info;
    }
    const THelpItem& item = list.ITEMS[std::size_t(i)];
    info.index = i;
    info.definitionEnabled = true;
    info.title = item.FIRST + u' ';
    // Unlike HelpItemDeclaration, SECOND is left out when it has one character, not only when it
    // is empty.
    if (item.SECOND.size() > 1)
        info.title += item.SECOND + u' ';
    info.title += item.THIRD + u' ' + item.FOURTH;
    info.lines << LangLineOr(language, Lang::ObjectFileHeading, "File") + QStringLiteral(": ") + item.FILEPATH +
                      item.FILENAME;
    return info;
}
