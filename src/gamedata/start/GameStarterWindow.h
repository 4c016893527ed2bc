#pragma once

#include "gamedata/start/StarterIni.h"
#include "widgets/ToolWindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QTextBrowser;

// What the starter asks of the program.
struct GameStarterHost {
    // "Play": the launch of the mod's INI (its file name) in that game's folder.
    std::function<void(const QString& iniPath, int gothic)> play;
    // A link label was clicked.
    std::function<void(const QString& link)> openLink;
    // A mirrored start-option box was changed by the user: the popup's action for that option.
    std::function<void(bool TGothic::*option, bool on)> optionChanged;
};

// The Gothic Starter: the mods of both games with their title, icon, pictures, description and links.
class GameStarterWindow : public ToolWindow {
    Q_OBJECT
public:
    GameStarterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                      GameStarterHost host, QWidget* parent = nullptr);

    // LoadINIs: the list anew from both games' System folders; the first mod is chosen.
    void LoadINIs();
    // IniAtLine: choose a line (only a mod whose INI exists) and show it.
    void IniAtLine(int line);
    int selectedLine() const { return selectedLine_; }
    const QList<GameStart::TStarterItem>& items() const { return items_; }

    // The start-option boxes show the stored options.
    void showOptions(const TGothic& options);

public slots:
    // "Play" (Button3Click).
    void playSelected();

protected:
    void applyOwnSettings() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadINI(int line);
    void showPicture(int index);

    GameStarterHost host_;
    QList<GameStart::TStarterItem> items_;
    int selectedLine_ = -10;
    QListWidget* list_ = nullptr;
    QLabel* header_ = nullptr;  // the mod's B picture behind title, version and authors
    QLabel* icon_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* authors_ = nullptr;
    QList<QLabel*> links_;
    QTextBrowser* description_ = nullptr;
    QList<QLabel*> pictures_;
    QStringList pictureFiles_;
    QWidget* enlarged_ = nullptr;  // a picture over the list, closed by a click
    QLabel* enlargedPicture_ = nullptr;
    QCheckBox* gothic1_ = nullptr;
    QCheckBox* gothic2_ = nullptr;
    QCheckBox* fileNames_ = nullptr;
    QList<QPair<QCheckBox*, bool TGothic::*>> options_;
};

using TForm31 = GameStarterWindow;
