// The Text Ex-Importer: the texts of the open scripts into one list for translators and back.

#include "app/AppContext.h"
#include "app/ScintillaEditor.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "gamedata/translation/widgets/TextExImporterWindow.h"
#include "widgets/ToolWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

namespace {

class TextExImporterFeature : public Feature {
public:
    explicit TextExImporterFeature(FeatureHost& host)
    {
        // Collects the callbacks the window uses to reach the project, documents, dialogs and
        // clipboard; most of them capture host by reference, so the host must outlive the window.
        TextExImporterHost windowHost;
        windowHost.openProject = [&host] { host.project.openProject(); };
        windowHost.openProjectFiles = [&host] { host.project.openProjectFiles(); };
        windowHost.closeAllNonProject = [&host] { host.project.closeAllNonProject(); };
        windowHost.saveAll = [&host] { host.documents.saveAll(); };
        windowHost.chooseListToSave = [&host](const QString& folder) {
            return QFileDialog::getSaveFileName(host.parent, QString(), folder);
        };
        windowHost.chooseListToLoad = [&host](const QString& folder) {
            return QFileDialog::getOpenFileName(host.parent, QString(), folder);
        };
        windowHost.showError = host.showError;
        // When no letter conversion is installed, it fails with a message instead of calling an
        // empty function.
        windowHost.convertLetters = [&host](QString& text, bool toPolish, QString& error) {
            if (!host.letters.convert) {
                error = QStringLiteral("The letter conversion is not available.");
                return false;
            }
            return host.letters.convert(text, toPolish, error);
        };
        windowHost.copyToClipboard = [](const QString& text) { QApplication::clipboard()->setText(text); };
        windowHost.clipboardText = [] { return QApplication::clipboard()->text(); };
        windowHost.selectRange = [](DocumentEditor& editor, Texts::LineColumn from, Texts::LineColumn to) {
            // Editors that are not Scintilla editors are left unselected.
            auto* sci = dynamic_cast<QsciScintilla*>(&editor);
            if (!sci)
                return;
            // Columns count UTF-16 units; Scintilla's positions are bytes of the UTF-8 text.
            auto position = [sci](Texts::LineColumn at) {
                // Worked example: a line starting at byte 100 with the text "żaba" and column 3
                // gives "żab", which is 4 bytes in UTF-8 (ż takes 2), so the position is 104.
                const long start = sci->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, at.line);
                return start + long(sci->text(at.line).left(at.column).toUtf8().size());
            };
            sci->SendScintilla(QsciScintillaBase::SCI_SETSEL, position(from), position(to));
        };
        // Lists are saved to and loaded from the "texts/" subfolder of the program's "saves"
        // folder.
        window_ =
            new TextExImporterWindow(host.documents, std::move(windowHost),
                                     host.context.folder(QStringLiteral("saves")) + QStringLiteral("texts/"),
                                     *host.context.store, host.context.captions, host.context.language, host.parent);
        // The window's conversion controls follow whether a letter conversion is present; the
        // subscription captures this.
        host.letters.presenceChanged += [this](bool present) { window_->setLetterConversionEnabled(present); };
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.text_eximporter"), [this] { ToolWindows::bringUp(window_); }}};
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }

private:
    TextExImporterWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeTextExImporterFeature(FeatureHost& host)
{
    return std::make_unique<TextExImporterFeature>(host);
}
