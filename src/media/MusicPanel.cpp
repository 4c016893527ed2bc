/*
 * Builds the player strip: three tool buttons that call the playback, two clickable labels handled
 * by eventFilter, four switch boxes tied to MusicSwitch values, and a hidden "No sound" label.
 * Each box toggle goes to MusicPlayback::setSwitch. The playback's signals drive the panel back:
 * switchesChanged re-reads the boxes, trackChanged and ambientChanged rewrite the labels, and
 * unavailableFound reveals the warning. The panel holds a reference to the playback, so the
 * playback must outlive it.
 */
#include "media/MusicPanel.h"

#include "widgets/ToolWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

MusicPanel::MusicPanel(MusicPlayback& music, CaptionRegistry& captions, const LanguageText& language, QWidget* parent)
    : QWidget(parent), music_(music)
{
    setObjectName(QStringLiteral("musicPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);

    // The buttons show the player's signs; their caption is the hint.
    auto button = [&](const char* name, QStyle::StandardPixmap sign, int line, const char* english, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(sign));
        b->setAutoRaise(true);
        ToolWindows::bindCaption(captions, language, this, line, QString::fromUtf8(english),
                                 [b](const QString& t) { b->setToolTip(t); });
        connect(b, &QToolButton::clicked, this, slot);
        layout->addWidget(b);
        return b;
    };
    button("musicPlay", QStyle::SP_MediaPlay, MusicLine::Play, "Play", [this] { music_.play(); });
    button("musicPause", QStyle::SP_MediaPause, MusicLine::Pause, "Pause", [this] { music_.pauseOrResume(); });
    button("musicStop", QStyle::SP_MediaStop, MusicLine::Stop, "Stop", [this] { music_.stop(); });

    auto label = [&](const char* name, const QString& text, int hintLine, const char* hint) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setCursor(Qt::PointingHandCursor);
        ToolWindows::bindCaption(captions, language, this, hintLine, QString::fromUtf8(hint),
                                 [l](const QString& t) { l->setToolTip(t); });
        // A QLabel emits no click signal, so the panel watches the label; eventFilter turns a
        // mouse release on it into an action.
        l->installEventFilter(this);
        layout->addWidget(l);
        return l;
    };
    track_ = label("musicTrack", QStringLiteral("0"), MusicLine::TrackHint, "Music track (click: play)");
    ambient_ =
        label("musicAmbientTrack", QStringLiteral("1"), MusicLine::AmbientHint, "Ambient track (click: another one)");
    // Wide enough for two digits, so the strip does not shift when the number grows from 9 to 10
    // or 11 (TrackCount is 11).
    track_->setMinimumWidth(track_->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    layout->addSpacing(4);

    const struct {
        MusicSwitch which;
        int line;
        const char* english;
        const char* name;
    } boxes[] = {
        {MusicSwitch::One, MusicLine::One, "One", "musicOne"},
        {MusicSwitch::Start, MusicLine::Start, "Start", "musicStart"},
        {MusicSwitch::Music, MusicLine::Music, "Music", "musicMusic"},
        {MusicSwitch::Ambient, MusicLine::Ambient, "Ambient", "musicAmbient"},
    };
    for (const auto& b : boxes) {
        QCheckBox* box =
            ToolWindows::checkBox(this, captions, language, b.line, b.english, b.name, music_.isOn(b.which));
        // boxes_ is indexed by the MusicSwitch value (0 to 3); showSwitches relies on this when it
        // casts its loop index back to MusicSwitch.
        boxes_[int(b.which)] = box;
        const MusicSwitch which = b.which;
        // setSwitch emits switchesChanged, which calls showSwitches; that sets the boxes under a
        // signal blocker, so the toggle does not loop back here.
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) { music_.setSwitch(which, on); });
        layout->addWidget(box);
    }
    noSound_ = ToolWindows::label(this, captions, language, MusicLine::NoSound, "No sound", "musicNoSound");
    // Stays hidden until showUnavailable runs.
    noSound_->hide();
    // This text is only kept; showUnavailable and unavailableText join it with a reason later.
    ToolWindows::bindCaption(captions, language, this, MusicLine::Unavailable,
                             QStringLiteral("Sound is unavailable, music is off for this session"),
                             [this](const QString& t) { unavailableText_ = t; });
    layout->addWidget(noSound_);

    connect(&music_, &MusicPlayback::switchesChanged, this, &MusicPanel::showSwitches);
    connect(&music_, &MusicPlayback::trackChanged, this, [this](int n) { track_->setText(QString::number(n)); });
    connect(&music_, &MusicPlayback::ambientChanged, this,
            [this](int n) { ambient_->setText(QStringLiteral(".") + QString::number(n)); });
    connect(&music_, &MusicPlayback::unavailableFound, this, &MusicPanel::showUnavailable);
}

void MusicPanel::showSwitches()
{
    for (int i = 0; i < 4; ++i) {
        // Blocked, so setting the box does not emit toggled and call setSwitch again.
        const QSignalBlocker block(boxes_[i]);
        boxes_[i]->setChecked(music_.isOn(MusicSwitch(i)));
    }
}

void MusicPanel::showUnavailable(const QString& reason)
{
    // E.g. reason "no device" gives the caption text + ": no device".
    noSound_->setToolTip(unavailableText_ + QStringLiteral(": ") + reason);
    noSound_->show();
}

bool MusicPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a release on one of the two labels is consumed (returns true); all other events take
    // the base class path.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == track_) {
            music_.play();
            return true;
        }
        if (watched == ambient_) {
            music_.PlayRandomMusicAmbient();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
