/*
 * Runs the updater's two actions on the game folder. updateOutputUnits creates the cutscene
 * folder, lists the .d scripts under Content, scans them into the scanner's OUData with duplicate
 * reporting, writes OU.CSL and/or OU.BIN, and then adds the summary lines. checkAudioDubbing
 * builds its own script list, collects voice names from loose WAV files and from VDF/MOD archives,
 * and scans without reporting duplicates. It then reports every unit whose name has no voice. Both
 * actions share fileList_, scanner_ and report_, so each clears them before use and builds the
 * file list before scanFiles runs.
 */
#include "gamedata/ou/OuUpdater.h"

#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/Stopwatch.h"
#include "gamedata/ou/OuText.h"
#include "gamedata/vdfs/VdfsArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

namespace Ou {

namespace {

// Appended to status lines that announce a step, such as "Reading the scripts ...".
const QString kDots = QStringLiteral(" ...");

// Folder entries in the order the game's own file system (NTFS) lists them: by name, letter case ignored.
QFileInfoList listFolder(const QString& folder)
{
    // Entries are fetched Unsorted, so the only order is the one set below. Hidden and system
    // entries are included, while "." and ".." are not.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // The names are taken once, not at every comparison.
    std::vector<std::pair<QString, qsizetype>> names;
    names.reserve(size_t(entries.size()));
    for (qsizetype i = 0; i < entries.size(); ++i)
        names.emplace_back(entries[i].fileName(), i);
    // Names equal apart from case are ordered by a case-sensitive compare, so the order is fixed:
    // "A.d" (0x41) comes before "a.d" (0x61).
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.first < b.first;
    });
    QFileInfoList sorted;
    sorted.reserve(entries.size());
    for (const auto& [name, index] : names)
        sorted.append(entries[index]);
    return sorted;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString nameWithoutExtension(const QString& fileName)
{
    // The last dot splits the name, so "a.b.wav" gives "a.b", and a name without a dot is returned
    // whole.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace

QStringList defaultSpecialFiles()
{
    return {QStringLiteral("Content\\Story\\Items_Functions.d")};
}

TextFile::Result<QStringList> loadSpecialFiles(const QString& path)
{
    const auto read = TextFile::readText(path);
    if (!read.ok())
        return {{}, read.error};
    QString text = read.value.text;
    // Only CRLF pairs are turned into LF. Empty lines, including the one after a final line break,
    // are then dropped, so they give no entries.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    lines.removeAll(QString());
    return {lines, {}};
}

QString saveSpecialFiles(const QString& path, const QStringList& entries)
{
    QString text;
    // Every entry, the last one too, ends with CRLF; loadSpecialFiles drops the empty line this
    // leaves at the end.
    for (const QString& e : entries)
        text += e + QStringLiteral("\r\n");
    return TextFile::writeUtf8(path, text);
}

// scanner_ keeps references to lang_ and report_. These must be declared before scanner_ so that
// they are constructed first.
OuUpdater::OuUpdater(const LanguageText& lang) : lang_(lang), scanner_(lang, report_) {}

QString OuUpdater::gamePath(const QString& relative) const
{
    return GamePaths::resolve(gameFolder, relative);
}

void OuUpdater::status(const QString& text, int done, int total)
{
    if (progress)
        progress(done, total, text);
}

bool OuUpdater::RecreateCutsceneFolder()
{
    // Checked before anything is created, so a missing game folder gives only the report line and
    // false, with no folders made.
    if (gameFolder.isEmpty() || !QFileInfo(gameFolder).isDir()) {
        report_.Problem_AddVoid(text(lang_, GameFolderMissing));
        return false;
    }
    // Each missing level is created with the spelling the game uses; existing ones keep theirs.
    return QDir().mkpath(gamePath(FOLDERCUTSCENE));
}

void OuUpdater::ScanFolder(const QString& folder)
{
    const QString base = withSlash(folder);
    for (const QFileInfo& info : listFolder(base)) {
        const QString name = info.fileName();
        // Names starting with a dot are skipped, both folders and files.
        if (name.startsWith(u'.'))
            continue;
        if (info.isDir()) {
            // A linked folder could lead back up the tree; the game's folders are never links.
            if (info.isSymLink())
                continue;
            if (options.excludeTestScripts && name == u"Test_Skripts")
                continue;
            ScanFolder(base + name + u'/');
        } else if (name.endsWith(u".d") && name.size() > 2) {
            fileList_.append(base + name);
        }
    }
}

void OuUpdater::CreateFileList()
{
    // Cleared first so that repeated runs do not append to the last run's list.
    fileList_.clear();
    ScanFolder(gamePath(QStringLiteral("_work\\Data\\Scripts\\Content\\")));
}

namespace {

// What one script file holds: its units, or why it could not be read.
struct FileScan {
    FoundUnits units;
    QString error;
};

// Reads a script file and finds its units. Text in UTF-8 or in a code page that decodes byte by byte (the
// game's own scripts) is searched as it stands; anything else is decoded first.
// `bytes` is the reading thread's buffer, used again for every file it reads.
FileScan scanScriptFile(const QString& path, int ansiCodePage, QByteArray& bytes)
{
    const FileKind kind = fileKind(path);
    // Skip files come back as an empty FileScan, with no units and no error, without being read.
    if (kind == FileKind::Skip)
        return {};
    QString error = TextFile::readBytesInto(path, bytes);
    if (!error.isEmpty())
        return {{}, std::move(error)};
    const TextFile::Encoding encoding = TextFile::detectEncoding(bytes);
    // Any byte-order mark is sliced off, so the byte scanners start at the text itself.
    const QByteArrayView body = QByteArrayView(bytes).sliced(TextFile::markLength(encoding));
    switch (encoding) {
    case TextFile::Encoding::Utf8:
    case TextFile::Encoding::Utf8Bom: return {findUnits(kind, body, 65001), {}};
    case TextFile::Encoding::Ansi:
        // ANSI text is scanned as raw bytes only when the code page decodes byte by byte.
        // Otherwise it falls through to full decoding below.
        if (CodePage::decodesByteByByte(ansiCodePage))
            return {findUnits(kind, body, ansiCodePage), {}};
        break;
    default: break;
    }
    // Every other encoding, and ANSI in other code pages, is decoded from the whole buffer first
    // and then scanned as text.
    return {findUnits(kind, TextFile::decode(bytes, ansiCodePage).text), {}};
}

}  // namespace

bool OuUpdater::scanFiles(bool report, QString* error)
{
    scanner_.setDuplicateSearch(duplicateSearch);
    const int n = int(fileList_.size());
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    auto fileStatus = [&](int i) {
        if (progress)
            status(QStringLiteral("(%1/%2) %3").arg(i + 1).arg(n).arg(QDir::toNativeSeparators(fileList_[i])), i, n);
    };
    // The older scanner runs on this thread alone and reads decoded text. It stops at the first
    // unreadable file, and the units of files before it stay in OUData.
    if (options.old) {
        for (int i = 0; i < n; ++i) {
            fileStatus(i);
            const auto read = TextFile::readText(fileList_[i], ansiCodePage);
            if (!read.ok())
                return fail(read.error);
            scanner_.FindOutputs(fileList_[i], read.value.text);
        }
    } else {
        // Files are read and searched on this thread and, with a helper, on a second one, each taking the
        // next file of the list; this thread adds their units in list order as they come, so the units, the
        // report and the progress (always from this thread) are the same either way.
        std::vector<FileScan> scans(static_cast<size_t>(n));
        // Each flag is stored with release after its scans entry is written and read with acquire
        // before the entry is used, so this thread sees the finished scan.
        std::vector<std::atomic<bool>> ready(static_cast<size_t>(n));
        // Both threads take indices with fetch_add, so each file is scanned exactly once. Ordering
        // comes from the ready flags, so relaxed is enough here.
        std::atomic<int> next = 0;
        // Set after a failure so that neither thread starts another file; files already taken
        // still finish.
        std::atomic<bool> stop = false;
        auto scanNext = [&](QByteArray& buffer) {
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= n || stop.load(std::memory_order_relaxed))
                return false;
            scans[size_t(i)] = scanScriptFile(fileList_[i], ansiCodePage, buffer);
            ready[size_t(i)].store(true, std::memory_order_release);
            // Wakes this thread if it is blocked in wait() on this file.
            ready[size_t(i)].notify_one();
            return true;
        };
        // hardware_concurrency returns 0 when it cannot tell, which also keeps the helper off.
        const bool helped = threads >= 2 && n >= 2 && std::thread::hardware_concurrency() >= 2;
        std::thread helper;
        if (helped)
            helper = std::thread([&] {
                QByteArray buffer;
                while (scanNext(buffer)) {
                }
            });
        int added = 0;
        QString failure;
        QByteArray buffer;
        while (added < n && failure.isEmpty()) {
            // Search a file, then add every file that is ready in order; with nothing left to take, wait.
            const bool tookOne = scanNext(buffer);
            while (added < n) {
                std::atomic<bool>& done = ready[size_t(added)];
                // If the next file in order is not ready and this thread just scanned one, it goes
                // back to take another. With nothing left to take, the file must already belong to
                // the helper, so waiting ends. For example, with 3 files: this thread takes 0 and
                // the helper takes 1; file 0 is added, 1 is not ready, so this thread takes 2.
                if (!done.load(std::memory_order_acquire)) {
                    if (tookOne)
                        break;
                    done.wait(false, std::memory_order_acquire);
                }
                // Progress is reported as each file is added, so the counts rise in list order
                // from this thread.
                fileStatus(added);
                FileScan& scan = scans[size_t(added)];
                // The first unreadable file in list order ends the scan. Units of earlier files
                // stay in OUData.
                if (!scan.error.isEmpty()) {
                    failure = scan.error;
                    stop.store(true, std::memory_order_relaxed);
                    break;
                }
                scanner_.addUnits(fileList_[added], std::move(scan.units), report);
                // Clears the moved-from entry so the file's units are not kept twice.
                scan = {};
                ++added;
            }
        }
        // The helper is joined on every path, failure included, because its lambda refers to
        // locals of this function.
        if (helper.joinable())
            helper.join();
        if (!failure.isEmpty())
            return fail(failure);
    }
    // The closing "(n/n)" line appears only when there were files.
    if (n > 0)
        status(QStringLiteral("(%1/%1)").arg(n), n, n);
    return true;
}

bool OuUpdater::ReadData(QString* error)
{
    status(text(lang_, ReadingScripts) + kDots);
    // Empties OUData and the problem counters before the list is built, so a run never mixes with
    // the last one.
    scanner_.clear();
    CreateFileList();
    return scanFiles(true, error);
}

void OuUpdater::addTimeLine(int startLine, qint64 elapsedMs)
{
    // Integer division drops the milliseconds: 125999 ms counts as 125 s.
    const Stopwatch::Elapsed t = SplitSeconds(elapsedMs / 1000);
    report_.Problem_AddVoid(text(lang_, startLine) + u' ' + QString::number(t.minutes) + text(lang_, Minutes) + u' ' +
                            QString::number(t.seconds) + text(lang_, Seconds) + u'.');
}

ActionResult OuUpdater::updateOutputUnits()
{
    ActionResult result;
    const QDateTime start = clock();
    report_.clear();
    problems_.clear();
    scanner_.clear();
    if (!RecreateCutsceneFolder()) {
        // When the game folder exists but the cutscene folder could not be made, this is an error.
        // When the game folder is missing, only the report line is written and the error stays
        // empty.
        if (QFileInfo(gameFolder).isDir())
            result.error = QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(gamePath(FOLDERCUTSCENE)));
        return result;
    }
    if (!ReadData(&result.error))
        return result;
    result.files = int(fileList_.size());

    const QString folder = withSlash(gamePath(FOLDERCUTSCENE));
    // One stamp is taken here and shared by both archives.
    const ArchiveStamp stamp = makeStamp(app, clock());
    // Both archives are built and written together: each goes to a temporary file, and the two are put in place
    // only when both are complete, so the folder never holds a new OU.CSL beside an old OU.BIN.
    const QString cslPath = GamePaths::resolve(folder, FILENAMEOUCSL);
    const QString binPath = GamePaths::resolve(folder, FILENAMEOUBIN);
    std::vector<TextFile::FileMaker> files;
    WriteResult bin;
    // The makers capture by reference; buildOUBin fills bin with the indices it left out.
    if (options.writeCsl)
        files.push_back({cslPath, [&] { return buildOUCSL(OUData(), stamp, ansiCodePage); }});
    if (options.writeBin)
        files.push_back({binPath, [&] { return buildOUBin(OUData(), stamp, ansiCodePage, &bin); }});
    // With a helper, one archive is built and written while the other is.
    const bool helped = threads >= 2 && std::thread::hardware_concurrency() >= 2;
    // An empty string means both files were written. On failure the action ends before any summary
    // line.
    result.error = TextFile::makeAndWriteTogether(files, helped);
    if (!result.ok())
        return result;
    if (options.writeCsl)
        result.cslPath = cslPath;
    if (options.writeBin) {
        result.binPath = binPath;
        result.skippedInBin = bin.skipped;
        // A 16-bit length cannot hold these strings; the unit is left out rather than written corrupt.
        for (int i : bin.skipped) {
            const TOUDataItem& item = OUData()[size_t(i)];
            report_.Problem_AddLine(QStringLiteral("OU.BIN: \"%1\" is longer than %2 bytes and was left out (%3 %4)")
                                        .arg(item.NAME)
                                        .arg(MaxBinString)
                                        .arg(text(lang_, LineWord))
                                        .arg(item.LINE),
                                    item.LINE, item.FILENAME);
        }
    }

    int count = 0;
    // The older scanner finds duplicates only after the run and fills its own problem list. The
    // newer one counted them while scanning.
    if (options.old) {
        status(text(lang_, SearchingDuplicates) + kDots);
        count = scanner_.SearchForDoubles();
        problems_ = scanner_.Problems();
    } else {
        count = scanner_.ProblemsNum();
    }
    result.problems = count;
    if (count > 0)
        report_.Problem_AddVoid(text(lang_, ProblemsFound) + QStringLiteral(": ") + QString::number(count) + u'.');
    else
        report_.Problem_AddVoid(text(lang_, NoProblems));
    addTimeLine(UpdatedIn, start.msecsTo(clock()));
    report_.Problem_AddVoid(text(lang_, OutputUnits) + QStringLiteral(": ") + QString::number(OUData().size()) + u'.');
    result.status = text(lang_, FilesScanned) + QStringLiteral(": ") + QString::number(result.files) +
                    QStringLiteral(". ") + text(lang_, OutputUnitsFoundCount) + QStringLiteral(": ") +
                    QString::number(OUData().size()) + u'.';
    status(result.status, result.files, result.files);
    return result;
}

void OuUpdater::CreateListOfObjects()
{
    fileList_.clear();
    // Without this option, every script under Scripts is listed, not only those under Content.
    if (options.onlyDialogeFolder) {
        ScanFolder(gamePath(QStringLiteral("_work\\Data\\Scripts\\Content\\Story\\Dialoge\\")));
        if (options.specialFiles) {
            for (const QString& entry : specialFiles) {
                const QString path = gamePath(QStringLiteral("_work\\Data\\Scripts\\") + entry);
                // A special file is added only if it exists as a file and its path is not already
                // in the list.
                if (!path.isEmpty() && QFileInfo(path).isFile() && !fileList_.contains(path))
                    fileList_.append(path);
            }
        }
    } else {
        ScanFolder(gamePath(QStringLiteral("_work\\Data\\Scripts\\")));
    }
}

void OuUpdater::ScanFolderForSounds(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    // The WAV suffix is matched in any case, and voices are stored without the extension.
    for (const QFileInfo& info : listFolder(withSlash(folder))) {
        if (info.isDir()) {
            if (!info.isSymLink())
                ScanFolderForSounds(info.filePath());
        } else if (info.suffix().toUpper() == u"WAV") {
            audioFiles_.append(nameWithoutExtension(info.fileName()));
        }
    }
}

void OuUpdater::CreateListOfAudio(QStringList* unreadable)
{
    audioFiles_.clear();
    ScanFolderForSounds(gamePath(QStringLiteral("_work\\Data\\Sound\\Speech\\")));
    // The list is rebuilt on every run: with both archive options off no archive is read, not the last run's.
    archiveList_.clear();
    // Only archives directly in the folder are listed. Subfolders are searched for loose WAV files
    // only for the mod folder.
    auto addArchives = [&](const QString& folder, bool soundsInSubfolders) {
        if (!QFileInfo(folder).isDir())
            return;
        for (const QFileInfo& info : listFolder(withSlash(folder))) {
            if (info.isDir()) {
                if (soundsInSubfolders && !info.isSymLink())
                    ScanFolderForSounds(info.filePath());
                continue;
            }
            const QString ext = info.suffix().toUpper();
            if (ext == u"VDF" || ext == u"MOD")
                archiveList_.append(info.filePath());
        }
    };
    if (options.scanOriginalVdf)
        addArchives(gamePath(QStringLiteral("Data")), false);
    if (options.scanModFiles)
        addArchives(gamePath(QStringLiteral("Data\\ModVDF")), true);
    for (const QString& archive : archiveList_) {
        status(text(lang_, ReadingArchives) + kDots + u' ' + text(lang_, Archive) + u' ' +
               QFileInfo(archive).fileName());
        const auto names = Vdfs::ReadVDFS(archive, ansiCodePage);
        // An unreadable archive is recorded and skipped here. The caller decides whether that ends
        // the action.
        if (!names.ok()) {
            if (unreadable)
                unreadable->append(names.error);
            continue;
        }
        audioFiles_.append(names.value);
    }
}

void OuUpdater::CheckAudioDubbing()
{
    problems_.clear();
    QSet<QString> voices;
    // Names are upper-cased on both sides, so matching ignores case and repeated voice names
    // collapse into one.
    voices.reserve(audioFiles_.size());
    for (const QString& a : audioFiles_)
        voices.insert(a.toUpper());
    for (const TOUDataItem& item : OUData()) {
        if (voices.contains(item.NAME.toUpper()))
            continue;
        // The last field is the report size plus one, taken before the line for this unit is
        // added.
        problems_.push_back({item.NAME, item.FILENAME, item.FILENAME, qint32(report_.size() + 1)});
        report_.Problem_AddLine(text(lang_, MissingVoiceFile) + QStringLiteral(": ") + item.NAME + u' ' +
                                    text(lang_, In) + u' ' + QDir::toNativeSeparators(item.FILENAME) + u'.',
                                item.LINE, item.FILENAME);
    }
}

ActionResult OuUpdater::checkAudioDubbing()
{
    ActionResult result;
    const QDateTime start = clock();
    report_.clear();
    scanner_.clear();
    problems_.clear();
    // The same check as RecreateCutsceneFolder, but nothing is created here.
    if (gameFolder.isEmpty() || !QFileInfo(gameFolder).isDir()) {
        report_.Problem_AddVoid(text(lang_, GameFolderMissing));
        return result;
    }
    status(text(lang_, ListingScripts) + kDots);
    CreateListOfObjects();
    result.files = int(fileList_.size());
    status(text(lang_, ListingVoiceFiles) + kDots);
    QStringList unreadable;
    CreateListOfAudio(&unreadable);
    if (!unreadable.isEmpty()) {
        // An archive that cannot be read ends the action: its voice files would all count as missing.
        result.error = unreadable.join(u'\n');
        return result;
    }
    status(text(lang_, SearchingScripts) + kDots);
    // Scanned with reporting off, so duplicate names add no lines to this report.
    if (!scanFiles(false, &result.error))
        return result;
    status(text(lang_, CheckingDubbing) + kDots);
    CheckAudioDubbing();
    result.problems = int(problems_.size());
    addTimeLine(DubbingCheckedIn, start.msecsTo(clock()));
    report_.Problem_AddVoid(text(lang_, MissingVoiceFiles) + QStringLiteral(": ") + QString::number(problems_.size()) +
                            u'.');
    result.status = text(lang_, FilesScanned) + QStringLiteral(": ") + QString::number(result.files) +
                    QStringLiteral(". ") + text(lang_, MissingVoiceFiles) + QStringLiteral(": ") +
                    QString::number(problems_.size()) + u'.';
    status(result.status, result.files, result.files);
    return result;
}

}  // namespace Ou
