#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The game folder as a tree of names, the file lists of the Search menu and the moving of mod archives.
// Paths here use "/" and are found without regard to letter case below the game folder.
namespace FolderView {

enum Icon { FolderIcon = 5, DIcon = 6, SrcIcon = 7, IniIcon = 8, OtherIcon = 9 };

struct Node {
    QString name;
    int icon = OtherIcon;
    QList<Node> children;
    bool isFolder() const { return icon == FolderIcon; }
};

struct Filter {
    bool d = true;
    bool src = true;
    bool ini = true;
    bool any = false;
};

// The tree's root: the game folder, or its script folder when only that is wanted (with trailing "/").
QString rootFor(const QString& gameFolder, bool onlyScriptsFolder);
// The icon a file gets by its extension (from the last dot, compared upper-cased).
int iconForFile(const QString& name);
// Folders first (each followed by its own contents), then the files the filter lets through; both by their
// upper-cased names, as the game's platform lists a folder. Names starting with "." are left out.
QList<Node> fill(const QString& root, const Filter& filter);

// The folder of a selection given by its chain of labels from the top: the labels of the ancestors, plus
// the selected node's own label when it is a folder; ends with "/". Nothing selected: the root.
QString folderOfSelection(const QString& root, const QStringList& labels, bool selectedIsFolder);
// The full path of the selected node; with `folderOnly`, a file gives its folder.
QString pathOfSelection(const QString& root, const QStringList& labels, bool selectedIsFolder, bool folderOnly);

// Deletes a file or a whole folder that lies inside `root`. Symbolic links are removed as links and never
// followed, and nothing outside `root` is touched. False when the path is outside or deleting failed.
bool removeInside(const QString& root, const QString& path);

// The six file lists of the Search menu and the INI list of the game's button.
struct FileListKind {
    int kind;
    const char* folder;     // below the game folder
    const char* extension;  // upper-case, with its dot
    bool subFolders;
    int icon;
};
const FileListKind& fileListKind(int kind);
// The captions of a list: file names, or paths below the scanned folder when sub-folders are scanned.
// Kind 0 leaves out "GOTHIC.INI". Kinds 1 to 6 give one empty caption when nothing was found.
QStringList FindFilesOfExt(const QString& gameFolder, int kind);

// Mod archives: deactivating moves every ".mod" of Data to Data/ModVDF; activating does that first and
// then moves the named archives back. Returns the moves that failed.
QStringList MoveModFiles(const QString& gameFolder, bool activate, const QStringList& modArchives = {});

}  // namespace FolderView
