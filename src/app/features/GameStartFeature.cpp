// Starting the game: the "Gothic" button's INI popup, the start options, the Gothic Starter window and the
// launch with its watch over the game (TimerG).

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "documents/FolderView.h"
#include "gamedata/start/GameLaunch.h"
#include "gamedata/start/GameStarterWindow.h"
#include "platform/Opener.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <QUrl>

namespace {

// Ties a start-option command id to the bool member of TGothic that it toggles, so a single table
// drives both the commands and the checkmarks.
struct OptionItem {
    const char* id;
    bool TGothic::*field;
};
// Each row yields a command in commands() and is shown again in showOptions(), so adding an option
// needs only a new row here.
constexpr OptionItem kOptions[] = {
    {"tools.start_options.spacer", &TGothic::SPACER},
    {"tools.start_options.reparse", &TGothic::REPARSE},
    {"tools.start_options.window", &TGothic::WINDOW},
    {"tools.start_options.no_music", &TGothic::NOMUSIC},
    {"tools.start_options.no_sound", &TGothic::NOSOUND},
    {"tools.start_options.convert_textures", &TGothic::CONVERTTEXTURES},
    {"tools.start_options.convert_data", &TGothic::CONVERTDATA},
    {"tools.start_options.convert_all", &TGothic::CONVERTALL},
    {"tools.start_options.vdfs_physical_first", &TGothic::VDFSPHYSFIRST},
    {"tools.start_options.fps_limit", &TGothic::FPSLIMIT},
};
// Each level becomes the command tools.start_options.zspy.<level>; showOptions checks the zSpy
// submenu itself only for levels above 0.
constexpr int kZSpyLevels[] = {0, 4, 5, 8, 10};

class GameStartFeature : public Feature {
public:
    explicit GameStartFeature(FeatureHost& host)
        : host_(host),
          launcher_(host.processes, host.context.folder(QStringLiteral("saves")) + QStringLiteral("launch.json"))
    {
        // zSpy's head start: the window keeps repainting meanwhile.
        launcher_.delay = [](int ms) {
            // A local event loop waits ms milliseconds; ExcludeUserInputEvents holds back clicks
            // and keys while paint events still run.
            QEventLoop wait;
            QTimer::singleShot(ms, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        };
        // TimerG polls the launcher once a second while a launch is active.
        timerG_.setInterval(1000);
        QObject::connect(&timerG_, &QTimer::timeout, &timerG_, [this] { TimerGTimer(); });

        // The starter window reaches back only through these callbacks, so playing, opening links
        // and changing options all go through this feature.
        GameStarterHost starter;
        starter.play = [this](const QString& iniPath, int gothic) { play(iniPath, gothic); };
        starter.openLink = [this](const QString& link) { host_.opener.openUrl(QUrl::fromUserInput(link)); };
        starter.optionChanged = [this](bool TGothic::*field, bool on) { setOption(field, on); };
        window_ = new GameStarterWindow(*host.context.store, host.context.captions, host.context.language,
                                        std::move(starter), host.parent);

        // A launch whose end the last run never saw is undone now (or watched again while its game runs).
        const GameStart::RestoreReport earlier = launcher_.recover();
        // recover() runs first; if the earlier launch is still active afterwards, TimerG resumes
        // watching it.
        if (launcher_.active())
            timerG_.start();
        // The error is queued with a zero delay, so it is shown once the event loop runs rather
        // than while the feature is still being built.
        if (!earlier.problems.isEmpty())
            QTimer::singleShot(0, window_, [this, p = earlier.problems] { host_.showError(p.join(u'\n')); });
    }

    CommandTable commands() override
    {
        // The Gothic 2 command reads the current check state of its own action and switches to
        // that game.
        CommandTable table{
            {QStringLiteral("main.gothic"), [this] { SpeedButton10Click(); }},
            {QStringLiteral("tools.gothic_starter"), [this] { ToolWindows::bringUp(window_); }},
            {QStringLiteral("tools.start_options.gothic2"),
             [this] { switchGame(isChecked(QStringLiteral("tools.start_options.gothic2"))); }},
        };
        for (const OptionItem& o : kOptions) {
            const QString id = QString::fromLatin1(o.id);
            // The id is captured, so each option reads the check state of its own action when it
            // runs and writes it into the settings.
            table.emplace_back(id, [this, id, field = o.field] { setOption(field, isChecked(id)); });
        }
        for (const int level : kZSpyLevels)
            table.emplace_back(QStringLiteral("tools.start_options.zspy.%1").arg(level), [this, level] {
                // The same order as setOption and switchGame: set the value, show it in the menus
                // and the starter, then apply the saving rule.
                store().SETTINGS.GOTHIC.ZSPY = level;
                showOptions();
                store().applySavingRule();
            });
        return table;
    }

    // The settings may have changed elsewhere, so the checkmarks and the starter window are filled
    // again from the store.
    void applySettings(const TSettings&) override
    {
        showOptions();
        window_->applySettings();
    }

    void shutdown() override
    {
        // Quitting while the game runs: the game folder is put back now, not at the next start.
        timerG_.stop();
        // Problems from restore() are shown but do not stop the shutdown.
        const GameStart::RestoreReport r = launcher_.restore();
        if (!r.problems.isEmpty())
            host_.showError(r.problems.join(u'\n'));
    }

private:
    SettingsStore& store() { return *host_.context.store; }
    bool isChecked(const QString& id) const
    {
        QAction* a = host_.action(id);
        // An action the host does not know counts as unchecked.
        return a && a->isChecked();
    }

    void showOptions()
    {
        const TSettings& s = store().SETTINGS;
        host_.setChecked(QStringLiteral("tools.start_options.gothic2"), s.USEGOTHIC2);
        for (const OptionItem& o : kOptions)
            host_.setChecked(QString::fromLatin1(o.id), s.GOTHIC.*o.field);
        for (const int level : kZSpyLevels)
            host_.setChecked(QStringLiteral("tools.start_options.zspy.%1").arg(level), s.GOTHIC.ZSPY == level);
        // The submenu entry is made checkable so that it carries a mark for any level above 0;
        // e.g. ZSPY 5 checks zspy.5 and the submenu, while ZSPY 0 checks only zspy.0.
        if (QMenu* zSpy = host_.menu(QStringLiteral("tools.start_options.zspy"))) {
            zSpy->menuAction()->setCheckable(true);
            zSpy->menuAction()->setChecked(s.GOTHIC.ZSPY > 0);
        }
        window_->showOptions(s.GOTHIC);
    }

    void setOption(bool TGothic::*field, bool on)
    {
        // A pointer to member picks the field; e.g. &TGothic::WINDOW writes
        // SETTINGS.GOTHIC.WINDOW.
        store().SETTINGS.GOTHIC.*field = on;
        showOptions();
        store().applySavingRule();
    }

    void switchGame(bool gothic2)
    {
        // After the store has switched games, the host is told through gameFolderSwitched, which
        // is skipped when it is empty.
        store().selectGame(gothic2);
        showOptions();
        store().applySavingRule();
        if (host_.gameFolderSwitched)
            host_.gameFolderSwitched();
    }

    // The "Gothic" button: the mod INI files of the current game.
    void SpeedButton10Click()
    {
        const QString folder = store().SETTINGS.PATHGOTHIC;
        // There is no popup without a game folder that exists as a directory.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        QMenu popup(host_.parent);
        popup.setObjectName(QStringLiteral("iniPopup"));
        const FolderView::FileListKind& kind = FolderView::fileListKind(0);
        // Kind 0 lists the INI files; each entry launches with the current game's USEGOTHIC2, read
        // when the entry is clicked.
        for (const QString& caption : FolderView::FindFilesOfExt(folder, 0)) {
            QAction* a = popup.addAction(host_.icons.icon(kind.icon), caption);
            QObject::connect(a, &QAction::triggered, a,
                             [this, caption, folder] { MenuItemINI(caption, folder, store().SETTINGS.USEGOTHIC2); });
        }
        // An empty list shows nothing; exec blocks until an entry is chosen or the popup is
        // dismissed, so the popup on the stack outlives its actions.
        if (!popup.isEmpty())
            popup.exec(QCursor::pos());
    }

    // "Play" of the starter: the entry's own game, whichever game is current.
    void play(const QString& iniPath, int gothic)
    {
        const TSettings& s = store().SETTINGS;
        // Only the file name of iniPath is passed on; the folder comes from the entry's game,
        // where 1 picks PATHGOTHIC1 and any other value PATHGOTHIC2.
        MenuItemINI(QFileInfo(iniPath).fileName(), gothic == 1 ? s.PATHGOTHIC1 : s.PATHGOTHIC2, gothic == 2);
    }

    // The launch: question, music off, the game folder prepared and the game started; TimerG watches its end.
    void MenuItemINI(const QString& iniName, const QString& gameFolder, bool gothic2)
    {
        // If AreYouSure returns false, nothing is launched and gameLaunched is not called.
        if (!host_.documents.AreYouSure(0))
            return;
        // gameLaunched is called before the launch, so a start that fails must be balanced with
        // gameEnded, as done below.
        host_.gameLaunched();
        const GameStart::LaunchResult r = launcher_.launch({gameFolder, iniName, gothic2, store().SETTINGS.GOTHIC});
        if (!r.started) {
            host_.showError(r.error);
            host_.gameEnded();
            return;
        }
        // The program and its arguments are shown as one line with native separators.
        host_.showNotice(QDir::toNativeSeparators(r.program.join(u' ')));
        // Only a successful start starts TimerG.
        timerG_.start();
    }

    void TimerGTimer()
    {
        // poll runs on every tick; while the launcher is still active, nothing more happens.
        const GameStart::RestoreReport r = launcher_.poll();
        if (launcher_.active())
            return;
        // Once the launcher is inactive, the timer stops, the problems from poll are shown, and
        // gameEnded balances the earlier gameLaunched.
        timerG_.stop();
        if (!r.problems.isEmpty())
            host_.showError(r.problems.join(u'\n'));
        host_.gameEnded();
    }

    FeatureHost& host_;
    // Given the path of launch.json in the saves folder, which recover() in the constructor relies
    // on to pick up a launch that the last run never saw end.
    GameStart::GameLauncher launcher_;
    QTimer timerG_;
    GameStarterWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeGameStartFeature(FeatureHost& host)
{
    return std::make_unique<GameStartFeature>(host);
}
