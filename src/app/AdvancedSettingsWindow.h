#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CaptionRegistry;
class SettingsStore;

// Chooses the two game folders, which of them is active, and the code page of files that are neither
// marked nor UTF-8.
class AdvancedSettingsWindow : public QDialog {
    Q_OBJECT
public:
    AdvancedSettingsWindow(SettingsStore& store, CaptionRegistry& captions, QWidget* parent = nullptr);
    ~AdvancedSettingsWindow() override;

    // Fills the fields from the settings (done on every showing).
    void loadFromSettings();
    // "Ok": stores the fields, saves, rewrites the Redefix settings, then calls `applied`.
    void acceptChanges();

    std::function<void()> applied;  // the folder view and the code page follow the new settings

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browse(QLineEdit* field);

    SettingsStore& store_;
    CaptionRegistry& captions_;
    QLineEdit* path1_;
    QLineEdit* path2_;
    QRadioButton* use1_;
    QRadioButton* use2_;
    QComboBox* codePage_;
};

using TForm19 = AdvancedSettingsWindow;
