#pragma once

#include "widgets/ToolWindow.h"

#include <QIcon>
#include <QList>

#include <functional>

class QCheckBox;
class QLabel;
class QTimer;
class QToolButton;
class HoverShape;

// What the User panel asks of the program: the main window's commands, by action id ("tools.music_player",
// "settings.language.english" ...), the Advanced Settings window and the icon of a language button.
struct UserPanelHost {
    std::function<void(const QString& actionId)> trigger;
    std::function<void()> showAdvancedSettings;
    std::function<QIcon(const QString& actionId)> icon;
    std::function<void()> musicSwitchesChanged;  // the panel changed MUSIC; the player panel shows it
};

// The User panel: a launcher for people who play mods.
class UserPanelWindow : public ToolWindow {
    Q_OBJECT
public:
    UserPanelWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                    const QString& pictureFolder, UserPanelHost host, QWidget* parent = nullptr);

    // Shows the stored switches (music, "Show On Start", "I Am Just An User") without running their actions.
    void showSwitches();
    // Moves the banners by one tick (the timers call this).
    void moveBanner(int index);
    QLabel* banner(int index) const { return banners_.value(index); }

protected:
    void applyOwnSettings() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitMusicSwitches();
    struct PictureButton {
        QLabel* picture;
        QLabel* caption;
        QString actionId;
    };
    void setMusic(bool TMusic::*field, bool on);

    UserPanelHost host_;
    QList<PictureButton> pictures_;
    QList<QToolButton*> languages_;
    QList<QLabel*> banners_;
    QList<QTimer*> bannerTimers_;
    HoverShape* shape_ = nullptr;
    QTimer* shapeTimer_ = nullptr;
    QWidget* bevel_ = nullptr;
    int shapeCounter_ = 0;
    QCheckBox* music_ = nullptr;
    QCheckBox* ambient_ = nullptr;
    QCheckBox* start_ = nullptr;
    QCheckBox* showOnStart_ = nullptr;
    QCheckBox* userOnly_ = nullptr;
};

using TForm30 = UserPanelWindow;
