/*
 * Restores the tabs of the last session and keeps the list of files to reopen, storing both as
 * files in the context's data folder. The constructor hooks into the document tabs (saving tabs,
 * adding a closed file, clearing the list) and into the main window's startup and shutdown hooks.
 * It also enables and connects the reopen actions. TabsLoad opens each saved path through the
 * document tabs while a small frameless window shows progress. Every change to the recent list is
 * followed by rebuildMenu, which replaces the numbered entries of the reopen submenu. The settings
 * OPENLASTTABSONSTART and REOPENACTIVE switch the two parts off, and the save or load paths delete
 * the matching file when a part is off.
 */
#include "app/SessionKeeper.h"

#include "app/AppContext.h"
#include "app/MainWindow.h"
#include "core/TextFile.h"
#include "settings/LanguageFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TabsLoadingWindow::TabsLoadingWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TabsLoadingWindow"));
    setFixedSize(482, 90);
    setStyleSheet(
        QStringLiteral("QWidget#TabsLoadingWindow { background: #2b2622; border: 1px solid #8a6a3a; }"
                       "QLabel { color: #f0e6d2; }"));
    heading_ = new QLabel(this);
    file_ = new QLabel(this);
    // An ignored horizontal policy keeps a long path from widening the fixed-size window; the
    // label's text is cut off instead.
    file_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
    dots_ = new QLabel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(heading_);
    layout->addWidget(file_);
    layout->addWidget(bar_);
    layout->addWidget(dots_);
}

void TabsLoadingWindow::setProgress(int value, int maximum, const QString& heading, const QString& file,
                                    const QString& dots)
{
    bar_->setRange(0, maximum);
    bar_->setValue(value);
    heading_->setText(heading);
    file_->setText(file);
    dots_->setText(dots);
    // repaint paints at once rather than scheduling a paint, so each step shows while files are
    // still being opened.
    repaint();
}

SessionKeeper::SessionKeeper(AppContext& context, MainWindow& window)
    : QObject(&window), context_(context), window_(window), loading_(new TabsLoadingWindow(&window))
{
    DocumentTabs& docs = window.documents();
    docs.hooks.saveOpenTabs += [this] { TabsSave(); };
    docs.hooks.addRecentFile += [this](const QString& path) { ReopenAdd(path); };
    // value(0) gives an empty string when the list is empty.
    docs.hooks.currentRecentFile.set([this] { return recent_.items().value(0); });
    docs.hooks.clearRecentFiles += [this] { clearAllReopens(); };
    window.startupHooks.loadLastTabs += [this] { TabsLoad(); };
    window.startupHooks.fillRecentFiles += [this] { ReopenLoadAll(); };
    window.startupHooks.saveLastTabsAndRecent += [this] {
        TabsSave();
        ReopenSaveAll();
    };
    // Both reopen actions open the list's first entry; on an empty list they do nothing.
    auto reopenFirst = [this] {
        if (!recent_.items().isEmpty())
            ReopenLoadFile(recent_.items().first());
    };
    for (const char* id : {"file.reopen_last_closed", "tab.reopen_last_closed"}) {
        if (QAction* a = window.action(QString::fromLatin1(id))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, reopenFirst);
        }
    }
    if (QAction* a = window.action(QStringLiteral("file.clear_reopens"))) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] { clearAllReopens(); });
    }
    rebuildMenu();
}

QString SessionKeeper::tabsFile() const
{
    return context_.folder(QStringLiteral("data")) + QStringLiteral("tbs_dat.dat");
}

QString SessionKeeper::recentFile() const
{
    return context_.folder(QStringLiteral("data")) + QStringLiteral("rpn_dat.dat");
}

void SessionKeeper::TabsSave()
{
    if (!context_.settings().OPENLASTTABSONSTART) {
        QFile::remove(tabsFile());
        return;
    }
    // With no tabs open, the existing file is left as it is; a current index of -1 is stored as 0.
    const DocumentTabs& docs = window_.documents();
    if (docs.EDITS.isEmpty())
        return;
    QStringList paths;
    for (const TEdit& e : docs.EDITS)
        paths << e.fullName();
    QDir().mkpath(context_.folder(QStringLiteral("data")));
    TextFile::writeBytes(tabsFile(), LastTabs::serialize(paths, std::max(docs.current(), 0)));
}

void SessionKeeper::TabsLoad()
{
    if (!context_.settings().OPENLASTTABSONSTART || !QFile::exists(tabsFile()))
        return;
    const auto read = TextFile::readText(tabsFile());
    if (!read.ok())
        return;
    const QStringList lines = LanguageFiles::splitLines(read.value.text);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the progress window horizontally on the primary screen, placing it below the
        // middle of the screen's free area.
        loading_->move(area.center().x() - loading_->width() / 2, area.center().y() + 120 + 20);
    }
    loading_->show();
    const LanguageText& l = context_.language;
    QString dots;
    DocumentTabs& docs = window_.documents();
    // restoringTabs is true only while the saved files are being opened.
    docs.restoringTabs = true;
    const int current = LastTabs::load(
        lines, [](const QString& p) { return QFileInfo(p).isFile(); },
        [this](const QString& p) { window_.documents().OpenFile(p, false); },
        [&](int k, int total, const QString& path) {
            // k counts from 0, so the heading shows k + 1 of total, for example "(1/5)" for the
            // first file. The row of dots grows by one per file and starts again after every
            // fourteenth file.
            dots += u'.';
            loading_->setProgress(
                k, total, l.GetLangString(Lang::TabsLoadingHeading) + QStringLiteral(" (%1/%2)").arg(k + 1).arg(total),
                l.GetLangString(Lang::TabsLoadingFile) + QStringLiteral(": ") + path, dots);
            if ((k + 1) % 14 == 0)
                dots.clear();
        });
    loading_->hide();
    docs.restoringTabs = false;
    if (!lines.isEmpty() && !docs.EDITS.isEmpty()) {
        // The saved current index is used only when it names an existing tab, otherwise the first
        // tab is activated; the spelling hook then runs for the tab that ends up current.
        docs.activate(current >= 0 && current < docs.EDITS.size() ? current : 0);
        docs.hooks.checkSpelling(docs.current());
    }
}

void SessionKeeper::ReopenAdd(const QString& path)
{
    // Only existing files enter the list, and only while REOPENACTIVE is set.
    if (!context_.settings().REOPENACTIVE || !QFileInfo(path).isFile())
        return;
    recent_.add(path);
    rebuildMenu();
}

void SessionKeeper::ReopenLoadAll()
{
    // With the setting off, the file is deleted first, so the existence check below fails and
    // nothing is loaded.
    if (!context_.settings().REOPENACTIVE)
        QFile::remove(recentFile());
    if (QFile::exists(recentFile())) {
        const auto read = TextFile::readText(recentFile());
        if (read.ok())
            recent_.setFromLines(LanguageFiles::splitLines(read.value.text));
    }
    rebuildMenu();
}

void SessionKeeper::ReopenSaveAll()
{
    if (!context_.settings().REOPENACTIVE)
        QFile::remove(recentFile());
    // An empty list writes nothing.
    if (recent_.items().isEmpty())
        return;
    QDir().mkpath(context_.folder(QStringLiteral("data")));
    TextFile::writeBytes(recentFile(), recent_.serialize());
}

void SessionKeeper::ReopenLoadFile(const QString& chosen)
{
    const QString path = chosen;  // may refer to the entry removed below
    // A path that is no longer a file leaves the list and the menu unchanged.
    if (!QFileInfo(path).isFile())
        return;
    recent_.removeFirst();
    rebuildMenu();
    window_.documents().OpenFile(path, false);
}

void SessionKeeper::clearAllReopens()
{
    // The stored file is removed as well, so the cleared list stays empty after a restart.
    QFile::remove(recentFile());
    recent_.clear();
    rebuildMenu();
}

void SessionKeeper::rebuildMenu()
{
    // The submenu is found by object name; without it, only the list changes.
    QMenu* menu = window_.findChild<QMenu*>(QStringLiteral("file.reopen"));
    if (!menu)
        return;
    // Only entries named "reopen.*" are deleted, so any other items of the submenu stay in place.
    for (QAction* a : menu->actions())
        if (a->objectName().startsWith(u"reopen."))
            delete a;
    int n = 0;
    for (const QString& path : recent_.items()) {
        QAction* a = menu->addAction(QDir::toNativeSeparators(path));
        a->setObjectName(QStringLiteral("reopen.%1").arg(n++));
        // Each entry captures its path by value, so it still works after recent_ changes, until
        // the next rebuild replaces it.
        connect(a, &QAction::triggered, this, [this, path] { ReopenLoadFile(path); });
    }
    // An empty list disables the whole submenu.
    menu->setEnabled(!recent_.items().isEmpty());
}
