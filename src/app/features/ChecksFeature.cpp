// Syntax checks and search: the toolbar's check of the current file, the check result panel, the Search and
// Replace window with the quick search of the dialog toolbar, and the Advanced Syntax Check window.

#include "app/AppContext.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "language/checks/AdvancedCheck.h"
#include "language/checks/SemanticDocumentCheck.h"
#include "language/checks/SyntaxCheck.h"
#include "language/checks/SyntaxResults.h"
#include "language/widgets/AdvancedCheckWindow.h"
#include "language/widgets/CheckResultsPanel.h"
#include "language/widgets/SearchReplaceWindow.h"
#include "settings/Captions.h"

#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>

namespace {

// Owns the check result panel, the Search and Replace window, the Advanced Syntax Check window and
// the quick-search field; all of them share syntaxResults_.
class ChecksFeature : public Feature {
public:
    explicit ChecksFeature(FeatureHost& host) : host_(host)
    {
        AppContext& context = host.context;
        results_ = new CheckResultsPanel(syntaxResults_, context.captions, context.language, host.parent);
        // Bottom panel with order 0, so it stacks first; hidden until a check or search shows it.
        resultPanel_ =
            host.placePanel({PanelPlace::Bottom, results_, QStringLiteral("Syntax Check"), Lang::PanelSyntaxCheck, 0});
        resultPanel_->hide();
        // A click on a result line opens that file at that line through the host.
        results_->openAt = host.openAt;
        results_->close = [this] { resultPanel_->hide(); };
        results_->advanced = [this] { ToolWindows::bringUp(checkWindow_); };
        host.registerAuxiliaryEditor(results_->editor());
        host.attachGothicHighlighter(results_->editor());

        // The callbacks are asked each time a search runs, so they always see the current tabs and
        // their texts.
        SearchHost searchHost;
        searchHost.currentEditor = [this]() -> QsciScintilla* { return host_.currentEditor(); };
        searchHost.documents = [this] {
            std::vector<SearchDocument> list;
            for (const TEdit& e : std::as_const(host_.documents.EDITS))
                list.push_back({dynamic_cast<ScintillaEditor*>(e.EDIT), e.FILENAME, e.FILEPATH, e.CHANGED});
            return list;
        };
        // Finds the tab by its editor and saves it through DocumentTabs.
        searchHost.saveDocument = [this](QsciScintilla* editor) {
            DocumentTabs& docs = host_.documents;
            return docs.SaveMyFile(docs.indexOfEditor(dynamic_cast<ScintillaEditor*>(editor)), false);
        };
        searchHost.showResults = [this](const QString& highlight) { showResults(highlight); };
        searchWindow_ =
            new SearchReplaceWindow(*context.store, context.captions, context.language, syntaxResults_,
                                    context.folder(QStringLiteral("data")), std::move(searchHost), host.parent);
        CheckHost checkHost;
        // Copies every tab's full name and text at call time.
        checkHost.documents = [this] {
            std::vector<CheckDocument> list;
            for (const TEdit& e : std::as_const(host_.documents.EDITS))
                list.push_back({e.fullName(), e.EDIT->text()});
            return list;
        };
        checkHost.currentDocument = [this] {
            const TEdit* e = host_.documents.currentEdit();
            // With no current tab an empty CheckDocument is answered.
            return e ? CheckDocument{e->fullName(), e->EDIT->text()} : CheckDocument{};
        };
        checkHost.showResults = [this] {
            showResults({});
            // Repaints the result editor at once instead of waiting for the event loop.
            results_->editor()->repaint();
        };
        checkWindow_ = new AdvancedCheckWindow(*context.store, context.captions, context.language, syntaxResults_,
                                               std::move(checkHost), host.parent);

        // The quick search: a field left of its button on the dialog toolbar.
        quickSearch_ = new QLineEdit(host.parent);
        quickSearch_->setObjectName(QStringLiteral("quickSearch"));
        quickSearch_->setClearButtonEnabled(true);
        // Each new hint text refits the field, since its width depends on the hint's length.
        context.captions.add(host.parent, SearchWindowLine::QuickSearchHint, [this](const QString& t) {
            quickSearch_->setPlaceholderText(t);
            quickSearch_->setToolTip(t);
            fitQuickSearch();
        });
        // Enter searches the current document; the field is the connection's context, so the
        // connection ends with it.
        QObject::connect(quickSearch_, &QLineEdit::returnPressed, quickSearch_, [this] { quickSearch(); });
        // Placed just before the dialog toolbar's search button, which runs the same quick search.
        host.insertToolBarWidget(QStringLiteral("dialog.search"), quickSearch_);
    }

    CommandTable commands() override
    {
        return {
            {QStringLiteral("main.syntax_check"), [this] { checkCurrentDocument(); }},
            {QStringLiteral("main.check_panel"), [this] { resultPanel_->setVisible(!resultPanel_->isVisible()); }},
            {QStringLiteral("search.replace"), [this] { ToolWindows::bringUp(searchWindow_); }},
            {QStringLiteral("tools.advanced_syntax_check"), [this] { ToolWindows::bringUp(checkWindow_); }},
            {QStringLiteral("tools.semantic_check"), [this] { checkCurrentDocumentSemantics(); }},
            {QStringLiteral("dialog.search"), [this] { quickSearch(); }},
        };
    }
    // Only the two windows keep their own settings; the panel and the field have none.
    void applySettings(const TSettings&) override
    {
        searchWindow_->applySettings();
        checkWindow_->applySettings();
    }

private:
    // With no current tab nothing happens and the panel keeps its old lines.
    void checkCurrentDocument()
    {
        TEdit* e = host_.documents.currentEdit();
        if (!e)
            return;
        // The started line shows while the check runs; the check then writes the panel afresh.
        syntaxResults_.clear();
        resultPanel_->show();
        results_->showNow(CheckStartedText(e->fullName(), host_.context.language));
        OUTPUTITEMS outputs;
        // Results are written into syntaxResults_, which the panel then shows.
        SyntaxCheckA(e->EDIT->text(), e->fullName(), false, syntaxResults_, outputs, host_.context.language);
        showResults({});
    }
    // The parser's and checker's findings for the current document, with the project of the list that
    // compiles it.
    void checkCurrentDocumentSemantics()
    {
        TEdit* e = host_.documents.currentEdit();
        if (!e)
            return;
        // Same steps as the syntax check: clear, show the started line, check, show the lines.
        syntaxResults_.clear();
        resultPanel_->show();
        results_->showNow(CheckStartedText(e->fullName(), host_.context.language));
        SemanticCheckDocument(e->EDIT->text(), e->fullName(), syntaxResults_, host_.context.language);
        showResults({});
    }
    // Every occurrence of `highlight` (any letter case) is marked in the panel when not empty.
    void showResults(const QString& highlight)
    {
        resultPanel_->show();
        results_->showLines(highlight);
    }
    // Hands the field's text, empty or not, to the search window's search of the current document.
    void quickSearch() { searchWindow_->searchCurrent(quickSearch_->text()); }
    // Wide enough for the whole hint in the field's font, whatever the language, plus the clear button.
    void fitQuickSearch()
    {
        const QFontMetrics metrics(quickSearch_->font());
        const int text = std::max(metrics.horizontalAdvance(quickSearch_->placeholderText()),
                                  metrics.horizontalAdvance(QLatin1Char('x')) * 16);
        quickSearch_->setFixedWidth(text + metrics.height() + 2 * metrics.horizontalAdvance(QLatin1Char(' ')) + 12);
    }

    FeatureHost& host_;
    // Cleared before each check; the search and advanced windows write into it too.
    SyntaxResults syntaxResults_;  // the check result panel's lines and where they lead
    CheckResultsPanel* results_ = nullptr;
    QWidget* resultPanel_ = nullptr;
    SearchReplaceWindow* searchWindow_ = nullptr;
    AdvancedCheckWindow* checkWindow_ = nullptr;
    QLineEdit* quickSearch_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeChecksFeature(FeatureHost& host)
{
    return std::make_unique<ChecksFeature>(host);
}
