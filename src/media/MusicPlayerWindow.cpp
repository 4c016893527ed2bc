/*
 * Lists the eleven music tracks through trackFile, greying out missing files, and offers Play,
 * Pause, Next, a volume slider and the "Music", "Ambient" and "One" boxes. User actions go to
 * MusicPlayback; the window follows it through switchesChanged and trackChanged, which bold the
 * playing track. showEvent rebuilds the list and re-reads the boxes on every showing. Slider moves
 * are also passed to the optional volumeChanged callback, while showVolume sets the slider without
 * calling it.
 */
#include "media/MusicPlayerWindow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

MusicPlayerWindow::MusicPlayerWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                     MusicPlayback& music, QWidget* parent)
    : ToolWindow(store, captions, language, parent), music_(music)
{
    setObjectName(QStringLiteral("MusicPlayerWindow"));
    bindCaption(MusicLine::PlayerTitle, QStringLiteral("Gothic Music Player"),
                [this](const QString& t) { setWindowTitle(t); });
    resize(360, 380);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("trackList"));
    auto* play = button(MusicLine::Play, "Play", "playButton");
    auto* pause = button(MusicLine::Pause, "Pause", "pauseButton");
    auto* next = button(MusicLine::Next, "Next", "nextButton");
    auto* close = button(Lang::CloseToolWindow, "Close", "closeButton");
    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setObjectName(QStringLiteral("volumeSlider"));
    volume_->setRange(0, 100);
    volume_->setValue(music_.volume());
    QLabel* volumeLabel = label(MusicLine::Volume, "Volume", "volumeLabel");
    // missing_ is read by refreshTracks for the tooltips of absent files.
    bindCaption(MusicLine::Missing, QStringLiteral("missing"), [this](const QString& t) { missing_ = t; });

    const struct {
        MusicSwitch which;
        int line;
        const char* english;
        const char* name;
    } boxes[] = {
        {MusicSwitch::Music, MusicLine::Music, "Music", "musicBox"},
        {MusicSwitch::Ambient, MusicLine::Ambient, "Ambient", "ambientBox"},
        {MusicSwitch::One, MusicLine::One, "One", "oneBox"},
    };
    auto* switches = new QHBoxLayout;
    for (const auto& b : boxes) {
        QCheckBox* box = checkBox(b.line, b.english, b.name, music_.isOn(b.which));
        // Indexed by MusicSwitch value; only the Music, Ambient and One slots are filled, and
        // showSwitches reads only those three.
        boxes_[int(b.which)] = box;
        const MusicSwitch which = b.which;
        connect(box, &QCheckBox::toggled, this, [this, which](bool on) { music_.setSwitch(which, on); });
        switches->addWidget(box);
    }
    switches->addStretch(1);
    switches->addWidget(stayOnTopBox(&TStayOnTop::GOTHICMUSICPLAYER));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(play);
    buttons->addWidget(pause);
    buttons->addWidget(next);
    buttons->addStretch(1);
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(volumeLabel);
    volumeRow->addWidget(volume_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addLayout(volumeRow);
    layout->addLayout(switches);
    layout->addLayout(bottom);

    connect(play, &QPushButton::clicked, this, &MusicPlayerWindow::playSelected);
    connect(pause, &QPushButton::clicked, &music_, &MusicPlayback::pauseOrResume);
    connect(next, &QPushButton::clicked, this, &MusicPlayerWindow::nextTrack);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(list_, &QListWidget::itemDoubleClicked, this, &MusicPlayerWindow::playSelected);
    // A slider move sets the playback volume, then reports it when a callback is set; showVolume
    // blocks the slider so neither runs.
    connect(volume_, &QSlider::valueChanged, this, [this](int v) {
        music_.setVolume(v);
        if (volumeChanged)
            volumeChanged(v);
    });
    connect(&music_, &MusicPlayback::switchesChanged, this, &MusicPlayerWindow::showSwitches);
    connect(&music_, &MusicPlayback::trackChanged, this, &MusicPlayerWindow::markTrack);
    refreshTracks();
}

void MusicPlayerWindow::refreshTracks()
{
    list_->clear();
    for (int n = 1; n <= MusicPlayback::TrackCount; ++n) {
        const QString file = music_.trackFile(QString::number(n));
        const bool there = QFileInfo(file).isFile();
        // E.g. n = 3 with "3.wav" found: arg(n, 2) pads to width 2, giving " 3  3.wav"; the item
        // keeps n in UserRole for playSelected and markTrack.
        auto* item = new QListWidgetItem(QStringLiteral("%1  %2").arg(n, 2).arg(QFileInfo(file).fileName()), list_);
        item->setData(Qt::UserRole, n);
        // A missing file's tooltip reads the path + " (" + missing_ + ")", and the item is
        // disabled so it cannot be selected or double-clicked.
        item->setToolTip(there ? file : QStringLiteral("%1 (%2)").arg(file, missing_));
        if (!there)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    // Track 0, before any track was chosen, matches no item, so nothing is bold.
    markTrack(music_.track());
}

void MusicPlayerWindow::markTrack(int n)
{
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        QFont f = item->font();
        // Only the item whose stored number equals n is bold; every other item is set back to
        // normal.
        f.setBold(item->data(Qt::UserRole).toInt() == n);
        item->setFont(f);
    }
}

void MusicPlayerWindow::showSwitches()
{
    for (MusicSwitch which : {MusicSwitch::Music, MusicSwitch::Ambient, MusicSwitch::One}) {
        QCheckBox* box = boxes_[int(which)];
        const QSignalBlocker block(box);
        box->setChecked(music_.isOn(which));
    }
}

void MusicPlayerWindow::showVolume(int percent)
{
    const QSignalBlocker block(volume_);
    volume_->setValue(percent);
}

void MusicPlayerWindow::playSelected()
{
    // With no current item, play() starts a random track instead.
    QListWidgetItem* item = list_->currentItem();
    if (item)
        music_.playTrack(item->data(Qt::UserRole).toInt());
    else
        music_.play();
}

void MusicPlayerWindow::nextTrack()
{
    // Wraps around: 11 % 11 + 1 = 1, 5 gives 6, and 0 (none chosen yet) gives 1; the list row is
    // the track number minus one.
    music_.playTrack(music_.track() % MusicPlayback::TrackCount + 1);
    list_->setCurrentRow(music_.track() - 1);
}

void MusicPlayerWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Rebuilt on each showing, so files added or removed while the window was hidden are picked
    // up.
    refreshTracks();
    showSwitches();
}
