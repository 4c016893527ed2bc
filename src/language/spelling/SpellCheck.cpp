/*
 * Checks a text's words against a dictionary and opens a language's dictionary, bridging the
 * substitute-letter form of Czech to the plain Czech dictionary. checkSpelling lets walkSpellWords
 * find the words and keeps only those isKnown rejects.
 */
#include "language/spelling/SpellCheck.h"

#include "language/spelling/Letters.h"

#include <QSet>

SpellCheckResult checkSpelling(QStringView text, const SpellRegions& regions, int firstLine, int lastLine,
                               const std::function<bool(const QString&)>& isKnown)
{
    SpellCheckResult result;
    QSet<QString> seen;
    walkSpellWords(text, regions, firstLine, lastLine, [&](const SpellWord& w) {
        // One-character words are skipped before isKnown is asked, so they never reach it.
        if (w.word.size() <= 1 || isKnown(w.word))
            return;
        result.places.append(w);
        // Every occurrence goes into places, while terms keeps each word once, in first-met order.
        if (!seen.contains(w.word)) {
            seen.insert(w.word);
            result.terms.append(w.word);
        }
    });
    return result;
}

std::unique_ptr<SpellLanguageSession> SpellLanguageSession::open(const SpellLanguage& language,
                                                                 const QStringList& folders, QString* error)
{
    const SpellLanguages::DictionaryFiles files = SpellLanguages::locate(language.dictionary, folders);
    if (!files.found()) {
        if (error)
            *error = QStringLiteral("No dictionary %1 found (looked in %2).")
                         .arg(language.dictionary, folders.join(QStringLiteral(", ")));
        return nullptr;
    }
    // On failure Dictionary::load fills error itself, and that reason is passed on.
    auto dictionary = Dictionary::load(files.aff, files.dic, error);
    if (!dictionary)
        return nullptr;
    auto session = std::unique_ptr<SpellLanguageSession>(new SpellLanguageSession);
    session->language_ = language;
    session->dictionary_ = std::move(dictionary);
    session->dicPath_ = files.dic;
    return session;
}

bool SpellLanguageSession::IsKnownWord(const QString& word)
{
    // For the pseudo language, substitute letters are turned into Czech ones before the lookup.
    return dictionary_->isKnown(language_.pseudo ? RuneshiftConvertTo(word, false) : word);
}

QStringList SpellLanguageSession::Suggest(const QString& word)
{
    if (!language_.pseudo)
        return dictionary_->suggest(word);
    QStringList list;
    // Suggestions are made for the Czech form, and each one is converted back to substitute
    // letters.
    for (const QString& s : dictionary_->suggest(RuneshiftConvertTo(word, false)))
        list << RuneshiftConvertTo(s, true);
    return list;
}
