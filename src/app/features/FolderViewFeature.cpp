// The folder view: the game's script folders as a tree beside the editors.

#include "app/AppContext.h"
#include "app/FolderViewPanel.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "widgets/ToolWindow.h"

#include <QTreeWidget>

namespace {

class FolderViewFeature : public Feature {
public:
    explicit FolderViewFeature(FeatureHost& host) : context_(host.context)
    {
        view_ = new FolderViewPanel(host.context, host, host.parent);
        host.placePanel({PanelPlace::FolderView, view_, QStringLiteral("Folder View"), Lang::PanelFolderView});
        // Filling is left to the startup hook rather than done in the constructor; after that,
        // each game folder change refills the tree through gameFolderChanged.
        host.startup.fillFolderView += [this] { fill(); };
        // The tree takes on the editors' background and text colours whenever their look changes.
        host.window.editorLookChanged += [this](const EditorLook& look) {
            ToolWindows::takeEditorColours(view_->tree(), look.background, look.text);
        };
    }

    // Only the filter settings are applied again here; the tree itself is not refilled.
    void applySettings(const TSettings&) override { view_->applyFilterSettings(); }
    void gameFolderChanged() override { fill(); }

private:
    // Each fill reads PATHGOTHIC anew, so the tree is rooted at whatever game folder is current at
    // that moment.
    void fill() { view_->FillFolderView(context_.settings().PATHGOTHIC); }

    AppContext& context_;
    FolderViewPanel* view_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeFolderViewFeature(FeatureHost& host)
{
    return std::make_unique<FolderViewFeature>(host);
}
