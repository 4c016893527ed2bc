#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// One Hunspell dictionary with the user's own words. Words are converted to and from the dictionary's own
// encoding (its SET line); answers are remembered per word, since script texts repeat their words a lot.
class Dictionary {
public:
    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Loads the two files; on failure the reason, and nothing changes.
    static std::unique_ptr<Dictionary> load(const QString& affPath, const QString& dicPath, QString* error);

    bool isKnown(const QString& word);
    QStringList suggest(const QString& word);

    // The personal word list: words added by the user count as known; one word per line, UTF-8.
    void addWord(const QString& word);
    // Known for this run only.
    void ignoreWord(const QString& word);
    QStringList personalWords() const;
    // Reads a list written by savePersonal; a missing file is an empty list.
    bool loadPersonal(const QString& path, QString* error = nullptr);
    // Empty on success, else why.
    QString savePersonal(const QString& path) const;

    QString encoding() const { return encoding_; }

private:
    struct Converter;
    bool encode(const QString& word, std::string& out) const;
    QString decode(const std::string& bytes) const;

    std::unique_ptr<Hunspell> hunspell_;
    std::unique_ptr<Converter> converter_;
    QString encoding_;
    QHash<QString, bool> cache_;
    QSet<QString> personal_;
    QSet<QString> ignored_;
};
