#pragma once

#include "language/HelpList.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <functional>

class LanguageText;
class QLabel;
class QsciScintilla;

// The look-ups of the document editors under the mouse:
// - the hover hint: after the mouse rests for a second on a word the help list or the descriptions know, a
//   hint window shows the declaration, the description and the file; it hides after 20 seconds, when the
//   mouse moves again or leaves the editor;
// - links: while Ctrl is held, a word of the help list under the mouse is underlined as a link, and a click
//   with Ctrl (without Shift or Alt) goes to its definition.
class EditorLookup : public QObject {
    Q_OBJECT
public:
    EditorLookup(const THelpList& helpList, const TDescriptions& descriptions, const LanguageText& language,
                 QObject* parent = nullptr);
    ~EditorLookup() override;

    // Watches a document editor; an editor that goes away is forgotten by itself.
    void attach(QsciScintilla* editor);
    void detach(QsciScintilla* editor);

    // A link was clicked: go to the definition of this help-list item.
    std::function<void(int index)> openDefinition;
    // Called before the tables are read (the symbol database may still be loading).
    std::function<void()> beforeLookup;

    // MOUSELINKINDEX: the help-list item under the mouse at the last link test, -1 for none.
    int mouseLinkIndex() const { return mouseLinkIndex_; }
    // The link test at a point of the editor's viewport.
    bool testLink(QsciScintilla& editor, const QPoint& at);

    // TimerHintTimer / TimerHintHideTimer.
    void TimerHintTimer();
    void TimerHintHideTimer();

    QTimer& hintTimer() { return hintTimer_; }
    QTimer& hintHideTimer() { return hintHideTimer_; }
    // MYHINTWINDOW: created on the first hint and kept; nullptr before.
    QLabel* hintWindow() const { return hintWindow_; }
    bool hintVisible() const;

    // The word at a point of the editor's viewport ("" over blank space or beyond a line's end); `from` and
    // `to` receive its byte positions.
    static QString wordAtPoint(QsciScintilla& editor, const QPoint& at, long* from = nullptr, long* to = nullptr);

    static constexpr int kLinkIndicator = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideHint();
    void clearLink(QsciScintilla& editor);
    QsciScintilla* editorOf(QObject* watched) const;

    const THelpList& helpList_;
    const TDescriptions& descriptions_;
    const LanguageText& language_;
    QTimer hintTimer_;
    QTimer hintHideTimer_;
    QLabel* hintWindow_ = nullptr;
    QPointer<QsciScintilla> hoverEditor_;
    QPoint hoverPoint_;  // in the hover editor's viewport
    int mouseLinkIndex_ = -1;
    QList<QPointer<QObject>> editors_;  // held as QObject: an editor being destroyed is never cast
};
