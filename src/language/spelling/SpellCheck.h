#pragma once

#include "language/spelling/Dictionary.h"
#include "language/spelling/SpellLanguages.h"
#include "language/spelling/SpellScanner.h"

#include <QStringList>

#include <functional>
#include <memory>

// What one check found: the misspelled words in the order they were met, each once (the marker's term
// list), and every place the walk met one.
struct SpellCheckResult {
    QStringList terms;
    QList<SpellWord> places;
};

// The checker (`CheckActualFile`) over a text: words of the chosen regions in lines [firstLine, lastLine]
// that are longer than one character and that `isKnown` does not know.
SpellCheckResult checkSpelling(QStringView text, const SpellRegions& regions, int firstLine, int lastLine,
                               const std::function<bool(const QString&)>& isKnown);

// A loaded language: its dictionary, the letter conversion of "Čeština PSEUDO" and the personal list.
class SpellLanguageSession {
public:
    // Loads the language's dictionary from the first folder that holds it. Null with the reason on failure.
    static std::unique_ptr<SpellLanguageSession> open(const SpellLanguage& language, const QStringList& folders,
                                                      QString* error);

    const SpellLanguage& language() const { return language_; }
    Dictionary& dictionary() { return *dictionary_; }
    // `IsKnownWord`: words written with substitute letters are looked up as Czech.
    bool IsKnownWord(const QString& word);
    // `Suggest`: for PSEUDO, the suggestions come back in substitute letters, ready to insert.
    QStringList Suggest(const QString& word);
    QString dictionaryPath() const { return dicPath_; }

private:
    SpellLanguage language_;
    std::unique_ptr<Dictionary> dictionary_;
    QString dicPath_;
};
