/*
 * Drives two players from the TMusic settings: the music player gets track "0" at start or a
 * random track 1 to 11, the ambient player a random "A1" to "A3", and a one-second timer restarts
 * whichever enabled player is not playing. Player faults reach fault(), where only a Backend fault
 * sets unavailable_, which stops the timer's work until PrepareMusic finds an output again. Box
 * changes go through setSwitch, which stores the setting, starts or stops the matching player and
 * emits switchesChanged.
 */
#include "media/MusicPlayback.h"

#include "core/GamePaths.h"

#include <QFileInfo>
#include <QRandomGenerator>

MusicPlayback::MusicPlayback(AudioOutput& output, TMusic& settings, const QString& soundFolder,
                             std::function<int(int, int)> random, QObject* parent)
    : QObject(parent),
      output_(output),
      settings_(settings),
      soundFolder_(soundFolder),
      random_(std::move(random)),
      player_(output.createPlayer()),
      ambientPlayer_(output.createPlayer())
{
    // bounded(lo, hi) excludes hi, so hi + 1 makes the upper bound inclusive: (1, 11) calls
    // bounded(1, 12).
    if (!random_)
        random_ = [](int lo, int hi) { return int(QRandomGenerator::global()->bounded(lo, hi + 1)); };
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &MusicPlayback::MusicTimerTimer);
    // Both players share one handler, so either one can mark the output unavailable.
    auto onFault = [this](AudioFault f, const QString& message) { fault(f, message); };
    player_->onFault = onFault;
    ambientPlayer_->onFault = onFault;
}

MusicPlayback::~MusicPlayback()
{
    // The handlers capture this; they are cleared here before the players are destroyed with the
    // members.
    player_->onFault = nullptr;
    ambientPlayer_->onFault = nullptr;
}

QString MusicPlayback::trackFile(const QString& name) const
{
    // The user's own file of the name wins; the tracks the build made stand in for it.
    const QString own = GamePaths::resolve(soundFolder_, name + QStringLiteral(".mp3"));
    // E.g. name "3": "3.mp3" when that file exists, otherwise "3.wav" when it exists, otherwise
    // the "3.mp3" path even though no file is there, which the player window then marks as
    // missing.
    if (QFileInfo(own).isFile())
        return own;
    const QString made = GamePaths::resolve(soundFolder_, name + QStringLiteral(".wav"));
    if (QFileInfo(made).isFile())
        return made;
    return own;
}

void MusicPlayback::fault(AudioFault fault, const QString& message)
{
    // A track that cannot play is tried again (another one) on the next tick; no sound output at all is told once.
    if (fault != AudioFault::Backend || unavailable_)
        return;
    // PrepareMusic can clear unavailable_ again, but unavailableTold_ is never reset, so
    // unavailableFound is emitted at most once per object.
    unavailable_ = true;
    if (!unavailableTold_) {
        unavailableTold_ = true;
        emit unavailableFound(message);
    }
}

void MusicPlayback::playStartMusic()
{
    if (!settings_.STARTMUSICENABLED)
        return;
    // The mark makes the next PlayRandomMusic choose a random track even when "One" is on.
    startMark_ = true;
    player_->setSource(trackFile(QStringLiteral("0")));
    player_->play();
}

void MusicPlayback::PlayRandomMusic()
{
    if (!settings_.NORMALMUSICENABLED)
        return;
    // With "One" a track is still chosen when none was loaded yet (no start music played before).
    if (!settings_.LOOPONE || startMark_ || track_ == 0) {
        // A number from 1 to TrackCount; the label follows through trackChanged.
        track_ = random_(1, TrackCount);
        player_->setSource(trackFile(QString::number(track_)));
        emit trackChanged(track_);
    }
    // With "One" and no new choice this plays the track that is loaded again.
    player_->play();
    // Cleared after use, so later calls with "One" on repeat this track.
    startMark_ = false;
}

void MusicPlayback::PlayRandomMusicAmbient()
{
    if (!settings_.PLAYAMBIENT)
        return;
    // The ambient player gets a new random track on every call; "One" does not apply to it.
    ambient_ = random_(1, AmbientCount);
    ambientPlayer_->setSource(trackFile(QStringLiteral("A") + QString::number(ambient_)));
    emit ambientChanged(ambient_);
    ambientPlayer_->play();
}

void MusicPlayback::MusicTimerTimer()
{
    if (unavailable_)
        return;
    if (settings_.NORMALMUSICENABLED && player_->state() != PlayState::Playing)
        PlayRandomMusic();
    // Checked again because the music call may have set unavailable_ through fault(); then the
    // ambient player is not tried.
    if (unavailable_)
        return;
    if (settings_.PLAYAMBIENT && ambientPlayer_->state() != PlayState::Playing)
        PlayRandomMusicAmbient();
}

void MusicPlayback::pauseOrResume()
{
    // Any state other than Paused, including stopped, calls pause.
    if (player_->state() == PlayState::Paused)
        player_->play();
    else
        player_->pause();
}

void MusicPlayback::stop()
{
    player_->stop();
}

void MusicPlayback::playTrack(int n)
{
    // Numbers outside 1 to TrackCount are ignored and change nothing.
    if (n < 1 || n > TrackCount)
        return;
    track_ = n;
    player_->setSource(trackFile(QString::number(n)));
    emit trackChanged(n);
    player_->play();
    // A chosen track ends the start-music mark, so with "One" this track is the one that repeats.
    startMark_ = false;
}

void MusicPlayback::musicSwitched()
{
    if (settings_.NORMALMUSICENABLED)
        play();
    else
        stop();
}

void MusicPlayback::ambientSwitched()
{
    if (settings_.PLAYAMBIENT)
        ambientPlayer_->play();
    else
        ambientPlayer_->stop();
}

namespace {

// Ambient, and any value outside the four, falls through to PLAYAMBIENT, so the function always
// returns a reference.
bool& field(TMusic& m, MusicSwitch which)
{
    switch (which) {
    case MusicSwitch::One: return m.LOOPONE;
    case MusicSwitch::Start: return m.STARTMUSICENABLED;
    case MusicSwitch::Music: return m.NORMALMUSICENABLED;
    case MusicSwitch::Ambient: break;
    }
    return m.PLAYAMBIENT;
}

}  // namespace

bool MusicPlayback::isOn(MusicSwitch which) const
{
    return field(settings_, which);
}

void MusicPlayback::setSwitch(MusicSwitch which, bool on)
{
    // Setting the value a switch already has returns at once, with no player action and no
    // switchesChanged.
    if (field(settings_, which) == on)
        return;
    field(settings_, which) = on;
    if (which == MusicSwitch::Music)
        musicSwitched();
    else if (which == MusicSwitch::Ambient)
        ambientSwitched();
    emit switchesChanged();
}

void MusicPlayback::stopForGame()
{
    // Only the enabled players are touched; resumeAfterGame reads the settings again, so a switch
    // changed in between changes what resumes.
    if (settings_.NORMALMUSICENABLED)
        player_->stop();
    if (settings_.PLAYAMBIENT)
        ambientPlayer_->stop();
}

void MusicPlayback::resumeAfterGame()
{
    if (settings_.NORMALMUSICENABLED)
        player_->play();
    if (settings_.PLAYAMBIENT)
        ambientPlayer_->play();
}

void MusicPlayback::setVolume(int percent)
{
    // Clamped to 0 to 100: 150 becomes 100, -5 becomes 0; both players get the same value.
    volume_ = qBound(0, percent, 100);
    player_->setVolume(volume_);
    ambientPlayer_->setVolume(volume_);
}

void MusicPlayback::PrepareMusic()
{
    output_.refresh();
    // Only clears the flag; when there is still no output, unavailable_ keeps its value.
    if (output_.available())
        unavailable_ = false;
}

void MusicPlayback::UnprepareMusic()
{
    player_->stop();
    ambientPlayer_->stop();
}
