#pragma once

#include "widgets/ToolWindow.h"

#include <QString>

#include <functional>

class ProjectOperations;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ProjectLine {
enum : int {
    Modified = 4,
    Title = 110,
    NewProjectName = 114,
    AskNewProject = 115,
    AskOpenProject = 116,
    AskCloseProject = 117,
    AskCloseProjectFiles = 118,
    AskClearProject = 119,
    AskCloseNonProject = 132,
    AddToProject = 142,
    NewProject = 112,
    OpenProjectFiles = 113,
    SaveProject = 133,
    SaveProjectAs = 134,
    CloseProjectFiles = 135,
    CloseProject = 136,
    AddAllOpenedFiles = 137,
    ClearProject = 138,
    CloseAllNonProject = 139,
    Leave = 140,
    OpenProject = 141,
    // Status line after an action; the counts follow their nouns so the sentences read in every language.
    FilesOpened = 1076,      // "Project files opened: %1, missing: %2, unreadable: %3."
    FilesClosed = 1077,      // "Files closed: %1."
    FilesAdded = 1078,       // "Files added to the project: %1."
    ProjectNotRead = 1079,   // + ": " + reason
    ProjectNotSaved = 1080,  // + ": " + reason
};
}

// What the window asks of the program: questions, file choosers and error boxes.
struct ProjectWindowHost {
    std::function<bool(int line)> areYouSure;                           // Yes/No with a language line
    std::function<QString(const QString& folder)> chooseProjectToOpen;  // empty when cancelled
    std::function<QString(const QString& folder)> chooseProjectToSave;  // empty when cancelled
    std::function<QString()> chooseFileToAdd;                           // the main window's open dialog
    std::function<void(const QString&)> showError;
};

// The Project Operations window: the list of the open project in an editable pane and the project actions.
class ProjectWindow : public ToolWindow {
    Q_OBJECT
public:
    ProjectWindow(ProjectOperations& project, ProjectWindowHost host, SettingsStore& store, CaptionRegistry& captions,
                  const LanguageText& language, QWidget* parent = nullptr);

    // The actions, each with its question; the other windows (New File, Text Ex-Importer) call them too.
    void newProject();
    bool openProject();  // true when a project was opened
    void openProjectFiles();
    void saveProject();
    void saveProjectAs();
    void closeProjectFiles();
    void closeProject();
    void addFileToProject();
    void addAllOpenedFiles();
    void clearProject();
    void closeAllNonProject();
    // The tab context menu's "Add To Project".
    void addToProject(const QString& path);

    // Caption, labels, buttons and pane from the project (FormShow).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listEdited();
    void setStatus(const QString& text);
    QString line(int n, const char* english) const;

    ProjectOperations& project_;
    ProjectWindowHost host_;
    QPlainTextEdit* list_;
    QLabel* changed_;
    QLabel* path_;
    QLabel* caret_;
    QLabel* status_;
    QList<QPushButton*> projectButtons_;
    bool refreshing_ = false;
};

using TForm9 = ProjectWindow;
