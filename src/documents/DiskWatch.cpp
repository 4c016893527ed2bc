/*
 * Wraps a file system watcher whose change events restart one 300 ms single-shot timer, so a burst
 * of changes calls changed once, after the last of them. follow() brings the watched set in line
 * with the list it gets, and followed() reports what the watcher holds now.
 */
#include "documents/DiskWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

DiskWatch::DiskWatch(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this))
{
    // A replace over many files or a save in another program comes as a burst of events.
    settle_->setSingleShot(true);
    settle_->setInterval(300);
    // Each event restarts the running timer, which pushes the report back again.
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(settle_, &QTimer::timeout, this, [this] {
        if (changed)
            changed();
    });
}

void DiskWatch::follow(const QStringList& files)
{
    const QSet<QString> wanted(files.begin(), files.end());
    const QStringList watched = watcher_->files();
    for (const QString& f : watched)
        if (!wanted.contains(f))
            watcher_->removePath(f);
    const QSet<QString> have(watched.begin(), watched.end());
    QStringList add;
    // Files that do not exist are left out; a later follow() adds them once they exist.
    for (const QString& f : wanted)
        if (!have.contains(f) && QFileInfo::exists(f))
            add << f;
    if (!add.isEmpty())
        watcher_->addPaths(add);
}

QStringList DiskWatch::followed() const
{
    return watcher_->files();
}
