#pragma once

#include "core/BackgroundLoad.h"
#include "language/HelpList.h"

#include <QWidget>

#include <functional>
#include <memory>

class CaptionRegistry;
class DocumentTabs;
class LanguageText;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QsciScintilla;

// The lower panel of the main window with its two areas:
// - object information (F1): the declaration of the word at the caret from the help list, its description and
//   its file, with "Definition", "Rescan" and "Close"; the title is clickable like "Definition";
// - object description (F2): the user's one-line description of the word, with "Close", "Save" and "Erase".
// The panel also owns the symbol database's loading at start-up and the rescan.
class ObjectPanel : public QWidget {
    Q_OBJECT
public:
    ObjectPanel(THelpList& helpList, TDescriptions& descriptions, DocumentTabs& documents, CaptionRegistry& captions,
                const LanguageText& language, QString applicationFolder, QWidget* parent = nullptr);
    ~ObjectPanel() override;

    // The active game folder, asked when "Rescan" is pressed (the scripts are below it).
    std::function<QString()> gameFolder;
    // The ANSI code page for unmarked script files that are not UTF-8 (0: the system's).
    std::function<int()> ansiCodePage;

    // Start-up: the help list and then the descriptions from the data folder. A missing file leaves a table
    // empty; a damaged one leaves it as it was and its reason is returned.
    QStringList loadSymbolDatabase();
    // The same on a thread of its own: the tables are taken into use, and `loaded` called with the problems,
    // once the files are read. Whatever reads the tables waits for the load first (`waitForSymbolDatabase`), so
    // nothing ever looks up a name in a half-loaded or not yet loaded database.
    void loadSymbolDatabaseInBackground(std::function<void(const QStringList& problems)> loaded);
    void waitForSymbolDatabase();
    bool symbolDatabaseLoading() const { return loading_.running(); }

    // F1 and F2 on the current document's editor. False when there is no word at the caret.
    bool showObjectInformation();
    bool showObjectDescription();
    // "Definition" (and the title label): opens the declaring file of help-list item `index` (or activates its
    // tab) and selects the first whole-word occurrence of the name.
    void goToDefinition(int index);
    void definition();
    // "Rescan": asks for the folder (starting at the game's scripts folder), then scans it.
    void rescan();
    // Scans `folder` into the symbol database, showing the folder in the title and the progress below it.
    void scanFolder(const QString& folder);
    // After the game folder was set or changed: offers to build the symbol database from its scripts now.
    void offerToBuild(const QString& gameFolder);
    // The folder question of "Rescan" (empty answer: cancelled) and the question before an empty scan replaces
    // the symbol database; dialogs unless set (tests, automation).
    std::function<QString(const QString& start)> chooseScanFolder;
    std::function<bool(const QString& question)> askYesNo;
    void saveDescription();
    void eraseDescription();
    void closePanel();

    // The word at the caret of `editor`, selected; empty when the caret touches no word.
    static QString selectWordAtCaret(QsciScintilla& editor);

    // The controls, for the window's layout and for tests.
    QWidget* informationArea() const { return informationArea_; }
    QWidget* descriptionArea() const { return descriptionArea_; }
    QLabel* titleLabel() const { return title_; }
    QPlainTextEdit* informationText() const { return information_; }
    QPushButton* definitionButton() const { return definitionButton_; }
    QPushButton* rescanButton() const { return rescanButton_; }
    QLabel* progressLabel() const { return progress_; }
    QLabel* descriptionLabel() const { return descriptionName_; }
    QLineEdit* descriptionEdit() const { return descriptionEdit_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* eraseButton() const { return eraseButton_; }

signals:
    // The help list was replaced by a rescan (the completion list may take its names).
    void helpListChanged();
    // A message for the user (a description file that could not be written, a damaged table).
    void problem(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QsciScintilla* currentEditor() const;
    // The tables as read apart from the window.
    struct Load {
        THelpList helpList;
        TDescriptions descriptions;
        LoadResult help;
        LoadResult descriptionsResult;
        static Load of(const QString& helpPath, const QString& descriptionsPath);
    };
    BackgroundLoad<Load> loading_;
    std::function<void(const QStringList&)> loaded_;

    THelpList& helpList_;
    TDescriptions& descriptions_;
    DocumentTabs& documents_;
    CaptionRegistry& captions_;
    const LanguageText& language_;
    QString applicationFolder_;

    QWidget* informationArea_;
    QLabel* title_;
    QPlainTextEdit* information_;
    QPushButton* definitionButton_;
    QPushButton* rescanButton_;
    QLabel* progress_;
    QWidget* descriptionArea_;
    QLabel* descriptionName_;
    QLineEdit* descriptionEdit_;
    QPushButton* saveButton_;
    QPushButton* eraseButton_;
};
