#pragma once

#include "core/Version.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class MainWindow;
struct AppContext;

// Renames the current document in its own folder.
class RenameFileWindow : public QDialog {
    Q_OBJECT
public:
    RenameFileWindow(AppContext& context, MainWindow& window);
    ~RenameFileWindow() override;
    void useDefault();
    void rename();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& context_;
    MainWindow& window_;
    QLineEdit* name_;
};

// Puts the caret on a line of the current document; stays open for the next jump.
class GoToWindow : public QDialog {
    Q_OBJECT
public:
    GoToWindow(AppContext& context, MainWindow& window);
    ~GoToWindow() override;
    void refill();
    void go();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppContext& context_;
    MainWindow& window_;
    QLineEdit* line_;
    QLabel* minimum_;
    QLabel* maximum_;
};

// Tells that a command needs the script library or a plugin package that is not installed.
class FeatureNotAvailableWindow : public QDialog {
    Q_OBJECT
public:
    explicit FeatureNotAvailableWindow(AppContext& context, QWidget* parent = nullptr);
    ~FeatureNotAvailableWindow() override;

    // Package queries of the online packages; until they exist the package has a plain name, no known
    // version (0.0.0, as when the server cannot be reached) and no download address.
    std::function<QString(int index)> packageName;
    std::function<TVersion(int index)> availableVersion;
    std::function<QString(int index, const TVersion& version)> downloadLink;
    std::function<QString()> allPluginsLink;

    // Fills the window for a package and shows it modally.
    void ShowMissing(int kind, int index, int major, int minor, int patch);
    void fill(int kind, int index, int major, int minor, int patch);
    void ShowMissingLibrary(int major, int minor, int patch) { ShowMissing(0, 0, major, minor, patch); }
    void ShowMissingPlugin(int index, int major, int minor, int patch) { ShowMissing(1, index, major, minor, patch); }
    QString textLine() const;
    QString downloadCaption() const;
    bool downloadAllEnabled() const;

private:
    AppContext& context_;
    QLabel* text_;
    QPushButton* download_;
    QPushButton* downloadAll_;
    int index_ = 0;
    TVersion version_;
};

using TForm7 = RenameFileWindow;
using TForm8 = GoToWindow;
using TForm35 = FeatureNotAvailableWindow;
