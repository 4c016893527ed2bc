#pragma once

#include "generators/Campsite.h"
#include "widgets/ToolWindow.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The Campsite window: the seven waypoint lists of a camp with their counters, the camp name and the smalltalk
// grouping; saves and loads ".cmp" files under "saves/camps/". It writes no script text; the batch NPC creator
// reads camp() when it plans routines.
class CampsiteWindow : public ToolWindow {
    Q_OBJECT
public:
    // `applicationFolder` ends with a separator; the camp files live in its "saves/camps/".
    CampsiteWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                   QString applicationFolder, QWidget* parent = nullptr);

    // The camp as the window shows it.
    TCampsite camp() const;
    void setCamp(const TCampsite& camp);

    // The file dialogs: a path, or empty when the user cancelled. Tests replace them.
    std::function<QString(const QString& folder)> chooseSaveFile;
    std::function<QString(const QString& folder)> chooseOpenFile;
    // Shows a failed save or load; a message box unless replaced.
    std::function<void(const QString&)> showError;

    QString campFolder() const;
    // Writes the camp to `path` in the program's ANSI code page; false (and the reason shown) when it failed.
    bool saveCampTo(const QString& path);
    // Reads `path` completely first; only a whole camp replaces what the window shows.
    bool loadCampFrom(const QString& path);

public slots:
    void saveCamp();
    void loadCamp();
    void clearCamp();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshCounters();
    // "Can sleep" (CanSleepWrite).
    void CanSleepWrite();
    void refreshNeeded();
    int lineCount(int list) const;
    QString counterText(int list) const;

    QString applicationFolder_;
    QLineEdit* name_ = nullptr;
    std::array<QPlainTextEdit*, Campsite::ListCount> lists_{};
    std::array<QLabel*, Campsite::ListCount> counters_{};
    QRadioButton* pairs_ = nullptr;
    QRadioButton* triples_ = nullptr;
    QLabel* needed_ = nullptr;
    QLabel* canSleep_ = nullptr;
};

using TForm16 = CampsiteWindow;
