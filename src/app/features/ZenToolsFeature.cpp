// The ZEN Files Updater and the ZEN Repairer.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "gamedata/zen/ZenWindows.h"

#include <QFileDialog>

namespace {

class ZenToolsFeature : public Feature {
public:
    // One set of callbacks serves both ZEN windows; the lambdas capture host by reference.
    explicit ZenToolsFeature(FeatureHost& host)
    {
        ZenWindowHost zen;
        zen.confirm = [&host] { return host.documents.AreYouSure(0); };
        zen.showError = host.showError;
        zen.openFile = [&host](const QString& folder) {
            // The filter lists both extension cases, for file systems that match case-sensitively.
            return QFileDialog::getOpenFileName(host.parent, QString(), folder, QStringLiteral("ZEN (*.zen *.ZEN)"));
        };
        zen.saveFile = [&host](const QString& path) {
            return QFileDialog::getSaveFileName(host.parent, QString(), path, QStringLiteral("ZEN (*.zen *.ZEN)"));
        };
        AppContext& c = host.context;
        // Both windows are made at once and parented to the main window, which owns them.
        updater_ = new ZenUpdaterWindow(*c.store, c.captions, c.language, zen, host.parent);
        repairer_ = new ZenRepairerWindow(*c.store, c.captions, c.language, zen, host.parent);
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.zen_updater"), [this] { ToolWindows::bringUp(updater_); }},
                {QStringLiteral("tools.zen_repairer"), [this] { ToolWindows::bringUp(repairer_); }}};
    }
    void applySettings(const TSettings&) override
    {
        updater_->applySettings();
        repairer_->applySettings();
    }
    // Only a visible updater rescans after a game-folder change; a hidden one is not updated.
    void gameFolderChanged() override
    {
        if (updater_->isVisible())
            updater_->rescan();
    }

private:
    ZenUpdaterWindow* updater_;
    ZenRepairerWindow* repairer_;
};

}  // namespace

std::unique_ptr<Feature> makeZenToolsFeature(FeatureHost& host)
{
    return std::make_unique<ZenToolsFeature>(host);
}
