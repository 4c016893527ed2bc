/*
 * Plays sound through a QMediaPlayer and QAudioOutput that a player creates only on first need.
 * Until then, volume and looping are only stored, and media() applies them when it builds the back
 * end. play() refuses up front when no output device exists (unless silent) or when a file source
 * is missing. Later back-end errors are sorted into Backend or Source faults for onFault.
 * QtAudioOutput looks for devices when it is built and on refresh(); its players keep a reference
 * to it, so they see later refreshes and must not outlive it.
 */
#include "platform/QtAudio.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer(const QtAudioOutput& output, bool silent) : output_(output), silent_(silent) {}
    // Members are destroyed in reverse order, so device_ goes before player_. Stopping and
    // dropping the source here happens while the player still exists.
    ~QtAudioPlayer() override
    {
        if (player_) {
            player_->stop();
            player_->setSource({});
        }
    }

    void setSource(const QString& file) override
    {
        source_ = file;
        // With no back end yet and no file, there is nothing to wake, so only the device is
        // forgotten.
        if (file.isEmpty() && !player_) {
            device_.reset();
            return;
        }
        QMediaPlayer& player = media();
        player.stop();
        // The device is detached from the player before it is freed, so the player never keeps a
        // pointer to freed memory.
        player.setSourceDevice(nullptr);
        device_.reset();
        player.setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
    }
    void setSourceDevice(std::unique_ptr<QIODevice> device, const QString& name) override
    {
        QMediaPlayer& player = media();
        player.stop();
        // Clearing the file source before the device is handed in means the two sources are never
        // set at once.
        player.setSource({});
        device_ = std::move(device);
        source_ = name;
        // The name's extension helps the back end guess the kind of data; the bytes decide.
        player.setSourceDevice(device_.get(), QUrl(QStringLiteral("mervalind:///") + QFileInfo(name).fileName()));
    }
    QString source() const override { return source_; }

    void play() override
    {
        // Silent players skip the device check and play into a null sink.
        if (!output_.available() && !silent_) {
            fault(AudioFault::Backend, output_.unavailableReason());
            return;
        }
        // Only file sources are checked on disk. Device sources and an empty source go straight to
        // the back end.
        if (device_ == nullptr && !source_.isEmpty() && !QFileInfo(source_).isFile()) {
            fault(AudioFault::Source, QStringLiteral("%1 does not exist").arg(source_));
            return;
        }
        media().play();
    }
    void pause() override
    {
        // Before the back end exists nothing can be playing, so pause and stop have nothing to do.
        if (player_)
            player_->pause();
    }
    void stop() override
    {
        if (player_)
            player_->stop();
    }
    void clear() override
    {
        if (player_) {
            player_->stop();
            player_->setSource({});
            player_->setSourceDevice(nullptr);
        }
        device_.reset();
        source_.clear();
    }
    PlayState state() const override
    {
        // With no back end yet, the state is Stopped.
        switch (player_ ? player_->playbackState() : QMediaPlayer::StoppedState) {
        case QMediaPlayer::PlayingState: return PlayState::Playing;
        case QMediaPlayer::PausedState: return PlayState::Paused;
        case QMediaPlayer::StoppedState: break;
        }
        return PlayState::Stopped;
    }
    void setLooping(bool on) override
    {
        looping_ = on;
        if (player_)
            player_->setLoops(on ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    }
    void setVolume(int percent) override
    {
        // The value is clamped, then scaled: 40 becomes 0.4, 150 becomes 1.0 and -5 becomes 0.0.
        volume_ = float(qBound(0, percent, 100)) / 100.0f;
        if (audio_)
            audio_->setVolume(volume_);
    }

private:
    // The media back end is woken only when there is something to play: starting it costs noticeable time,
    // and the program makes its players when it starts.
    QMediaPlayer& media()
    {
        if (player_)
            return *player_;
        audio_ = std::make_unique<QAudioOutput>();
        audio_->setVolume(volume_);
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(audio_.get());
        player_->setLoops(looping_ ? QMediaPlayer::Infinite : QMediaPlayer::Once);
        QObject::connect(
            player_.get(), &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error error, const QString& text) {
                // Only real errors become faults.
                if (error == QMediaPlayer::NoError)
                    return;
                // Some back ends tell of a missing or broken output only when they try to play.
                const bool backend =
                    error == QMediaPlayer::AccessDeniedError ||
                    (error == QMediaPlayer::ResourceError && !silent_ && QMediaDevices::audioOutputs().isEmpty());
                fault(backend ? AudioFault::Backend : AudioFault::Source, text);
            });
        return *player_;
    }

    void fault(AudioFault kind, const QString& text)
    {
        if (onFault)
            onFault(kind, text);
    }

    const QtAudioOutput& output_;
    bool silent_;
    float volume_ = 1.0f;
    bool looping_ = false;
    std::unique_ptr<QAudioOutput> audio_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QIODevice> device_;
    QString source_;
};

}  // namespace

QtAudioOutput::QtAudioOutput()
{
    refresh();
}

void QtAudioOutput::refresh()
{
    // The reason is cleared first, so a device plugged in since the last check makes the output
    // available again.
    reason_.clear();
    if (QMediaDevices::audioOutputs().isEmpty())
        reason_ = QStringLiteral("no audio output device");
}

std::unique_ptr<AudioPlayer> QtAudioOutput::createPlayer()
{
    // The silent flag is copied at creation, so each player keeps the value it was made with.
    return std::make_unique<QtAudioPlayer>(*this, silentAllowed_);
}
