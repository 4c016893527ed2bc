// The code generators of the dialog panel: the Dialog, NPC, Item and Animal pages, writing into the current
// document through the document operations only.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "generators/DialogHeader.h"
#include "generators/pages/AnimalPage.h"
#include "generators/pages/DialogPage.h"
#include "generators/pages/GeneratorContext.h"
#include "generators/pages/ItemPage.h"
#include "generators/pages/NpcPage.h"
#include "widgets/ToolWindow.h"

#include <QAction>
#include <QTabWidget>

namespace {

class GeneratorsFeature : public Feature {
public:
    explicit GeneratorsFeature(FeatureHost& host)
    {
        AppContext& context = host.context;
        DocumentTabs& documents = host.documents;
        // The pages reach the current document only through these callbacks, which capture
        // documents by reference.
        generatorContext_.insertText = [&documents](const QString& line) { documents.InsertText(line); };
        // Returns null when there is no current edit, so the pages must cope with a missing
        // dialog.
        generatorContext_.currentDialog = [&documents]() -> TDialog* {
            TEdit* e = documents.currentEdit();
            return e ? &e->DIALOG : nullptr;
        };
        // With no current edit the text is an empty string.
        generatorContext_.currentText = [&documents] {
            const TEdit* e = documents.currentEdit();
            return e ? e->EDIT->text() : QString();
        };
        // The host's label refresh is used directly as the callback.
        generatorContext_.dialogHeaderChanged = host.refreshLabels;
        generatorContext_.editorArea = host.editorArea;
        generatorContext_.captions = &context.captions;
        generatorContext_.language = &context.language;
        generatorContext_.identity = context.identity;
        generatorContext_.applicationFolder = context.APPLICATIONFOLDER;

        auto* pages = new QTabWidget(host.parent);
        pages->setObjectName(QStringLiteral("dialogPanel"));
        // All four pages are built from the same generatorContext_, which is filled in completely
        // above before the first page is made.
        dialogPage_ = new DialogPage(generatorContext_, pages);
        // "More NPC" runs the menu command of the batch NPC window, whichever feature owns it.
        npcPage_ = new NpcPage(
            generatorContext_,
            [action = host.action] {
                // The action is looked up at click time, so another feature may register it later;
                // with no lookup or no such action, the button does nothing.
                if (QAction* a = action ? action(QStringLiteral("dialog.more_npcs")) : nullptr)
                    a->trigger();
            },
            pages);
        itemPage_ = new ItemPage(generatorContext_, pages);
        animalPage_ = new AnimalPage(generatorContext_, pages);
        const char* names[] = {"Dialog", "NPC", "Item", "Animal"};
        QWidget* const widgets[] = {dialogPage_, npcPage_, itemPage_, animalPage_};
        for (int i = 0; i < 4; ++i) {
            pages->addTab(widgets[i], QLatin1String(names[i]));
            // Caption ids run on from Lang::PageDialog in tab order, e.g. i = 2 names the Item tab
            // from PageDialog + 2, and the tabs are fitted again after each rename.
            context.captions.add(host.parent, Lang::PageDialog + i, [pages, i](const QString& t) {
                pages->setTabText(i, t);
                ToolWindows::fitTabs(pages);
            });
        }
        QWidget* panel =
            host.placePanel({PanelPlace::DialogPanel, pages, QStringLiteral("Dialog Panel"), Lang::PanelDialog});
        // The minimum width is set on the container that placePanel returns, not on the tab
        // widget.
        panel->setMinimumWidth(180);

        host.window.dialogCaption.set(
            [&language = context.language](const TDialog& d) { return WriteDialogCaption(d, language); });
        // When a document's header is to be scanned, its text is parsed into the DIALOG of that
        // tab; i must be a valid index into EDITS.
        documents.hooks.scanDialogHeader +=
            [&documents](int i) { ScanForDialog(documents.EDITS[i].DIALOG, documents.textOf(i)); };
    }

    CommandTable commands() override
    {
        // Only the Dialog and NPC pages supply commands; the NPC commands are appended after the
        // Dialog ones.
        CommandTable table = dialogPage_->commands();
        for (auto& command : npcPage_->commands())
            table.push_back(std::move(command));
        return table;
    }

private:
    GeneratorContext generatorContext_;
    DialogPage* dialogPage_ = nullptr;
    NpcPage* npcPage_ = nullptr;
    ItemPage* itemPage_ = nullptr;
    AnimalPage* animalPage_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeGeneratorsFeature(FeatureHost& host)
{
    return std::make_unique<GeneratorsFeature>(host);
}
