/*
 * Finds the script files under a folder, reads declarations out of them and fills the help list.
 * Rescan drives the work: ScanFolder collects the .d files, and a ScriptScanner reads each one
 * with the chosen code page and strips comments into its buffer. ReadDeclarations then steps
 * through the keywords, and each declaration becomes one help-list item carrying its file name and
 * folder. The new items replace the list only at the end, after which the list is saved and its
 * ids are rebuilt. The remaining functions build the progress and summary texts and resolve folder
 * names regardless of case.
 */
#include "language/ScriptScanner.h"

#include "core/FolderListing.h"

#include "core/CodePage.h"
#include "core/Language.h"
#include "core/Stopwatch.h"
#include "core/TextFile.h"
#include "language/TextStepping.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Only a-z are folded, so `upper` must already be upper case: "Func" matches "FUNC".
bool equalsAsciiUpper(QStringView word, QLatin1StringView upper)
{
    if (word.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t c = word[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        if (c != char16_t(upper[i].unicode()))
            return false;
    }
    return true;
}

// The fourth field every VAR declaration gets, since no value is read from the text for it.
const QString kVarFourth = QStringLiteral(";");

// Folder paths get a trailing separator so that names can be appended directly.
QString withSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + u'/';
}

void walk(const QString& folder, QStringList* files, QSet<QString>* walked)
{
    // Each folder once by its device and node number: a link back up the tree would otherwise be walked for
    // ever. The key costs one status call, not the resolution of the whole path at every level.
    const QString key = FolderListing::identity(folder);
    // When no identity is returned, the folder is still listed, just without the loop guard.
    if (!key.isEmpty()) {
        if (walked->contains(key))
            return;
        walked->insert(key);
    }
    auto found = FolderListing::list(folder);
    if (!found)
        return;
    // The order the game's home file system lists a folder in: by the upper-cased names ("AI" before
    // "_intern"), exact spelling breaking ties so that every machine scans in the same order.
    std::vector<std::pair<QString, FolderListing::Entry>> sorted;
    sorted.reserve(found->size());
    for (FolderListing::Entry& entry : *found)
        sorted.emplace_back(entry.name.toUpper(), std::move(entry));
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    for (const auto& [upper, entry] : sorted) {
        // The ".d" test below is case-sensitive, so only lower-case suffixes are collected.
        const QString& name = entry.name;
        // Dot names are not collected or walked.
        if (name.startsWith(u'.'))
            continue;
        // Pipes, sockets and devices are left out: reading a pipe would wait for ever.
        if (name.endsWith(QLatin1String(".d")) && (entry.isFile || entry.isDir))
            files->append(folder + name);
        // Folders are walked whatever their name, with "/" added so the next level can append
        // names directly.
        if (entry.isDir)
            walk(folder + name + u'/', files, walked);
    }
}

// Built-in English for the scanner's language lines; any other line gives an empty string.
QString englishLine(int line)
{
    switch (line) {
    case Lang::RescanRunning: return QStringLiteral("Scanning script files");
    case Lang::RescanScanned: return QStringLiteral("Scanned");
    case Lang::RescanFilesFound: return QStringLiteral("files and found");
    case Lang::RescanDeclarations: return QStringLiteral("declarations");
    case Lang::RescanElapsed: return QStringLiteral("Time");
    case Lang::RescanFilesScanned: return QStringLiteral("Files scanned");
    case Lang::RescanDeclarationsFound: return QStringLiteral("Declarations found");
    default: return {};
    }
}

QString text(const LanguageText& language, int line)
{
    QString s = language.GetLangString(line);
    // Falls back to English when the language file has no such line or it is empty.
    return s.isEmpty() ? englishLine(line) : s;
}

}  // namespace

int DeclarationKindOf(QStringView word)
{
    // Switching on the length first means at most two comparisons per word; any other word,
    // including an empty one, gives -1.
    switch (word.size()) {
    case 3: return equalsAsciiUpper(word, QLatin1StringView("VAR")) ? DeclVar : -1;
    case 4: return equalsAsciiUpper(word, QLatin1StringView("FUNC")) ? DeclFunc : -1;
    case 5:
        if (equalsAsciiUpper(word, QLatin1StringView("CONST")))
            return DeclConst;
        return equalsAsciiUpper(word, QLatin1StringView("CLASS")) ? DeclClass : -1;
    case 8: return equalsAsciiUpper(word, QLatin1StringView("INSTANCE")) ? DeclInstance : -1;
    case 9: return equalsAsciiUpper(word, QLatin1StringView("PROTOTYPE")) ? DeclPrototype : -1;
    default: return -1;
    }
}

void ReadDeclarations(QStringView t, const std::function<void(const ScannedDeclaration&)>& found)
{
    // Shared by both helpers below; each sets it behind what it consumed.
    qsizetype caret = 0;
    // The word stepper: words made only of control characters are passed over.
    const auto step = [&](QStringView* word) {
        qsizetype start = 0;
        qsizetype end = 0;
        while (FindNextWord(t, caret, &start, &end)) {
            caret = end;
            *word = t.mid(start, end - start);
            if (!IsOnlyBadChars(*word))
                return true;
        }
        return false;
    };
    // The text from the next `open` to the following `close`, both included; the caret goes behind it.
    // When either is missing the field stays empty and the caret stays after the name, so reading can
    // neither run past the end nor fall back to an earlier place.
    const auto bounded = [&](QChar open, QChar close) -> QStringView {
        const qsizetype from = t.indexOf(open, caret);
        if (from < 0)
            return {};
        const qsizetype to = t.indexOf(close, from + 1);
        if (to < 0)
            return {};
        caret = to + 1;
        return t.mid(from, to + 1 - from);
    };

    QStringView word;
    while (step(&word)) {
        // Non-keywords are skipped, so a keyword is recognized wherever the stepper yields a word.
        const int kind = DeclarationKindOf(word);
        if (kind < 0)
            continue;
        ScannedDeclaration d;
        d.kind = DeclarationKind(kind);
        d.first = word;
        // word is a view into t, so the pointer difference is the keyword's offset in t.
        d.keywordAt = word.data() - t.data();
        switch (d.kind) {
        case DeclConst:
        case DeclVar:
        case DeclFunc:
            // CONST, VAR and FUNC take a type and a name; if the text runs out before both are
            // read, reading stops and this declaration is dropped.
            if (!step(&d.second) || !step(&d.third))
                return;
            // Taken before the fourth field, so it marks the end of the name even when a value or
            // parameter list follows.
            d.nameEnd = caret;
            if (d.kind == DeclConst)
                d.fourth = bounded(u'=', u';');
            else if (d.kind == DeclFunc)
                d.fourth = bounded(u'(', u')');
            else
                d.fourth = kVarFourth;
            break;
        case DeclInstance:
        case DeclPrototype:
        case DeclClass:
            // The other three take only a name; second stays empty, and PROTOTYPE and CLASS get no
            // fourth field.
            if (!step(&d.third))
                return;
            d.nameEnd = caret;
            if (d.kind == DeclInstance)
                d.fourth = bounded(u'(', u')');
            break;
        default: break;
        }
        // The fields are views into t or into a static string, so the callback must copy what it
        // keeps.
        found(d);
    }
}

QString CheckString(QStringView text)
{
    // Most fields need no cleaning: copy them in one go.
    bool clean = true;
    // Fast path: a field with no code 3..13 and no two adjacent blanks is copied unchanged.
    for (qsizetype i = 0; i < text.size() && clean; ++i) {
        const char16_t c = text[i].unicode();
        clean = !(c >= 3 && c <= 13) && !(c == u' ' && i > 0 && text[i - 1] == u' ');
    }
    if (clean)
        return text.toString();
    QString out;
    out.reserve(text.size());
    // Codes 3..13 (tab, line feed and carriage return among them) are dropped and runs of blanks
    // collapse: "int\t  x" gives "int x", while "int\tx" gives "intx".
    for (QChar c : text) {
        if (c.unicode() >= 3 && c.unicode() <= 13)
            continue;
        if (c == u' ' && out.endsWith(u' '))
            continue;
        out.append(c);
    }
    return out;
}

void ScanFolder(const QString& folder, QStringList* files)
{
    // A fresh set on each call, so repeated scans walk the same folders again.
    QSet<QString> walked;
    walk(withSeparator(folder), files, &walked);
}

std::array<int, DeclKindCount> CreateStatsData(const THelpList& list)
{
    // Items are counted by their FIRST keyword, indexed by DeclarationKind; items with any other
    // FIRST are not counted.
    std::array<int, DeclKindCount> stats{};
    for (const THelpItem& item : list.ITEMS) {
        const int kind = DeclarationKindOf(item.FIRST);
        if (kind >= 0)
            ++stats[size_t(kind)];
    }
    return stats;
}

// A code page of zero or less means the system ANSI code page.
ScriptScanner::ScriptScanner(int ansiCodePage)
    : ansiCodePage_(ansiCodePage > 0 ? ansiCodePage : CodePage::systemAnsiCodePage())
{
}

QString ScriptScanner::ScanFile(const QString& path, THelpList& list)
{
    const QFileInfo info(path);
    auto read = TextFile::readText(path, ansiCodePage_);
    // An unreadable file returns the reader's error text and adds nothing; success returns an
    // empty string.
    if (!read.ok())
        return read.error;
    // The folder is stored in native form with a trailing separator, so FILEPATH + FILENAME is the
    // full path.
    ScanText(read.value.text, info.fileName(), QDir::toNativeSeparators(withSeparator(info.path())), list);
    return {};
}

void ScriptScanner::ScanText(const QString& text, const QString& fileName, const QString& filePath, THelpList& list)
{
    // The buffer holds one file at a time, and comments are removed before declarations are read.
    buffer_.setText(RemoveScannerComments(text));
    // Texts of five characters or fewer after comment removal are not scanned.
    if (buffer_.text().size() > 5)
        ScanForB(fileName, filePath, list);
}

namespace {

// Keywords and type words repeat all the time ("func", "int", "C_NPC"); the few most recent spellings are
// kept cleaned, so that their entries share one string instead of allocating their own.
class RecentWords {
public:
    // Returns the cleaned spelling of a recently seen raw word. On a miss, the next slot in turn
    // (round robin over 12) is overwritten, and unused slots have a null raw and never match.
    QString get(QStringView raw)
    {
        for (Slot& slot : slots_)
            if (!slot.raw.isNull() && QStringView(slot.raw) == raw)
                return slot.clean;
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        slot.raw = raw.toString();
        slot.clean = CheckString(raw);
        return slot.clean;
    }

private:
    struct Slot {
        QString raw;
        QString clean;
    };
    std::array<Slot, 12> slots_;
    size_t next_ = 0;
};

}  // namespace

void ScriptScanner::ScanForB(const QString& fileName, const QString& filePath, THelpList& list)
{
    buffer_.setCaretOffset(0);
    qsizetype last = 0;
    RecentWords recent;
    ReadDeclarations(buffer_.text(), [&](const ScannedDeclaration& d) {
        // Keyword and type go through the cache, while name and value are cleaned directly.
        list.HelpListItemNew({recent.get(d.first), recent.get(d.second), CheckString(d.third), CheckString(d.fourth),
                              fileName, filePath});
        last = d.nameEnd;
    });
    // The caret ends behind the name of the last declaration read, or at 0 when there was none.
    buffer_.setCaretOffset(last);
}

RescanReport Rescan(const QString& folder, THelpList& list, const QString& helpListPath, int ansiCodePage,
                    const ProgressFn& progress, const std::function<bool()>& replaceWithEmpty)
{
    QElapsedTimer timer;
    timer.start();
    RescanReport report;
    report.folder = folder;
    QStringList files;
    ScanFolder(folder, &files);
    report.files = int(files.size());
    // Scanning fills a separate list, so the current one stays untouched until the outcome is
    // known.
    THelpList scanned;
    ScriptScanner scanner(ansiCodePage);
    for (int i = 0; i < report.files; ++i) {
        // Progress gets the 0-based index before each file, then a last call with index equal to
        // the total and an empty path.
        if (progress)
            progress(i, report.files, files[i]);
        const QString error = scanner.ScanFile(files[i], scanned);
        // A failed file is noted and the scan goes on.
        if (!error.isEmpty())
            report.unreadable.append(error);
    }
    if (progress)
        progress(report.files, report.files, {});
    // Keeps the current list when the scan found nothing, the list has entries, and
    // replaceWithEmpty is absent or answers false. It is asked only in that case, and the report
    // then describes the kept list.
    if (scanned.ITEMS.empty() && !list.ITEMS.empty() && !(replaceWithEmpty && replaceWithEmpty())) {
        report.kept = true;
        report.stats = CreateStatsData(list);
        report.entries = int(list.ITEMS.size());
        report.elapsedMs = timer.elapsed();
        return report;
    }
    // Otherwise the list is reset and takes over the scanned items, even when there are none.
    list.HelpListInit();
    list.ITEMS = std::move(scanned.ITEMS);
    report.stats = CreateStatsData(list);
    report.entries = int(list.ITEMS.size());
    // An empty path skips saving; the save result goes to saveError.
    if (!helpListPath.isEmpty())
        report.saveError = HelpListSave(list, helpListPath);
    // Ids are rebuilt after saving, for the new items.
    list.HelpListIdsRebuild();
    report.elapsedMs = timer.elapsed();
    return report;
}

QString RescanStartText(const LanguageText& language)
{
    return text(language, Lang::RescanRunning) + QStringLiteral(" ...");
}

QString RescanProgressText(int index, int total, const QString& path)
{
    // The index is shown 1-based: (0, 40, path) gives "(1/40) path" with native separators.
    return QStringLiteral("(%1/%2) ").arg(index + 1).arg(total) + QDir::toNativeSeparators(path);
}

QString RescanSummary(const RescanReport& r, const LanguageText& language)
{
    // Milliseconds are cut to whole seconds before splitting: 125400 ms counts as 125 s.
    const Stopwatch::Elapsed elapsed = SplitSeconds(r.elapsedMs / 1000);
    return text(language, Lang::RescanFilesScanned) + QStringLiteral(": ") + QString::number(r.files) +
           QStringLiteral(". ") + text(language, Lang::RescanDeclarationsFound) + QStringLiteral(": ") +
           QString::number(r.entries) + u'.' +
           QStringLiteral(" (const: %1, var: %2, func: %3, instance: %4, prototype: %5, class: %6)")
               .arg(r.stats[DeclConst])
               .arg(r.stats[DeclVar])
               .arg(r.stats[DeclFunc])
               .arg(r.stats[DeclInstance])
               .arg(r.stats[DeclPrototype])
               .arg(r.stats[DeclClass]) +
           QStringLiteral(" - ") + text(language, Lang::RescanElapsed) + QStringLiteral(": ") +
           QString::number(elapsed.minutes) + QStringLiteral("m ") + QString::number(elapsed.seconds) + u's';
}

QString FindFolderIgnoringCase(const QString& folder, const QString& sub)
{
    QString current = folder;
    // Backslashes become slashes and empty parts are dropped, so "\\_work//Data" has two parts.
    const QStringList parts = QString(sub).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QDir dir(current);
        QString chosen = part;
        // An exact name is kept; otherwise the first case-insensitive match among the subfolders,
        // in name order, is taken. Without any match the part stays as written, so the result can
        // name a path that does not exist.
        if (!dir.exists(part)) {
            const QStringList children = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& child : children) {
                if (child.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = child;
                    break;
                }
            }
        }
        current = dir.filePath(chosen);
    }
    return current;
}

QString ScriptsFolderOf(const QString& gameFolder)
{
    // Finds the scripts folder under the game folder even where the disk spells its parts in
    // another case.
    return FindFolderIgnoringCase(gameFolder, QStringLiteral("_work/Data/Scripts"));
}
