#pragma once

#include "language/ScriptBuffer.h"
#include "language/search/TextSearch.h"

#include <QString>

#include <vector>

class QsciScintilla;

// The search-and-replace of the Search and Replace window on an editor. The editor's text, caret and selection
// are mirrored into a ScriptBuffer, the search library does the matching with every option bit, and what it
// changed goes back into the editor as one undoable step that leaves the other lines (and their bookmarks)
// alone. The editor works in UTF-8 bytes, the buffer in UTF-16 code units; the two are converted here.
namespace EditorSearch {

// The editor's text with its caret and selection.
ScriptBuffer mirror(QsciScintilla& editor);

// Applies `edits` (made on the mirrored text, in text order) as one undo step, then takes the buffer's
// caret and selection.
void apply(QsciScintilla& editor, const std::vector<TextEdit>& edits, const ScriptBuffer& after);

// "Search": from the caret, wrapping to the start (the end backwards) once; selects the match.
bool search(QsciScintilla& editor, const QString& what, int options);
// "Replace": the next occurrence from the caret.
bool replace(QsciScintilla& editor, const QString& what, const QString& replacement, int options);
// "Replace All": every occurrence from the start of the text (or in the selection with "Selected Only").
int replaceAll(QsciScintilla& editor, const QString& what, const QString& replacement, int options);

// Byte position in the UTF-8 form of `text` of UTF-16 offset `offset`, and back.
qsizetype utf8Position(QStringView text, qsizetype offset);
qsizetype utf16Offset(QStringView text, qsizetype bytePosition);

}  // namespace EditorSearch
