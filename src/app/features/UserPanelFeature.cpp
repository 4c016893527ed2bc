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
        panel_ = std::move(panel);
        // The player panel changed the music switches: the boxes show them without answering.
        host.musicSwitchesChanged += [this] {
            if (window_)
                window_->showSwitches();
        };
        host.startup.splashClosed += [this] {
            // Above every window for the show; then as its own "Top" box says.
            const TSettings& s = host_.context.settings();
            if (!s.SHOWUSERPANEL)
                return;
            ToolWindows::setStayOnTop(window(), true);
            ToolWindows::bringUp(window());
            ToolWindows::setStayOnTop(window(), s.STAYONTOP.USERPANEL);
        };
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("settings.user.user_panel"), [this] { ToolWindows::bringUp(window()); }}};
    }
    // A panel made later takes the settings when it shows.
    void applySettings(const TSettings&) override
    {
        if (window_)
            window_->applySettings();
    }

private:
    // Made when it is first shown: a start without the splash (scripted runs) never shows it.
    UserPanelWindow* window()
    {
        if (!window_) {
            AppContext& c = host_.context;
            window_ = new UserPanelWindow(*c.store, c.captions, c.language,
                                          c.APPLICATIONFOLDER + QStringLiteral("gfx/userpanel/"), std::move(panel_),
                                          host_.parent);
        }
        return window_;
    }

    FeatureHost& host_;
    UserPanelHost panel_;
    UserPanelWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeUserPanelFeature(FeatureHost& host)
{
    return std::make_unique<UserPanelFeature>(host);
}
