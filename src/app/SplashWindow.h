#pragma once

#include "app/SplashSequence.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

struct AppContext;

// The borderless picture shown while the main window loads.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(const AppContext& context, QWidget* parent = nullptr);

    void start();
    int progress() const { return sequence_.progress; }

    std::function<void()> showMainWindow;  // at the 30th tick; may take a while
    std::function<void()> finished;        // at the 50th tick, after the splash hid itself

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    const AppContext& context_;
    SplashSequence sequence_;
    QTimer timer_;
    QPixmap picture_;
    QString progressText_;
    int cornerHeight_ = 10;
    int cornerWidth_ = 10;
    int thirdTop_ = 200;
    int thirdHeight_ = 4;
    QString versionLine_;
};

using TForm2 = SplashWindow;
