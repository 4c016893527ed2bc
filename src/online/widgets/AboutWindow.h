#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QTimer;

// A caption of the chosen language: its line, and the English text when the line is empty or missing.
using CaptionText = std::function<QString(int line, const char* english)>;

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
    // `text(line, english)` gives a caption in the chosen language (the countdown and "Close").
    explicit AboutWindow(const Content& content, const CaptionText& text = {}, QWidget* parent = nullptr);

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
    QString closesIn_;
    int countdown_ = 0;
};

using TForm11 = AboutWindow;

// "Contribute": how to report a problem and how to take part.
class ContributeWindow : public QDialog {
    Q_OBJECT
public:
    // `text(line, english)` gives a caption in the chosen language. The "show at start" box starts as
    // `showAtStart` and reports each change through `showAtStartChanged`.
    ContributeWindow(const QString& webAddress, const CaptionText& text, bool showAtStart, QWidget* parent = nullptr);
    std::function<void(bool)> showAtStartChanged;
};

using TForm12 = ContributeWindow;
