#pragma once

#include "generators/DialogGenerator.h"
#include "generators/Snippets.h"
#include "generators/pages/GeneratorContext.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class DialogSettingsWindow;
class SectionNoteWindow;
class UpperNoteWindow;

// The "Dialog" page of the generator panel: the dialog builder's fields and commands. It owns the Upper Note,
// Section Note and Dialog Settings windows.
class DialogPage : public QWidget {
    Q_OBJECT
public:
    explicit DialogPage(GeneratorContext context, QWidget* parent = nullptr);
    ~DialogPage() override;

    // Menu and tool bar commands by action id (Dialog menu, its snippets, Settings > Dialog Settings).
    CommandTable commands();

    // The page's values as the generators take them, and back after a command repaired or advanced them.
    DialogPageValues values() const;
    void showValues(const DialogPageValues& values);

    void writeEndDialog();
    void writeDialogStart();
    void writeHeroLine();
    void writeNpcLine();
    void writeDialogEnd();
    void writeChoiceMenu();
    void writeDiaryStart();
    void writeDiaryEntry();
    void writeDiaryEndGood();
    void writeDiaryEndBad();
    void addCondition();
    void addAction();
    void insertSnippet(Snippet snippet);
    void showUpperNote();
    void showSectionNote();
    void showDialogSettings();
    void openDialogKindHelp();

    UpperNoteWindow* upperNoteWindow() const { return upperNote_; }
    SectionNoteWindow* sectionNoteWindow() const { return sectionNote_; }
    DialogSettingsWindow* dialogSettingsWindow() const { return dialogSettings_; }

private:
    DialogTexts texts() const;
    // Runs a generator over the page's values, writes its lines and shows the changed values.
    void run(const std::function<QStringList(DialogPageValues&)>& generate);

    GeneratorContext context_;
    QLineEdit* importance_;
    QLineEdit* denotion_;
    QLineEdit* increment_;
    QCheckBox* permanent_;
    QCheckBox* important_;
    QCheckBox* trade_;
    QComboBox* conditions_;
    QComboBox* actions_;
    QCheckBox* allPositive_;
    QLineEdit* choiceCount_;
    QLineEdit* diaryName_;
    QLineEdit* diarySays_;
    QComboBox* dialogKinds_;
    UpperNoteWindow* upperNote_;
    SectionNoteWindow* sectionNote_;
    DialogSettingsWindow* dialogSettings_;
};
