#pragma once

#include <QString>
#include <QUrl>

// Hands links, files and folders to the system (browser, file manager, the program a file type belongs to).
class Opener {
public:
    virtual ~Opener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    bool openFile(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
    bool openFolder(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }
};

class DesktopOpener : public Opener {
public:
    bool openUrl(const QUrl& url) override;
};
