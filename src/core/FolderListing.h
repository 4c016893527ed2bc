#pragma once

#include <QString>

#include <optional>
#include <vector>

// Lists a folder for the walks over script folders (searches, checks), which visit a couple of thousand files:
// the names with whether each is a folder, taken from the directory listing itself where the system gives the
// type there, so a file costs no extra status call. Links are followed to decide.
namespace FolderListing {

struct Entry {
    QString name;
    bool isDir = false;
};

// Every entry except "." and "..", hidden ones included, in the order the file system lists them; nothing
// when the folder cannot be read.
std::optional<std::vector<Entry>> list(const QString& folder);

// A key that is the same for every path of one folder (device and node number), so a walk can tell a folder
// it has already visited through a link; empty when the folder does not exist.
QString identity(const QString& folder);

}  // namespace FolderListing
