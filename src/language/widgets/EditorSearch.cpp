/*
 * Bridges the search library, which works on a ScriptBuffer in UTF-16 offsets, to a QScintilla
 * editor addressed in UTF-8 byte positions. Each operation mirrors the editor's text, anchor and
 * caret into a fresh buffer, lets SearchInDocument, ReplaceInDocument or ReplaceAllInDocument work
 * on it, then writes back only the reported edits and the buffer's final selection. Every
 * conversion rests on utf8Bytes, which charges each UTF-16 unit its share of the UTF-8 length.
 */
#include "language/widgets/EditorSearch.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace EditorSearch {
namespace {

// Gives 1, 2 or 3 bytes by code point range, and 4 for a valid surrogate pair, charged entirely to
// its high half so the low half counts 0; an unpaired surrogate counts 3. Example: the units of
// "a€😀" give 1, 3, 4, 0, eight bytes in all.
int utf8Bytes(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return 4;  // the pair's low half adds nothing
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode()))
        return 0;
    return 3;
}

// Byte positions of sorted UTF-16 offsets, in one walk over the text.
std::vector<qsizetype> utf8Positions(QStringView text, const std::vector<qsizetype>& offsets)
{
    std::vector<qsizetype> out;
    out.reserve(offsets.size());
    qsizetype i = 0;
    qsizetype bytes = 0;
    // Offsets must ascend: the walk only moves forward, so an offset below the previous one gets
    // the previous byte count. Out-of-range offsets are clamped to the text. Example: "a€b" with
    // {1, 3} gives {1, 5}.
    for (qsizetype target : offsets) {
        target = std::clamp<qsizetype>(target, 0, text.size());
        for (; i < target; ++i)
            bytes += utf8Bytes(text, i);
        out.push_back(bytes);
    }
    return out;
}

void select(QsciScintilla& editor, const ScriptBuffer& buffer)
{
    // Both ends are converted in one ascending walk, then put back in order, because the caret may
    // lie before the anchor. Example: anchor 5, caret 2 sorts to {2, 5}; caretFirst is true, so
    // the anchor takes the byte position of 5 and the caret that of 2, keeping a backward
    // selection.
    const std::vector<qsizetype> sorted = {std::min(buffer.anchor(), buffer.caret()),
                                           std::max(buffer.anchor(), buffer.caret())};
    const std::vector<qsizetype> bytes = utf8Positions(buffer.text(), sorted);
    const bool caretFirst = buffer.caret() < buffer.anchor();
    const qsizetype anchor = caretFirst ? bytes[1] : bytes[0];
    const qsizetype caret = caretFirst ? bytes[0] : bytes[1];
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), static_cast<long>(caret));
    editor.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
}

}  // namespace

qsizetype utf8Position(QStringView text, qsizetype offset)
{
    return utf8Positions(text, {offset}).front();
}

// Walks units until their summed UTF-8 length reaches the byte position, so a position inside a
// multi-byte character lands after it. Example: in "a€b", byte 2 and byte 4 both give offset 2.
qsizetype utf16Offset(QStringView text, qsizetype bytePosition)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size() && bytes < bytePosition)
        bytes += utf8Bytes(text, i++);
    // A position inside a surrogate pair's bytes stands after the pair.
    if (i < text.size() && QChar::isLowSurrogate(text[i].unicode()) && i > 0 &&
        QChar::isHighSurrogate(text[i - 1].unicode()))
        ++i;
    return i;
}

ScriptBuffer mirror(QsciScintilla& editor)
{
    ScriptBuffer buffer(editor.text());
    const long anchor = editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Anchor and caret are converted separately, so the buffer keeps the selection's direction.
    buffer.select(utf16Offset(buffer.text(), anchor), utf16Offset(buffer.text(), caret));
    return buffer;
}

void apply(QsciScintilla& editor, const std::vector<TextEdit>& edits, const ScriptBuffer& after)
{
    if (!edits.empty()) {
        const QString before = editor.text();
        std::vector<qsizetype> bounds;
        bounds.reserve(edits.size() * 2);
        for (const TextEdit& e : edits) {
            bounds.push_back(e.at);
            bounds.push_back(e.at + e.length);
        }
        // All bounds are converted against the unchanged text before any replacement, which needs
        // the edits in text order so the bounds ascend.
        const std::vector<qsizetype> bytes = utf8Positions(before, bounds);
        // One undo action makes a whole Replace All a single undo step.
        editor.beginUndoAction();
        // From the back, so the byte positions in front stay valid.
        for (std::size_t k = edits.size(); k-- > 0;) {
            const QByteArray text = edits[k].text.toUtf8();
            editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, static_cast<unsigned long>(bytes[2 * k]));
            editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, static_cast<unsigned long>(bytes[2 * k + 1]));
            // Replacing only the target range leaves the rest of the document and its line markers
            // untouched.
            editor.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()),
                                 text.constData());
        }
        editor.endUndoAction();
    }
    select(editor, after);
}

bool search(QsciScintilla& editor, const QString& what, int options)
{
    ScriptBuffer buffer = mirror(editor);
    // On a miss the editor's selection stays as it was.
    if (!SearchInDocument(buffer, what, options))
        return false;
    select(editor, buffer);
    return true;
}

bool replace(QsciScintilla& editor, const QString& what, const QString& replacement, int options)
{
    if (editor.isReadOnly())
        return false;
    ScriptBuffer buffer = mirror(editor);
    std::vector<TextEdit> edits;
    if (!ReplaceInDocument(buffer, what, replacement, options, &edits))
        return false;
    apply(editor, edits, buffer);
    return true;
}

int replaceAll(QsciScintilla& editor, const QString& what, const QString& replacement, int options)
{
    if (editor.isReadOnly())
        return 0;
    ScriptBuffer buffer = mirror(editor);
    std::vector<TextEdit> edits;
    // A count of zero skips apply, so the editor and its selection stay untouched.
    const int n = ReplaceAllInDocument(buffer, what, replacement, options, &edits);
    if (n > 0)
        apply(editor, edits, buffer);
    return n;
}

}  // namespace EditorSearch
