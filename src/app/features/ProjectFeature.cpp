// Projects: the Project Operations window, the tab menu's "Add To Project" and the project actions other
// windows offer.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "gamedata/translation/Project.h"
#include "gamedata/translation/widgets/ProjectWindow.h"
#include "widgets/ToolWindow.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// One filter serves both opening and saving, so both dialogs list .mvf files first.
const QString kProjectFilter = QStringLiteral("Mervalind Project (*.mvf);;All Files (*)");

class ProjectFeature : public Feature {
public:
    // project_ is declared before window_ and is built in the initializer list. It is therefore
    // complete when the constructor body gives the window a reference to it.
    explicit ProjectFeature(FeatureHost& host)
        : host_(host),
          project_(host.documents, host.context.folder(QStringLiteral("saves")) + QStringLiteral("projects/"))
    {
        ProjectWindowHost windowHost;
        windowHost.areYouSure = [&host](int line) { return host.documents.AreYouSure(line); };
        windowHost.chooseProjectToOpen = [&host](const QString& folder) {
            return QFileDialog::getOpenFileName(host.parent, QString(), folder, kProjectFilter);
        };
        windowHost.chooseProjectToSave = [&host](const QString& folder) {
            QString path = QFileDialog::getSaveFileName(host.parent, QString(), folder, kProjectFilter);
            // The extension is added only when the file name has no dot. "quest" gets
            // Project::FILEEXTPROJECT, while "quest.txt" is kept as typed. A cancelled dialog
            // stays empty.
            if (!path.isEmpty() && !QFileInfo(path).fileName().contains(u'.'))
                path += QString::fromUtf16(Project::FILEEXTPROJECT);
            return path;
        };
        windowHost.chooseFileToAdd = [&host] {
            const TEdit* e = host.documents.currentEdit();
            // The dialog starts at the current tab's file path, or with no path when no tab is
            // open.
            return QFileDialog::getOpenFileName(host.parent, QString(), e ? e->FILEPATH : QString());
        };
        windowHost.showError = host.showError;
        window_ = new ProjectWindow(project_, std::move(windowHost), *host.context.store, host.context.captions,
                                    host.context.language, host.parent);
        // The host's project hooks go to this window. openProjectFiles runs only when openProject
        // succeeds, and the result tells the caller whether a project was opened.
        host.project.openProject.set([this] {
            if (!window_->openProject())
                return false;
            window_->openProjectFiles();
            return true;
        });
        host.project.openProjectFiles.set([this] { window_->openProjectFiles(); });
        host.project.closeAllNonProject.set([this] { window_->closeAllNonProject(); });
    }

    CommandTable commands() override
    {
        return {
            {QStringLiteral("tools.project_operations"), [this] { ToolWindows::bringUp(window_); }},
            {QStringLiteral("tab.add_to_project"),
             [this] {
                 // With no open tab, "Add To Project" does nothing.
                 if (const TEdit* e = host_.documents.currentEdit())
                     window_->addToProject(e->fullName());
             }},
        };
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }

private:
    FeatureHost& host_;
    ProjectOperations project_;
    ProjectWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeProjectFeature(FeatureHost& host)
{
    return std::make_unique<ProjectFeature>(host);
}
