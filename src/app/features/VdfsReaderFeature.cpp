// The VDFS Reader window, and the main tool bar's "VDFS" button that starts the game's own archive tool.

#include "app/AppContext.h"
#include "app/IconList.h"
#include "app/features/Feature.h"
#include "core/GamePaths.h"
#include "gamedata/vdfs/VdfsReaderWindow.h"
#include "platform/ProcessRunner.h"
#include "widgets/ToolWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace {

// The tree's pictures come from the shared icon list: folder 5, file 3, sound 22 (21 while selected).
VdfsTreePictures treePictures(const IconList& icons)
{
    // The sound picture starts empty and gets two 16×16 pixmaps, one for the normal mode and one
    // for the selected mode.
    VdfsTreePictures p{icons.icon(5), icons.icon(3), {}};
    const QSize size(16, 16);
    p.sound.addPixmap(icons.icon(22).pixmap(size), QIcon::Normal);
    p.sound.addPixmap(icons.icon(21).pixmap(size), QIcon::Selected);
    return p;
}

class VdfsReaderFeature : public Feature {
public:
    explicit VdfsReaderFeature(FeatureHost& host)
        : host_(host),
          window_(new VdfsReaderWindow(*host.context.store, host.context.captions, host.context.language, host.audio,
                                       host.context.APPLICATIONFOLDER, treePictures(host.icons), host.parent))
    {
        // Picture requests go through the host's hook, which the TEX Converter fills.
        window_->showPicture = [this](const QString& archive, const QString& name, quint32 size, quint32 offset) {
            host_.showPictureFromArchive(archive, name, size, offset);
        };
    }

    CommandTable commands() override
    {
        // Two commands: one brings up the reader window, the other starts the game's archive tool.
        return {
            {QStringLiteral("tools.vdfs_reader"), [this] { ToolWindows::bringUp(window_); }},
            {QStringLiteral("main.vdfs"), [this] { startArchiveTool(); }},
        };
    }
    void applySettings(const TSettings&) override { window_->applySettings(); }
    // Playback is stopped when the program shuts down, so no sound keeps playing.
    void shutdown() override { window_->playback().Stop(); }

private:
    // "VDFS": the game's GothicVDFS.exe in _work\Tools\VDFS\, started without waiting.
    void startArchiveTool()
    {
        // Both paths are resolved under the game folder from the settings, and the tool runs with
        // its own folder as the working folder.
        const QString game = host_.context.settings().PATHGOTHIC;
        const QString folder = GamePaths::resolve(game, QStringLiteral("_work\\Tools\\VDFS"));
        const QString program = GamePaths::resolve(game, QStringLiteral("_work\\Tools\\VDFS\\GothicVDFS.exe"));
        // Fails with an error when no game folder is set, or when the program is not a regular
        // file; the message names the full path, or just the executable when no game folder is
        // set.
        if (game.isEmpty() || !QFileInfo(program).isFile()) {
            host_.showError(text(VdfsReaderLine::ToolMissing, "The game's archive tool was not found") +
                            QStringLiteral(":\n") +
                            QDir::toNativeSeparators(game.isEmpty() ? QStringLiteral("GothicVDFS.exe") : program));
            return;
        }
        ProcessRequest request;
        request.program = program;
        request.workingFolder = folder;
        const ProcessResult result = host_.processes.run(request);
        // Fails when the process did not start, or when the runner reported an error text.
        if (!result.started || !result.error.isEmpty())
            host_.showError(QStringLiteral("GothicVDFS.exe %1: %2")
                                .arg(text(VdfsReaderLine::ToolFailed, "could not be started"), result.error));
    }

    // Falls back to the English text when the language file has no text for that line.
    QString text(int line, const char* english) const
    {
        const QString t = host_.context.language.GetLangString(line);
        return t.isEmpty() ? QString::fromUtf8(english) : t;
    }

    FeatureHost& host_;
    VdfsReaderWindow* window_;
};

}  // namespace

std::unique_ptr<Feature> makeVdfsReaderFeature(FeatureHost& host)
{
    return std::make_unique<VdfsReaderFeature>(host);
}
