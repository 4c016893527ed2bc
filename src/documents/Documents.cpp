/*
 * Keeps the open documents as the EDITS list, whose positions are the host's tab indices, and
 * carries out opening, reloading, saving, renaming and closing on them. Each tab remembers a hash
 * of the bytes it last read or wrote; an empty hash means no known file state. The hash decides
 * whether a save asks before overwriting, and whether checkDiskChanges reloads a tab or asks
 * first. Text is decoded through TextFile and written in a code page, with a question whenever
 * characters would be lost. Questions go through the host with lines from the language text, and
 * work after loads and edits goes to the hooks.
 */
#include "documents/Documents.h"

#include "core/CodePage.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "documents/DocumentLines.h"
#include "documents/Encodings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

namespace {

// What a file's bytes were, to tell later whether the file on disk is still the same: the size and two hashes
// of the bytes with different seeds. It stays in memory, so the fast hash of this run does; a cryptographic
// one took longer than loading the text into the editor.
QByteArray hashOf(const QByteArray& bytes)
{
    // The result is always 24 bytes, so an empty diskHash can never match a file's hash.
    const quint64 parts[3] = {quint64(bytes.size()),
                              quint64(qHashBits(bytes.constData(), size_t(bytes.size()), 0x5bd1e995)),
                              quint64(qHashBits(bytes.constData(), size_t(bytes.size()), 0x9e3779b9))};
    return QByteArray(reinterpret_cast<const char*>(parts), sizeof(parts));
}

// The 1-based line of the first character that `codePage` cannot hold.
int firstLossyLine(const QString& text, int codePage)
{
    // Lines are split at LF only; a CR before it stays in the line and does not change the count.
    // If no single line loses a character, 1 is returned.
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        int replaced = 0;
        CodePage::fromUnicode(lines[i], codePage, &replaced);
        if (replaced > 0)
            return i + 1;
    }
    return 1;
}

// The code page number that bytesToSave writes as plain UTF-8 instead of going through CodePage.
constexpr int kUtf8 = 65001;

}  // namespace

TextFileResult LoadAFile(const QString& fileName, int ansiCodePage)
{
    // The detected encoding is dropped; only the text and the error reach the caller.
    auto read = TextFile::readText(fileName, ansiCodePage);
    return {read.value.text, read.error};
}

QString SaveAFile(const QString& fileName, const QString& text)
{
    // The file is always written as UTF-8 without a byte-order mark, whatever it was read as.
    return TextFile::writeUtf8(fileName, text);
}

std::optional<int> goToLineTarget(const QString& text, int lineCount)
{
    bool ok = false;
    // Example: " 250 " with 100 lines gives 100, "0" gives 1, and "abc" gives no target; an empty
    // document still counts as one line.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int(std::clamp<qlonglong>(n, 1, std::max(lineCount, 1)));
}

QString fileNamePart(const QString& fullName)
{
    // Either separator counts; with none, lastIndexOf gives -1 and the whole string is the name.
    const qsizetype slash = std::max(fullName.lastIndexOf(u'/'), fullName.lastIndexOf(u'\\'));
    return fullName.mid(slash + 1);
}

QString folderPart(const QString& fullName)
{
    const qsizetype slash = std::max(fullName.lastIndexOf(u'/'), fullName.lastIndexOf(u'\\'));
    // The folder keeps its trailing separator, so folder plus name gives back the input; with no
    // separator the folder is empty.
    return fullName.left(slash + 1);
}

DocumentTabs::DocumentTabs(DocumentHost& host, const LanguageText& language, QString applicationFolder,
                           int ansiCodePage)
    : host_(host), language_(language), applicationFolder_(std::move(applicationFolder)), ansiCodePage_(ansiCodePage)
{
}

int DocumentTabs::current() const
{
    const int i = host_.currentTabIndex();
    // A host index with no TEdit behind it counts as no current tab.
    return (i >= 0 && i < EDITS.size()) ? i : -1;
}

TEdit* DocumentTabs::currentEdit()
{
    const int i = current();
    return i < 0 ? nullptr : &EDITS[i];
}

int DocumentTabs::indexOfEditor(const DocumentEditor* editor) const
{
    for (int i = 0; i < EDITS.size(); ++i)
        if (EDITS[i].EDIT == editor)
            return i;
    return -1;
}

int DocumentTabs::changedCount() const
{
    return int(std::count_if(EDITS.begin(), EDITS.end(), [](const TEdit& e) { return e.CHANGED; }));
}

int DocumentTabs::indexOfFile(const QString& fullName) const
{
    // The strings are compared exactly, so another spelling of the same path is not found.
    for (int i = 0; i < EDITS.size(); ++i)
        if (EDITS[i].fullName() == fullName)
            return i;
    return -1;
}

QString DocumentTabs::nativeName(const QString& fullName) const
{
    return QDir::toNativeSeparators(fullName);
}

int DocumentTabs::GetImageIndexByExt(const QString& extension)
{
    static const struct {
        const char* ext;
        int icon;
    } table[] = {{".D", 96},   {".SRC", 92}, {".INI", 90}, {".MDS", 94},
                 {".ASC", 95}, {".VM", 91},  {".PML", 93}, {".ZEN", 100}};
    // The extension, dot included, is compared in upper case against the table; one not in the
    // table gives -1.
    const QString upper = AsciiUpper(extension);
    for (const auto& row : table)
        if (upper == QLatin1String(row.ext))
            return row.icon;
    return -1;
}

static QString extensionOf(const QString& fileName)
{
    // Takes everything from the last dot on, dot included: "a.tar.d" gives ".d", and a name
    // without a dot gives an empty string.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

void DocumentTabs::SetImageIndexOfEdit(int index)
{
    if (index >= 0 && index < EDITS.size())
        host_.setTabIcon(index, GetImageIndexByExt(extensionOf(EDITS[index].FILENAME)));
}

void DocumentTabs::NewFile(const QString& name)
{
    TEdit edit;
    // The new page's caption starts with the changed marker and gets its extension's icon; the
    // entry is appended after the page exists, so both grow together.
    edit.EDIT = host_.addTabPage(QStringLiteral("*") + name, GetImageIndexByExt(extensionOf(name)));
    // No highlighted bookmark yet; LASTBOOKMARKLINE is 1-based, with -1 for none.
    edit.LASTBOOKMARKLINE = -1;
    EDITS.append(edit);
    host_.setCurrentTabIndex(int(EDITS.size()) - 1);
}

void DocumentTabs::NewFileAuto(const QString& path, const QString& name)
{
    NewFile(name);
    const int i = int(EDITS.size()) - 1;
    EDITS[i].FILENAME = name;
    EDITS[i].FILEPATH = path;
    // A tab with no file behind it counts as changed, so closing it asks and a save creates the
    // file.
    EDITS[i].CHANGED = true;
    SetLabelsModified(i);
    hooks.chooseHighlighter(i);
    SetInitialDialog(EDITS[i].DIALOG);
    hooks.dialogCaptionChanged();
    hooks.buildOutline(i, false);
    host_.refreshLabels();
}

void DocumentTabs::NewFileFull(bool exitEnabled, bool createOnCancel, bool blankPanel)
{
    // The window comes back until a free name is taken, an existing file is opened, or the user
    // leaves it.
    for (;;) {
        NewFileAnswer answer = host_.runNewFileWindow(exitEnabled, blankPanel);
        if (answer.kind == NewFileAnswer::ClosedByCommand)
            return;
        if (answer.kind == NewFileAnswer::Cancelled) {
            if (!createOnCancel)
                return;
            // Nobody chose this name, so it must not stand for a file that exists.
            NewFileAuto(applicationFolder_, freeNewFileName());
            return;
        }
        // An empty answer takes the base name with the .d extension.
        if (answer.name.isEmpty())
            answer.name = language_.GetLangString(Lang::NewFileBaseName) + QStringLiteral(".d");
        const QString full = applicationFolder_ + answer.name;
        const bool open = indexOfFile(full) >= 0;
        if (!open && !QFileInfo::exists(full)) {
            NewFileAuto(applicationFolder_, answer.name);
            return;
        }
        // An empty tab under the name of a real file would cut that file to nothing on its first save.
        const QString question = language_.GetLangString(open ? DocLine::FileAlreadyOpen : DocLine::FileExists) +
                                 QStringLiteral("\n") + nativeName(full) + QStringLiteral("\n") +
                                 language_.GetLangString(DocLine::OpenExistingInstead);
        // Declining, or an open that fails, shows the window again.
        if (host_.askYesNo(question)) {
            IfOpenFile(full);
            if (indexOfFile(full) >= 0)
                return;
        }
    }
}

QString DocumentTabs::freeNewFileName() const
{
    // Tries base.d, base2.d, base3.d and so on, skipping names that a tab holds or that exist in
    // the application folder; the loop ends at the first free one.
    const QString base = language_.GetLangString(Lang::NewFileBaseName);
    for (int n = 1;; ++n) {
        const QString name = base + (n == 1 ? QString() : QString::number(n)) + QStringLiteral(".d");
        const QString full = applicationFolder_ + name;
        if (indexOfFile(full) < 0 && !QFileInfo::exists(full))
            return name;
    }
}

QString DocumentTabs::textOf(int index) const
{
    // While OpenFile runs afterLoad, the loaded text is served from its own string instead of
    // being read back out of the editor.
    if (openingText_ && index == openingIndex_)
        return *openingText_;
    if (index < 0 || index >= EDITS.size() || !EDITS[index].EDIT)
        return {};
    return EDITS[index].EDIT->text();
}

bool DocumentTabs::OpenFile(const QString& fullName, bool ansi)
{
    for (int i = 0; i < EDITS.size(); ++i) {
        // A file already open is activated and reloaded, which asks first if the tab has changes,
        // rather than opened in a second tab.
        if (EDITS[i].fullName() == fullName) {
            activate(i);
            ReloadFile();
            hooks.buildOutline(i, true);
            return true;
        }
    }
    // Read before the tab exists: a file that cannot be read must not leave an empty tab that a later
    // "Save" would write over the real file.
    const auto bytes = TextFile::readBytes(fullName);
    if (!bytes.ok()) {
        host_.showError(bytes.error);
        return false;
    }
    // With ansi the bytes are taken in the ANSI code page without looking for a byte-order mark;
    // otherwise decode picks the encoding.
    const QString text =
        ansi ? CodePage::toUnicode(bytes.value, ansiCodePage_) : TextFile::decode(bytes.value, ansiCodePage_).text;

    NewFile(fileNamePart(fullName));
    const int i = int(EDITS.size()) - 1;
    EDITS[i].FILENAME = fileNamePart(fullName);
    EDITS[i].FILEPATH = folderPart(fullName);
    EDITS[i].CHANGED = false;
    // This hash of the bytes just read is what later checks compare the disk with.
    EDITS[i].diskHash = hashOf(bytes.value);
    // The highlighter goes on while the editor is still empty: set afterwards, it would style the whole
    // text at once instead of the lines as they come into view.
    hooks.chooseHighlighter(i);
    EDITS[i].EDIT->loadText(text);
    SetLabelsModified(i);
    // The editor holds the very same text unless it had characters the editor cannot keep.
    if (!text.contains(QChar(0)) && text.isValidUtf16()) {
        // openingText_ points at this local string and is cleared right after afterLoad, so it
        // never outlives this call.
        openingText_ = &text;
        openingIndex_ = i;
    }
    afterLoad(i, true);
    openingText_ = nullptr;
    openingIndex_ = -1;
    return true;
}

void DocumentTabs::afterLoad(int index, bool scanDialog)
{
    hooks.chooseHighlighter(index);
    SetInitialDialog(EDITS[index].DIALOG);
    // Only .D files, compared in upper case, have their dialog header scanned.
    if (scanDialog && AsciiUpper(extensionOf(EDITS[index].FILENAME)) == u".D")
        hooks.scanDialogHeader(index);
    hooks.dialogCaptionChanged();
    hooks.buildOutline(index, false);
    host_.refreshLabels();
    hooks.checkSpelling(index);
}

void DocumentTabs::IfOpenFile(const QString& fullName)
{
    // Unlike OpenFile, a tab that is already open is only activated, not reloaded.
    for (int i = 0; i < EDITS.size(); ++i) {
        if (EDITS[i].fullName() == fullName) {
            activate(i);
            return;
        }
    }
    OpenFile(fullName, false);
}

void DocumentTabs::ReloadFile()
{
    const int i = current();
    if (i < 0)
        return;
    TEdit& e = EDITS[i];
    // A missing file leaves the tab as it is and tells the user.
    if (!QFileInfo::exists(e.fullName())) {
        TellMe(0);
        return;
    }
    if (e.CHANGED) {
        if (!AreYouSure(2))
            return;
        e.CHANGED = false;
    }
    const auto bytes = TextFile::readBytes(e.fullName());
    if (!bytes.ok()) {
        host_.showError(bytes.error);
        return;
    }
    // The text is decoded as on opening, by byte-order mark or UTF-8 check.
    e.EDIT->loadText(TextFile::decode(bytes.value, ansiCodePage_).text);
    e.diskHash = hashOf(bytes.value);
    // Disk and tab agree again, so a disk version kept earlier over the tab no longer matters.
    e.keptOverDiskHash.clear();
    SetLabelsModified(i);
    host_.refreshLabels();
    hooks.checkSpelling(i);
}

QByteArray DocumentTabs::encodeForSave(const QString& text, bool ansi) const
{
    // Both variants end in the ANSI code page without a mark; the ANSI variant is the raw form of the
    // lines the editor holds, which for text loaded with the ANSI variant is the same bytes again.
    Q_UNUSED(ansi);
    return CodePage::fromUnicode(text, ansiCodePage_);
}

bool DocumentTabs::SaveMyFile(int index, bool ansi)
{
    return writeTab(index, ansi, true);
}

bool DocumentTabs::writeTab(int index, bool ansi, bool checkDisk)
{
    if (index < 0 || index >= EDITS.size())
        return false;
    // checkDisk is false only where the caller has already asked about the target.
    if (checkDisk && !diskAllowsSave(index))
        return false;
    // No bytes means the user cancelled the code page question; nothing is written then.
    const std::optional<QByteArray> bytes = bytesToSave(index, ansi);
    if (!bytes)
        return false;
    TEdit& e = EDITS[index];
    const QString error = TextFile::writeBytes(e.fullName(), *bytes);
    if (!error.isEmpty()) {
        host_.showError(error);
        return false;
    }
    e.CHANGED = false;
    // The written bytes become the known disk state, so the next disk check does not take this
    // save for a change from outside.
    e.diskHash = hashOf(*bytes);
    e.keptOverDiskHash.clear();
    SetLabelsModified(index);
    return true;
}

bool DocumentTabs::diskAllowsSave(int index)
{
    const TEdit& e = EDITS[index];
    // A file that does not exist yet, or was deleted, is written without asking.
    if (!QFileInfo::exists(e.fullName()))
        return true;
    if (e.diskHash.isEmpty()) {
        // A file this tab never read: writing would replace somebody else's text.
        return host_.askYesNo(language_.GetLangString(DocLine::FileExists) + QStringLiteral("\n") +
                              nativeName(e.fullName()) + QStringLiteral("\n") +
                              language_.GetLangString(DocLine::ReplaceExisting));
    }
    // A file that cannot be read now counts as changed, like one whose hash differs, and the user
    // decides.
    const auto bytes = TextFile::readBytes(e.fullName());
    if (bytes.ok() && hashOf(bytes.value) == e.diskHash)
        return true;
    return host_.askYesNo(language_.GetLangString(DocLine::ChangedOnDisk) + QStringLiteral("\n") +
                          nativeName(e.fullName()) + QStringLiteral("\n") +
                          language_.GetLangString(DocLine::OverwriteChangedOnDisk));
}

std::optional<QByteArray> DocumentTabs::bytesToSave(int index, bool ansi)
{
    TEdit& e = EDITS[index];
    // Both variants end in a code page without a mark (the ANSI variant's lines are that code page's
    // characters already); nothing the code page lacks is dropped without asking.
    Q_UNUSED(ansi);
    const QString text = e.EDIT->text();
    for (;;) {
        // A saveCodePage of 0 means the ANSI code page given at construction. A code page chosen
        // below stays on the tab, so later saves use it without asking.
        const int codePage = e.saveCodePage == 0 ? ansiCodePage_ : e.saveCodePage;
        if (codePage == kUtf8)
            return text.toUtf8();
        int replaced = 0;
        const QByteArray bytes = CodePage::fromUnicode(text, codePage, &replaced);
        // replaced counts the characters the code page cannot hold; with none, the bytes are
        // exact.
        if (replaced == 0)
            return bytes;
        const LanguageText& l = language_;
        const QString question = l.GetLangString(DocLine::LossySaving) + u' ' + nativeName(e.fullName()) + u' ' +
                                 l.GetLangString(DocLine::LossyInCodePage) + u' ' + QString::number(codePage) + u' ' +
                                 l.GetLangString(DocLine::LossyWouldLose) + u' ' + QString::number(replaced) + u' ' +
                                 l.GetLangString(DocLine::LossyFirstLine) + u' ' +
                                 QString::number(firstLossyLine(text, codePage)) + QStringLiteral(".\n") +
                                 l.GetLangString(DocLine::LossyQuestion);
        const int answer =
            host_.askChoice(question, {l.GetLangString(DocLine::SaveAsUtf8), l.GetLangString(DocLine::OtherCodePage),
                                       l.GetLangString(Lang::Cancel)});
        // Choosing UTF-8 goes round the loop again, which then returns the UTF-8 bytes.
        if (answer == 0) {
            e.saveCodePage = kUtf8;
        } else if (answer == 1) {
            // A value of 0 or less from the chooser cancels. A chosen code page is tried on the
            // next pass, and the question comes again if it too loses characters.
            const int chosen = host_.chooseCodePage();
            if (chosen <= 0)
                return std::nullopt;
            e.saveCodePage = chosen;
        } else {
            return std::nullopt;
        }
    }
}

bool DocumentTabs::confirmQuit(bool askWhenClean)
{
    QStringList names;
    for (const TEdit& e : EDITS)
        if (e.CHANGED)
            names << nativeName(e.fullName());
    // With nothing unsaved the program may quit at once, unless askWhenClean asks the generic
    // question.
    if (names.isEmpty())
        return !askWhenClean || AreYouSure(1);
    const LanguageText& l = language_;
    const int answer =
        host_.askChoice(l.GetLangString(DocLine::UnsavedFilesQuestion) + QStringLiteral("\n") + names.join(u'\n'),
                        {l.GetLangString(DocLine::SaveAllButton), l.GetLangString(DocLine::DiscardButton),
                         l.GetLangString(Lang::Cancel)});
    // Answer 1 discards all changes. Any answer other than 0 (save all) or 1, cancel included,
    // keeps the program open.
    if (answer == 1)
        return true;
    if (answer != 0)
        return false;
    // A save that fails or is refused keeps the program open with that tab.
    for (int i = 0; i < EDITS.size(); ++i) {
        // Tabs are saved left to right; tabs saved before a failure stay saved.
        if (EDITS[i].CHANGED && !SaveMyFile(i, false)) {
            activate(i);
            return false;
        }
    }
    return true;
}

QStringList DocumentTabs::filesOnDisk() const
{
    QStringList files;
    // Only tabs with a known disk state are listed: new tabs and tabs whose file vanished have an
    // empty hash.
    for (const TEdit& e : EDITS)
        if (!e.diskHash.isEmpty())
            files << e.fullName();
    return files;
}

void DocumentTabs::checkDiskChanges()
{
    // A question below can let the event loop run into another check.
    if (checkingDisk_)
        return;
    // The flag is set before the loop and cleared after it, so a nested call during a question
    // returns at once.
    checkingDisk_ = true;
    for (int i = 0; i < EDITS.size(); ++i) {
        TEdit& e = EDITS[i];
        if (e.diskHash.isEmpty())
            continue;
        if (!QFileInfo::exists(e.fullName())) {
            // The tab now holds the only copy of the text.
            e.diskHash.clear();
            e.CHANGED = true;
            SetLabelsModified(i);
            continue;
        }
        const auto bytes = TextFile::readBytes(e.fullName());
        // An unreadable file is skipped and looked at again on the next check.
        if (!bytes.ok())
            continue;
        const QByteArray hash = hashOf(bytes.value);
        // keptOverDiskHash is the disk version the user already chose to keep the tab over, so the
        // same bytes do not ask twice; a newer version asks again.
        if (hash == e.diskHash || hash == e.keptOverDiskHash)
            continue;
        // A tab without changes is reloaded without asking.
        if (e.CHANGED) {
            const QString question = language_.GetLangString(DocLine::ChangedOnDisk) + QStringLiteral("\n") +
                                     nativeName(e.fullName()) + QStringLiteral("\n") +
                                     language_.GetLangString(DocLine::ReloadOverChanges);
            if (!host_.askYesNo(question)) {
                EDITS[i].keptOverDiskHash = hash;
                continue;
            }
        }
        reloadKeepingPlace(i, bytes.value);
    }
    checkingDisk_ = false;
}

void DocumentTabs::reloadKeepingPlace(int index, const QByteArray& bytes)
{
    TEdit& e = EDITS[index];
    DocumentEditor* editor = e.EDIT;
    const int line = editor->caretLine();
    const int column = editor->caretColumn();
    // Caret and bookmarks are taken before the load, which replaces them.
    const QList<int> bookmarks = editor->bookmarkLines();
    editor->loadText(TextFile::decode(bytes, ansiCodePage_).text);
    editor->clearBookmarks();
    const int lines = editor->lineCount();
    // Bookmarks on lines the new text no longer has are dropped; the rest keep their line numbers,
    // not their text.
    for (int b : bookmarks)
        if (b < lines)
            editor->addBookmark(b);
    // LASTBOOKMARKLINE is 1-based, so it survives up to the new line count; the highlight takes it
    // 0-based.
    if (e.LASTBOOKMARKLINE > lines)
        e.LASTBOOKMARKLINE = -1;
    editor->setHighlightedBookmarkLine(e.LASTBOOKMARKLINE < 0 ? -1 : e.LASTBOOKMARKLINE - 1);
    editor->setCaret(std::min(line, std::max(lines - 1, 0)), column);
    e.CHANGED = false;
    e.diskHash = hashOf(bytes);
    e.keptOverDiskHash.clear();
    SetLabelsModified(index);
    hooks.buildOutline(index, true);
    hooks.checkSpelling(index);
}

bool DocumentTabs::saveAs(int index, const QString& fullName)
{
    if (index < 0 || index >= EDITS.size())
        return false;
    const int other = indexOfFile(fullName);
    // The tab's own file is allowed, so saving under its current name works.
    if (other >= 0 && other != index) {
        // Two tabs on one file would overwrite each other's saves.
        host_.showError(language_.GetLangString(DocLine::FileAlreadyOpen) + QStringLiteral("\n") +
                        nativeName(fullName));
        return false;
    }
    // The tab takes the new name before writing and keeps it also when the write fails; the
    // caption is then redrawn, with the marker as CHANGED says.
    EDITS[index].FILENAME = fileNamePart(fullName);
    EDITS[index].FILEPATH = folderPart(fullName);
    // The file dialog has already asked before replacing a file.
    const bool saved = writeTab(index, false, false);
    if (!saved)
        SetLabelsModified(index);
    // The extension may have changed, so the highlighter is chosen again.
    hooks.chooseHighlighter(index);
    host_.refreshLabels();
    return saved;
}

void DocumentTabs::saveAll()
{
    const int original = current();
    // Each tab is brought to the front before its save, so any question about it shows that tab.
    // Every tab is written, changed or not, and the tab that was current is brought back.
    for (int i = 0; i < EDITS.size(); ++i) {
        activate(i);
        SaveMyFile(i, false);
    }
    if (original >= 0)
        activate(original);
}

bool DocumentTabs::ApplyEncoding(DocumentEditor* editor, const QString& fullName, int code, int direction)
{
    const auto bytes = TextFile::readBytes(fullName);
    if (!bytes.ok()) {
        host_.showError(bytes.error);
        return false;
    }
    // Replacing the text is a load, not an edit: CHANGED keeps its value.
    editor->loadText(Encodings::convert(bytes.value, code, Encodings::Direction(direction), ansiCodePage_));
    const int i = indexOfEditor(editor);
    // The bytes just read become the known disk state, even though CHANGED is kept.
    if (i >= 0)
        EDITS[i].diskHash = hashOf(bytes.value);
    return true;
}

void DocumentTabs::ApplyEncodingE(int index, int code, int direction)
{
    if (index < 0 || index >= EDITS.size())
        return;
    // With encodingSaveIfChanged, a changed tab is saved first, so its edits reach the disk before
    // the file is read back in the new encoding.
    auto applyTo = [&](int i) {
        if (EDITS[i].CHANGED && encodingSaveIfChanged)
            SaveMyFile(i, false);
        ApplyEncoding(EDITS[i].EDIT, EDITS[i].fullName(), code, direction);
    };
    // Unless actualFileOnly is set, every other tab is converted first and the given tab last.
    if (!actualFileOnly)
        for (int i = 0; i < EDITS.size(); ++i)
            if (i != index)
                applyTo(i);
    applyTo(index);
    host_.refreshLabels();
}

bool DocumentTabs::renameFile(int index, const QString& newName)
{
    if (index < 0 || index >= EDITS.size())
        return false;
    TEdit& e = EDITS[index];
    // An empty new name keeps the current name, which rewrites the same file.
    const QString name = newName.isEmpty() ? e.FILENAME : newName;
    if (name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return false;  // the folder never changes
    const QString oldName = e.FILENAME;
    const QString oldPath = e.fullName();
    const QString newPath = e.FILEPATH + name;
    // Two different strings can still name one file: this happens when both exist and resolve to
    // the same canonical path, as a change of letter case does where the file system ignores case.
    const bool sameFile =
        newPath == oldPath || (QFileInfo::exists(oldPath) && QFileInfo::exists(newPath) &&
                               QFileInfo(oldPath).canonicalFilePath() == QFileInfo(newPath).canonicalFilePath());
    if (!sameFile) {
        if (indexOfFile(newPath) >= 0) {
            host_.showError(language_.GetLangString(DocLine::FileAlreadyOpen) + QStringLiteral("\n") +
                            nativeName(newPath));
            return false;
        }
        // An existing file under the new name is replaced only after the user agrees.
        if (QFileInfo::exists(newPath) &&
            !host_.askYesNo(language_.GetLangString(DocLine::FileExists) + QStringLiteral("\n") + nativeName(newPath) +
                            QStringLiteral("\n") + language_.GetLangString(DocLine::ReplaceExisting)))
            return false;
    }
    e.FILENAME = name;
    // Disk state is checked only when writing over the tab's own file; for a new target, the
    // questions above take its place. A failed write gives the tab its old name back.
    if (!writeTab(index, false, sameFile)) {
        EDITS[index].FILENAME = oldName;
        SetLabelsModified(index);
        return false;
    }
    // Only now that the text is safe under its new name may the old file go (and never when both names
    // reach one file, as letter case does on some systems).
    if (!sameFile && QFileInfo::exists(oldPath))
        QFile::remove(oldPath);
    hooks.chooseHighlighter(index);
    host_.refreshLabels();
    return true;
}

bool DocumentTabs::CloseFile(int index)
{
    // Returns true when the tab stays (a bad index or a refused close) and false when it was
    // closed.
    if (index < 0 || index >= EDITS.size())
        return true;
    if (EDITS[index].CHANGED && !AreYouSure(3))
        return true;
    // The name goes to the recent files and leaves the outline before the entry is removed.
    hooks.addRecentFile(EDITS[index].fullName());
    hooks.removeFromOutline(EDITS[index].FILENAME);
    // Entry and page are removed at the same index, so positions keep matching.
    EDITS.removeAt(index);
    host_.removeTabPage(index);
    hooks.saveOpenTabs();
    // Closing the last tab opens the new file window; cancelling it still creates a tab, so a tab
    // remains.
    if (EDITS.isEmpty())
        NewFileFull(true, true, true);
    host_.refreshLabels();
    hooks.dialogCaptionChanged();
    return false;
}

void DocumentTabs::closeAll()
{
    // Closes from the right, so the indices still to come stay valid; a refused tab stays. No tab
    // is activated first.
    for (int i = int(EDITS.size()) - 1; i >= 0; --i)
        if (i < EDITS.size())
            CloseFile(i);
}

void DocumentTabs::closeRightOf(int c)
{
    // Goes from the last tab down to the one after c; a refused tab stays without moving the lower
    // ones.
    for (int i = int(EDITS.size()) - 1; i > c; --i) {
        activate(i);
        CloseFile(i);
    }
}

void DocumentTabs::closeLeftOf(int c)
{
    // Left to right, each tab once; a refused tab stays and shifts the next one's position.
    int position = 0;
    // Example: c = 3 and tab 1 refused. Position 0 closes tab 0; tab 1 then stays at position 0,
    // and position moves to 1, where tab 2 is closed. Tabs 1 and 3 remain.
    for (int k = 0; k < c && position < EDITS.size(); ++k) {
        activate(position);
        if (CloseFile(position))
            ++position;
    }
}

void DocumentTabs::closeAllButThis()
{
    if (!AreYouSure(4))
        return;
    const int c = current();
    if (c < 0)
        return;
    // The right side goes first: closing left tabs would shift the kept tab's index, while c still
    // counts exactly the tabs before it.
    closeRightOf(c);
    closeLeftOf(c);
}

void DocumentTabs::closeAllToTheLeft()
{
    if (!AreYouSure(0))
        return;
    const int c = current();
    // Nothing lies left of the first tab.
    if (c > 0)
        closeLeftOf(c);
}

void DocumentTabs::closeAllToTheRight()
{
    if (!AreYouSure(0))
        return;
    const int c = current();
    if (c >= 0)
        closeRightOf(c);
}

void DocumentTabs::InsertText(const QString& text)
{
    TEdit* e = currentEdit();
    if (!e)
        return;
    DocumentEditor* editor = e->EDIT;
    // The inserted text becomes whole lines above the caret's line, in the document's own line breaks.
    const QString br = editor->lineBreak();
    // Every CR LF and lone CR becomes LF first; then each LF becomes the document's break.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    if (br != u"\n")
        normalized.replace(QStringLiteral("\n"), br);
    const int line = editor->caretLine();
    const int column = editor->caretColumn();
    editor->insertAt(line, 0, normalized + br);
    // The caret stays with its line's text, also when it stood at the very start of the line (where an
    // editor keeps it in front of text inserted at its position); so the next call writes below this one.
    editor->setCaret(line + int(normalized.count(br)) + 1, column);
}

void DocumentTabs::editorChanged(const DocumentEditor* editor)
{
    // Changes from an editor that belongs to no tab are ignored.
    const int i = indexOfEditor(editor);
    if (i < 0)
        return;
    EDITS[i].CHANGED = true;
    SetLabelsModified(i);
    hooks.checkSpelling(i);
}

bool DocumentTabs::AreYouSure(int kind)
{
    return AreYouSure(kind, QString());
}

bool DocumentTabs::AreYouSure(int kind, const QString& about)
{
    const int line = (kind >= 0 && kind <= 4) ? Lang::AskGeneric + kind : kind;
    const QString question = language_.GetLangString(line);
    return host_.askYesNo(about.isEmpty() ? question : question + QStringLiteral("\n\n") + about);
}

void DocumentTabs::TellMe(int kind)
{
    // Only kind 0, a missing file, shows a message.
    if (kind == 0)
        host_.inform(language_.GetLangString(Lang::FileDoesNotExist));
}

QString DocumentTabs::changedMarker(int index) const
{
    return (index >= 0 && index < EDITS.size() && EDITS[index].CHANGED) ? language_.GetLangString(Lang::ChangedMarker)
                                                                        : QString();
}

void DocumentTabs::SetLabelsModified(int index)
{
    if (index < 0 || index >= EDITS.size())
        return;
    // The caption is the file name, led by "*" when changed; the labels are refreshed only for the
    // current tab.
    host_.setTabCaption(index, (EDITS[index].CHANGED ? QStringLiteral("*") : QString()) + EDITS[index].FILENAME);
    if (index == current())
        host_.refreshLabels();
}

QString DocumentTabs::tabsButtonCaption() const
{
    // The tab count in brackets follows the caption, as in " (3)".
    return language_.GetLangString(Lang::TabsButton) + QStringLiteral(" (%1)").arg(EDITS.size());
}

void DocumentTabs::ChangePages(int a, int b)
{
    if (a < 0 || b < 0 || a >= EDITS.size() || b >= EDITS.size())
        return;
    // Only the entries swap; the host's pages are not moved here.
    EDITS.swapItemsAt(a, b);
}

void DocumentTabs::ChangeRangeOfPages(int from, int to)
{
    if (from < 0 || to < 0 || from >= EDITS.size() || to >= EDITS.size())
        return;
    const int step = to > from ? 1 : -1;
    // Adjacent swaps carry the entry step by step. From 1 to 4, it swaps 1 and 2, then 2 and 3,
    // then 3 and 4, so the entry ends at 4 and the three between move down one.
    for (int i = from; i != to; i += step)
        ChangePages(i, i + step);
}

void DocumentTabs::activate(int index)
{
    // The host is only told when the index really changes.
    if (index >= 0 && index < EDITS.size() && index != host_.currentTabIndex())
        host_.setCurrentTabIndex(index);
}

int DocumentTabs::stepTarget(Step step) const
{
    const int last = int(EDITS.size()) - 1;
    // With no current tab the steps start from 0, and every target is clamped into the tabs:
    // current 2 of 5 tabs with ForwardFive gives 4, and with no tabs every step gives 0.
    const int c = std::max(current(), 0);
    switch (step) {
    case Step::First: return 0;
    case Step::Last: return std::max(last, 0);
    case Step::Previous: return std::max(c - 1, 0);
    case Step::Next: return std::min(c + 1, std::max(last, 0));
    case Step::BackFive: return std::max(c - 5, 0);
    case Step::ForwardFive: return std::min(c + 5, std::max(last, 0));
    }
    return c;
}

void DocumentTabs::gutterClicked(int line)
{
    TEdit* e = currentEdit();
    if (!e)
        return;
    // line is 1-based, as LASTBOOKMARKLINE stores it; the editor's bookmarks are 0-based.
    const int line0 = line - 1;
    // A click toggles: an existing bookmark goes, and stops being the highlighted one if it was;
    // otherwise one is added and becomes the highlighted one.
    if (e->EDIT->bookmarkLines().contains(line0)) {
        e->EDIT->removeBookmark(line0);
        if (e->LASTBOOKMARKLINE == line)
            e->LASTBOOKMARKLINE = -1;
    } else {
        e->EDIT->addBookmark(line0);
        e->LASTBOOKMARKLINE = line;
    }
    e->EDIT->setHighlightedBookmarkLine(e->LASTBOOKMARKLINE < 0 ? -1 : e->LASTBOOKMARKLINE - 1);
}

void DocumentTabs::goToBookmark(int n)
{
    TEdit* e = currentEdit();
    if (!e || n < 1)
        return;
    const QList<int> lines = e->EDIT->bookmarkLines();
    // n counts from 1 in the order the bookmarks were added; a number with no bookmark does
    // nothing, and the caret goes to the start of the line.
    if (n <= lines.size())
        e->EDIT->setCaret(lines[n - 1], 0);
}

void DocumentTabs::deleteBookmarks()
{
    TEdit* e = currentEdit();
    if (!e)
        return;
    e->EDIT->clearBookmarks();
    // With no bookmarks left, none is highlighted and the next one added becomes the highlighted
    // one.
    e->LASTBOOKMARKLINE = -1;
    e->EDIT->setHighlightedBookmarkLine(-1);
}
