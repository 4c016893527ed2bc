#pragma once

#include "widgets/ToolWindow.h"

#include <QHash>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QRadioButton;

// "Basic Script Creator": unpacks one of the game's script sets from the script library into a chosen
// folder and optionally adds the script packet on top.
class BasicScriptsWindow : public ToolWindow {
    Q_OBJECT
public:
    struct Host {
        QString applicationFolder;
        std::function<QString()> gameFolder;  // PATHGOTHIC
        int ansiCodePage = 1252;
        std::function<QString(const QString& start)> chooseFolder;  // empty when cancelled
        std::function<bool(const QString& question)> ask;
        std::function<void(const QString& link)> openLink;
        std::function<void(const QString& path)> openPath;  // a file or folder with its default program
        std::function<void(const QString& text)> showMessages;
    };
    static constexpr const char* PacketPage = "https://mervalind.net/scripts/packet/";

    BasicScriptsWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language, Host host,
                       QWidget* parent = nullptr);

    int SCRIPTSTYPE() const { return type_; }
    void chooseType(int type);
    void setPacket(bool on);
    bool packet() const;
    QString report() const;
    void installScripts();

private:
    void MakeReport(const QString& text);
    void packetToggled(bool on);

    Host host_;
    int type_ = 17;
    QHash<int, QRadioButton*> options_;
    QCheckBox* packet_ = nullptr;
    QLabel* report_ = nullptr;
    QString lastFolder_;
};

using TForm24 = BasicScriptsWindow;
