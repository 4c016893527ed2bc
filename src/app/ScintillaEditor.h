#pragma once

#include "documents/DocumentEditor.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>
#include <QTimer>

#include <initializer_list>

// How document editors look until the appearance settings take over.
struct EditorLook {
    QColor background{0x2F, 0x2F, 0x2F};
    QColor text{Qt::white};
    QString fontName = QStringLiteral("DejaVu Sans Mono");
    int fontSize = 10;
    QColor gutterBackground{0x25, 0x25, 0x25};
    QColor gutterText{0x9A, 0x9A, 0x9A};
    QColor selection{0x26, 0x4F, 0x78};
};

// The band behind the caret's line: the background a little towards the text colour.
QColor caretLineBand(const QColor& background, const QColor& text);

// A tab's editor: QScintilla set up for the game's scripts.
class ScintillaEditor : public QsciScintilla, public DocumentEditor {
    Q_OBJECT
public:
    explicit ScintillaEditor(const EditorLook& look, QWidget* parent = nullptr);

    void applyLook(const EditorLook& look);
    const EditorLook& look() const { return look_; }
    // One point larger or smaller; never below 2 or above 110.
    bool stepFontSize(int delta);

    // DocumentEditor
    using QsciScintilla::text;
    QString text() const override { return QsciScintilla::text(); }
    void loadText(const QString& text) override;
    void insertAt(int line, int column, const QString& text) override;
    int lineCount() const override { return lines(); }
    int caretLine() const override;
    int caretColumn() const override;
    void setCaret(int line, int column) override;
    QString lineBreak() const override;
    QString selectedText() const override { return QsciScintilla::selectedText(); }
    void replaceSelection(const QString& text) override { QsciScintilla::replaceSelectedText(text); }
    void addBookmark(int line) override;
    void removeBookmark(int line) override;
    QList<int> bookmarkLines() const override;
    void clearBookmarks() override;
    void setHighlightedBookmarkLine(int line) override;

    // Lengths as the status line shows them: the text's size in bytes.
    int textLengthInBytes() const;
    int selectedLengthInBytes() const;

    static constexpr int kMarginNumbers = 0;
    static constexpr int kMarginMarks = 1;
    static constexpr int kMarginFold = 2;
    static constexpr int kMarginChanges = 3;

signals:
    // Ctrl with the keypad's minus or plus was released: every document editor's font steps.
    void fontStepRequested(int delta);
    // An edit the user can undo; loading a file raises none.
    void edited();
    void gutterClicked(int line);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void highlightWords();
    void markChangedLines(int position, int modificationType, int linesAdded);
    void trimTrailingBlanks(int line);
    EditorLook look_;
    // Every whole-word occurrence, in any letter case, of `word` but the one at `skipPosition` gets the indicators.
    void markAll(const QByteArray& word, std::initializer_list<int> indicators, long skipPosition);

    QTimer wordTimer_;
    bool wordsWaitForShow_ = false;
    QList<int> bookmarkHandles_;
    int lastBookmarkHandle_ = -1;
    bool loading_ = false;
    int editedLine_ = -1;  // the line the user changed last, trimmed when the caret leaves it
    bool trimming_ = false;
    static constexpr int kMarkerBookmark = 1;
    static constexpr int kMarkerLastBookmark = 2;
    static constexpr int kMarkerChanged = 3;
    static constexpr int kIndicatorWordFill = 8;
    static constexpr int kIndicatorWordFrame = 9;
    static constexpr int kIndicatorNameFore = 10;
    static constexpr int kIndicatorNameBack = 11;
};
