// The TEX Converter window; it also shows the pictures the VDFS Reader finds inside archives.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "gamedata/tex/TexConverterWindow.h"
#include "widgets/ToolWindow.h"

namespace {

// Wraps one TexConverterWindow, made at construction and parented to host.parent; the feature
// keeps only the pointer.
class TexConverterFeature : public Feature {
public:
    explicit TexConverterFeature(FeatureHost& host)
        : window_(new TexConverterWindow(*host.context.store, host.context.captions, host.context.language,
                                         host.context.APPLICATIONFOLDER, host.parent))
    {
        // Fills the host's picture hook with a callback that captures this, so the VDFS Reader's
        // picture requests reach this window for as long as the feature exists.
        host.showPictureFromArchive.set(
            [this](const QString& archive, const QString& name, quint32 size, quint32 offset) {
                // The window is brought up first when hidden, so the picture always opens where
                // the user can see it.
                if (!window_->isVisible())
                    ToolWindows::bringUp(window_);
                window_->OpenPictureFromOffset(archive, name, size, offset);
            });
    }

    CommandTable commands() override
    {
        return {{QStringLiteral("tools.textures_converter"), [this] { ToolWindows::bringUp(window_); }}};
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }
    // A new game folder means new textures, so the window's tree is filled again.
    void gameFolderChanged() override { window_->FillTreeView(); }

private:
    TexConverterWindow* window_;
};

}  // namespace

std::unique_ptr<Feature> makeTexConverterFeature(FeatureHost& host)
{
    return std::make_unique<TexConverterFeature>(host);
}
