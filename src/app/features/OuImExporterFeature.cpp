// The OU Im/Exporter: an OU.BIN as two plain lists for translators.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "gamedata/translation/widgets/OuImExporterWindow.h"
#include "widgets/ToolWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>

namespace {

// Makes the Im/Exporter window once, in the constructor, and hands it a host struct of callbacks
// for dialogs, clipboard and letter conversion.
class OuImExporterFeature : public Feature {
public:
    explicit OuImExporterFeature(FeatureHost& host) : host_(host)
    {
        OuImExporterHost windowHost;
        // The game folder is read from the settings on each call, so a later change of the path is
        // seen.
        windowHost.gameFolder = [&host] { return host.context.settings().PATHGOTHIC; };
        windowHost.chooseArchiveToRead = [&host](const QString& start) {
            // The file dialogs use host.parent as owner. They return an empty string when the user
            // cancels, and the window receives it as it is.
            return QFileDialog::getOpenFileName(host.parent, QString(), start, QStringLiteral("*.bin"));
        };
        windowHost.chooseArchiveToWrite = [&host](const QString& start) {
            return QFileDialog::getSaveFileName(host.parent, QString(), start, QStringLiteral("*.bin"));
        };
        windowHost.choosePaneFileToSave = [&host](const QString& folder) {
            // The pane files have no filter, unlike the archives, which are limited to *.bin.
            return QFileDialog::getSaveFileName(host.parent, QString(), folder);
        };
        windowHost.choosePaneFileToLoad = [&host](const QString& folder) {
            return QFileDialog::getOpenFileName(host.parent, QString(), folder);
        };
        windowHost.showError = host.showError;
        // With no converter installed, this reports an error and returns false instead of calling
        // an empty function.
        windowHost.convertLetters = [&host](QString& text, bool toPolish, QString& error) {
            if (!host.letters.convert) {
                error = QStringLiteral("The letter conversion is not available.");
                return false;
            }
            return host.letters.convert(text, toPolish, error);
        };
        windowHost.copyToClipboard = [](const QString& text) { QApplication::clipboard()->setText(text); };
        windowHost.clipboardText = [] { return QApplication::clipboard()->text(); };
        // The pane files start in the "texts/" subfolder of the saves folder. The code page passed
        // here is only the value at construction.
        window_ = new OuImExporterWindow(std::move(windowHost),
                                         host.context.folder(QStringLiteral("saves")) + QStringLiteral("texts/"),
                                         host.documents.ansiCodePage(), host.context.identity, *host.context.store,
                                         host.context.captions, host.context.language, host.parent);
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.ou_imexporter"), [this] {
                     // The code page is pushed again on every opening, because the document tabs'
                     // ANSI code page may have changed since the window was made.
                     window_->setAnsiCodePage(host_.documents.ansiCodePage());
                     ToolWindows::bringUp(window_);
                 }}};
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }

private:
    FeatureHost& host_;
    OuImExporterWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeOuImExporterFeature(FeatureHost& host)
{
    return std::make_unique<OuImExporterFeature>(host);
}
