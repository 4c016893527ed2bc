#pragma once

#include "gamedata/vdfs/VdfsArchive.h"
#include "platform/AudioPlayer.h"

#include <QFile>
#include <QIODevice>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace Vdfs {

// The bytes of one archive entry as a device of their own: a sound plays straight from the archive, never
// through a copy. Reading past the entry's end gives nothing; the archive is opened by the device and closed
// with it.
class EntryDevice : public QIODevice {
public:
    EntryDevice(const QString& archivePath, quint32 offset, quint32 size);
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    qint64 offset_;
    qint64 size_;
};

// What the reader shows about the sound that plays.
struct NowPlaying {
    int position = 0;  // in the playlist, from 0
    int count = 0;     // sounds in the playlist
    int tableIndex = 0;
    QString name;  // the entry name as stored (blanks inside kept, the padding dropped)
    quint32 size = 0;
};

// The reader's sound playlist: Play, Stop, IsPlaying, PlayNextSong and the poll timer. One stream at a time:
// playing the next sound stops and frees the one before. When there is no sound output at all, the list stops
// at the first attempt instead of stepping through every sound each second, and says why once.
class SoundPlayback : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayback(AudioOutput& output, QObject* parent = nullptr);
    ~SoundPlayback() override;

    // "Action": the table indices to play (Vdfs::soundPlaylist); an empty list only stops.
    void start(const Archive& archive, std::vector<int> sounds);
    void Play(int n);
    void Stop();
    bool IsPlaying() const;
    void PlayNextSong();
    // The poll timer's tick (every second while a list plays): the next sound when this one has ended.
    void poll();

    // "Repeat": every sound loops by itself, and the list starts over at its end; off, the list plays once.
    void setRepeat(bool on) { repeat_ = on; }
    bool repeat() const { return repeat_; }

    bool pollActive() const { return timer_.isActive(); }
    const std::vector<int>& Sounds() const { return sounds_; }
    int PlayingSound() const { return playing_; }
    AudioPlayer& player() { return *player_; }

    // A new sound started.
    std::function<void(const NowPlaying&)> onPlaying;
    // There is no sound output here; told once per reader.
    std::function<void(const QString& reason)> onUnavailable;

private:
    AudioOutput& output_;
    std::unique_ptr<AudioPlayer> player_;
    QString archivePath_;
    std::vector<TVDFSEntry> entries_;  // the entries of the list, by position
    std::vector<int> sounds_;
    int playing_ = 0;
    bool repeat_ = true;
    bool loaded_ = false;  // AudioLoaded1: a stream exists and has not been freed
    bool unavailableTold_ = false;
    QTimer timer_;
};

}  // namespace Vdfs
