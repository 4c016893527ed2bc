/*
 * Builds the fixed-size User panel and runs its animations. Three picture buttons (picture plus
 * caption label) are watched by eventFilter, which shows a bevel and a HoverShape whose timer
 * steps shapes through UserPanel::shapeStep. Language buttons, two settings buttons and five
 * switch boxes fill the right column. The music boxes write the store through setMusic, and
 * showSwitches pushes stored values back into the boxes with signals blocked. Two banner timers
 * move their labels through moveBanner and UserPanel::bannerStep. All timers run only while the
 * window is shown.
 */
#include "online/UserPanelWindow.h"

#include "online/UserPanel.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

// The shape that keeps changing beside a hovered picture button.
class HoverShape : public QWidget {
public:
    explicit HoverShape(QWidget* parent) : QWidget(parent)
    {
        // Mouse events pass through to the picture below, so moving over the shape does not send
        // the picture a Leave event.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(28, 28);
    }
    void setShape(int shape)
    {
        shape_ = shape;
        update();
    }
    int shape() const { return shape_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0), 1.5));
        p.setBrush(QColor(255, 255, 0));
        const QRectF wide(2, 7, 24, 14), square(4, 4, 20, 20);
        // Cases 0 to 7 are drawn explicitly; shape 8 (kShapes - 1) and any other value fall to the
        // star.
        switch (shape_) {
        case 0: p.drawRect(wide); break;
        case 1: p.drawRect(square); break;
        case 2: p.drawRoundedRect(wide, 4, 4); break;
        case 3: p.drawRoundedRect(square, 5, 5); break;
        case 4: p.drawEllipse(wide); break;
        case 5: p.drawEllipse(square); break;
        case 6: p.drawPolygon(QPolygonF({{14, 3}, {25, 24}, {3, 24}})); break;
        case 7: p.drawPolygon(QPolygonF({{14, 2}, {26, 14}, {14, 26}, {2, 14}})); break;
        default: {
            QPolygonF star;
            // Ten points alternate between radius 12 and 5, 36 degrees apart and starting straight
            // up, around (14, 14). For example, i = 0 gives angle -90 degrees and the point (14,
            // 2).
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 5.0 : 12.0;
                const double a = M_PI / 5 * i - M_PI / 2;
                star << QPointF(14 + r * std::cos(a), 14 + r * std::sin(a));
            }
            p.drawPolygon(star);
        }
        }
    }

private:
    int shape_ = 0;
};

namespace {

// The largest font from `font` down to three quarters of it in which every line of `text` is at most `room`
// pixels wide.
QFont fittingFont(QFont font, const QString& text, int room)
{
    // A font sized in pixels reports no positive point size and is returned unchanged.
    const qreal full = font.pointSizeF();
    if (full <= 0)
        return font;
    // Steps of a quarter point; for 10 pt it tries 10, 9.75 … 7.5. If nothing fits, the font keeps
    // the last size tried, 7.5.
    for (qreal size = full; size >= full * 0.75; size -= 0.25) {
        font.setPointSizeF(size);
        const QFontMetrics metrics(font);
        int widest = 0;
        // The widest line decides, so a two-line caption is judged by its longer half.
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= room)
            break;
    }
    return font;
}

const QColor kCaption(255, 255, 255);
const QColor kCaptionHover(255, 255, 0);  // 0x00FFFF in the panel's BGR notation

void colourLabel(QLabel* label, const QColor& colour)
{
    // The colour goes through WindowText, the palette role a QLabel draws its text with.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

UserPanelWindow::UserPanelWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                 const QString& pictureFolder, UserPanelHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("UserPanelWindow"));
    bindCaption(1054, QStringLiteral("Mervalind User Panel"), [this](const QString& t) { setWindowTitle(t); });
    // All children below are placed at absolute coordinates inside this 1056 by 330 area.
    setFixedSize(1056, 330);
    setStyleSheet(QStringLiteral("QCheckBox { color: white; } QToolButton { border: none; }"));

    // Created first, so every later sibling stacks above it.
    auto* background = new QLabel(this);
    background->setObjectName(QStringLiteral("background"));
    background->setGeometry(0, 0, 1056, 330);
    background->setPixmap(QPixmap(pictureFolder + QStringLiteral("background.jpg")));
    background->setScaledContents(true);
    // This fill shows wherever the background picture does not load.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(16, 20, 32));
    setPalette(dark);
    setAutoFillBackground(true);

    // A yellow frame drawn around the hovered picture; mouse events pass through it so it cannot
    // steal the picture's Enter and Leave.
    bevel_ = new QWidget(this);
    bevel_->setObjectName(QStringLiteral("bevel"));
    bevel_->setStyleSheet(QStringLiteral("border: 2px solid rgb(255, 255, 0); border-radius: 6px;"));
    bevel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bevel_->hide();

    // The captions' language lines mark their line breaks with "|".
    const struct {
        const char* picture;
        int line;
        const char* caption;
        const char* action;
        const char* name;
    } buttons[] = {
        {"music.png", 1055, "Mervalind Gothic|Music Player", "tools.music_player", "musicPlayer"},
        {"textures.png", 1056, "Mervalind Gothic Texture|Converter / Editor", "tools.textures_converter", "textures"},
        {"starter.png", 1057, "Mervalind Gothic Starter", "tools.gothic_starter", "starter"},
    };
    // Pictures 240 wide with 20 between them: x = 24, 284, 544. The last one ends at 784, left of
    // the right column at 806.
    int x = 24;
    for (const auto& b : buttons) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(b.name));
        picture->setGeometry(x, 44, 240, 136);
        picture->setPixmap(QPixmap(pictureFolder + QLatin1String(b.picture)));
        picture->setScaledContents(true);
        picture->setCursor(Qt::PointingHandCursor);
        // Picture and caption both get this filter, so either one acts as the button.
        picture->installEventFilter(this);
        auto* caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(b.name) + QStringLiteral("Caption"));
        caption->setGeometry(x, 184, 240, 44);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QFont f = caption->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 1);
        caption->setFont(f);
        // A long caption of another language takes a smaller font rather than losing its ends.
        bindCaption(b.line, QString::fromUtf8(b.caption), [caption, f](const QString& t) {
            const QString text = QString(t).replace(u'|', u'\n');
            caption->setFont(fittingFont(f, text, caption->width()));
            caption->setText(text);
        });
        colourLabel(caption, kCaption);
        caption->installEventFilter(this);
        // eventFilter finds a hovered or clicked label through these entries.
        pictures_.append({picture, caption, QString::fromLatin1(b.action)});
        x += 260;
    }
    shape_ = new HoverShape(this);
    shape_->setObjectName(QStringLiteral("hoverShape"));
    shape_->hide();
    // Runs only while a picture is hovered; eventFilter starts and stops it.
    shapeTimer_ = new QTimer(this);
    shapeTimer_->setInterval(70);
    // shapeCounter_ is kept between hovers, so the sequence goes on where it stopped. From counter
    // 0, the ticks show shapes 0, 1 … 8 and then 0 again.
    connect(shapeTimer_, &QTimer::timeout, this, [this] {
        const UserPanel::ShapeStep s = UserPanel::shapeStep(shapeCounter_);
        shapeCounter_ = s.counter;
        shape_->setShape(s.shape);
    });

    // The right column: languages, the game folders, the switches, leaving.
    const std::pair<const char*, const char*> languages[] = {
        {"settings.language.cestina", "Čeština"},   {"settings.language.english", "English"},
        {"settings.language.deutsch", "Deutsch"},   {"settings.language.slovencina", "Slovenčtina"},
        {"settings.language.francais", "Français"}, {"settings.language.russian", "Pусский"},
        {"settings.language.polski", "Polski"},
    };
    // Seven buttons 33 apart: x = 806 up to 1004, and the last one ends at 1032, inside the 1056
    // width.
    int lx = 806;
    for (const auto& [id, hint] : languages) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(id));
        b->setToolTip(QString::fromUtf8(hint));
        b->setGeometry(lx, 40, 28, 22);
        b->setIconSize(QSize(24, 18));
        // Every host callback may be empty and is tested before each call.
        if (host_.icon)
            b->setIcon(host_.icon(QString::fromLatin1(id)));
        b->installEventFilter(this);
        // Each button captures its own action id, the same string as its object name.
        connect(b, &QToolButton::clicked, this, [this, action = QString::fromLatin1(id)] {
            if (host_.trigger)
                host_.trigger(action);
        });
        languages_ << b;
        lx += 33;
    }
    QPushButton* paths = button(1058, "Gothics Paths", "gothicsPaths");
    paths->setGeometry(806, 72, 110, 28);
    connect(paths, &QPushButton::clicked, this, [this] {
        // The settings window has to come up above the panel.
        const bool onTop = windowFlags() & Qt::WindowStaysOnTopHint;
        ToolWindows::setStayOnTop(this, false);
        if (host_.showAdvancedSettings)
            host_.showAdvancedSettings();
        ToolWindows::setStayOnTop(this, onTop);
    });
    QPushButton* exitButton = button(1059, "Exit Mervalind", "exit");
    exitButton->setGeometry(924, 72, 110, 28);
    // The two buttons keep their places; a longer caption takes a smaller font.
    bindCaption(1058, QStringLiteral("Gothics Paths"), [paths](const QString&) { ToolWindows::fitCaption(paths); });
    bindCaption(1059, QStringLiteral("Exit Mervalind"),
                [exitButton](const QString&) { ToolWindows::fitCaption(exitButton); });
    connect(exitButton, &QPushButton::clicked, this, [this] {
        if (host_.trigger)
            host_.trigger(QStringLiteral("file.exit"));
    });

    // Each box starts from its stored value; setMusic writes changes back.
    music_ = checkBox(1060, "Music", "music", store_.SETTINGS.MUSIC.NORMALMUSICENABLED);
    ambient_ = checkBox(1061, "Ambient", "ambient", store_.SETTINGS.MUSIC.PLAYAMBIENT);
    start_ = checkBox(1062, "Start", "start", store_.SETTINGS.MUSIC.STARTMUSICENABLED);
    // The three boxes share one row; it is laid out again whenever their captions change.
    for (const auto& [line, english] : {std::pair{1060, "Music"}, {1061, "Ambient"}, {1062, "Start"}})
        bindCaption(line, QString::fromLatin1(english), [this](const QString&) { fitMusicSwitches(); });
    // toggled also fires on setChecked, but showSwitches blocks signals, so showing stored values
    // does not write them again.
    connect(music_, &QCheckBox::toggled, this, [this](bool on) { setMusic(&TMusic::NORMALMUSICENABLED, on); });
    connect(ambient_, &QCheckBox::toggled, this, [this](bool on) { setMusic(&TMusic::PLAYAMBIENT, on); });
    connect(start_, &QCheckBox::toggled, this, [this](bool on) { setMusic(&TMusic::STARTMUSICENABLED, on); });

    showOnStart_ = checkBox(1063, "Show On Start", "showOnStart", store_.SETTINGS.SHOWUSERPANEL);
    userOnly_ = checkBox(1064, "I Am Just An User", "userOnly", store_.SETTINGS.YOUAREUSERONLY);
    showOnStart_->setGeometry(806, 138, 230, 22);
    userOnly_->setGeometry(806, 162, 230, 22);
    // The menu entries own these switches; the boxes run them and then show what they stored.
    connect(showOnStart_, &QCheckBox::clicked, this, [this] {
        if (host_.trigger)
            host_.trigger(QStringLiteral("settings.user.show_on_start"));
        showSwitches();
    });
    connect(userOnly_, &QCheckBox::clicked, this, [this] {
        if (host_.trigger)
            host_.trigger(QStringLiteral("settings.user.only_user"));
        showSwitches();
    });
    QCheckBox* top = stayOnTopBox(&TStayOnTop::USERPANEL);
    top->setGeometry(806, 186, 230, 22);
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    close->setGeometry(924, 220, 110, 28);
    // Close only hides the window; hideEvent stops its timers and the object stays for the next
    // show.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    // The banners; the second text is the program's own slogan.
    const struct {
        int line;
        const char* text;
        int interval;
    } bannerTexts[] = {{1065, "Mervalind The Modding Tool", 70},
                       {1066, "Build the world you always wanted to walk through", 100}};
    // The first banner sits at y = 8 and starts at x = 24. After the first pass, y becomes 296 for
    // the second banner, which starts at x = 500.
    int y = 8;
    for (const auto& [line, text, interval] : bannerTexts) {
        auto* l = label(line, text, "banner");
        // The size before appending is this banner's index, so the names are banner1 and banner2.
        l->setObjectName(QStringLiteral("banner%1").arg(banners_.size() + 1));
        QFont f = l->font();
        f.setPointSize(f.pointSize() + 3);
        // The first banner is bold and the second italic; the colour below follows the same index.
        f.setItalic(banners_.size() == 1);
        f.setBold(banners_.isEmpty());
        l->setFont(f);
        colourLabel(l, banners_.isEmpty() ? QColor(255, 214, 120) : QColor(200, 210, 235));
        // The label is resized to its new text because bannerStep wraps by the label's width.
        bindCaption(line, QString::fromLatin1(text), [l](const QString&) { l->adjustSize(); });
        l->move(banners_.isEmpty() ? 24 : 500, y);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The index is captured rather than the label, and moveBanner looks it up again on each
        // tick.
        const int index = int(banners_.size());
        auto* timer = new QTimer(this);
        // One pixel per tick: 70 ms gives the first banner about 14 px a second, and 100 ms gives
        // the second 10.
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, [this, index] { moveBanner(index); });
        banners_ << l;
        bannerTimers_ << timer;
        y = 296;
    }
}

void UserPanelWindow::applyOwnSettings()
{
    // Settings reloaded from outside reach the switch boxes here.
    showSwitches();
}

void UserPanelWindow::showSwitches()
{
    const TSettings& s = store_.SETTINGS;
    const std::pair<QCheckBox*, bool> boxes[] = {{music_, s.MUSIC.NORMALMUSICENABLED},
                                                 {ambient_, s.MUSIC.PLAYAMBIENT},
                                                 {start_, s.MUSIC.STARTMUSICENABLED},
                                                 {showOnStart_, s.SHOWUSERPANEL},
                                                 {userOnly_, s.YOUAREUSERONLY}};
    for (const auto& [box, on] : boxes) {
        // Without the blocker, setChecked would emit toggled and setMusic would write the value
        // straight back to the store.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

void UserPanelWindow::fitMusicSwitches()
{
    // Side by side from the left edge of the buttons above to their right edge; a font down to three quarters
    // of the panel's makes longer captions fit.
    constexpr int left = 806;
    constexpr int right = 1034;
    constexpr int gap = 4;
    QCheckBox* const boxes[] = {music_, ambient_, start_};
    const QFont full = font();
    const qreal size = full.pointSizeF();
    // The "s == size" term forces one pass even for a size of 0 or less. For example, with size
    // -1, s >= -0.75 is false, but s == size is true. That pass then sets each box's font and
    // stops at the break.
    for (qreal s = size; s >= size * 0.75 || s == size; s -= 0.25) {
        QFont f = full;
        if (size > 0)
            f.setPointSizeF(s);
        // Two gaps separate the three boxes; the row must fit in right - left = 228 pixels.
        int width = 2 * gap;
        for (QCheckBox* box : boxes) {
            box->setFont(f);
            width += box->sizeHint().width();
        }
        if (width <= right - left || size <= 0)
            break;
    }
    int x = left;
    for (QCheckBox* box : boxes) {
        // The width is clipped at the right edge, so an oversized last box is cut off; its tooltip
        // still carries the full caption.
        const int w = std::min(box->sizeHint().width(), right - x);
        box->setGeometry(x, 110, w, 22);
        box->setToolTip(box->text());
        x += w + gap;
    }
}

void UserPanelWindow::setMusic(bool TMusic::*field, bool on)
{
    if (store_.NOSAVEPERIOD)
        return;  // a settings load is showing its values
    // The member pointer picks which of the three MUSIC flags is written.
    store_.SETTINGS.MUSIC.*field = on;
    store_.applySavingRule();
    if (host_.musicSwitchesChanged)
        host_.musicSwitchesChanged();
}

void UserPanelWindow::moveBanner(int index)
{
    // QList::value gives nullptr for an index out of range, so a stray index does nothing.
    QLabel* l = banners_.value(index);
    if (!l)
        return;
    const TSettings& s = store_.SETTINGS;
    // Direction and the stop switch are read on each tick, so a settings change applies without
    // restarting the timers.
    l->move(UserPanel::bannerStep(l->x(), l->width(), width(), s.TEXTSGOINGTOTHERIGHT, s.MOVINGTEXTSSTOPPED), l->y());
}

void UserPanelWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Switches changed elsewhere while the panel was hidden are shown again on each show.
    showSwitches();
    // The second banner's timer starts only when the first one is active; the constructor always
    // creates exactly two.
    bannerTimers_[0]->start();
    if (bannerTimers_[0]->isActive())
        bannerTimers_[1]->start();
}

void UserPanelWindow::hideEvent(QHideEvent* event)
{
    // Every timer stops on hide, including the shape timer, even if the pointer was still over a
    // picture.
    for (QTimer* t : bannerTimers_)
        t->stop();
    shapeTimer_->stop();
    ToolWindow::hideEvent(event);
}

bool UserPanelWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The loop matches an event to the button whose picture or caption received it.
    for (const PictureButton& b : pictures_) {
        if (watched != b.picture && watched != b.caption)
            continue;
        if (type == QEvent::Enter) {
            colourLabel(b.caption, kCaptionHover);
            // The shape sits 15 pixels in from the picture's top-left corner.
            shape_->move(b.picture->x() + 15, b.picture->y() + 15);
            shape_->show();
            shape_->raise();
            // The bevel is 4 pixels larger than the picture on each side, raised above the
            // picture.
            bevel_->setGeometry(b.picture->geometry().adjusted(-4, -4, 4, 4));
            bevel_->show();
            bevel_->raise();
            shapeTimer_->start();
        } else if (type == QEvent::Leave) {
            colourLabel(b.caption, kCaption);
            shape_->hide();
            bevel_->hide();
            shapeTimer_->stop();
        } else if (type == QEvent::MouseButtonRelease) {
            if (host_.trigger)
                host_.trigger(b.actionId);
            // The release of any mouse button runs the action and is consumed; other event types
            // go on to the base filter.
            return true;
        }
        return ToolWindow::eventFilter(watched, event);
    }
    // Language buttons grow by 2 pixels up and left on Enter and shrink back on Leave; other
    // watched objects go straight to the base filter.
    if (auto* b = qobject_cast<QToolButton*>(watched); b && languages_.contains(b)) {
        if (type == QEvent::Enter)
            b->setGeometry(b->geometry().adjusted(-2, -2, 0, 0));  // left and top -2, width and height +2
        else if (type == QEvent::Leave)
            b->setGeometry(b->geometry().adjusted(2, 2, 0, 0));
    }
    return ToolWindow::eventFilter(watched, event);
}
