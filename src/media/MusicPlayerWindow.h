#pragma once

#include "media/MusicPlayback.h"
#include "widgets/ToolWindow.h"

class QListWidget;
class QSlider;

// The program's own music player ("Gothic Music Player"): the tracks of the "snd" folder, play, pause, next,
// the volume and the "Music", "Ambient" and "One" boxes of the player panel. It plays on the main window's
// music player, so the keeper timer and the panel follow what it does.
class MusicPlayerWindow : public ToolWindow {
    Q_OBJECT
public:
    MusicPlayerWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                      MusicPlayback& music, QWidget* parent = nullptr);

    // Lists the tracks again (the user may have put files of their own into "snd").
    void refreshTracks();
    void showSwitches();

    // The volume changed (0..100); the feature stores it.
    std::function<void(int)> volumeChanged;
    void showVolume(int percent);

public slots:
    void playSelected();
    void nextTrack();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void markTrack(int n);

    MusicPlayback& music_;
    QListWidget* list_ = nullptr;
    QSlider* volume_ = nullptr;
    QCheckBox* boxes_[4] = {};
    QString missing_;
};

using MusicPlayerForm = MusicPlayerWindow;
