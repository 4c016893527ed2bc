#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The folder history of the "Search In Files Of Folder" box: "src_fld.dat" in the data folder, one folder per
// line, the most recently searched first, at most 20.
namespace RecentFolders {

inline constexpr int MaxFolders = 20;
inline const char* const FileName = "src_fld.dat";

// The list as stored; empty when the file is missing or unreadable.
QStringList Load(const QString& file);
// Puts `folder` first (an earlier entry of the same folder moves up with it) and keeps at most MaxFolders;
// returns the error of writing, empty on success.
QString Remember(const QString& file, const QString& folder);
// The drop-down of the box: for each game folder (the second game first) that exists, the folder, its
// "_work/Data/Scripts" and "_work/Data/Scripts/Content/Story"; then the stored folders longer than 4
// characters that exist, each once.
QStringList DropDownFolders(const QString& gothic2, const QString& gothic1, const QStringList& stored,
                            const std::function<bool(const QString&)>& isFolder = {});

}  // namespace RecentFolders
