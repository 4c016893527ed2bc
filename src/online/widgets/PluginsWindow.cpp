/*
 * Lists each package's installed and server versions in a grid and installs package archives that
 * are dropped on the window or picked with a button. rescan() fills the installed column at once
 * from disk, resets the available column to the zero version, and asks the server for each
 * package; the answers arrive later through callbacks. Each rescan bumps generation_, so answers
 * from an earlier scan are ignored. install() unpacks through installPackageArchive, reports
 * through the host, then rescans so the columns show what is now on disk. Every Host callback may
 * be empty, and each use checks for that first.
 */
#include "online/widgets/PluginsWindow.h"

#include "core/StringHelpers.h"
#include "online/HttpClient.h"
#include "online/Packages.h"
#include "online/Unpacker.h"
#include "online/VersionCheck.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QString installPackageArchive(const QString& applicationFolder, const QString& archive)
{
    const Packages::ArchiveName name = Packages::recogniseArchive(archive);
    // A negative index means the file name matched no package, so nothing is unpacked and the
    // message names only the file, not its folder.
    if (name.index < 0)
        return QStringLiteral("%1 is not one of the packages (MervalindLib_a_b.7z, ascsg1armors123.7z, ...).")
            .arg(QFileInfo(archive).fileName());
    UnpackOptions options;
    options.replaceExisting = true;  // an update replaces the package's own files
    const QString folder = applicationFolder + Packages::GetPluginPath(name.index);
    const UnpackResult r = Un7zip(archive, folder, options);
    // An unpack failure returns before any version file is written, so a half-installed package
    // keeps its old recorded version.
    if (!r.ok())
        return r.error;
    // The library brings its own version file with more lines; a plugin's is written here.
    const QString versionFile = applicationFolder + Packages::installedVersionFile(name.index);
    // Every plugin gets its version written. The library gets one only when its archive did not
    // bring one. So a library archive that unpacked its own file returns empty here, which counts
    // as success.
    if (name.index != Packages::Library || !QFileInfo::exists(versionFile))
        return Packages::writeInstalledVersion(applicationFolder, name.index, name.version);
    return {};
}

PluginsWindow::PluginsWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, Host host,
                             QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("PluginsWindow"));
    setWindowTitle(QStringLiteral("Mervalind Plugins"));
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("<b>Package</b>"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("<b>Installed</b>"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>Available</b>"), this), 0, 2);
    // Row 0 holds the headings, so package i sits in row i + 1 and the "all" row comes after the
    // last package.
    for (int i = 0; i < Packages::Count; ++i) {
        names_[i] = new QLabel(this);
        installed_[i] = new QLabel(this);
        installed_[i]->setObjectName(QStringLiteral("installed%1").arg(i));
        installed_[i]->setAutoFillBackground(true);
        available_[i] = new QLabel(this);
        available_[i]->setObjectName(QStringLiteral("available%1").arg(i));
        download_[i] = new QPushButton(QStringLiteral("Download"), this);
        download_[i]->setObjectName(QStringLiteral("download%1").arg(i));
        // i is captured by value, so each button opens its own package's link. The link uses the
        // server version received last, which is the zero version until that answer arrives.
        connect(download_[i], &QPushButton::clicked, this, [this, i] {
            if (host_.open)
                host_.open(Packages::GetPluginDownloadLink(host_.libraryBase, i, availableVersions_[i]));
        });
        grid->addWidget(names_[i], i + 1, 0);
        grid->addWidget(installed_[i], i + 1, 1);
        grid->addWidget(available_[i], i + 1, 2);
        grid->addWidget(download_[i], i + 1, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("All Plugins Pack"), this), Packages::Count + 1, 0);
    auto* all = new QPushButton(QStringLiteral("Download"), this);
    all->setObjectName(QStringLiteral("downloadAll"));
    connect(all, &QPushButton::clicked, this, [this] {
        if (host_.open)
            host_.open(Packages::GetPluginAllDownloadLink(host_.libraryBase));
    });
    grid->addWidget(all, Packages::Count + 1, 3);
    layout->addLayout(grid);

    auto* hint = new QLabel(QStringLiteral("Drop a downloaded package (.7z) on this window to install it."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stayOnTopBox(&TStayOnTop::PLUGINS));
    buttons->addStretch(1);
    auto* installButton = new QPushButton(QStringLiteral("Install from file ..."), this);
    installButton->setObjectName(QStringLiteral("installFromFile"));
    connect(installButton, &QPushButton::clicked, this, [this] {
        // With no picker, or when the picker returns empty (cancelled), nothing is installed.
        const QString file = host_.pickArchive ? host_.pickArchive() : QString();
        if (!file.isEmpty())
            install(file);
    });
    auto* rescanButton = new QPushButton(QStringLiteral("Rescan"), this);
    rescanButton->setObjectName(QStringLiteral("rescan"));
    connect(rescanButton, &QPushButton::clicked, this, &PluginsWindow::rescan);
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(installButton);
    buttons->addWidget(rescanButton);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void PluginsWindow::rescan()
{
    // Callbacks compare against this value, so only the newest scan may write the available
    // column.
    const int generation = ++generation_;
    for (int i = 0; i < Packages::Count; ++i) {
        names_[i]->setText(Packages::GetPluginName(i));
        const TVersion installed = Packages::GetPluginInstalledVersion(host_.applicationFolder, i);
        installed_[i]->setText(Packages::installedText(installed));
        // Red marks a package whose installed version is 0 (not installed); green marks every
        // other version.
        installed_[i]->setStyleSheet(installed.VERSION == 0 ? QStringLiteral("color: white; background: #b02020;")
                                                            : QStringLiteral("color: white; background: #2a6a2a;"));
        // The old server version is cleared before asking again, so a failed or skipped request
        // cannot leave a stale value behind.
        availableVersions_[i] = TVersion{};
        available_[i]->setText(VersionToStr(TVersion{}));
        updateButton(i);
        // Without an HTTP client, the available column stays at the zero version and the button
        // follows that comparison.
        if (!host_.http)
            continue;
        // The QPointer becomes null if the window is destroyed before the answer arrives, so a
        // late callback touches nothing.
        QPointer<PluginsWindow> self(this);
        // The request is allowed when searchForUpdates is unset or returns true.
        GetNetVersion(*host_.http, !host_.searchForUpdates || host_.searchForUpdates(),
                      QUrl(host_.libraryBase + Packages::serverVersionFile(i)), [self, i, generation](TVersion v) {
                          // Example: two quick rescans set generation_ to 1 and then 2. An answer
                          // from scan 1 that arrives after scan 2 started finds 2 ≠ 1 and is
                          // dropped.
                          if (!self || self->generation_ != generation)
                              return;
                          self->availableVersions_[i] = v;
                          self->available_[i]->setText(VersionToStr(v));
                          self->updateButton(i);
                      });
    }
}

void PluginsWindow::updateButton(int index)
{
    // The displayed texts are compared, not the versions. The button shows while the two columns
    // differ and hides once a rescan after installing makes them match.
    download_[index]->setVisible(!AreStringsSame(installed_[index]->text(), available_[index]->text()));
}

void PluginsWindow::install(const QString& archive)
{
    const QString error = installPackageArchive(host_.applicationFolder, archive);
    // The message goes out before the rescan. The rescan runs even after a failure, so the columns
    // always reflect the disk.
    if (host_.inform)
        host_.inform(error.isEmpty() ? QStringLiteral("%1 installed.").arg(QFileInfo(archive).fileName()) : error);
    rescan();
}

QString PluginsWindow::installedText(int index) const
{
    return installed_[index]->text();
}

QString PluginsWindow::availableText(int index) const
{
    return available_[index]->text();
}

bool PluginsWindow::downloadVisible(int index) const
{
    // isHidden reflects only the button's own setVisible call, so the answer is right even while
    // the window itself is not shown, when isVisible would be false.
    return !download_[index]->isHidden();
}

void PluginsWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag with URLs is accepted here. Non-local URLs are skipped on drop, and wrong files get
    // the "not one of the packages" message from install.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void PluginsWindow::dropEvent(QDropEvent* event)
{
    // Each dropped local file is installed in turn, and each one gives its own message and rescan.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            install(url.toLocalFile());
    }
}
