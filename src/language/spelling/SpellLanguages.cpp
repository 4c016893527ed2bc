/*
 * Lists the spelling languages and finds a language's Hunspell files on disk. The table in all is
 * a function-local static, so the pointers find and byDictionary return stay valid for the rest of
 * the run. locate scans the folders from searchFolders for the .aff and .dic pair.
 */
#include "language/spelling/SpellLanguages.h"

#include <QDir>
#include <QFileInfo>

namespace SpellLanguages {

// The list order is the menu order, and value is what the settings store, so the values are not in
// sequence. Both Czech entries use cs_CZ and differ only in the pseudo flag.
const QList<SpellLanguage>& all()
{
    // clang-format off
    static const QList<SpellLanguage> list = {
        {0,  QStringLiteral("English US"),                   QStringLiteral("en_US")},
        {7,  QStringLiteral("English GB"),                   QStringLiteral("en_GB")},
        {1,  QStringLiteral("Deutsch DE"),                   QStringLiteral("de_DE")},
        {2,  QString::fromUtf8("Čeština CZ"),                QStringLiteral("cs_CZ")},
        {8,  QString::fromUtf8("Čeština PSEUDO"),            QStringLiteral("cs_CZ"), true},
        {3,  QString::fromUtf8("Slovenčina SK"),             QStringLiteral("sk_SK")},
        {5,  QStringLiteral("Polski PL"),                    QStringLiteral("pl_PL")},
        {4,  QString::fromUtf8("Pусский RU"),                QStringLiteral("ru_RU")},
        {6,  QString::fromUtf8("Français FR"),               QStringLiteral("fr_FR")},
        {9,  QString::fromUtf8("Español ES"),                QStringLiteral("es_ES")},
        {10, QStringLiteral("Italiano IT"),                  QStringLiteral("it_IT")},
        {11, QString::fromUtf8("Română RO"),                 QStringLiteral("ro_RO")},
        {12, QString::fromUtf8("Ελληνική GR"),               QStringLiteral("el_GR")},
        {13, QStringLiteral("Latinum LA"),                   QStringLiteral("la_LA")},
    };
    // clang-format on
    return list;
}

const SpellLanguage* find(int value, int interfaceLanguage)
{
    // Auto takes the interface language's number as the value. A number that matches no entry
    // gives null.
    if (value == Auto)
        value = interfaceLanguage;
    for (const SpellLanguage& l : all()) {
        if (l.value == value)
            return &l;
    }
    return nullptr;
}

const SpellLanguage* byDictionary(const QString& name)
{
    for (const SpellLanguage& l : all()) {
        // Pseudo entries are skipped, so "cs_CZ" resolves to the plain Czech entry.
        if (!l.pseudo && l.dictionary.compare(name, Qt::CaseInsensitive) == 0)
            return &l;
    }
    return nullptr;
}

QStringList systemFolders()
{
    return {QStringLiteral("/usr/share/hunspell/"), QStringLiteral("/usr/local/share/hunspell/"),
            QStringLiteral("/usr/share/myspell/")};
}

QStringList searchFolders(const QString& applicationFolder)
{
    // The program's folder comes first, so a bundled dictionary is used before a system one of the
    // same name.
    QStringList folders{QDir(applicationFolder).filePath(QStringLiteral("dict/Hunspell/"))};
    folders << systemFolders();
    return folders;
}

DictionaryFiles locate(const QString& dictionary, const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.exists())
            continue;
        // The game folder's files come in any letter case; so may the dictionary names.
        QString aff, dic;
        // Names are compared on completeBaseName without regard to case, so "EN_us.AFF" matches
        // "en_US". If several files match with different case, the last one listed wins.
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files)) {
            if (fi.completeBaseName().compare(dictionary, Qt::CaseInsensitive) != 0)
                continue;
            if (fi.suffix().compare(QLatin1String("aff"), Qt::CaseInsensitive) == 0)
                aff = fi.filePath();
            else if (fi.suffix().compare(QLatin1String("dic"), Qt::CaseInsensitive) == 0)
                dic = fi.filePath();
        }
        // A folder holding only one of the two files is passed over. With no complete pair in any
        // folder, both paths stay empty and found() is false.
        if (!aff.isEmpty() && !dic.isEmpty())
            return {aff, dic};
    }
    return {};
}

}  // namespace SpellLanguages
