// The User panel: the launcher for people who play mods.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "online/UserPanelWindow.h"

#include <QAction>

namespace {

class UserPanelFeature : public Feature {
public:
    explicit UserPanelFeature(FeatureHost& host) : host_(host)
    {
        UserPanelHost panel;
        panel.trigger = [&host](const QString& id) {
            if (QAction* a = host.action(id); a && a->isEnabled())
                a->trigger();
        };
        panel.icon = [&host](const QString& id) {
            QAction* a = host.action(id);
            return a ? a->icon() : QIcon();
        };
        panel.showAdvancedSettings = host.showAdvancedSettings;
        panel.musicSwitchesChanged = [&host] { host.musicSwitchesChanged(); };
        AppContext& c = host.context;
        window_ =
            new UserPanelWindow(*c.store, c.captions, c.language,
                                c.APPLICATIONFOLDER + QStringLiteral("gfx/userpanel/"), std::move(panel), host.parent);
        // The player panel changed the music switches: the boxes show them without answering.
        host.musicSwitchesChanged += [this] { window_->showSwitches(); };
        host.startup.splashClosed += [this] {
            // Above every window for the show; then as its own "Top" box says.
            const TSettings& s = host_.context.settings();
            if (!s.SHOWUSERPANEL)
                return;
            ToolWindows::setStayOnTop(window_, true);
            ToolWindows::bringUp(window_);
            ToolWindows::setStayOnTop(window_, s.STAYONTOP.USERPANEL);
        };
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("settings.user.user_panel"), [this] { ToolWindows::bringUp(window_); }}};
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }

private:
    FeatureHost& host_;
    UserPanelWindow* window_;
};

}  // namespace

std::unique_ptr<Feature> makeUserPanelFeature(FeatureHost& host)
{
    return std::make_unique<UserPanelFeature>(host);
}
