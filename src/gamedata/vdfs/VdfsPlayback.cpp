/*
 * Plays a list of archive entries as sounds read straight from the archive file. EntryDevice
 * exposes one entry's byte range as a read-only, random-access device. SoundPlayback keeps its own
 * copy of the listed entries and the archive path, and hands one such device at a time to the
 * player. A one-second poll moves to the next entry when the current one is no longer playing, and
 * a back-end fault stops the whole list.
 */
#include "gamedata/vdfs/VdfsPlayback.h"

namespace Vdfs {

EntryDevice::EntryDevice(const QString& archivePath, quint32 offset, quint32 size)
    : file_(archivePath), offset_(offset), size_(size)
{
}

bool EntryDevice::open(OpenMode mode)
{
    if ((mode & QIODevice::WriteOnly) || !file_.open(QIODevice::ReadOnly))
        return false;
    // An entry that claims bytes beyond the archive's end reads only what is there.
    size_ = qBound<qint64>(0, qMin(size_, file_.size() - offset_), size_);
    // The device opens only after the size is clamped. Example: offset 950 and size 100 in a
    // 1000-byte archive read 50 bytes; an offset past the end reads none.
    return QIODevice::open(mode);
}

void EntryDevice::close()
{
    QIODevice::close();
    file_.close();
}

bool EntryDevice::seek(qint64 pos)
{
    if (pos < 0 || pos > size_)
        return false;
    return QIODevice::seek(pos);
}

qint64 EntryDevice::readData(char* data, qint64 maxSize)
{
    const qint64 at = pos();
    const qint64 n = qMin(maxSize, size_ - at);
    // A zero-byte request before the end returns 0; at or past the end, -1 marks the end of data.
    if (n <= 0)
        return at >= size_ ? -1 : 0;
    // The archive is repositioned on every read because the reading point is this device's own
    // pos(), not the file's position.
    if (!file_.seek(offset_ + at))
        return -1;
    return file_.read(data, n);
}

SoundPlayback::SoundPlayback(AudioOutput& output, QObject* parent)
    : QObject(parent), output_(output), player_(output.createPlayer())
{
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &SoundPlayback::poll);
    player_->onFault = [this](AudioFault fault, const QString& message) {
        if (fault != AudioFault::Backend)
            return;  // this sound cannot play; the poll goes on to the next
        // Stop clears loaded_, which is how Play notices a back-end fault raised inside play().
        Stop();
        if (!unavailableTold_ && onUnavailable) {
            unavailableTold_ = true;
            onUnavailable(message);
        }
    };
}

SoundPlayback::~SoundPlayback()
{
    // The fault callback captures this; clearing it keeps the player from calling into a destroyed
    // object.
    player_->onFault = nullptr;
}

void SoundPlayback::start(const Archive& archive, std::vector<int> sounds)
{
    Stop();
    archivePath_ = archive.path;
    entries_.clear();
    sounds_.clear();
    // Out-of-range indices are dropped, so playlist positions count only the kept entries, whose
    // copies stay usable after the archive is reloaded.
    for (int n : sounds) {
        if (n < 0 || size_t(n) >= archive.entries.size())
            continue;
        sounds_.push_back(n);
        entries_.push_back(archive.entries[size_t(n)]);
    }
    if (sounds_.empty())
        return;
    playing_ = 0;
    Play(0);
}

void SoundPlayback::Play(int n)
{
    if (n < 0 || size_t(n) >= sounds_.size())
        return;
    const TVDFSEntry& e = entries_[size_t(n)];
    // The previous stream stops and is freed before the next one is made.
    if (loaded_)
        player_->clear();
    player_->setLooping(repeat_);
    auto device = std::make_unique<EntryDevice>(archivePath_, e.OFFSET, e.SIZE);
    device->open(QIODevice::ReadOnly);
    const QString name = entryName(e.NAME).remove(u' ');
    player_->setSourceDevice(std::move(device), name);
    // loaded_ is set before play() because a back-end fault inside play() runs Stop, which resets
    // it; the check below reads that.
    loaded_ = true;
    player_->play();
    if (!loaded_)
        return;  // the back end is missing; Stop ran
    if (!timer_.isActive())
        timer_.start();
    if (onPlaying) {
        // The name as stored, without the blanks that pad the field.
        QString stored = entryName(e.NAME);
        while (stored.endsWith(u' '))
            stored.chop(1);
        onPlaying(NowPlaying{n, int(sounds_.size()), sounds_[size_t(n)], stored, e.SIZE});
    }
}

void SoundPlayback::Stop()
{
    timer_.stop();
    if (loaded_) {
        player_->stop();
        player_->clear();
        loaded_ = false;
    }
}

bool SoundPlayback::IsPlaying() const
{
    return loaded_ && player_->state() == PlayState::Playing;
}

void SoundPlayback::PlayNextSong()
{
    if (sounds_.empty())
        return;
    ++playing_;
    // Example with three sounds: from position 2 the index becomes 3 and wraps to 0; without
    // Repeat the list stops instead of starting over.
    if (size_t(playing_) >= sounds_.size()) {
        playing_ = 0;
        if (!repeat_) {
            Stop();
            return;
        }
    }
    Play(playing_);
}

void SoundPlayback::poll()
{
    if (!IsPlaying())
        PlayNextSong();
}

}  // namespace Vdfs
