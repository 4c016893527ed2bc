#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// Sound output behind one small interface: the music and ambience players, the archive sounds of the VDFS
// Reader and the command line's "play" all use it, and tests hand in the recording fake (RecordingFakes.h).

// The values are the ones the players report: 2 paused, 3 playing.
enum class PlayState { Stopped = 1, Paused = 2, Playing = 3 };

// Why a player could not play.
enum class AudioFault {
    Source,   // this source cannot be played (missing file, data the back end cannot read)
    Backend,  // no sound at all here: no output device, no back end
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // A file as the source; the previous source is dropped (a device handed in before is freed).
    virtual void setSource(const QString& file) = 0;
    // A device as the source (a range of an archive); the player owns it from now on and frees it when the
    // source changes or the player goes away. `name` tells the back end what the bytes are (its extension).
    virtual void setSourceDevice(std::unique_ptr<QIODevice> device, const QString& name) = 0;
    // The source as set last (a file path, or the device's name); empty when there is none.
    virtual QString source() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Stops and drops the source, freeing its device.
    virtual void clear() = 0;
    virtual PlayState state() const = 0;

    // On: the source starts again by itself at its end.
    virtual void setLooping(bool on) = 0;
    // 0..100.
    virtual void setVolume(int percent) = 0;

    // Called when playing fails (at once or later, when the back end finds out).
    std::function<void(AudioFault, const QString& message)> onFault;
};

// Makes players and knows whether sound can be heard at all.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
    // Empty when sound can play; otherwise why it cannot ("no audio output device").
    virtual QString unavailableReason() const = 0;
    bool available() const { return unavailableReason().isEmpty(); }
    // Looks for an output device again (one may have been plugged in since).
    virtual void refresh() {}
};
