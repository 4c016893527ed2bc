#pragma once

#include "language/HelpList.h"

#include <QString>
#include <QStringView>

class LanguageText;

// The texts of the look-up services (hover hint, object information, description panel), built from the help
// list and the descriptions without any window.

namespace Lang {
enum LookupLine : int {
    ObjectUnknown = 356,             // + ": " + word
    ObjectDescribedOnly = 357,       // + ": " + word
    ObjectDescriptionHeading = 358,  // + ": "
    ObjectFileHeading = 359,         // + ": "
    HintKindVar = 598,               // 598..603: var, const, func, prototype, instance, class; + ":"
    HintDescriptionHeading = 604,    // + ":"
    HintFileHeading = 605,           // + ":"
};
}  // namespace Lang

// The line of a language file, or the built-in English text where the file has none.
QString LangLineOr(const LanguageText& language, int line, const char* english);

// The word of `line` that contains the character at `index` (word characters as the text stepper knows them);
// `start` receives where it begins. Empty when the character there is no word character.
QString WordAt(QStringView line, qsizetype index, qsizetype* start = nullptr);

// "const int MAX = 5;": FIRST, SECOND (when not empty), THIRD and FOURTH, joined by blanks.
QString HelpItemDeclaration(const THelpItem& item);
// The language text of an item's kind ("Function"), from FIRST upper-cased; empty for an unknown keyword.
QString HelpItemKindText(const THelpItem& item, const LanguageText& language);

struct HoverHint {
    QString text;  // lines separated by "\n"; empty: no hint
    int width = 600;
    int height = 150;
};
HoverHint BuildHoverHint(const THelpList& list, const TDescriptions& descriptions, QStringView word,
                         const LanguageText& language);

struct ObjectInformation {
    QString title;
    QStringList lines;  // the information text
    int index = -1;     // the help-list item shown, -1 when the word is not in the help list
    bool definitionEnabled = false;
};
ObjectInformation BuildObjectInformation(const THelpList& list, const TDescriptions& descriptions, QStringView word,
                                         const LanguageText& language);
