#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The spelling languages: the value stored in the settings, the menu caption (which is also the status
// label's text) and the dictionary's name.
struct SpellLanguage {
    int value;
    QString caption;
    QString dictionary;   // "de_DE"
    bool pseudo = false;  // Czech written with substitute letters
};

namespace SpellLanguages {

constexpr int Auto = -1;
constexpr int CzechPseudo = 8;

// Every language in menu order.
const QList<SpellLanguage>& all();
// The language of a value; "Auto" (-1) follows the interface language. Null for values that name none.
const SpellLanguage* find(int value, int interfaceLanguage);
// By dictionary name ("de_DE", case does not matter), for the command line.
const SpellLanguage* byDictionary(const QString& name);

// Where a dictionary is looked for, in order: the program's own "dict/Hunspell/" folder, then the system's
// Hunspell folders.
QStringList searchFolders(const QString& applicationFolder);
QStringList systemFolders();

struct DictionaryFiles {
    QString aff;
    QString dic;
    bool found() const { return !aff.isEmpty(); }
};
// The first folder holding both files of the dictionary.
DictionaryFiles locate(const QString& dictionary, const QStringList& folders);

}  // namespace SpellLanguages
