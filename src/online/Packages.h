#pragma once

#include "core/Version.h"

#include <QString>

// The optional packages: the script library and four catalogues of animation files. Folders and files are
// relative to the application folder (which ends with a separator).
namespace Packages {

constexpr int Count = 5;
constexpr int Library = 0;

QString GetPluginName(int index);
// Install folder, relative: "library/", "plugins/ascsg1armors/", ...
QString GetPluginPath(int index);
// Installed-version file, relative: "library/lib_dat.dat", "plugins/ascsg1armors.dat", ...
QString installedVersionFile(int index);
// Version file on the server: "Mrv_lib.txt", "Mrv_plgG1A.txt", ...
QString serverVersionFile(int index);
QString archiveStem(int index);

// Lines 1-3 of the installed-version file; 0.0.0 when it is missing or unreadable.
TVersion GetPluginInstalledVersion(const QString& applicationFolder, int index);
// Library: base + "MervalindLib_" + major + "_" + minor + ".7z"; plugins: base + stem + "123" + ".7z".
QString GetPluginDownloadLink(const QString& libraryBase, int index, const TVersion& version);
QString GetPluginAllDownloadLink(const QString& libraryBase);
// True unless the wanted version is newer than the installed one. Nothing installed counts as 0.0.0, so a
// wanted version above that is not available.
bool IsPluginOfVersionAvailable(const QString& applicationFolder, int index, int major, int minor, int patch);

// The text of a version column: "1.0.0." or the placeholder "-.-.-." when nothing is installed.
QString installedText(const TVersion& installed);

// Which package an archive file belongs to, by its name ("ascsg2beasts101.7z" -> 4, "MervalindLib_1_2.7z"
// -> 0), and the version its name carries; -1 when it is none of them.
struct ArchiveName {
    int index = -1;
    TVersion version;
};
ArchiveName recogniseArchive(const QString& fileName);

// Writes the installed-version file after an install (three lines, CR LF). Empty on success, else why.
QString writeInstalledVersion(const QString& applicationFolder, int index, const TVersion& version);

}  // namespace Packages
