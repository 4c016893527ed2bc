/*
 * Runs the text export and import over two sources. One is the ".d" editor tabs: their texts come
 * from the editors, and changes go back as selections that are replaced one by one. The other is
 * script files on disk: they are collected, read with their detected encoding and written back
 * together. Both paths pass plain texts to importTexts, which decides what changes; this code only
 * applies the result. A write is refused when the target encoding would lose characters.
 */
#include "gamedata/translation/ScriptTexts.h"

#include "core/CodePage.h"
#include "core/FolderListing.h"
#include "documents/Documents.h"
#include "documents/TextBuffer.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringConverter>

namespace Texts {

namespace {

bool isScriptName(const QString& name)
{
    return name.endsWith(QLatin1String(".d"), Qt::CaseInsensitive);
}

std::vector<QString> tabTexts(const DocumentTabs& tabs, const QList<int>& indices)
{
    std::vector<QString> texts;
    // A tab without an editor gives an empty text, which holds no places.
    for (int i : indices)
        texts.push_back(tabs.EDITS[i].EDIT ? tabs.EDITS[i].EDIT->text() : QString());
    return texts;
}

void walk(const QString& folder, QSet<QString>& seen, QStringList& out)
{
    // The one seen set goes to every listing, down the whole walk and across all sources of
    // collectScripts. A folder that yields no entries is skipped.
    const auto entries = FolderListing::listForWalk(folder, seen);
    if (!entries)
        return;
    for (const auto& e : *entries) {
        const QString path = folder + u'/' + e.entry.name;
        if (e.entry.isDir)
            walk(path, seen, out);
        else if (e.entry.isFile && isScriptName(e.entry.name))
            out << path;
    }
}

bool allAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

QList<int> scriptTabs(const DocumentTabs& tabs)
{
    QList<int> indices;
    for (int i = 0; i < tabs.EDITS.size(); ++i) {
        if (QFileInfo(tabs.EDITS[i].FILENAME).suffix().toUpper() == QLatin1String("D") &&
            tabs.EDITS[i].FILENAME.contains(u'.'))
            indices << i;
    }
    return indices;
}

QStringList exportFromTabs(const DocumentTabs& tabs, Transport transport)
{
    return exportTexts(tabTexts(tabs, scriptTabs(tabs)), transport);
}

void selectInTextBuffer(DocumentEditor& editor, LineColumn from, LineColumn to)
{
    if (auto* buffer = dynamic_cast<TextBuffer*>(&editor))
        buffer->select(from.line, from.column, to.line, to.column);
}

TabImport importIntoTabs(DocumentTabs& tabs, const QStringList& list, Transport transport, const SelectRange& select)
{
    TabImport out;
    const QList<int> indices = scriptTabs(tabs);
    // Indices and texts are taken before any edit is made. The offsets in the result therefore
    // refer to these texts, and the LineIndex below is built from them as well.
    const std::vector<QString> texts = tabTexts(tabs, indices);
    out.result = importTexts(texts, list, transport);
    if (!out.result.ok())
        return out;
    // ImportResult has one edit list and one text per document, in the order of indices, so
    // indices[d] leads back to the tab.
    for (size_t d = 0; d < texts.size(); ++d) {
        const std::vector<Edit>& edits = out.result.edits[d];
        if (edits.empty())
            continue;
        TEdit& tab = tabs.EDITS[indices[int(d)]];
        DocumentEditor* editor = tab.EDIT;
        const LineIndex lines(texts[d]);
        // Last place first, so the places before it keep their lines and columns.
        for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
            // The edit's offsets count characters of the old text; LineIndex turns them into the
            // line and column that the select callback expects.
            const LineColumn from = lines.at(it->start);
            const LineColumn to = lines.at(it->end);
            select(*editor, from, to);
            editor->replaceSelection(it->text);
        }
        ++out.documentsChanged;
        // A mismatch is only recorded; the replacements already made stay in the editor.
        if (editor->text() != out.result.texts[d])
            out.mismatches << tab.fullName();
    }
    return out;
}

TextFile::Result<QStringList> collectScripts(const QStringList& sources)
{
    QStringList paths;
    QSet<QString> seen;
    for (const QString& source : sources) {
        const QFileInfo info(source);
        // A folder is walked in full, and a single file is taken whatever its extension. Anything
        // else ends the call with an error and no list.
        if (info.isDir())
            walk(QDir::cleanPath(source), seen, paths);
        else if (info.isFile())
            paths << source;
        else
            return {{}, QStringLiteral("%1: no such file or folder").arg(source)};
    }
    return {paths, {}};
}

TextFile::Result<std::vector<ScriptFile>> readScripts(const QStringList& paths, int ansiCodePage)
{
    std::vector<ScriptFile> files;
    files.reserve(size_t(paths.size()));
    for (const QString& path : paths) {
        // The first file that cannot be read ends the call with its error and no files.
        const auto bytes = TextFile::readBytes(path);
        if (!bytes.ok())
            return {{}, bytes.error};
        TextFile::Decoded decoded = TextFile::decode(bytes.value, ansiCodePage);
        files.push_back({path, decoded.encoding, allAscii(bytes.value), std::move(decoded.text)});
    }
    return {std::move(files), {}};
}

QByteArray encodeScript(const ScriptFile& file, const QString& text, int writeCodePage, int* replaced)
{
    using E = TextFile::Encoding;
    *replaced = 0;
    // Pure ASCII files go through the write code page whatever encoding was detected. replaced
    // counts the characters that code page could not hold.
    if (file.ascii || file.encoding == E::Ansi)
        return CodePage::fromUnicode(text, writeCodePage, replaced);
    switch (file.encoding) {
    // In these cases replaced stays zero, and each case writes the prefix bytes of its encoding
    // before the encoded text.
    case E::Utf8: return text.toUtf8();
    case E::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case E::Utf16LE: return QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case E::Utf16BE: return QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case E::Utf32LE: return QByteArray("\xFF\xFE\x00\x00", 4) + QStringEncoder(QStringConverter::Utf32LE).encode(text);
    case E::Utf32BE: return QByteArray("\x00\x00\xFE\xFF", 4) + QStringEncoder(QStringConverter::Utf32BE).encode(text);
    case E::Ansi: break;
    }
    // Reached only for a value outside the cases above.
    return CodePage::fromUnicode(text, writeCodePage, replaced);
}

FileImport importIntoFiles(const std::vector<ScriptFile>& files, const QStringList& list, Transport transport,
                           int writeCodePage)
{
    FileImport out;
    std::vector<QString> texts;
    texts.reserve(files.size());
    for (const ScriptFile& f : files)
        texts.push_back(f.text);
    out.result = importTexts(texts, list, transport);
    if (!out.result.ok())
        return out;
    std::vector<TextFile::FileBytes> writes;
    QStringList lossy;
    for (size_t d = 0; d < files.size(); ++d) {
        // Documents without a changed place are neither encoded nor written.
        if (out.result.edits[d].empty())
            continue;
        int replaced = 0;
        QByteArray bytes = encodeScript(files[d], out.result.texts[d], writeCodePage, &replaced);
        // Every file is encoded before anything is written, so a single lossy file stops all
        // writes.
        if (replaced > 0)
            lossy << QStringLiteral("%1: %2 characters").arg(files[d].path).arg(replaced);
        writes.push_back({files[d].path, std::move(bytes)});
        out.changedFiles << files[d].path;
    }
    if (!lossy.isEmpty()) {
        out.error = QStringLiteral(
                        "The code page %1 cannot hold every character of the texts; nothing was "
                        "written:\n%2")
                        .arg(writeCodePage)
                        .arg(lossy.join(u'\n'));
        // changedFiles is emptied on every refusal, so it lists files only when the write went
        // through.
        out.changedFiles.clear();
        return out;
    }
    if (!writes.empty())
        out.error = TextFile::writeTogether(writes);
    if (!out.error.isEmpty())
        out.changedFiles.clear();
    return out;
}

}  // namespace Texts
