// Menus that lead into the game folder: Go To Folder (the file manager), the file lists of the Search menu, and
// the catalogues of the script library (opened with the system's viewer).

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/features/Feature.h"
#include "core/GamePaths.h"
#include "documents/Documents.h"
#include "documents/FolderView.h"
#include "platform/Opener.h"

#include <QAction>
#include <QMenu>

namespace {

// Pairs of command suffix and path relative to the game folder, each becoming the command
// search.goto_folder.<id>; the empty path of "gothic" is passed as it is to GamePaths::resolve
// together with the game folder.
constexpr std::pair<const char*, const char*> kGameFolders[] = {
    {"gothic", ""},
    {"system", "System"},
    {"data", "Data"},
    {"modvdf", "Data/ModVDF"},
    {"tools", "_work/Tools"},
    {"vdfs", "_work/Tools/VDFS"},
    {"anims", "_work/Data/Anims"},
    {"meshes", "_work/Data/Meshes"},
    {"music", "_work/Data/Music"},
    {"scripts", "_work/Data/Scripts"},
    {"items", "_work/Data/Scripts/Content/Items"},
    {"story", "_work/Data/Scripts/Content/Story"},
    {"dialoge", "_work/Data/Scripts/Content/Story/Dialoge"},
    {"npc", "_work/Data/Scripts/Content/Story/NPC"},
    {"monster", "_work/Data/Scripts/Content/Story/NPC/Monster"},
    {"sound", "_work/Data/Sound"},
    {"textures", "_work/Data/Textures"},
    {"video", "_work/Data/Video"},
    {"worlds", "_work/Data/Worlds"},
};

// Command ids and files under the catalogs/ subfolder of the library folder; a file opens only
// when the plugin check in commands() passes.
constexpr std::pair<const char*, const char*> kCatalogues[] = {
    {"catalogue.vob", "VOBcatalog/vobcatalog.htm"},
    {"catalogue.tex", "Texture Library/Texturkatalog.chm"},
    {"catalogue.mob", "G2 Mob Catalog/G2MobCatalog.htm"},
    {"catalogue.pfx", "PFX Datenbank/PFX-Datenbank Version 1.26.html"},
};

// The file lists of the Search menu by kind (1..6); their entries are read anew each time the menu opens.
constexpr const char* kFileLists[] = {nullptr,           "search.open_ini", "search.open_vm", "search.open_src",
                                      "search.open_pml", "search.open_mds", "search.open_asc"};

class GameFolderMenusFeature : public Feature {
public:
    explicit GameFolderMenusFeature(FeatureHost& host) : host_(host)
    {
        // Index 0 of kFileLists is nullptr and is skipped here; kind 0 is the INI list that the
        // Gothic button popup in GameStartFeature builds.
        for (int kind = 1; kind <= 6; ++kind) {
            QMenu* menu = host.menu(QString::fromLatin1(kFileLists[kind]));
            // When the host knows no menu by that id, that kind simply gets no list.
            if (!menu)
                continue;
            // The menu itself is the context object, so the connection ends with the menu.
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, kind] { fillFileList(menu, kind); });
        }
    }

    CommandTable commands() override
    {
        CommandTable table;
        for (const auto& [id, sub] : kGameFolders) {
            const QString relative = QString::fromLatin1(sub);
            // Only the relative path is captured; gameFolder() is read at click time, so switching
            // games changes where the same command leads, e.g. "music" with game folder G opens
            // resolve(G, "_work/Data/Music").
            table.emplace_back(QStringLiteral("search.goto_folder.") + QLatin1String(id), [this, relative] {
                host_.opener.openFolder(GamePaths::resolve(gameFolder(), relative));
            });
        }
        for (const auto& [id, file] : kCatalogues) {
            // The path is fixed when the table is built; the library folder is joined directly to
            // "catalogs/", with no separator added here.
            const QString path =
                host_.context.folder(QStringLiteral("library")) + QStringLiteral("catalogs/") + QString::fromUtf8(file);
            table.emplace_back(QString::fromLatin1(id), [this, path] {
                // When isPluginOfVersionAvailable fails, the user is told the library is missing
                // instead of a file being opened.
                if (host_.isPluginOfVersionAvailable(0, 1, 0, 0))
                    host_.opener.openFile(path);
                else
                    host_.showMissingLibrary(1, 0, 0);
            });
        }
        return table;
    }

private:
    // Read fresh on each call, so every command and list uses the game folder that is current when
    // it is clicked or opened.
    QString gameFolder() const { return host_.context.settings().PATHGOTHIC; }

    void fillFileList(QMenu* menu, int kind)
    {
        // This runs on every aboutToShow, so the old entries are removed first or they would pile
        // up.
        menu->clear();
        // The lambdas below capture k by reference, so the object that fileListKind returns must
        // stay alive as long as the actions do.
        const FolderView::FileListKind& k = FolderView::fileListKind(kind);
        // Each action captures this folder, so it opens the file from the folder the list was
        // built from, even if the setting changes before the click.
        const QString folder = gameFolder();
        for (const QString& caption : FolderView::FindFilesOfExt(folder, kind)) {
            QAction* a = menu->addAction(host_.icons.icon(k.icon), caption);
            QObject::connect(a, &QAction::triggered, a, [this, caption, folder, &k] {
                // An empty caption opens nothing; otherwise the file is k.folder/caption under
                // that folder, and OpenFile is passed false as its second argument.
                if (!caption.isEmpty())
                    host_.documents.OpenFile(GamePaths::resolve(folder, QString::fromLatin1(k.folder) + u'/' + caption),
                                             false);
            });
        }
    }

    FeatureHost& host_;
};

}  // namespace

std::unique_ptr<Feature> makeGameFolderMenusFeature(FeatureHost& host)
{
    return std::make_unique<GameFolderMenusFeature>(host);
}
