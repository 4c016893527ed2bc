// The INI Creator.

#include "app/AppContext.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "gamedata/ini/IniCreatorWindow.h"
#include "generators/CodeConventions.h"
#include "platform/Opener.h"

#include <QFileDialog>

namespace {

class IniCreatorFeature : public Feature {
public:
    explicit IniCreatorFeature(FeatureHost& host)
    {
        AppContext& c = host.context;
        IniCreatorHost ini;
        ini.applicationFolder = c.APPLICATIONFOLDER;
        // The signature is made from the current identity on each call.
        ini.signature = [&c] { return GetCodeGeneratedByMervalind(c.identity); };
        ini.openNew = [&host](const QString& folder, const QString& name, const QString& text) {
            // A new tab is opened first, and the text then goes into whatever edit became current;
            // with no editor there, the text is dropped.
            host.documents.NewFileAuto(folder, name);
            if (TEdit* e = host.documents.currentEdit(); e && e->EDIT)
                e->EDIT->loadText(text);
        };
        // Fills both outputs and returns true only when a current edit with an editor exists; on
        // false they are left as they were.
        ini.currentTab = [&host](QString* name, QString* text) {
            TEdit* e = host.documents.currentEdit();
            if (!e || !e->EDIT)
                return false;
            *name = e->FILENAME;
            *text = e->EDIT->text();
            return true;
        };
        ini.setCurrentText = [&host](const QString& text) {
            // Through the editor, so that the change marks the tab and Undo takes it back.
            if (ScintillaEditor* editor = host.currentEditor()) {
                // With no current editor the text stays unchanged.
                editor->selectAll(true);
                editor->replaceSelectedText(text);
            }
        };
        ini.openWithViewer = [&host](const QString& file) { host.opener.openFile(file); };
        ini.showError = host.showError;
        // save selects the save dialog and otherwise the open dialog; a cancelled dialog returns
        // an empty string.
        ini.chooseFile = [&host](bool save) {
            const QString filter = QStringLiteral("RTF (*.rtf);;Text (*.txt);;* (*)");
            return save ? QFileDialog::getSaveFileName(host.parent, QString(), QString(), filter)
                        : QFileDialog::getOpenFileName(host.parent, QString(), QString(), filter);
        };
        // ini is moved into the window; its callbacks capture host and the context by reference,
        // so both must outlive the window.
        window_ = new IniCreatorWindow(*c.store, c.captions, c.language, std::move(ini), host.parent);
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.ini_creator"), [this] { ToolWindows::bringUp(window_); }}};
    }
    // Settings changes reach the window only through this call.
    void applySettings(const TSettings&) override { window_->applySettings(); }

private:
    IniCreatorWindow* window_;
};

}  // namespace

std::unique_ptr<Feature> makeIniCreatorFeature(FeatureHost& host)
{
    return std::make_unique<IniCreatorFeature>(host);
}
