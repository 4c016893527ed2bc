#pragma once

#include <QSet>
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
    bool isFile = false;  // a regular file: not a pipe, socket or device
};

// Every entry except "." and "..", hidden ones included, in the order the file system lists them; nothing
// when the folder cannot be read.
std::optional<std::vector<Entry>> list(const QString& folder);

// The listing a walk over script folders takes: entries in the order of their upper-cased names (`upper`),
// names starting with "." left out; nothing when the folder cannot be read or `seen` already holds it (a folder
// linked into itself is walked once), otherwise it is added to `seen`.
struct SortedEntry {
    QString upper;
    Entry entry;
};
std::optional<std::vector<SortedEntry>> listForWalk(const QString& folder, QSet<QString>& seen);

// A key that is the same for every path of one folder (device and node number), so a walk can tell a folder
// it has already visited through a link; empty when the folder does not exist.
QString identity(const QString& folder);

}  // namespace FolderListing
