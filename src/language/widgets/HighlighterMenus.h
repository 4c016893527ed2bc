#pragma once

#include "language/HighlighterKinds.h"

#include <QObject>

#include <array>

class CaptionRegistry;
class DocumentTabs;
class GothicCompletion;
class HighlighterSet;
class LanguageText;
class QAction;
class QActionGroup;
class QMenu;
class QsciScintilla;
class QWidget;

// The "Syntax Highlighter" and "Auto Completor" submenus and the choice of both kinds per document: by the
// file's extension when a document is created, opened, saved under a new name or renamed, and by hand from
// the menus. One completion list serves the program; it follows the current document.
class HighlighterMenus : public QObject {
    Q_OBJECT
public:
    HighlighterMenus(DocumentTabs& documents, HighlighterSet& highlighters, GothicCompletion& completion,
                     CaptionRegistry& captions, const LanguageText& language, QWidget* menuParent);
    ~HighlighterMenus() override;

    QMenu* highlighterMenu() const { return highlighterMenu_; }
    QMenu* completionMenu() const { return completionMenu_; }
    QAction* highlighterAction(int kind) const
    {
        return highlighterActions_[std::size_t(NormalizedHighlighterKind(kind))];
    }
    QAction* completionAction(int kind) const { return completionActions_[kind == AUTOGOTHIC ? 1 : 0]; }

    // Both kinds of document `index` from its file name; the highlighter goes on its editor, then the menus
    // and the completion follow the current document.
    void HighlighterOnStart(int index);
    // The menus' checks and the completion binding follow the current document.
    void Highlighter();
    // Checks the items of the two kinds (a highlighter outside 1..17 checks "None"; a completion other than 1
    // checks "None").
    void ChooseHighlighter(int highlighter, int completion);
    void ClearMenuHighlighter();
    void ClearMenuAutocompletor();

    // A "Syntax Highlighter" item: the current document gets that highlighter; its completion stays.
    void chooseHighlighterByHand(int kind);
    // An "Auto Completor" item: the current document's completion kind.
    void chooseCompletionByHand(int kind);

    // The editor of document `index` as QScintilla, or nullptr.
    QsciScintilla* editorOf(int index) const;

private:
    DocumentTabs& documents_;
    HighlighterSet& highlighters_;
    GothicCompletion& completion_;
    CaptionRegistry& captions_;
    QMenu* highlighterMenu_;
    QMenu* completionMenu_;
    std::array<QAction*, HighlighterKindCount> highlighterActions_{};
    std::array<QAction*, 2> completionActions_{};
};
