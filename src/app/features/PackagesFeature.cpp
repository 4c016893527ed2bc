// The optional packages: the Plugins window (installed and server versions, downloads, installing a
// downloaded archive) and the ASC catalogue menus under Edit > ASCs, whose entries are the archives of the
// installed catalogues, unpacked into a chosen folder on click.

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/features/Feature.h"
#include "core/GamePaths.h"
#include "documents/Documents.h"
#include "online/HttpClient.h"
#include "online/Packages.h"
#include "online/Unpacker.h"
#include "online/VersionCheck.h"
#include "online/widgets/BasicScriptsWindow.h"
#include "online/widgets/PluginsWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// clang-format off
struct Catalogue { const char* menu; int index; };
// Each menu id is paired with the plugin index passed to Packages for that catalogue's installed
// version and folder.
constexpr Catalogue kCatalogues[] = {
    {"edit.ascs.g1.armors", 1}, {"edit.ascs.g1.beasts", 2},
    {"edit.ascs.g2.armors", 3}, {"edit.ascs.g2.beasts", 4},
};
// clang-format on
constexpr int kAscIcon = 95;

class PackagesFeature : public Feature {
public:
    // The HTTP client is made once, with host.parent as its parent, and the same pointer goes to
    // the Plugins window.
    explicit PackagesFeature(FeatureHost& host) : host_(host), client_(new QtHttpClient(host.parent))
    {
        for (const Catalogue& c : kCatalogues) {
            // host.menu may be empty and may return null; catalogues without a menu are skipped.
            QMenu* menu = host.menu ? host.menu(QString::fromLatin1(c.menu)) : nullptr;
            if (!menu)
                continue;
            // Puts a blank placeholder action in the menu when it is empty, so it always has at
            // least one action.
            FinishMenuItem(menu);
            // The entries are rebuilt on every aboutToShow, so archives added or removed on disk
            // show up the next time the menu opens.
            QObject::connect(menu, &QMenu::aboutToShow, menu,
                             [this, menu, index = c.index] { openCatalogue(menu, index); });
        }
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("settings.plugins"), [this] { showPlugins(); }},
                {QStringLiteral("tools.basic_scripts"), [this] { showBasicScripts(); }}};
    }

    // Returns null until the Plugins command has run once.
    PluginsWindow* window() { return window_; }

private:
    QString libraryBase() const
    {
        // When no update locations are set, the library base comes from resolving with empty
        // arguments.
        if (host_.updateLocations)
            return host_.updateLocations->libraryBase;
        return DownloadLocations::resolve({}, {}, {}).libraryBase;
    }

    void showPlugins()
    {
        // The window is built once, but rescan() runs on every opening so versions and files are
        // current.
        if (!window_) {
            PluginsWindow::Host h;
            h.applicationFolder = host_.context.APPLICATIONFOLDER;
            h.libraryBase = libraryBase();
            h.http = client_;
            h.searchForUpdates = [this] { return host_.context.settings().SEARCHFORUPDATES; };
            h.open = [this](const QString& link) { host_.opener.openUrl(QUrl(link)); };
            h.pickArchive = [this] {
                // With no chooseFile callback, the window gets an empty path.
                return host_.chooseFile ? host_.chooseFile(QStringLiteral("Install a package"),
                                                           QStringLiteral("Packages (*.7z *.7Z)"))
                                        : QString();
            };
            h.inform = [this](const QString& text) { host_.showNotice(text); };
            window_ = new PluginsWindow(*host_.context.store, host_.context.captions, host_.context.language, h,
                                        host_.parent);
        }
        window_->rescan();
        ToolWindows::bringUp(window_);
    }

    // The Basic Script Creator needs the script library 1.1.0 or later.
    void showBasicScripts()
    {
        // Checked on every command, before the window exists. Without library 1.1.0 the host is
        // told the required version and no window is made.
        if (!Packages::IsPluginOfVersionAvailable(host_.context.APPLICATIONFOLDER, Packages::Library, 1, 1, 0)) {
            if (host_.showMissingLibrary)
                host_.showMissingLibrary(1, 1, 0);
            return;
        }
        if (!scripts_) {
            BasicScriptsWindow::Host h;
            h.applicationFolder = host_.context.APPLICATIONFOLDER;
            h.gameFolder = [this] { return host_.context.settings().PATHGOTHIC; };
            h.ansiCodePage = host_.documents.ansiCodePage();
            h.chooseFolder = [this](const QString& start) {
                return host_.chooseFolder ? host_.chooseFolder(QStringLiteral("Script folder"), start) : QString();
            };
            h.ask = [this](const QString& q) {
                // A missing askYesNo counts as "no".
                return host_.askYesNo && host_.askYesNo(QStringLiteral("Mervalind"), q);
            };
            h.openLink = [this](const QString& link) { host_.opener.openUrl(QUrl(link)); };
            h.openPath = [this](const QString& path) { host_.opener.openFile(path); };
            h.showMessages = [this](const QString& text) { host_.showError(text); };
            scripts_ = new BasicScriptsWindow(*host_.context.store, host_.context.captions, host_.context.language, h,
                                              host_.parent);
        }
        ToolWindows::bringUp(scripts_);
    }

    // ---------------------------------------------------------------- ASC catalogues

    static void FinishMenuItem(QMenu* menu)
    {
        // Only an empty menu gets the placeholder. A menu with catalogue entries is left as it is.
        if (menu->actions().isEmpty())
            menu->addAction(QString());
    }

    void openCatalogue(QMenu* menu, int index)
    {
        // clear() drops the previous entries, together with their triggered connections, so
        // entries do not pile up across openings.
        menu->clear();
        const QString app = host_.context.APPLICATIONFOLDER;
        // The entries are listed only when the installed version is at least 1.0.0. Otherwise the
        // menu keeps just the blank placeholder.
        if (IsGreaterVersion(TVersion{1, 0, 0}, Packages::GetPluginInstalledVersion(app, index))) {
            if (host_.showMissingPlugin)
                host_.showMissingPlugin(index, 1, 0, 0);
            FinishMenuItem(menu);
            return;
        }
        const QDir folder(app + Packages::GetPluginPath(index));
        // No sorting is asked for, so entries appear in the order the file system returns them.
        // Hidden and system files are listed and then filtered by name.
        for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
            const QString name = fi.fileName();
            // Names starting with a dot are skipped. The suffix test is case-insensitive, so
            // "a.7z" and "a.7Z" both appear.
            if (name.startsWith(u'.') || fi.suffix().toUpper() != u"7Z")
                continue;
            QAction* a = menu->addAction(host_.icons.icon(kAscIcon), name);
            a->setData(index);
            // The index and file name are captured by value because the handler runs after this
            // method returns.
            QObject::connect(a, &QAction::triggered, a, [this, index, name] { MenuItemASCs(index, name); });
        }
        FinishMenuItem(menu);
    }

    void MenuItemASCs(int index, const QString& caption)
    {
        // An empty caption gives no archive name, so nothing is unpacked.
        if (caption.isEmpty())
            return;
        const QString game = host_.context.settings().PATHGOTHIC;
        // The folder chooser starts in the game's _work\Data\Anims folder, or with no start folder
        // when no game path is set.
        const QString start =
            game.isEmpty() ? QString() : GamePaths::resolve(game, QStringLiteral("_work\\Data\\Anims\\"));
        const QString target =
            host_.chooseFolder ? host_.chooseFolder(QStringLiteral("Unpack into"), start) : QString();
        // Cancelling the folder choice ends the action without unpacking.
        if (target.isEmpty())
            return;
        const QString archive = host_.context.APPLICATIONFOLDER + Packages::GetPluginPath(index) + caption;
        const UnpackResult r = Un7zip(archive, target);
        // On success the notice gives the archive name, the number of written files and the target
        // folder in native separators. On failure it shows the unpacker's error.
        if (r.ok())
            host_.showNotice(QStringLiteral("%1: %2 files unpacked into %3.")
                                 .arg(caption)
                                 .arg(r.written.size())
                                 .arg(QDir::toNativeSeparators(target)));
        else
            host_.showError(r.error);
    }

    FeatureHost& host_;
    QtHttpClient* client_;
    PluginsWindow* window_ = nullptr;
    BasicScriptsWindow* scripts_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makePackagesFeature(FeatureHost& host)
{
    return std::make_unique<PackagesFeature>(host);
}
