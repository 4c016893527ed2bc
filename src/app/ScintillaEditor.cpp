/*
 * Sets up a QScintilla widget as the editor of one tab and implements the DocumentEditor interface
 * on it. Scintilla's signals drive three kinds of live state. A 100 ms single-shot timer re-marks
 * the word under the caret and the program's name. A bar of changed lines is fed by each insert or
 * delete. The last line the user edited is remembered, and its trailing blanks are trimmed once
 * the caret leaves it. The loading_ and trimming_ flags keep file loads and the editor's own
 * trimming out of that tracking and out of the edited signal. Bookmarks are held as marker
 * handles, so they follow their lines as text moves.
 */
#include "app/ScintillaEditor.h"

#include <Qsci/qsciscintillabase.h>

#include <QKeyEvent>

namespace {

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

}  // namespace

ScintillaEditor::ScintillaEditor(const EditorLook& look, QWidget* parent) : QsciScintilla(parent)
{
    // In UTF-8 mode, the lengths reported by textLengthInBytes and selectedLengthInBytes are UTF-8
    // byte counts.
    setUtf8(true);
    setTabWidth(2);
    setIndentationsUseTabs(false);  // tabs become spaces
    setAutoIndent(true);
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setCaretLineVisible(true);
    setTabIndents(true);                                             // smart tabs
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE);  // caret may pass the line end
    SendScintilla(SCI_SETMULTIPLESELECTION, false);
    // New documents use CRLF; loadText switches to LF when the loaded text uses bare line feeds.
    setEolMode(QsciScintilla::EolWindows);

    // Gutter: bookmarks (16 px), line numbers (41 px, four digits), a 4 px bar for changed lines, folding.
    setMarginType(kMarginNumbers, QsciScintilla::NumberMargin);
    setMarginWidth(kMarginNumbers, 41);
    setMarginType(kMarginMarks, QsciScintilla::SymbolMargin);
    setMarginWidth(kMarginMarks, 16);
    setMarginType(kMarginChanges, QsciScintilla::SymbolMargin);
    setMarginWidth(kMarginChanges, 4);
    // Only the changed-line marker shows in this bar, and the margin is then made a colour margin
    // whose background applyLook sets again for each look.
    setMarginMarkerMask(kMarginChanges, 1 << kMarkerChanged);
    markerDefine(QsciScintilla::FullRectangle, kMarkerChanged);
    setMarkerBackgroundColor(rgb(0xA2, 0xA2, 0x00), kMarkerChanged);
    setMarkerForegroundColor(rgb(0xA2, 0xA2, 0x00), kMarkerChanged);
    SendScintilla(SCI_SETMARGINBACKN, kMarginChanges, 0x2F2F2F);
    SendScintilla(SCI_SETMARGINTYPEN, kMarginChanges, SC_MARGIN_COLOUR);
    // The numbers margin shows no markers, so bookmarks appear only in the marks margin.
    setMarginMarkerMask(kMarginNumbers, 0);
    setMarginSensitivity(kMarginMarks, true);
    setMarginSensitivity(kMarginNumbers, true);
    setMarginMarkerMask(kMarginMarks, 1 << kMarkerBookmark);
    setFolding(QsciScintilla::BoxedTreeFoldStyle, kMarginFold);
    markerDefine(QsciScintilla::Bookmark, kMarkerBookmark);
    markerDefine(QsciScintilla::Background, kMarkerLastBookmark);
    setMarkerBackgroundColor(rgb(188, 34, 34), kMarkerLastBookmark);
    setMarkerForegroundColor(rgb(255, 200, 60), kMarkerBookmark);
    setMarkerBackgroundColor(rgb(220, 150, 30), kMarkerBookmark);
    // Scintilla lines are zero-based and the signal carries a one-based line, so a click beside
    // the first line emits 1. Clicks in the fold margin and the changes margin emit nothing.
    connect(this, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == kMarginMarks || margin == kMarginNumbers)
            emit gutterClicked(line + 1);
    });

    // Every other occurrence of the word under the caret: a dark fill inside a brown frame.
    indicatorDefine(QsciScintilla::FullBoxIndicator, kIndicatorWordFill);
    setIndicatorForegroundColor(rgb(90, 30, 5), kIndicatorWordFill);
    // Alpha 255 makes the fill opaque; because it is drawn under the text, the letters stay
    // readable.
    SendScintilla(SCI_INDICSETALPHA, kIndicatorWordFill, 255);
    setIndicatorDrawUnder(true, kIndicatorWordFill);
    indicatorDefine(QsciScintilla::BoxIndicator, kIndicatorWordFrame);
    setIndicatorForegroundColor(rgb(139, 69, 19), kIndicatorWordFrame);
    // The program's own name stands out wherever it appears.
    indicatorDefine(QsciScintilla::TextColorIndicator, kIndicatorNameFore);
    setIndicatorForegroundColor(rgb(170, 120, 10), kIndicatorNameFore);
    indicatorDefine(QsciScintilla::FullBoxIndicator, kIndicatorNameBack);
    setIndicatorForegroundColor(rgb(90, 10, 10), kIndicatorNameBack);
    SendScintilla(SCI_INDICSETALPHA, kIndicatorNameBack, 255);
    setIndicatorDrawUnder(true, kIndicatorNameBack);

    // Each caret move or text change restarts this timer, so a burst of typing runs the whole-text
    // search only once, 100 ms after the last event.
    wordTimer_.setSingleShot(true);
    wordTimer_.setInterval(100);
    connect(&wordTimer_, &QTimer::timeout, this, &ScintillaEditor::highlightWords);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int) {
        wordTimer_.start();
        // Trailing blanks are trimmed from a line the user edited once the caret has left it.
        if (editedLine_ >= 0 && line != editedLine_) {
            // The line is copied and the field reset before trimming, so a caret move caused by
            // the trim finds nothing pending and cannot trim again.
            const int edited = editedLine_;
            editedLine_ = -1;
            trimTrailingBlanks(edited);
        }
    });
    // SC_PERFORMED_USER leaves out undo and redo, and the loading_ and trimming_ checks leave out
    // file loads and the trim itself. So only the user's own inserts and deletes mark a line for
    // trimming.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
                markChangedLines(position, type, linesAdded);
                if (!loading_ && !trimming_ && (type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) &&
                    (type & SC_PERFORMED_USER))
                    editedLine_ = int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
            });
    // The word marks refresh on every change, but edited is held back while loadText fills the
    // editor.
    connect(this, &QsciScintilla::textChanged, this, [this] {
        wordTimer_.start();
        if (!loading_)
            emit edited();
    });

    applyLook(look);
}

bool ScintillaEditor::stepFontSize(int delta)
{
    // Both the current size and the result are checked. From 10, +1 gives 11 and is applied. From
    // 110, +1 returns false and nothing changes. From 108, +5 gives 113 and is refused as well.
    const int size = look_.fontSize + delta;
    if ((delta < 0 && look_.fontSize <= 2) || (delta > 0 && look_.fontSize >= 110) || size < 2 || size > 110)
        return false;
    // Goes through applyLook with a copy, so the margins' font changes together with the text's
    // and look_ stays the one record of the size.
    EditorLook look = look_;
    look.fontSize = size;
    applyLook(look);
    return true;
}

void ScintillaEditor::keyReleaseEvent(QKeyEvent* event)
{
    // Only the keypad's minus and plus count, and only with Ctrl held. The editor just reports the
    // request, so the receiver can step every editor together. The event is always passed on to
    // QScintilla.
    if ((event->modifiers() & Qt::ControlModifier) && (event->modifiers() & Qt::KeypadModifier)) {
        if (event->key() == Qt::Key_Minus)
            emit fontStepRequested(-1);
        else if (event->key() == Qt::Key_Plus)
            emit fontStepRequested(+1);
    }
    QsciScintilla::keyReleaseEvent(event);
}

QColor caretLineBand(const QColor& background, const QColor& text)
{
    // A few hundredths of the text colour in the background: the line stands out without hiding anything.
    constexpr double share = 0.06;
    // With the default look, a background channel of 47 moving towards white text (255) gives 47 +
    // 208 × 0.06 = 59.48. Adding 0.5 and truncating gives 59 in each channel.
    const auto mix = [](int b, int t) { return int(b + (t - b) * share + (t >= b ? 0.5 : -0.5)); };
    return QColor(mix(background.red(), text.red()), mix(background.green(), text.green()),
                  mix(background.blue(), text.blue()));
}

void ScintillaEditor::applyLook(const EditorLook& look)
{
    // The look is stored first, so stepFontSize and look() see the new values.
    look_ = look;
    QFont font(look.fontName, look.fontSize);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    setFont(font);
    setMarginsFont(font);
    setPaper(look.background);
    setColor(look.text);
    SendScintilla(SCI_STYLESETBACK, (unsigned long)STYLE_DEFAULT, look.background);
    SendScintilla(SCI_STYLESETFORE, (unsigned long)STYLE_DEFAULT, look.text);
    // The line numbers keep their own grey band whatever the editor's colours are; the fold margin and the band
    // of the caret's line follow the background, so a light style shows no dark strips.
    setMarginsBackgroundColor(QColor(0x4C, 0x4C, 0x4C));
    setMarginsForegroundColor(QColor(0xC0, 0xC0, 0xC0));
    setFoldMarginColors(look.background, look.background);
    // The bar of changed lines, too: only its marks show, never a dark strip on a light page.
    SendScintilla(SCI_SETMARGINBACKN, static_cast<unsigned long>(kMarginChanges), look.background);
    setCaretForegroundColor(look.text);
    // The band is recomputed from each look's colours, so a light background with dark text gets a
    // slightly darker band.
    setCaretLineBackgroundColor(caretLineBand(look.background, look.text));
    setSelectionBackgroundColor(look.selection);
    setSelectionForegroundColor(look.text);
    setMatchedBraceBackgroundColor(rgb(80, 80, 30));
    setMatchedBraceForegroundColor(look.text);
}

// Works in byte positions. For a line "ab" followed by two spaces that starts at 0, end is 4, the
// loop stops at 2, and the range 2..4 is replaced with nothing. Lines out of range and lines
// without trailing spaces or tabs are left untouched.
void ScintillaEditor::trimTrailingBlanks(int line)
{
    if (line < 0 || line >= lines())
        return;
    const long start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    long keep = end;
    while (keep > start) {
        const long c = SendScintilla(SCI_GETCHARAT, static_cast<unsigned long>(keep - 1));
        if (c != ' ' && c != '\t')
            break;
        --keep;
    }
    if (keep == end)
        return;
    // trimming_ keeps the SCN_MODIFIED handler from marking the line as edited again because of
    // this deletion.
    trimming_ = true;
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(keep));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    SendScintilla(SCI_REPLACETARGET, 0UL, "");
    trimming_ = false;
}

void ScintillaEditor::loadText(const QString& text)
{
    loading_ = true;
    editedLine_ = -1;
    // Only the first line feed decides the mode. If a carriage return comes right before it, the
    // text is treated as CRLF; otherwise as LF. "a\r\nb" stays Windows, "a\nb\r\n" becomes Unix,
    // and text without any line feed gets Windows.
    const qsizetype crlf = text.indexOf(QStringLiteral("\r\n"));
    const qsizetype lf = text.indexOf(u'\n');
    if (lf >= 0 && (crlf < 0 || crlf + 1 != lf))
        setEolMode(QsciScintilla::EolUnix);
    else
        setEolMode(QsciScintilla::EolWindows);
    setText(text);
    // Resetting the undo history and the modified flag makes the loaded text the clean starting
    // state, so undo cannot return to the previous contents.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setModified(false);
    loading_ = false;
    // Bookmark handles and all markers are cleared after setText, which drops the old document's
    // bookmarks and changed-line marks.
    bookmarkHandles_.clear();
    lastBookmarkHandle_ = -1;
    markerDeleteAll();
}

void ScintillaEditor::markChangedLines(int position, int modificationType, int linesAdded)
{
    if (loading_ || !(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    const int first = int(SendScintilla(SCI_LINEFROMPOSITION, position));
    for (int line = first; line <= first + std::max(linesAdded, 0); ++line)
        if (!(markersAtLine(line) & (1 << kMarkerChanged)))
            markerAdd(line, kMarkerChanged);
}

void ScintillaEditor::insertAt(int line, int column, const QString& text)
{
    QsciScintilla::insertAt(text, line, column);
}

int ScintillaEditor::caretLine() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return line;
}

int ScintillaEditor::caretColumn() const
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    return index;
}

void ScintillaEditor::setCaret(int line, int column)
{
    setCursorPosition(line, column);
    ensureLineVisible(line);
}

QString ScintillaEditor::lineBreak() const
{
    switch (eolMode()) {
    case QsciScintilla::EolUnix: return QStringLiteral("\n");
    case QsciScintilla::EolMac: return QStringLiteral("\r");
    default: return QStringLiteral("\r\n");
    }
}

void ScintillaEditor::addBookmark(int line)
{
    // Refuses a second bookmark on the same line, so at most one handle per line is kept.
    if (bookmarkLines().contains(line))
        return;
    // The handle is kept rather than the line, because markerLine follows the marker when lines
    // are inserted or deleted above it.
    bookmarkHandles_.append(markerAdd(line, kMarkerBookmark));
}

void ScintillaEditor::removeBookmark(int line)
{
    // Deletes the first handle found on the line; addBookmark keeps that to one handle per line.
    for (int i = 0; i < bookmarkHandles_.size(); ++i) {
        if (markerLine(bookmarkHandles_[i]) == line) {
            markerDeleteHandle(bookmarkHandles_[i]);
            bookmarkHandles_.removeAt(i);
            return;
        }
    }
}

QList<int> ScintillaEditor::bookmarkLines() const
{
    QList<int> out;
    for (int h : bookmarkHandles_) {
        // A handle whose marker no longer exists gives a negative line and is skipped.
        const int l = markerLine(h);
        if (l >= 0)
            out.append(l);
    }
    return out;
}

void ScintillaEditor::clearBookmarks()
{
    markerDeleteAll(kMarkerBookmark);
    bookmarkHandles_.clear();
}

void ScintillaEditor::setHighlightedBookmarkLine(int line)
{
    // At most one line carries this marker; a negative line only clears it.
    markerDeleteAll(kMarkerLastBookmark);
    if (line >= 0)
        markerAdd(line, kMarkerLastBookmark);
}

int ScintillaEditor::textLengthInBytes() const
{
    return int(SendScintilla(SCI_GETLENGTH));
}

int ScintillaEditor::selectedLengthInBytes() const
{
    // The values are byte offsets in the UTF-8 buffer, so a selected "é" counts as 2.
    return int(SendScintilla(SCI_GETSELECTIONEND) - SendScintilla(SCI_GETSELECTIONSTART));
}

void ScintillaEditor::markAll(const QByteArray& word, std::initializer_list<int> indicators, long skipPosition)
{
    const long length = SendScintilla(SCI_GETLENGTH);
    SendScintilla(SCI_SETSEARCHFLAGS, SCFIND_WHOLEWORD);
    QList<std::pair<long, long>> found;
    long from = 0;
    // Each search starts again at the end of the previous match. An empty match moves on by one
    // byte instead, so the loop always advances. Matches are collected first, and only then is
    // each indicator filled over all of them in turn.
    while (from < length) {
        SendScintilla(SCI_SETTARGETSTART, from);
        SendScintilla(SCI_SETTARGETEND, length);
        const long start = SendScintilla(SCI_SEARCHINTARGET, uintptr_t(word.size()), word.constData());
        if (start < 0)
            break;
        const long end = SendScintilla(SCI_GETTARGETEND);
        // The match that starts at skipPosition is left unmarked; -1 never matches a start, so it
        // marks every occurrence.
        if (start != skipPosition)
            found.append({start, end - start});
        from = end > start ? end : start + 1;
    }
    for (int indicator : indicators) {
        SendScintilla(SCI_SETINDICATORCURRENT, indicator);
        for (const auto& [start, size] : found)
            SendScintilla(SCI_INDICATORFILLRANGE, start, size);
    }
}

void ScintillaEditor::highlightWords()
{
    // The marks of a tab in the background are set when it comes to the front: a whole-text search in every
    // restored tab would only delay the start.
    if (!isVisible()) {
        // The flag lets showEvent restart the timer once the tab is shown.
        wordsWaitForShow_ = true;
        return;
    }
    wordsWaitForShow_ = false;
    const long length = SendScintilla(SCI_GETLENGTH);
    // All four indicators are cleared over the whole text before re-marking, so marks from an
    // earlier caret position do not remain.
    for (int ind : {kIndicatorWordFill, kIndicatorWordFrame, kIndicatorNameFore, kIndicatorNameBack}) {
        SendScintilla(SCI_SETINDICATORCURRENT, ind);
        SendScintilla(SCI_INDICATORCLEARRANGE, 0, length);
    }
    markAll(QByteArrayLiteral("Mervalind"), {kIndicatorNameFore, kIndicatorNameBack}, -1);

    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    // With onlyWordCharacters true, a caret outside any word gives end == start, and the method
    // stops after marking the name.
    const long start = SendScintilla(SCI_WORDSTARTPOSITION, pos, true);
    const long end = SendScintilla(SCI_WORDENDPOSITION, pos, true);
    if (end <= start)
        return;
    // The extra byte holds the terminating NUL that SCI_GETTEXTRANGE writes.
    QByteArray buffer(int(end - start) + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
    const QByteArray word = QByteArray(buffer.constData()).trimmed();
    if (word.isEmpty())
        return;
    // Using start as the skip position leaves the word under the caret unmarked; only its other
    // occurrences get the fill and the frame.
    markAll(word, {kIndicatorWordFill, kIndicatorWordFrame}, start);
}

void ScintillaEditor::showEvent(QShowEvent* event)
{
    QsciScintilla::showEvent(event);
    // The deferred marking runs through the timer, 100 ms after the tab appears, rather than
    // directly inside the show event.
    if (wordsWaitForShow_)
        wordTimer_.start();
}
