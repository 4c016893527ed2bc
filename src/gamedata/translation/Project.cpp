/*
 * Keeps the project list as the text of the list pane and moves it to and from a project file.
 * ProjectOperations holds that text together with MyProject, the open project's path and its
 * changed flag. Through DocumentTabs it opens, closes or adds tabs by the list's lines. Every
 * change to the list sets CHANGED, and only a successful read or write clears it.
 */
#include "gamedata/translation/Project.h"

#include "documents/Documents.h"

#include <QFileInfo>

namespace Project {

QStringList listLines(const QString& list)
{
    return TextFile::splitLines(list);
}

QByteArray projectBytes(const QString& list)
{
    QByteArray bytes;
    for (const QString& line : listLines(list)) {
        bytes += line.toUtf8();
        // Every line ends with CR LF, the last one too, so "a\nb" becomes "a\r\nb\r\n".
        bytes += "\r\n";
    }
    return bytes;
}

TextFile::Result<QString> readProject(const QString& path, int ansiCodePage)
{
    auto read = TextFile::readText(path, ansiCodePage);
    if (!read.ok())
        return {{}, read.error};
    return {read.value.text, {}};
}

}  // namespace Project

ProjectOperations::ProjectOperations(DocumentTabs& documents, QString projectsFolder)
    : documents_(documents), projectsFolder_(std::move(projectsFolder))
{
}

void ProjectOperations::setList(const QString& text)
{
    // Setting the same text again leaves CHANGED as it was.
    if (text == list_)
        return;
    list_ = text;
    MyProject.CHANGED = true;
}

void ProjectOperations::newProject(const QString& name)
{
    list_.clear();
    // The folder and the name are joined without a separator, so projectsFolder_ has to end with
    // one.
    MyProject.PROJECT = projectsFolder_ + name + QString::fromUtf16(Project::FILEEXTPROJECT);
    MyProject.CHANGED = true;
}

QString ProjectOperations::openProject(const QString& path)
{
    const auto read = Project::readProject(path, documents_.ansiCodePage());
    // A failed read leaves the previous project, list and flag untouched.
    if (!read.ok())
        return read.error;
    MyProject.PROJECT = path;
    list_ = read.value;
    MyProject.CHANGED = false;
    return {};
}

QString ProjectOperations::saveProject()
{
    // With no project open there is no path to write to, so nothing happens and no error is
    // reported.
    if (!isOpen())
        return {};
    const QString error = TextFile::writeBytes(MyProject.PROJECT, Project::projectBytes(list_));
    if (error.isEmpty())
        MyProject.CHANGED = false;
    return error;
}

QString ProjectOperations::saveProjectAs(const QString& path)
{
    const QString error = TextFile::writeBytes(path, Project::projectBytes(list_));
    if (!error.isEmpty())
        return error;
    MyProject.PROJECT = path;
    MyProject.CHANGED = false;
    return {};
}

ProjectOperations::OpenCount ProjectOperations::openProjectFiles()
{
    OpenCount count;
    for (const QString& line : Project::listLines(list_)) {
        // Blank lines, such as the one that follows a final line break, are skipped and not
        // counted.
        if (line.isEmpty())
            continue;
        if (!QFileInfo(line).isFile()) {
            ++count.missing;
            continue;
        }
        if (documents_.OpenFile(line, false))
            ++count.opened;
        else
            ++count.failed;
    }
    return count;
}

int ProjectOperations::closeProjectFiles()
{
    int closed = 0;
    // Going from the last tab down keeps the lower indices valid while tabs close. The index is
    // checked against the current size on each step, in case the tab list has shrunk by more than
    // one.
    for (int i = int(documents_.EDITS.size()) - 1; i >= 0; --i) {
        if (i < documents_.EDITS.size() && IsFromProject(documents_.EDITS[i].fullName()) && !documents_.CloseFile(i))
            ++closed;
    }
    return closed;
}

int ProjectOperations::closeAllNonProject()
{
    int closed = 0;
    for (int i = int(documents_.EDITS.size()) - 1; i >= 0; --i) {
        if (i < documents_.EDITS.size() && !IsFromProject(documents_.EDITS[i].fullName()) && !documents_.CloseFile(i))
            ++closed;
    }
    return closed;
}

void ProjectOperations::closeProject()
{
    MyProject.PROJECT.clear();
    MyProject.CHANGED = false;
}

void ProjectOperations::appendLine(const QString& path)
{
    // A list without a final line break gets one first, so adding b to "a" gives "a\nb\n".
    if (!list_.isEmpty() && !list_.endsWith(u'\n') && !list_.endsWith(u'\r'))
        list_ += u'\n';
    list_ += path + u'\n';
    MyProject.CHANGED = true;
}

bool ProjectOperations::AddToProject(const QString& path)
{
    if (!isOpen() || path.isEmpty() || IsFromProject(path))
        return false;
    appendLine(path);
    return true;
}

int ProjectOperations::addAllOpenedFiles()
{
    int added = 0;
    // IsFromProject reads the list again for each tab, so two tabs of the same file add it only
    // once.
    for (const TEdit& e : documents_.EDITS) {
        if (!IsFromProject(e.fullName())) {
            appendLine(e.fullName());
            ++added;
        }
    }
    return added;
}

void ProjectOperations::clearProject()
{
    list_.clear();
    MyProject.CHANGED = true;
}

bool ProjectOperations::IsFromProject(const QString& path) const
{
    // The list is split again on every call. The comparison is exact, so paths that differ only in
    // separators are different.
    return Project::listLines(list_).contains(path);
}
