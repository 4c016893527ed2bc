#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QFileSystemWatcher;
class QTimer;

// Watches the files of the open tabs and reports, once things have settled, that one of them changed on
// disk. A file replaced by an atomic save drops out of the system's watch; follow() takes it up again.
class DiskWatch : public QObject {
    Q_OBJECT
public:
    explicit DiskWatch(QObject* parent = nullptr);

    // Watches exactly these files from now on.
    void follow(const QStringList& files);
    QStringList followed() const;

    // Called a moment after the last change seen, not once per change.
    std::function<void()> changed;

private:
    QFileSystemWatcher* watcher_;
    QTimer* settle_;
};
