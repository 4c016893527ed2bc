// Extraction of a generated 200 MB archive against copying the same bytes as one plain file.
#include "gamedata/VdfsTestArchive.h"
#include "gamedata/vdfs/VdfsArchive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 200 MiB = 209,715,200 bytes, shared out over the 400 sounds below.
constexpr qint64 ArchiveBytes = 200ll * 1024 * 1024;

// Writes the archive and the matching payload file once, for all three benchmarks.
struct Fixture {
    QTemporaryDir dir;
    QString archive;
    QString payload;  // the same file bytes without header and table
    // The size of the file data alone, which the extraction check compares against and which the
    // byte throughput uses.
    qint64 dataBytes = 0;

    Fixture()
    {
        // Speech-like content: 400 sounds of 0.5 MB in four folders, plus many small scripts.
        using namespace VdfsTest;
        std::vector<Entry> entries;
        const int folders = 4, sounds = 100, scripts = 200;
        // 209,715,200 / 400 = 524,288, less 4,096, gives 520,192 bytes; every sound entry carries
        // this same buffer.
        QByteArray sound(int(ArchiveBytes / (folders * sounds)) - 4096, '\0');
        for (int i = 0; i < sound.size(); ++i)
            sound[i] = char(i * 2654435761u >> 13);
        // The four folder entries come first; the last number is where the folder's files begin in
        // entries: 4 + 300 * f, so 4, 304, 604 and 904. Only the last folder gets LastDir.
        for (int f = 0; f < folders; ++f)
            entries.push_back({QByteArray("FOLDER") + QByteArray::number(f),
                               f == folders - 1 ? LastDir : Dir,
                               {},
                               folders + f * (sounds + scripts)});
        for (int f = 0; f < folders; ++f) {
            // Within each folder the 300th entry (s == 299) is flagged Last; scripts are 2,048
            // bytes of 'd'.
            for (int s = 0; s < sounds + scripts; ++s) {
                const bool isSound = s < sounds;
                entries.push_back(
                    {QByteArray(isSound ? "SOUND" : "SCRIPT") + QByteArray::number(s) + (isSound ? ".WAV" : ".D"),
                     s == sounds + scripts - 1 ? Last : 0u, isSound ? sound : QByteArray(4096 / 2, 'd')});
            }
        }
        const QByteArray bytes = build(entries);
        archive = dir.filePath("bench.vdf");
        QFile f(archive);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        // This assumes the header and table come before the data: 1,204 entries give 296 + 80 *
        // 1,204 = 96,616 bytes to subtract.
        dataBytes = bytes.size() - (296 + 80 * qint64(entries.size()));
        payload = dir.filePath("payload.bin");
        QFile p(payload);
        p.open(QIODevice::WriteOnly);
        // The payload is the tail of the archive bytes, so both benchmarks copy exactly dataBytes.
        p.write(bytes.constData() + (bytes.size() - dataBytes), dataBytes);
    }
};

Fixture& fixture()
{
    // Built on first use and kept for the rest of the run, so the 200 MB is generated once.
    static Fixture f;
    return f;
}

void BM_VdfsExtractAll(benchmark::State& state)
{
    Fixture& f = fixture();
    // The archive is loaded once outside the loop, so only extraction is timed.
    auto archive = Vdfs::LoadVDF(f.archive);
    if (!archive.ok()) {
        state.SkipWithError(archive.error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Clearing the previous output is paused so that each timed extraction writes into an
        // empty folder.
        QDir(f.dir.filePath("out")).removeRecursively();
        state.ResumeTiming();
        const auto report =
            Vdfs::extractAll(archive.value, f.dir.filePath("out"), {}, Vdfs::CopyMethod(state.range(0)));
        // Besides failure, a written byte count that differs from the payload size also marks the
        // run as failed.
        if (!report.ok() || report.bytesWritten != f.dataBytes)
            state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(state.iterations() * f.dataBytes);
}
// Argument 0: the kernel copies (copy_file_range); 1: the portable read/write loop.
BENCHMARK(BM_VdfsExtractAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The reference: the same bytes copied as one file with the platform's file copy.
void BM_PlainFileCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString target = f.dir.filePath("copy.bin");
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite an existing file, so the earlier copy is removed first,
        // outside the timing.
        QFile::remove(target);
        state.ResumeTiming();
        if (!QFile::copy(f.payload, target))
            state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * f.dataBytes);
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same copy through a read and write loop with the extractor's buffer size.
void BM_PlainReadWriteCopy(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString target = f.dir.filePath("copy2.bin");
    // One 1 MiB buffer is reused by every iteration.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        // Opening is timed; both files close, and out flushes, when they go out of scope at the
        // end of each iteration.
        QFile in(f.payload), out(target);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        qint64 n;
        // read returns 0 at end of file and -1 on error, and either one ends the loop.
        while ((n = in.read(buffer.data(), buffer.size())) > 0)
            out.write(buffer.constData(), n);
    }
    state.SetBytesProcessed(state.iterations() * f.dataBytes);
}
BENCHMARK(BM_PlainReadWriteCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
