#pragma once

#include "generators/pages/GeneratorContext.h"

#include <QDialog>

class QLineEdit;

// The Dialog Settings window: edits the current tab's dialog header.
class DialogSettingsWindow : public QDialog {
    Q_OBJECT
public:
    DialogSettingsWindow(const GeneratorContext& context, QWidget* parent = nullptr);
    ~DialogSettingsWindow() override;

    // Shows the window with the current tab's header.
    void showForCurrentTab();
    void loadFromCurrentTab();  // on showing and on "Default"
    void store();               // "Set"
    void clearFields();

private:
    const GeneratorContext& context_;
    QLineEdit* npc_;
    QLineEdit* npcName_;
    QLineEdit* npcVoice_;
    QLineEdit* heroVoice_;
};

using TForm5 = DialogSettingsWindow;
