// Background music: the player panel on the main tool bar, the keeper timer, the start music and the
// program's own music player window ("Gothic Music Player").

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "media/MusicPanel.h"
#include "media/MusicPlayback.h"
#include "media/MusicPlayerWindow.h"
#include "settings/ExtensionSettings.h"
#include "widgets/ToolWindow.h"

namespace {

constexpr const char* kVolumeKey = "music/volume";  // 0..100, default 100

class MusicFeature : public Feature {
public:
    explicit MusicFeature(FeatureHost& host)
        : host_(host), music_(host.audio, host.context.settings().MUSIC, host.context.folder(QStringLiteral("snd")))
    {
        AppContext& c = host.context;
        panel_ = new MusicPanel(music_, c.captions, c.language);
        host.insertToolBarWidget(QStringLiteral("languagePanel"), panel_);
        window_ = new MusicPlayerWindow(*c.store, c.captions, c.language, music_, host.parent);
        const int volume = qBound(0, host.extensions.value(QLatin1String(kVolumeKey), 100).toInt(), 100);
        music_.setVolume(volume);
        window_->showVolume(volume);
        window_->volumeChanged = [this](int v) { host_.extensions.setValue(QLatin1String(kVolumeKey), v); };

        // A box changed by the user is stored by the saving rule (the loading of the settings sets the boxes
        // without running their actions).
        QObject::connect(&music_, &MusicPlayback::switchesChanged, panel_,
                         [this] { host_.context.store->applySavingRule(); });
        QObject::connect(&music_, &MusicPlayback::unavailableFound, panel_,
                         [this](const QString& reason) { host_.showNotice(panel_->unavailableText(reason)); });
        // The game launch stops the music and its end plays it again; the User panel's boxes and the player's
        // boxes show the same switches, each told of the other's changes through the host.
        host.gameLaunched += [this] { music_.stopForGame(); };
        host.gameEnded += [this] { music_.resumeAfterGame(); };
        rememberSwitches();
        QObject::connect(&music_, &MusicPlayback::switchesChanged, panel_, [this] {
            rememberSwitches();
            host_.musicSwitchesChanged();
        });
        host.musicSwitchesChanged += [this] { followSwitches(); };
        host.startup.splashShown += [this] { music_.playStartMusic(); };
        host.startup.startMusicTimer += [this] { music_.startTimer(); };
        host.startup.onShutdown += [this] { music_.UnprepareMusic(); };
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.music_player"), [this] { ToolWindows::bringUp(window_); }}};
    }
    void applySettings(const TSettings&) override
    {
        panel_->showSwitches();
        window_->showSwitches();
        window_->applySettings();
    }
    void shutdown() override { music_.UnprepareMusic(); }

private:
    void rememberSwitches()
    {
        const TMusic& m = host_.context.settings().MUSIC;
        musicOn_ = m.NORMALMUSICENABLED;
        ambientOn_ = m.PLAYAMBIENT;
    }
    // Another panel stored new switches: play or stop what changed and show them here.
    void followSwitches()
    {
        const TMusic& m = host_.context.settings().MUSIC;
        const bool music = m.NORMALMUSICENABLED != musicOn_;
        const bool ambient = m.PLAYAMBIENT != ambientOn_;
        rememberSwitches();
        if (music)
            music_.musicSwitched();
        if (ambient)
            music_.ambientSwitched();
        panel_->showSwitches();
        window_->showSwitches();
    }

    FeatureHost& host_;
    bool musicOn_ = false;
    bool ambientOn_ = false;
    MusicPlayback music_;
    MusicPanel* panel_ = nullptr;
    MusicPlayerWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeMusicFeature(FeatureHost& host)
{
    return std::make_unique<MusicFeature>(host);
}
