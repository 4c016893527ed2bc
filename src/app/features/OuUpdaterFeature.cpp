// The OU Updater: output units from the scripts into OU.CSL / OU.BIN.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "gamedata/ou/OuUpdaterWindow.h"
#include "widgets/ToolWindow.h"

namespace {

class OuUpdaterFeature : public Feature {
public:
    // The window is made here, so window_ is never null in the methods below.
    explicit OuUpdaterFeature(FeatureHost& host)
        : window_(new OuUpdaterWindow(*host.context.store, host.context.captions, host.context.language,
                                      host.context.APPLICATIONFOLDER, host.openAt, host.parent))
    {
        window_->setAppIdentity(host.context.identity);
        // The window gets the host's advanced-settings opener to let the user change the game
        // folder from inside it.
        window_->setChangeGameFolder(host.showAdvancedSettings);
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.ou_updater"), [this] { ToolWindows::bringUp(window_); }}};
    }
    void applySettings(const TSettings&) override
    {
        // The game folder is refreshed before the other settings are applied. gameFolderChanged
        // below refreshes it alone.
        window_->refreshGameFolder();
        window_->applySettings();
    }
    void gameFolderChanged() override { window_->refreshGameFolder(); }

private:
    OuUpdaterWindow* window_;
};

}  // namespace

std::unique_ptr<Feature> makeOuUpdaterFeature(FeatureHost& host)
{
    return std::make_unique<OuUpdaterFeature>(host);
}
