#pragma once

#include "platform/AudioPlayer.h"

#include <QString>

// Sound through Qt Multimedia (QMediaPlayer with a QAudioOutput; on Linux the GStreamer back end).
//
// Without an output device nothing is handed to the back end at all: the output says so once through
// unavailableReason(), and a player asked to play reports a Backend fault instead of trying (the back end would
// otherwise fail anew on every attempt).
class QtAudioOutput : public AudioOutput {
public:
    QtAudioOutput();
    std::unique_ptr<AudioPlayer> createPlayer() override;
    QString unavailableReason() const override { return reason_; }
    void refresh() override;

    // Players made from now on play even without an output device (the back end decodes into a null sink).
    // Only for checking the back end on a machine without sound (tests, the command line's --check).
    void setSilentAllowed(bool on) { silentAllowed_ = on; }

private:
    QString reason_;
    bool silentAllowed_ = false;
};
