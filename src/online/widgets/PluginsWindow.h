#pragma once

#include "core/Version.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <array>
#include <functional>

class HttpClient;
class QLabel;
class QPushButton;

// Installs a downloaded package archive: unpacks it into the package's folder and records its version.
// Empty on success, else why (nothing is recorded then).
QString installPackageArchive(const QString& applicationFolder, const QString& archive);

// "Mervalind Plugins": the installed and the server's versions of the library and the four ASC catalogues,
// with download links, and installing a downloaded archive dropped on the window or picked with a button.
class PluginsWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Host {
        QString applicationFolder;
        QString libraryBase;  // where the version files and packages are
        HttpClient* http = nullptr;
        std::function<bool()> searchForUpdates;  // off: no request, every server version reads 0.0.0.
        std::function<void(const QString& link)> open;
        std::function<QString()> pickArchive;  // "Install from file ..."; empty when cancelled
        std::function<void(const QString& text)> inform;
    };

    PluginsWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, Host host,
                  QWidget* parent = nullptr);

    // Fills the columns again: installed versions now, the server's as they arrive.
    void rescan();
    void install(const QString& archive);

    QString installedText(int index) const;
    QString availableText(int index) const;
    bool downloadVisible(int index) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateButton(int index);

    Host host_;
    std::array<QLabel*, 5> names_{};
    std::array<QLabel*, 5> installed_{};
    std::array<QLabel*, 5> available_{};
    std::array<QPushButton*, 5> download_{};
    std::array<TVersion, 5> availableVersions_{};
    int generation_ = 0;
};

using TForm34 = PluginsWindow;
