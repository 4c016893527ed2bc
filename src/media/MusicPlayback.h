#pragma once

#include "platform/AudioPlayer.h"
#include "settings/Settings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

// Background music while the user works: a random track of eleven on the music player (PLAYER), optionally one of
// three ambient tracks on a second player (PLAYERA), kept going by a one-second timer (MusicTimer).
//
// Tracks live in the program's "snd" folder: a user's own "N.mp3" / "AN.mp3" when present, otherwise the tracks
// the build makes ("N.wav" / "AN.wav"). When there is no sound output at all, the first failure is told once
// through `unavailableFound` and the timer does nothing from then on (instead of failing anew every second).
// Language lines of the player panel and the music player window.
namespace MusicLine {
enum : int {
    PlayerTitle = 848,  // shared with the menu command "Gothic Music Player" that opens the window
    Play = 965,
    Pause = 966,
    Stop = 680,
    One = 681,
    Start = 951,
    Music = 952,
    Ambient = 953,
    NoSound = 954,
    Unavailable = 630,  // [630] + ": " + reason
    Next = 988,
    Volume = 989,
    Missing = 677,  // file + " (" + [677] + ")"
    TrackHint = 678,
    AmbientHint = 679,
};
}

// The four boxes of the player panel, each a field of MUSIC.
enum class MusicSwitch {
    One,      // LOOPONE
    Start,    // STARTMUSICENABLED
    Music,    // NORMALMUSICENABLED
    Ambient,  // PLAYAMBIENT
};

class MusicPlayback : public QObject {
    Q_OBJECT
public:
    static constexpr int TrackCount = 11;
    static constexpr int AmbientCount = 3;

    // `random(lo, hi)` gives a whole number from lo to hi; `soundFolder` is the program folder's "snd" folder.
    MusicPlayback(AudioOutput& output, TMusic& settings, const QString& soundFolder,
                  std::function<int(int lo, int hi)> random = {}, QObject* parent = nullptr);
    ~MusicPlayback() override;

    // The file a track plays from: "0" the start music, "1".."11" music, "A1".."A3" ambience.
    QString trackFile(const QString& name) const;

    // The start music when "Start" is on; the first random track after it is random even with "One".
    void playStartMusic();
    // MusicTimer runs from the end of the main window's first showing.
    void startTimer() { timer_.start(); }
    bool timerActive() const { return timer_.isActive(); }
    bool startMusicMark() const { return startMark_; }

    void PlayRandomMusic();
    void PlayRandomMusicAmbient();
    // MusicTimerTimer: a music player that is not playing gets a new track (or, with "One", the same again).
    void MusicTimerTimer();

    // "Play", "Pause" (or resume), "Stop" of the music player.
    void play() { PlayRandomMusic(); }
    void pauseOrResume();
    void stop();
    // A chosen music track (the player window's list): plays it now; with "One" it stays.
    void playTrack(int n);

    // The "Music" and "Ambient" boxes after their setting changed: music starts or stops; ambience resumes the
    // track it has or stops.
    void musicSwitched();
    void ambientSwitched();
    // A box was toggled: stores the setting, then "Music" plays or stops and "Ambient" resumes or stops.
    // switchesChanged tells the boxes and the settings saver.
    void setSwitch(MusicSwitch which, bool on);
    bool isOn(MusicSwitch which) const;

    // Around a game launch: the enabled players stop, and play again after the game ended.
    void stopForGame();
    void resumeAfterGame();

    void setVolume(int percent);
    int volume() const { return volume_; }

    // PrepareMusic: looks for the sound output again (one may have been plugged in); UnprepareMusic stops both
    // players.
    void PrepareMusic();
    void UnprepareMusic();

    bool unavailable() const { return unavailable_; }
    int track() const { return track_; }
    int ambientTrack() const { return ambient_; }
    AudioPlayer& PLAYER() { return *player_; }
    AudioPlayer& PLAYERA() { return *ambientPlayer_; }

signals:
    void switchesChanged();
    // The track labels: the music track chosen last, the ambient track chosen last.
    void trackChanged(int track);
    void ambientChanged(int track);
    // There is no sound output; told once.
    void unavailableFound(const QString& reason);

private:
    void fault(AudioFault fault, const QString& message);

    AudioOutput& output_;
    TMusic& settings_;
    QString soundFolder_;
    std::function<int(int, int)> random_;
    std::unique_ptr<AudioPlayer> player_;
    std::unique_ptr<AudioPlayer> ambientPlayer_;
    QTimer timer_;
    bool startMark_ = false;
    int track_ = 0;
    int ambient_ = 1;
    int volume_ = 100;
    bool unavailable_ = false;
    bool unavailableTold_ = false;
};
