// Export Texts For Speakers: the script for voice actors.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "documents/Documents.h"
#include "gamedata/translation/widgets/SpeakerExportWindow.h"
#include "widgets/ToolWindow.h"

#include <QFileDialog>

namespace {

// Keeps the one SpeakerExportWindow made in the constructor for the feature's whole life; the
// export command and settings changes are both passed on to that window.
class SpeakerExportFeature : public Feature {
public:
    explicit SpeakerExportFeature(FeatureHost& host)
    {
        SpeakerExportHost windowHost;
        // The lambdas capture host by reference, so host must outlive the window. The game folder
        // is read from the settings on every call, so a later change of PATHGOTHIC is seen.
        windowHost.gameFolder = [&host] { return host.context.settings().PATHGOTHIC; };
        windowHost.chooseTextToSave = [&host](const QString& folder) {
            return QFileDialog::getSaveFileName(host.parent, QString(), folder);
        };
        windowHost.showError = host.showError;
        // When no letter converter is set, this reports an error through the out parameter and
        // returns false instead of calling an empty function.
        windowHost.convertLetters = [&host](QString& text, bool toPolish, QString& error) {
            if (!host.letters.convert) {
                error = QStringLiteral("The letter conversion is not available.");
                return false;
            }
            return host.letters.convert(text, toPolish, error);
        };
        // The starting folder for saved texts is the "saves" folder with "texts/" added.
        window_ = new SpeakerExportWindow(host.documents, std::move(windowHost),
                                          host.context.folder(QStringLiteral("saves")) + QStringLiteral("texts/"),
                                          host.context.identity, *host.context.store, host.context.captions,
                                          host.context.language, host.parent);
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.export_speakers"), [this] { ToolWindows::bringUp(window_); }}};
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }

private:
    SpeakerExportWindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeSpeakerExportFeature(FeatureHost& host)
{
    return std::make_unique<SpeakerExportFeature>(host);
}
