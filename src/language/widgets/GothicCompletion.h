#pragma once

#include "language/HelpList.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

#include <Qsci/qsciscintilla.h>

// The completion list of the game's scripts, bound to one editor at a time (the current document's, when its
// completion kind is Gothic Scripts). Ctrl+Space opens it for the word before the caret; the list holds only
// the words that begin with the current word (letter case ignored) and filters again as the word grows or
// shrinks. While it is open, Right takes the character after the caret into the word and Left gives the last
// one back; "(", ")", "[", "]" and "." end the word and close the list.
class GothicCompletion : public QObject {
    Q_OBJECT
public:
    explicit GothicCompletion(QObject* parent = nullptr);

    // The keywords (as the scripts write them: lower case), both word lists and the names of the help list
    // that are in neither, sorted with letter case ignored; a name whose spelling differs is kept twice.
    static QStringList BuildCompletionWords(const QStringList& keywords, const QStringList& constants,
                                            const QStringList& objects, const THelpList* helpList = nullptr);
    // The vocabulary shipped in the data folder, with the help list's names.
    static QStringList CompletionWordsFromDataFolder(const QString& dataFolder, const THelpList* helpList = nullptr);

    void setWords(const QStringList& words);
    // Where the words come from: they are built the first time the list is needed (or by buildWords()), not
    // when the source is set, so a start-up or a rescan does not wait for the sorting of tens of thousands
    // of names. A later source replaces the words.
    void setWordSource(std::function<QStringList()> source);
    // Builds the words from the source now, if they are not built yet.
    void buildWords();
    const QStringList& words();

    // Binds the list to `editor`, or to none with nullptr; a list open in the former editor closes.
    void bind(QsciScintilla* editor);
    QsciScintilla* boundEditor() const { return editor_; }

    // Opens the list for the word before the caret (what Ctrl+Space does). False when nothing matches.
    bool open();
    bool isOpen() const;
    QString currentWord() const { return word_; }
    // The words the open list shows.
    const QStringList& shownWords() const { return shown_; }

    // Right and Left while the list is open.
    void KeyNextChar();
    void KeyPrevChar();

    static constexpr int kVisibleLines = 12;
    static constexpr int kWidthPixels = 262;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool show();
    void charAdded();

    QStringList words_;
    std::function<QStringList()> source_;
    QStringList shown_;
    QString word_;
    QPointer<QsciScintilla> editor_;
    QMetaObject::Connection charAdded_;
};
