/*
 * Shows the project's file list as an editable plain-text list next to a column of project
 * buttons. Each button passes its action to the ProjectOperations object it was given and then
 * calls refresh(). The list and the project are kept in step in both directions. Typing pushes the
 * editor text into the project through listEdited. refresh() copies the project's list back into
 * the editor only when the two differ, and it does so under refreshing_ so the copy does not echo
 * back into setList. Confirmations, file choices and error messages go through the host callbacks.
 */
#include "gamedata/translation/widgets/ProjectWindow.h"

#include "core/Language.h"
#include "gamedata/translation/Project.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

ProjectWindow::ProjectWindow(ProjectOperations& project, ProjectWindowHost host, SettingsStore& store,
                             CaptionRegistry& captions, const LanguageText& language, QWidget* parent)
    : ToolWindow(store, captions, language, parent), project_(project), host_(std::move(host))
{
    setObjectName(QStringLiteral("ProjectWindow"));
    resize(720, 460);
    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    changed_ = new QLabel(this);
    changed_->setObjectName(QStringLiteral("changed"));
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("path"));
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    caret_ = new QLabel(this);
    caret_->setObjectName(QStringLiteral("caret"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));

    auto* buttons = new QVBoxLayout;
    // Buttons marked needsProject are collected in projectButtons_, and refresh() enables them
    // only while a project is open. New Project, Open Project and Leave stay enabled at all times.
    auto add = [&](int line, const char* english, const char* name, void (ProjectWindow::*slot)(), bool needsProject) {
        QPushButton* b = button(line, english, name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        if (needsProject)
            projectButtons_ << b;
    };
    add(ProjectLine::NewProject, "New Project", "newProject", &ProjectWindow::newProject, false);
    // Connected through a lambda because openProject returns bool and so does not fit the void
    // slot pointer that add takes.
    QPushButton* open = button(ProjectLine::OpenProject, "Open Project", "openProject");
    connect(open, &QPushButton::clicked, this, [this] { openProject(); });
    buttons->addWidget(open);
    add(ProjectLine::OpenProjectFiles, "Open Project Files", "openProjectFiles", &ProjectWindow::openProjectFiles,
        true);
    add(ProjectLine::SaveProject, "Save Project", "saveProject", &ProjectWindow::saveProject, true);
    add(ProjectLine::SaveProjectAs, "Save Project As", "saveProjectAs", &ProjectWindow::saveProjectAs, true);
    add(ProjectLine::CloseProjectFiles, "Close Project Files", "closeProjectFiles", &ProjectWindow::closeProjectFiles,
        true);
    add(ProjectLine::CloseProject, "Close Project", "closeProject", &ProjectWindow::closeProject, true);
    buttons->addSpacing(8);
    add(ProjectLine::AddToProject, "Add To Project", "addToProject", &ProjectWindow::addFileToProject, true);
    add(ProjectLine::AddAllOpenedFiles, "Add All Opened Files", "addAllOpenedFiles", &ProjectWindow::addAllOpenedFiles,
        true);
    add(ProjectLine::ClearProject, "Clear Project", "clearProject", &ProjectWindow::clearProject, true);
    add(ProjectLine::CloseAllNonProject, "Close All Non-Project", "closeAllNonProject",
        &ProjectWindow::closeAllNonProject, true);
    buttons->addStretch(1);
    buttons->addWidget(stayOnTopBox(&TStayOnTop::PROJECTOP));
    QPushButton* leave = button(ProjectLine::Leave, "Leave", "leave");
    connect(leave, &QPushButton::clicked, this, &QWidget::hide);
    buttons->addWidget(leave);

    auto* left = new QVBoxLayout;
    left->addWidget(list_, 1);
    auto* labels = new QHBoxLayout;
    labels->addWidget(caret_);
    labels->addWidget(changed_);
    labels->addStretch(1);
    left->addLayout(labels);
    left->addWidget(path_);
    left->addWidget(status_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(list_, &QPlainTextEdit::textChanged, this, &ProjectWindow::listEdited);
    connect(list_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor c = list_->textCursor();
        // Shown 1-based, as line: column.
        caret_->setText(QStringLiteral("%1: %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
    });
    // The caption callback ignores its text and calls refresh(), because the title also carries
    // the project file name and the changed mark, which refresh() adds after rereading the
    // language string.
    bindCaption(ProjectLine::Title, QStringLiteral("Project Operations"), [this](const QString&) { refresh(); });
    refresh();
}

void ProjectWindow::showEvent(QShowEvent* event)
{
    // Refreshing on show picks up changes made to the project while the window was hidden.
    ToolWindow::showEvent(event);
    refresh();
}

void ProjectWindow::listEdited()
{
    // Skips the textChanged signals caused by refresh() writing the list itself, which would
    // otherwise feed the project's own text back into setList.
    if (refreshing_)
        return;
    project_.setList(list_->toPlainText());
    refresh();
}

QString ProjectWindow::line(int n, const char* english) const
{
    const QString text = language_.GetLangString(n);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

void ProjectWindow::setStatus(const QString& text)
{
    status_->setText(text);
}

void ProjectWindow::refresh()
{
    refreshing_ = true;
    // setPlainText runs only when the text differs, because it emits textChanged, clears the
    // editor's undo history and moves the caret. Without this check every refresh during typing
    // would reset the caret.
    if (list_->toPlainText() != project_.list()) {
        list_->setPlainText(project_.list());
    }
    refreshing_ = false;
    const TMyProject& p = project_.MyProject;
    QString title = language_.GetLangString(ProjectLine::Title);
    if (title.isEmpty())
        title = QStringLiteral("Project Operations");
    if (project_.isOpen())
        title +=
            QStringLiteral(" - ") + QFileInfo(p.PROJECT).fileName() + (p.CHANGED ? QStringLiteral("*") : QString());
    setWindowTitle(title);
    changed_->setText(p.CHANGED && project_.isOpen() ? language_.GetLangString(ProjectLine::Modified) : QString());
    path_->setText(QDir::toNativeSeparators(p.PROJECT));
    for (QPushButton* b : projectButtons_)
        b->setEnabled(project_.isOpen());
}

void ProjectWindow::newProject()
{
    if (!host_.areYouSure(ProjectLine::AskNewProject))
        return;
    // The default name comes from the language string with surrounding spaces trimmed, or
    // "NewProject" when that string is blank.
    QString name = language_.GetLangString(ProjectLine::NewProjectName).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("NewProject");
    project_.newProject(name);
    setStatus({});
    refresh();
}

bool ProjectWindow::openProject()
{
    if (!host_.areYouSure(ProjectLine::AskOpenProject))
        return false;
    // The projects folder is created so the open dialog can start inside it.
    QDir().mkpath(project_.projectsFolder());
    const QString path = host_.chooseProjectToOpen(project_.projectsFolder());
    if (path.isEmpty())
        return false;
    const QString error = project_.openProject(path);
    if (!error.isEmpty())
        host_.showError(line(ProjectLine::ProjectNotRead, "The project could not be read") + QStringLiteral(": ") +
                        error);
    // Refreshes even after a failed open. The result is true only when openProject returned no
    // error.
    refresh();
    return error.isEmpty();
}

void ProjectWindow::openProjectFiles()
{
    const ProjectOperations::OpenCount c = project_.openProjectFiles();
    setStatus(line(ProjectLine::FilesOpened, "Project files opened: %1, missing: %2, unreadable: %3.")
                  .arg(c.opened)
                  .arg(c.missing)
                  .arg(c.failed));
    refresh();
}

void ProjectWindow::saveProject()
{
    // Creates the folder of the current project path before saving, so a path whose folder is gone
    // can still be written.
    QDir().mkpath(QFileInfo(project_.MyProject.PROJECT).absolutePath());
    const QString error = project_.saveProject();
    if (!error.isEmpty())
        host_.showError(line(ProjectLine::ProjectNotSaved, "The project could not be saved") + QStringLiteral(": ") +
                        error);
    refresh();
}

void ProjectWindow::saveProjectAs()
{
    QDir().mkpath(project_.projectsFolder());
    const QString path = host_.chooseProjectToSave(project_.projectsFolder());
    if (path.isEmpty())
        return;
    const QString error = project_.saveProjectAs(path);
    if (!error.isEmpty())
        host_.showError(line(ProjectLine::ProjectNotSaved, "The project could not be saved") + QStringLiteral(": ") +
                        error);
    refresh();
}

void ProjectWindow::closeProjectFiles()
{
    if (!host_.areYouSure(ProjectLine::AskCloseProjectFiles))
        return;
    setStatus(line(ProjectLine::FilesClosed, "Files closed: %1.").arg(project_.closeProjectFiles()));
    refresh();
}

void ProjectWindow::closeProject()
{
    if (!host_.areYouSure(ProjectLine::AskCloseProject))
        return;
    // closeProjectFiles asks its own question, so the user is asked twice. Declining the second
    // question leaves the files open, while the project below still closes.
    closeProjectFiles();
    project_.closeProject();
    refresh();
}

void ProjectWindow::addFileToProject()
{
    const QString path = host_.chooseFileToAdd();
    if (!path.isEmpty())
        addToProject(path);
}

// Adds a given path without a dialog; addFileToProject is the dialog-driven route into it.
void ProjectWindow::addToProject(const QString& path)
{
    project_.AddToProject(path);
    refresh();
}

void ProjectWindow::addAllOpenedFiles()
{
    setStatus(line(ProjectLine::FilesAdded, "Files added to the project: %1.").arg(project_.addAllOpenedFiles()));
    refresh();
}

void ProjectWindow::clearProject()
{
    if (!host_.areYouSure(ProjectLine::AskClearProject))
        return;
    project_.clearProject();
    refresh();
}

void ProjectWindow::closeAllNonProject()
{
    if (!host_.areYouSure(ProjectLine::AskCloseNonProject))
        return;
    // Reports the number of files closed, as returned by closeAllNonProject.
    setStatus(line(ProjectLine::FilesClosed, "Files closed: %1.").arg(project_.closeAllNonProject()));
    refresh();
}
