#pragma once

#include "media/MusicPlayback.h"

#include <QWidget>

class CaptionRegistry;
class LanguageText;
class QCheckBox;
class QLabel;

// The main window's player panel: "Play", "Pause", "Stop", the track label (a click plays), the ambient label (a
// click chooses another ambient track) and the boxes "One", "Start", "Music", "Ambient". The boxes store their
// setting through the playback and follow it when the settings are loaded or another window changes them.
class MusicPanel : public QWidget {
    Q_OBJECT
public:
    MusicPanel(MusicPlayback& music, CaptionRegistry& captions, const LanguageText& language,
               QWidget* parent = nullptr);

    // Shows the stored switches without running their actions (settings load, another window's change).
    void showSwitches();
    // The sound output is missing: the panel says so (told once by the playback).
    void showUnavailable(const QString& reason);
    // What the status line says then: [630] + ": " + reason.
    QString unavailableText(const QString& reason) const { return unavailableText_ + QStringLiteral(": ") + reason; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MusicPlayback& music_;
    QLabel* track_ = nullptr;
    QLabel* ambient_ = nullptr;
    QLabel* noSound_ = nullptr;
    QCheckBox* boxes_[4] = {};
    QString unavailableText_;
};
