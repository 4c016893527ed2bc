#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

// "About": the program, its version and release name, the build, the libraries it uses with their licences,
// and the notices of the version check (a newer release candidate, a newer script library).
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    struct Library {
        QString name;
        QString version;
        QString licence;
    };
    struct Content {
        QString program;  // "Mervalind 64bit v4.9.0"
        QString releaseName;
        QString build;  // compiler and date
        QString maker;
        QString webAddress;
        QList<Library> libraries;
    };
    explicit AboutWindow(const Content& content, QWidget* parent = nullptr);

    // The notices; an empty text hides its label. Clicking a notice opens its link.
    void setReleaseCandidateNotice(const QString& text);
    void setLibraryNotice(const QString& text);
    std::function<void()> releaseCandidateClicked;
    std::function<void()> libraryClicked;

    // Shown at start: counts down once a second and hides itself at 0.
    void showWithCountdown(int seconds);
    int countdown() const { return countdown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* rcNotice_ = nullptr;
    QLabel* libraryNotice_ = nullptr;
    QLabel* countdownLabel_ = nullptr;
    QTimer* timer_ = nullptr;
    int countdown_ = 0;
};

using TForm11 = AboutWindow;

// "Contribute": how to report a problem and how to take part.
class ContributeWindow : public QDialog {
    Q_OBJECT
public:
    ContributeWindow(const QString& webAddress, QWidget* parent = nullptr);
};

using TForm12 = ContributeWindow;
