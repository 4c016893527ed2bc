#include "media/MusicPanel.h"

#include "widgets/ToolWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

MusicPanel::MusicPanel(MusicPlayback& music, CaptionRegistry& captions, const LanguageText& language, QWidget* parent)
    : QWidget(parent), music_(music)
{
    setObjectName(QStringLiteral("musicPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(2);

    // The buttons show a sign; their caption is the hint.
    auto button = [&](const char* name, const QString& sign, const char* english, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(sign);
        b->setAutoRaise(true);
        ToolWindows::bindCaption(captions, language, this, -1, QString::fromUtf8(english),
                                 [b](const QString& t) { b->setToolTip(t); });
        connect(b, &QToolButton::clicked, this, slot);
        layout->addWidget(b);
        return b;
    };
    button("musicPlay", QStringLiteral("\u25B6"), "Play", [this] { music_.play(); });
    button("musicPause", QStringLiteral("\u275A\u275A"), "Pause", [this] { music_.pauseOrResume(); });
    button("musicStop", QStringLiteral("\u25A0"), "Stop", [this] { music_.stop(); });

    auto label = [&](const char* name, const QString& text, const char* hint) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QString::fromUtf8(hint));
        l->installEventFilter(this);
        layout->addWidget(l);
        return l;
    };
    track_ = label("musicTrack", QStringLiteral("0"), "Music track (click: play)");
    ambient_ = label("musicAmbientTrack", QStringLiteral("1"), "Ambient track (click: another)");
    track_->setMinimumWidth(track_->fontMetrics().horizontalAdvance(QStringLiteral("00")));
    layout->addSpacing(4);

    const struct {
        MusicSwitch which;
        const char* english;
        const char* name;
    } boxes[] = {
        {MusicSwitch::One, "One", "musicOne"},
        {MusicSwitch::Start, "Start", "musicStart"},
        {MusicSwitch::Music, "Music", "musicMusic"},
        {MusicSwitch::Ambient, "Ambient", "musicAmbient"},
    };
    for (const auto& b : boxes) {
        QCheckBox* box = ToolWindows::checkBox(this, captions, language, -1, b.english, b.name, music_.isOn(b.which));
        boxes_[int(b.which)] = box;
        const MusicSwitch which = b.which;
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) { music_.setSwitch(which, on); });
        layout->addWidget(box);
    }
    noSound_ = new QLabel(this);
    noSound_->setObjectName(QStringLiteral("musicNoSound"));
    noSound_->setTextFormat(Qt::PlainText);
    noSound_->hide();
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
        const QSignalBlocker block(boxes_[i]);
        boxes_[i]->setChecked(music_.isOn(MusicSwitch(i)));
    }
}

void MusicPanel::showUnavailable(const QString& reason)
{
    noSound_->setText(QStringLiteral("No sound"));
    noSound_->setToolTip(QStringLiteral("Sound is unavailable: %1").arg(reason));
    noSound_->show();
}

bool MusicPanel::eventFilter(QObject* watched, QEvent* event)
{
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
