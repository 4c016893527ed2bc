/*
 * Builds the "Syntax Highlighter" and "Auto Completor" check-item submenus and keeps their checks,
 * each document's two kinds and the program's single completion binding in step with the current
 * document. The constructor makes one checkable action per highlighter kind, in the order
 * HighlighterMenuOrder gives, and one per completion kind. It stores each action in an array under
 * its kind, so highlighterAction and completionAction find it. Every caption is bound under this
 * object as owner, and the destructor removes that owner. HighlighterOnStart sets both kinds from
 * the file name and attaches the lexer; Highlighter then re-syncs the menus and the completion;
 * the by-hand slots change only the current document.
 */
#include "language/widgets/HighlighterMenus.h"

#include "documents/Documents.h"
#include "language/widgets/GothicCompletion.h"
#include "language/widgets/GothicHighlighter.h"
#include "language/widgets/LanguageWidgetLines.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QMenu>

HighlighterMenus::HighlighterMenus(DocumentTabs& documents, HighlighterSet& highlighters, GothicCompletion& completion,
                                   CaptionRegistry& captions, const LanguageText& language, QWidget* menuParent)
    : QObject(menuParent),
      documents_(documents),
      highlighters_(highlighters),
      completion_(completion),
      captions_(captions)
{
    highlighterMenu_ = new QMenu(menuParent);
    highlighterMenu_->setObjectName(QStringLiteral("syntaxHighlighterMenu"));
    ToolWindows::bindCaption(captions, language, this, Lang::MenuSyntaxHighlighter, "Syntax Highlighter",
                             [m = highlighterMenu_](const QString& t) { m->setTitle(t); });
    const QList<int>& order = HighlighterMenuOrder();
    for (int position = 0; position < order.size(); ++position) {
        const int kind = order[position];
        auto* action = highlighterMenu_->addAction(QString());
        action->setCheckable(true);
        action->setObjectName(QStringLiteral("highlighter.%1").arg(kind));
        ToolWindows::bindCaption(captions, language, this, Lang::HighlighterItemFirst + position,
                                 HighlighterCaption(kind).toUtf8().constData(),
                                 [action](const QString& t) { action->setText(t); });
        connect(action, &QAction::triggered, this, [this, kind] { chooseHighlighterByHand(kind); });
        highlighterActions_[std::size_t(kind)] = action;
    }
    completionMenu_ = new QMenu(menuParent);
    completionMenu_->setObjectName(QStringLiteral("autoCompletorMenu"));
    ToolWindows::bindCaption(captions, language, this, Lang::MenuAutoCompletor, "Auto Completor",
                             [m = completionMenu_](const QString& t) { m->setTitle(t); });
    // The loop uses the kind directly as the index into this array, into completionActions_ and as
    // the offset from CompletionNone, so the two kinds are taken as 0 and 1.
    const char* const completionCaptions[2] = {"None", "Gothic Scripts"};
    for (int kind = AUTONONE; kind <= AUTOGOTHIC; ++kind) {
        auto* action = completionMenu_->addAction(QString());
        action->setCheckable(true);
        action->setObjectName(QStringLiteral("completion.%1").arg(kind));
        ToolWindows::bindCaption(captions, language, this, Lang::CompletionNone + kind, completionCaptions[kind],
                                 [action](const QString& t) { action->setText(t); });
        connect(action, &QAction::triggered, this, [this, kind] { chooseCompletionByHand(kind); });
        completionActions_[std::size_t(kind)] = action;
    }
    // Before any document exists, both menus show "None" checked.
    ChooseHighlighter(HIGHNONE, AUTONONE);
}

HighlighterMenus::~HighlighterMenus()
{
    // Drops the caption setters registered under this object, so the registry no longer calls
    // lambdas holding this object's actions and menus.
    captions_.removeOwner(this);
}

QsciScintilla* HighlighterMenus::editorOf(int index) const
{
    // Out-of-range indices give nullptr, and dynamic_cast also gives nullptr when the document's
    // editor widget is not a QsciScintilla.
    if (index < 0 || index >= documents_.EDITS.size())
        return nullptr;
    return dynamic_cast<QsciScintilla*>(documents_.EDITS[index].EDIT);
}

void HighlighterMenus::HighlighterOnStart(int index)
{
    if (index < 0 || index >= documents_.EDITS.size())
        return;
    TEdit& edit = documents_.EDITS[index];
    const HighlighterChoice choice = HighlighterChoiceForFile(edit.FILENAME);
    edit.HIGHLIGHT = choice.HIGHLIGHT;
    edit.AUTOCOMPLETOR = choice.AUTOCOMPLETOR;
    highlighters_.attach(editorOf(index), edit.HIGHLIGHT);
    // The menus follow the current document, which need not be document `index`; its stored kinds
    // are already set, so switching to it later shows them.
    Highlighter();
}

void HighlighterMenus::Highlighter()
{
    ClearMenuHighlighter();
    ClearMenuAutocompletor();
    const int index = documents_.current();
    // With no current document, both menus show "None" and the shared completion is unbound.
    if (index < 0 || index >= documents_.EDITS.size()) {
        ChooseHighlighter(HIGHNONE, AUTONONE);
        completion_.bind(nullptr);
        return;
    }
    const TEdit& edit = documents_.EDITS[index];
    ChooseHighlighter(edit.HIGHLIGHT, edit.AUTOCOMPLETOR);
    // The one completion list is bound only when the current document's completion kind is Gothic;
    // any other kind unbinds it.
    completion_.bind(edit.AUTOCOMPLETOR == AUTOGOTHIC ? editorOf(index) : nullptr);
}

void HighlighterMenus::ChooseHighlighter(int highlighter, int completion)
{
    ClearMenuHighlighter();
    ClearMenuAutocompletor();
    highlighterAction(highlighter)->setChecked(true);
    completionAction(completion)->setChecked(true);
}

void HighlighterMenus::ClearMenuHighlighter()
{
    for (QAction* a : highlighterActions_)
        a->setChecked(false);
}

void HighlighterMenus::ClearMenuAutocompletor()
{
    for (QAction* a : completionActions_)
        a->setChecked(false);
}

void HighlighterMenus::chooseHighlighterByHand(int kind)
{
    // The normalised kind is what the document stores, what gets attached and what gets checked,
    // so all three agree even for an out-of-range value.
    kind = NormalizedHighlighterKind(kind);
    ClearMenuHighlighter();
    const int index = documents_.current();
    if (index >= 0 && index < documents_.EDITS.size()) {
        documents_.EDITS[index].HIGHLIGHT = kind;
        highlighters_.attach(editorOf(index), kind);
    }
    // Triggering a checkable action toggles it, so clicking the checked item would uncheck it;
    // clearing all and checking the chosen one afterwards makes the menu behave as a single
    // choice. This happens even without a current document.
    highlighterAction(kind)->setChecked(true);
}

void HighlighterMenus::chooseCompletionByHand(int kind)
{
    // Any value other than AUTOGOTHIC counts as AUTONONE.
    kind = kind == AUTOGOTHIC ? AUTOGOTHIC : AUTONONE;
    ClearMenuAutocompletor();
    const int index = documents_.current();
    if (index >= 0 && index < documents_.EDITS.size()) {
        documents_.EDITS[index].AUTOCOMPLETOR = kind;
        completion_.bind(kind == AUTOGOTHIC ? editorOf(index) : nullptr);
    } else {
        completion_.bind(nullptr);
    }
    // Re-checked after the clear for the same single-choice behaviour as the highlighter menu.
    completionAction(kind)->setChecked(true);
}
