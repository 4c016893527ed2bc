#pragma once

#include "platform/AudioPlayer.h"
#include "platform/Opener.h"
#include "platform/ProcessRunner.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

#include <deque>

// Stand-ins for tests: they remember what would have started or opened and start nothing.

class RecordingProcessRunner : public ProcessRunner {
public:
    QList<ProcessRequest> requests;
    // Answers in order; when none is left, a started process that ended with code 0.
    std::deque<ProcessResult> answers;

    ProcessResult run(const ProcessRequest& request) override
    {
        requests.append(request);
        if (!answers.empty()) {
            ProcessResult r = answers.front();
            answers.pop_front();
            return r;
        }
        ProcessResult r;
        r.started = true;
        r.finished = request.wait;
        r.exitCode = 0;
        return r;
    }
    // The process ids that count as running; a test removes one to end that program.
    QSet<qint64> running;
    bool isRunning(qint64 processId) const override { return running.contains(processId); }
};

class RecordingOpener : public Opener {
public:
    QList<QUrl> opened;
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return answer;
    }
};

// A player that plays nothing and remembers every call ("source FILE", "device NAME", "play", "pause", "stop",
// "clear", "loop on", "volume 40"). Playing a file that does not exist fails as the real one does: the state
// stays Stopped and a Source fault is reported. `finish()` is the end of the sound.
class RecordingAudioPlayer : public AudioPlayer {
public:
    QStringList calls;
    bool looping = false;
    int volume = 100;
    bool deviceOpen = false;  // a device handed in and not yet freed
    QString backendFault;     // not empty: play() fails with this Backend fault
    // At least 0: a sound that plays ends by itself once its state was asked this many more times.
    mutable int endsAfterChecks = -1;

    void setSource(const QString& file) override
    {
        calls.append(QStringLiteral("source ") + file);
        dropDevice();
        source_ = file;
        state_ = PlayState::Stopped;
    }
    void setSourceDevice(std::unique_ptr<QIODevice> device, const QString& name) override
    {
        calls.append(QStringLiteral("device ") + name);
        dropDevice();
        device_ = std::move(device);
        deviceOpen = device_ != nullptr;
        source_ = name;
        state_ = PlayState::Stopped;
    }
    QString source() const override { return source_; }
    void play() override
    {
        calls.append(QStringLiteral("play"));
        if (!backendFault.isEmpty()) {
            state_ = PlayState::Stopped;
            if (onFault)
                onFault(AudioFault::Backend, backendFault);
            return;
        }
        if (source_.isEmpty() || (!device_ && !QFileInfo(source_).isFile())) {
            state_ = PlayState::Stopped;
            if (onFault)
                onFault(AudioFault::Source, source_ + QStringLiteral(" does not exist"));
            return;
        }
        state_ = PlayState::Playing;
    }
    void pause() override
    {
        calls.append(QStringLiteral("pause"));
        if (state_ == PlayState::Playing)
            state_ = PlayState::Paused;
    }
    void stop() override
    {
        calls.append(QStringLiteral("stop"));
        state_ = PlayState::Stopped;
    }
    void clear() override
    {
        calls.append(QStringLiteral("clear"));
        dropDevice();
        source_.clear();
        state_ = PlayState::Stopped;
    }
    PlayState state() const override
    {
        if (state_ == PlayState::Playing && endsAfterChecks >= 0 && endsAfterChecks-- == 0 && !looping)
            state_ = PlayState::Stopped;
        return state_;
    }
    void setLooping(bool on) override
    {
        calls.append(on ? QStringLiteral("loop on") : QStringLiteral("loop off"));
        looping = on;
    }
    void setVolume(int percent) override
    {
        calls.append(QStringLiteral("volume %1").arg(percent));
        volume = percent;
    }

    // The sound came to its end (a looping one starts again by itself).
    void finish()
    {
        if (!looping)
            state_ = PlayState::Stopped;
    }
    // The bytes of the device handed in last, read from its start (empty without one).
    QByteArray deviceBytes() const
    {
        if (!device_)
            return {};
        device_->seek(0);
        return device_->readAll();
    }

private:
    void dropDevice()
    {
        device_.reset();
        deviceOpen = false;
    }
    QString source_;
    mutable PlayState state_ = PlayState::Stopped;
    std::unique_ptr<QIODevice> device_;
};

// Makes recording players and keeps a pointer to each (they live as long as their owner keeps them).
class RecordingAudioOutput : public AudioOutput {
public:
    QList<RecordingAudioPlayer*> players;
    QString reason;  // not empty: no sound here, and every player's play() fails with a Backend fault
    int refreshes = 0;
    int endsAfterChecks = -1;  // handed to every player made

    std::unique_ptr<AudioPlayer> createPlayer() override
    {
        auto player = std::make_unique<RecordingAudioPlayer>();
        player->backendFault = reason;
        player->endsAfterChecks = endsAfterChecks;
        players.append(player.get());
        return player;
    }
    QString unavailableReason() const override { return reason; }
    void refresh() override { ++refreshes; }
};
