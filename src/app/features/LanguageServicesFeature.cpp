// Language services of the script editors: highlighters and their View menus, completion, the outline tree,
// the object panel with the symbol database, hints and links under the pointer.

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "language/HelpList.h"
#include "language/HighlighterKinds.h"
#include "language/widgets/EditorLookup.h"
#include "language/widgets/GothicCompletion.h"
#include "language/widgets/GothicHighlighter.h"
#include "language/widgets/HighlighterMenus.h"
#include "language/widgets/ObjectPanel.h"
#include "language/widgets/OutlineTree.h"
#include "widgets/ToolWindow.h"

#include <QMenu>
#include <QTimer>

#include <future>

namespace {

class LanguageServicesFeature : public Feature {
public:
    explicit LanguageServicesFeature(FeatureHost& host) : host_(host)
    {
        AppContext& context = host.context;
        QWidget* owner = host.parent;
        // The data folder is captured by value, so the async task does not depend on this
        // constructor's locals.
        const QString data = context.folder(QStringLiteral("data"));
        // The word lists are read beside the window's building; the first line styled waits for them.
        highlighters_ = new HighlighterSet(
            std::async(std::launch::async, [data] { return GothicVocabulary::fromDataFolder(data); }), owner);
        // Each editor the host hands over gets the HIGHGOTHIC highlighter from the shared set.
        host.attachGothicHighlighter.set([this](QsciScintilla* e) { highlighters_->attach(e, HIGHGOTHIC); });
        completion_ = new GothicCompletion(owner);
        // Sets the lazy word source now; refreshWords sets it again whenever the help list
        // changes.
        setWordSource();
        highlighterMenus_ = new HighlighterMenus(host.documents, *highlighters_, *completion_, context.captions,
                                                 context.language, owner);
        // Without a view menu, the highlighter and completion menus are still made but are not
        // shown anywhere.
        if (QMenu* view = host.menu(QStringLiteral("view"))) {
            view->addSeparator();
            view->addMenu(highlighterMenus_->highlighterMenu());
            view->addMenu(highlighterMenus_->completionMenu());
        }

        outline_ = new OutlineTree(host.documents, context.captions, context.language, host.parent);
        outline_->setIconProvider([&icons = host.icons](int i) { return icons.icon(i); });
        host.placePanel({PanelPlace::Outline, outline_, QStringLiteral("TreeView"), Lang::PanelTreeView});

        // The same helpList_ and descriptions_ members go to both the object panel and
        // EditorLookup.
        objectPanel_ = new ObjectPanel(helpList_, descriptions_, host.documents, context.captions, context.language,
                                       context.APPLICATIONFOLDER, host.parent);
        host.placePanel({PanelPlace::Bottom, objectPanel_, {}, -1, 1});
        // Both are read when called, so the panel follows game switches and code page changes.
        objectPanel_->gameFolder = [&context] { return context.settings().PATHGOTHIC; };
        objectPanel_->ansiCodePage = [&context] { return context.settings().ANSICODEPAGE; };
        // A changed help list rebuilds the completion words.
        QObject::connect(objectPanel_, &ObjectPanel::helpListChanged, objectPanel_, [this] { refreshWords(); });
        QObject::connect(objectPanel_, &ObjectPanel::problem, objectPanel_,
                         [this](const QString& text) { host_.showError(text); });
        lookup_ = new EditorLookup(helpList_, descriptions_, context.language, owner);
        lookup_->openDefinition = [this](int index) { objectPanel_->goToDefinition(index); };
        // Each lookup first calls waitForSymbolDatabase, so a hint or link asked for during the
        // background load waits for it.
        lookup_->beforeLookup = [this] { objectPanel_->waitForSymbolDatabase(); };

        host.startup.setAllHighlighters += [this] {
            // The colours and font come from the host's current editor look, and the highlighter
            // settings from HIGHT.
            const EditorLook& look = host_.editorLook();
            highlighters_->setLookColoursAndHighlighters(host_.context.settings().HIGHT, look.background, look.text,
                                                         QFont(look.fontName, look.fontSize));
        };
        host.startup.previewHighlights += [this](const THight& c) { highlighters_->applyHighlightColours(c); };
        // The database loads beside the window; hints, links, F1, F2 and the completion list wait for it when
        // asked before it is there.
        host.startup.loadSymbolDatabase += [this] {
            // Each load problem is shown as a notice rather than an error, and the words are
            // rebuilt afterwards.
            objectPanel_->loadSymbolDatabaseInBackground([this](const QStringList& problems) {
                for (const QString& p : problems)
                    host_.showNotice(p);
                refreshWords();
            });
        };
        // The document hooks identify a document by its index, except removal from the outline,
        // which is by name.
        host.documents.hooks.chooseHighlighter += [this](int i) { highlighterMenus_->HighlighterOnStart(i); };
        host.documents.hooks.buildOutline += [this](int i, bool refresh) { outline_->NewTreeNodeA(i, refresh); };
        host.documents.hooks.removeFromOutline += [this](const QString& name) { outline_->removeDocument(name); };
        host.window.currentTabChanged += [this] { highlighterMenus_->Highlighter(); };
        // F1 and the hints need the symbol database of the new game.
        host.window.gameFolderReplaced += [this] { objectPanel_->offerToBuild(host_.context.settings().PATHGOTHIC); };
        host.window.editorCreated += [this](ScintillaEditor* editor) { lookup_->attach(editor); };
        host.window.editorLookChanged +=
            [this](const EditorLook& look) { ToolWindows::takeEditorColours(outline_, look.background, look.text); };
    }

    CommandTable commands() override
    {
        return {
            {QStringLiteral("search.object_information"), [this] { objectPanel_->showObjectInformation(); }},
            {QStringLiteral("search.object_description"), [this] { objectPanel_->showObjectDescription(); }},
        };
    }

private:
    // The completion words are built when the list is first opened, or once the program is idle.
    void setWordSource()
    {
        // The lambda runs only when the words are needed; it waits for the database first, so
        // helpList_ is complete when it is read.
        completion_->setWordSource([this] {
            objectPanel_->waitForSymbolDatabase();
            return GothicCompletion::CompletionWordsFromDataFolder(host_.context.folder(QStringLiteral("data")),
                                                                   &helpList_);
        });
    }
    void refreshWords()
    {
        setWordSource();
        // A zero-delay timer defers the build until the current event is finished; completion_ is
        // both the context object and the captured target.
        QTimer::singleShot(0, completion_, [completion = completion_] { completion->buildWords(); });
    }

    FeatureHost& host_;
    THelpList helpList_;
    TDescriptions descriptions_;
    HighlighterSet* highlighters_ = nullptr;
    GothicCompletion* completion_ = nullptr;
    HighlighterMenus* highlighterMenus_ = nullptr;
    OutlineTree* outline_ = nullptr;
    ObjectPanel* objectPanel_ = nullptr;
    EditorLookup* lookup_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeLanguageServicesFeature(FeatureHost& host)
{
    return std::make_unique<LanguageServicesFeature>(host);
}
