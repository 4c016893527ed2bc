#pragma once

#include "documents/SessionFiles.h"

#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QProgressBar;
class QWidget;
class MainWindow;
struct AppContext;

// The small window that shows which of the last run's tabs is being opened.
class TabsLoadingWindow : public QWidget {
    Q_OBJECT
public:
    explicit TabsLoadingWindow(QWidget* parent = nullptr);
    void setProgress(int value, int maximum, const QString& heading, const QString& file, const QString& dots);

private:
    QLabel* heading_;
    QLabel* file_;
    QProgressBar* bar_;
    QLabel* dots_;
};

using TForm17 = TabsLoadingWindow;

// The last tabs and the "Reopen" list of the main window, kept in the data folder between runs.
class SessionKeeper : public QObject {
    Q_OBJECT
public:
    SessionKeeper(AppContext& context, MainWindow& window);

    QString tabsFile() const;
    QString recentFile() const;

    void TabsSave();
    void TabsLoad();
    void ReopenAdd(const QString& path);
    void ReopenLoadAll();
    void ReopenSaveAll();
    void ReopenLoadFile(const QString& chosen);
    void clearAllReopens();
    const RecentFiles& recent() const { return recent_; }
    TabsLoadingWindow* loadingWindow() const { return loading_; }

private:
    void rebuildMenu();

    AppContext& context_;
    MainWindow& window_;
    RecentFiles recent_;
    TabsLoadingWindow* loading_;
};
