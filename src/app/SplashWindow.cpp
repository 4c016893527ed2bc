/*
 * Shows a frameless splash that fades in and out on a 40 ms timer driven by SplashSequence, with a
 * random picture and growing decorative lines. start loads the picture, centres the window and
 * begins ticking. Each tick advances the sequence, sets the opacity from its alpha, grows the
 * drawing counters and repaints. At the sequence's main-window step the timer pauses while
 * showMainWindow runs; at the end the splash hides and calls finished.
 */
#include "app/SplashWindow.h"

#include "app/AppContext.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

SplashWindow::SplashWindow(const AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), context_(context)
{
    setObjectName(QStringLiteral("SplashWindow"));
    setFixedSize(482, 240);
    versionLine_ =
        QStringLiteral("v%1 %2").arg(VersionToDottedStr(context_.identity.VERSION), context_.identity.VERSIONNAME);
    setWindowOpacity(0.0);
    timer_.setInterval(SplashSequence::kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::tick);
}

void SplashWindow::start()
{
    // Read here, not when made: a start without the splash never shows it.
    const int n = QRandomGenerator::global()->bounded(1, 7);
    picture_.load(context_.folder(QStringLiteral("gfx")) + QStringLiteral("s%1.jpg").arg(n));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    timer_.start();
}

void SplashWindow::tick()
{
    const SplashSequence::Tick t = sequence_.tick();
    // Maps alpha 0..255 to opacity 0.0..1.0; after the first tick alpha is 12, giving about 0.047.
    setWindowOpacity(sequence_.alpha / 255.0);
    // Adds three dots per tick; the painter shows only the first 60 characters, which is 20 ticks'
    // worth.
    progressText_ += QStringLiteral("...");
    cornerHeight_ += 4;
    cornerWidth_ += 9;
    thirdTop_ -= 3;
    thirdHeight_ += 3;
    update();
    if (t.showMainWindow && showMainWindow) {
        // The main window's loading runs inside this tick; no other tick can start meanwhile.
        timer_.stop();
        showMainWindow();
        timer_.start();
    }
    if (t.finished) {
        timer_.stop();
        hide();
        if (finished)
            finished();
    }
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!picture_.isNull()) {
        // The picture is stretched over the whole fixed 482 by 240 area.
        p.drawPixmap(rect(), picture_);
    } else {
        // Without its picture the splash still says who is starting.
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(40, 30, 60));
        g.setColorAt(1, QColor(10, 10, 20));
        p.fillRect(rect(), g);
        QFont f(QStringLiteral("DejaVu Serif"), 28, QFont::Bold);
        p.setFont(f);
        p.setPen(QColor(230, 200, 140));
        p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Mervalind"));
    }
    const QColor gold(230, 190, 110);
    p.setPen(QPen(gold, 2));
    // Decorative corner lines that grow as loading goes on.
    p.drawLine(4, 4, 4, 4 + std::min(cornerHeight_, height() - 8));
    p.drawLine(width() - 4, height() - 4, width() - 4 - std::min(cornerWidth_, width() - 8), height() - 4);
    // The third line keeps its lower end at y 204 (200 + 4) while its top rises 3 px per tick.
    // After 50 ticks the top is at 50 and the height is 154.
    p.drawLine(width() - 14, std::max(thirdTop_, 4), width() - 14,
               std::max(thirdTop_, 4) + std::min(thirdHeight_, 200));
    QFont small(QStringLiteral("DejaVu Sans"), 8);
    p.setFont(small);
    p.setPen(QColor(240, 230, 210));
    p.drawText(QRect(10, height() - 34, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, versionLine_);
    p.drawText(QRect(10, height() - 20, 300, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Loading") + progressText_.left(60));
}
