#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What survives a run: the tabs open at the end ("tbs_dat.dat") and the recently closed files
// ("rpn_dat.dat"), both plain CR LF text in the data folder.

namespace LastTabs {

// The file's text: every tab's full path in tab order, then the current tab's index.
QByteArray serialize(const QStringList& paths, int current);

// Reopens the tabs listed in `lines` (the file's lines): every path that exists is opened in order; a
// missing path before the current one moves the current index one to the left. `progress` is told about
// each path before it is looked at (k counts from 0, `total` is the number of lines). Returns the index of
// the tab to make current among the opened ones (the caller checks it against the tabs that exist).
int load(const QStringList& lines, const std::function<bool(const QString&)>& exists,
         const std::function<void(const QString&)>& open,
         const std::function<void(int k, int total, const QString& path)>& progress = {});

}  // namespace LastTabs

// The "Reopen" list: up to ten full paths, most recent first. The same path may appear more than once.
class RecentFiles {
public:
    static constexpr int kCapacity = 10;

    const QStringList& items() const { return items_; }
    // Puts a path at the top; the tenth falls off.
    void add(const QString& path);
    // Takes the first entry away (every later one moves up).
    void removeFirst();
    void clear() { items_.clear(); }
    // From the file's lines: at most the first ten.
    void setFromLines(const QStringList& lines);
    QByteArray serialize() const;

private:
    QStringList items_;
};
