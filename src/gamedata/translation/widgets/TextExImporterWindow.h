#pragma once

#include "gamedata/translation/TextTransport.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>

class DocumentEditor;
class DocumentTabs;
class EncodingBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace TextExImporterLine {
// The report under the list; the counts follow their nouns so the sentences read in every language.
enum : int {
    Exported = 1068,        // "Export finished. Texts: %1, documents: %2."
    Imported = 1069,        // "Import finished. Places: %1, texts changed: %2, documents changed: %3."
    IgnoredLines = 1070,    // " " + "List lines after the last place, ignored: %1."
    QuotesRemoved = 1071,   // " " + "Double quotes left out of strings: %1."
    EditorMismatch = 1072,  // " " + "The editor did not take every text in" + ": " + documents
    ListTooShort = 1073,    // "Lines in the list: %1, places for texts in the scripts: %2. ..."
    Saved = 1074,           // "Saved" + ": " + path
    Loaded = 1075,          // "Lines loaded: %1, from %2."
};
}  // namespace TextExImporterLine

// What the Text Ex-Importer reaches besides the open documents.
struct TextExImporterHost {
    std::function<void()> openProject;
    std::function<void()> openProjectFiles;
    std::function<void()> closeAllNonProject;
    std::function<void()> saveAll;
    std::function<QString(const QString& folder)> chooseListToSave;  // empty when cancelled
    std::function<QString(const QString& folder)> chooseListToLoad;
    std::function<void(const QString&)> showError;
    // The letter conversion of a text (toPolish: C->P); false leaves the text as it was and says why in `error`.
    // The buttons stay disabled without it.
    std::function<bool(QString& text, bool toPolish, QString& error)> convertLetters;
    std::function<void(const QString&)> copyToClipboard;
    std::function<QString()> clipboardText;
    // Selects a range in a tab's editor for the import (the window's editors are QScintilla).
    std::function<void(DocumentEditor& editor, Texts::LineColumn from, Texts::LineColumn to)> selectRange;
};

// The Text Ex-Importer: every player-visible text of the open .d documents into one list and back.
class TextExImporterWindow : public ToolWindow {
    Q_OBJECT
public:
    TextExImporterWindow(DocumentTabs& documents, TextExImporterHost host, QString textsFolder, SettingsStore& store,
                         CaptionRegistry& captions, const LanguageText& language, QWidget* parent = nullptr);

    void exportTexts();
    void importTexts();
    void saveTexts();
    void loadTexts();
    void applyEncoding();
    Texts::Transport transport() const;
    // The letter-conversion buttons follow the converter's presence.
    void setLetterConversionEnabled(bool on);
    void convertLetters(bool toPolish);

private:
    void report(const QString& text);
    QString line(int n, const char* english) const;

    DocumentTabs& documents_;
    TextExImporterHost host_;
    QString textsFolder_;
    QPlainTextEdit* list_;
    QLabel* report_;
    QCheckBox* fullTransport_;
    QCheckBox* basicTransfer_;
    EncodingBox* encoding_;
    QPushButton* toPolish_;
    QPushButton* fromPolish_;
};

using TForm14 = TextExImporterWindow;
