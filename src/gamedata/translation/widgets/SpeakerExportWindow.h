#pragma once

#include "core/AppInfo.h"
#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>

class DocumentTabs;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

// What the speaker export reaches besides the open documents.
struct SpeakerExportHost {
    std::function<QString()> gameFolder;  // PATHGOTHIC
    std::function<QString(const QString& folder)> chooseTextToSave;
    std::function<void(const QString&)> showError;
    // The letter conversion of a text (toPolish: C->P); false leaves the text as it was and says why in `error`.
    // The buttons stay disabled without it.
    std::function<bool(QString& text, bool toPolish, QString& error)> convertLetters;
};

// "Export Texts For Speakers": a script for voice actors from the current tab, all tabs or the dialogue folder.
class SpeakerExportWindow : public ToolWindow {
    Q_OBJECT
public:
    SpeakerExportWindow(DocumentTabs& documents, SpeakerExportHost host, QString textsFolder, AppIdentity identity,
                        SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                        QWidget* parent = nullptr);

    void exportTexts();
    void saveText();
    void convertLetters(bool toPolish);

private:
    QString line(int n, const char* english) const;
    void setReport(const QString& text);

    DocumentTabs& documents_;
    SpeakerExportHost host_;
    QString textsFolder_;
    AppIdentity identity_;
    QPlainTextEdit* text_;
    QLabel* report_;
    QRadioButton* actualFile_;
    QRadioButton* allOpen_;
    QRadioButton* dialogFolder_;
    QComboBox* voices_;
    QCheckBox* addFileNames_;
    QCheckBox* addDialogNames_;
    QCheckBox* onlyNonDubbed_;
    QCheckBox* denoteDubbed_;
    QCheckBox* addHint_;
};

using TForm22 = SpeakerExportWindow;
