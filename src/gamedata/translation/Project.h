#pragma once

#include "core/TextFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class DocumentTabs;

// A project: a named list of script files the user opens and closes together.
struct TMyProject {
    QString PROJECT;       // full path of the project file; empty while no project is open
    bool CHANGED = false;  // the list differs from the file
};

namespace Project {

inline constexpr char16_t FILEEXTPROJECT[] = u".mvf";

// The lines of the list pane (a final line break ends the last line and starts no other).
QStringList listLines(const QString& list);
// A project file: every line of the list followed by CR LF, UTF-8 without a byte-order mark.
QByteArray projectBytes(const QString& list);
// The list a project file holds, read with the editor's encoding detection.
TextFile::Result<QString> readProject(const QString& path, int ansiCodePage);

}  // namespace Project

// The project actions over the open documents. The list is the text of the window's list pane; the window
// asks its questions and shows its dialogs, this class does the work.
class ProjectOperations {
public:
    ProjectOperations(DocumentTabs& documents, QString projectsFolder);

    TMyProject MyProject;

    bool isOpen() const { return !MyProject.PROJECT.isEmpty(); }
    const QString& list() const { return list_; }
    // A hand edit of the list: the project is changed.
    void setList(const QString& text);
    const QString& projectsFolder() const { return projectsFolder_; }

    // An empty list named `name` + ".mvf" in the projects folder, changed.
    void newProject(const QString& name);
    // Reads the file; the project and the list change only when it could be read. Empty on success, else why.
    QString openProject(const QString& path);
    // Writes the list to PROJECT (atomically). Empty on success, else why; CHANGED stays set on failure.
    QString saveProject();
    // Saves under another name; the project takes that name only when the write succeeded.
    QString saveProjectAs(const QString& path);

    struct OpenCount {
        int opened = 0;   // tabs opened or brought to the front
        int missing = 0;  // listed files that do not exist (skipped)
        int failed = 0;   // files that exist but could not be read
    };
    OpenCount openProjectFiles();
    // Closes every tab whose file is listed, last tab first; answers how many closed (a tab may refuse).
    int closeProjectFiles();
    // Closes every tab whose file is not listed, last tab first.
    int closeAllNonProject();
    // No project afterwards; the list keeps its text.
    void closeProject();
    // Appends the path when a project is open and the path is not listed yet; true when it was added.
    bool AddToProject(const QString& path);
    // Appends every open tab's file that is not listed yet; answers how many were added.
    int addAllOpenedFiles();
    void clearProject();
    // True when a line of the list equals the path exactly (letter case counts).
    bool IsFromProject(const QString& path) const;

private:
    void appendLine(const QString& path);

    DocumentTabs& documents_;
    QString projectsFolder_;
    QString list_;
};
