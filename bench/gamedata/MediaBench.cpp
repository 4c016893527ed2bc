// Opening a very large archive in the VDFS Reader (table read, tree built, the view's model filled in one reset,
// nothing drawn; then the window itself with its expanded view), and the TEX Converter's batch conversion of a
// folder on one thread and on every core.
#include "core/Language.h"
#include "gamedata/VdfsTestArchive.h"
#include "gamedata/tex/TexConverter.h"
#include "gamedata/vdfs/VdfsArchive.h"
#include "gamedata/vdfs/VdfsReaderWindow.h"
#include "gamedata/vdfs/VdfsTreeModel.h"
#include "platform/RecordingFakes.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication& app()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "media_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// 100,000 entries: 1,000 folders of 99 sounds each, laid out as the game's tools write them.
struct LargeArchive {
    QTemporaryDir dir;
    QString path;
    LargeArchive()
    {
        using namespace VdfsTest;
        std::vector<Node> top;
        for (int f = 0; f < 1000; ++f) {
            std::vector<Node> files;
            for (int s = 0; s < 99; ++s)
                files.push_back(file("SVM_" + QByteArray::number(f) + "_" + QByteArray::number(s) + ".WAV", "RIFF"));
            top.push_back(folder("SPEECH" + QByteArray::number(f), std::move(files)));
        }
        path = dir.filePath("large.vdf");
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(build(layOut(top, Layout::DepthFirst)));
    }
};

void BM_VdfsOpen100kEntries(benchmark::State& state)
{
    app();
    static LargeArchive archive;
    VdfsTreeModel model({});
    for (auto _ : state) {
        auto read = Vdfs::LoadVDF(archive.path);
        model.setArchive(&read.value);
        benchmark::DoNotOptimize(model.rowCount());
        state.PauseTiming();
        model.setArchive(nullptr);
        state.ResumeTiming();
    }
    state.counters["entries"] = 100000;
}
BENCHMARK(BM_VdfsOpen100kEntries)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same archive loaded by the reader window itself: the tree view takes the model in one reset and expands it.
void BM_VdfsReaderWindowShows100kEntries(benchmark::State& state)
{
    app();
    static LargeArchive archive;
    QTemporaryDir appFolder;
    SettingsStore store(appFolder.path() + u'/', TVersion{4, 9, 0});
    CaptionRegistry captions;
    LanguageText language;
    RecordingAudioOutput audio;
    VdfsReaderWindow window(store, captions, language, audio, appFolder.path(), VdfsTreePictures{});
    window.show();
    for (auto _ : state) {
        if (!window.LoadVDF(archive.path))
            state.SkipWithError("the archive did not load");
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_VdfsReaderWindowShows100kEntries)->Unit(benchmark::kMillisecond)->Iterations(5);

// 200 pictures of 512 x 512 (Targa) to DXT1 with every level.
struct PictureFolder {
    QTemporaryDir dir;
    QStringList files;
    PictureFolder()
    {
        QImage image(512, 512, QImage::Format_RGB32);
        for (int i = 0; i < 200; ++i) {
            for (int y = 0; y < 512; ++y)
                for (int x = 0; x < 512; ++x)
                    image.setPixel(x, y, qRgb((x + i) & 255, (y * 3) & 255, (x ^ y) & 255));
            const QString path = dir.filePath(QStringLiteral("T%1.tga").arg(i, 3, 10, QLatin1Char('0')));
            Tex::SavePicture(image, path);
            files << path;
        }
    }
};

void BM_TexBatch200To512Dxt1(benchmark::State& state)
{
    app();
    static PictureFolder folder;
    Tex::SaveOptions save;
    save.tex.mipMaps = 9;
    Tex::BatchOptions batch;
    batch.threads = int(state.range(0));
    for (auto _ : state) {
        const Tex::BatchReport report = Tex::convertFiles(folder.files, QStringLiteral(".TEX"), save, {}, batch);
        if (report.converted != 200)
            state.SkipWithError("not every picture was converted");
    }
    state.counters["threads"] = double(batch.threads);
}
BENCHMARK(BM_TexBatch200To512Dxt1)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
