/*
 * Serves hover hints and Ctrl-links for any number of attached QScintilla editors through one
 * event filter on each editor and its viewport. A mouse move over a viewport records the editor
 * and point, hides any hint and restarts the one-second single-shot hint timer. When that timer
 * fires, TimerHintTimer reads the word under the stored point, asks BuildHoverHint for text and
 * size, and shows one shared frameless label near the pointer; the twenty-second hide timer takes
 * it down again. With Ctrl held, moves run testLink, which underlines a help-list word with
 * indicator kLinkIndicator and records its index, and a Ctrl+left click reruns the test and hands
 * that index to openDefinition.
 */
#include "language/widgets/EditorLookup.h"

#include "language/LookupTexts.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

// The three tables are held by reference, so they must outlive this object. Both timers are
// single-shot; because every mouse move restarts the hint timer, a hint only appears after a full
// second without movement.
EditorLookup::EditorLookup(const THelpList& helpList, const TDescriptions& descriptions, const LanguageText& language,
                           QObject* parent)
    : QObject(parent), helpList_(helpList), descriptions_(descriptions), language_(language)
{
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(1000);
    hintHideTimer_.setSingleShot(true);
    hintHideTimer_.setInterval(20000);
    connect(&hintTimer_, &QTimer::timeout, this, &EditorLookup::TimerHintTimer);
    connect(&hintHideTimer_, &QTimer::timeout, this, &EditorLookup::TimerHintHideTimer);
}

EditorLookup::~EditorLookup()
{
    // The hint label is created without a parent, so this destructor is its only owner.
    delete hintWindow_;
}

void EditorLookup::attach(QsciScintilla* editor)
{
    // Attaching twice is ignored, so each editor gets its filters and indicator setup once and
    // editors_ holds no duplicates.
    if (!editor || editors_.contains(editor))
        return;
    editors_.append(editor);
    // Mouse tracking makes the viewport send MouseMove without a pressed button, which the hover
    // hint depends on.
    editor->viewport()->setMouseTracking(true);
    editor->viewport()->installEventFilter(this);
    // The filter on the editor widget itself lets key events reach eventFilter; the KeyRelease
    // case there does not require the viewport.
    editor->installEventFilter(this);
    // The link indicator is a plain underline in light blue; testLink fills it over one word and
    // clearLink wipes it across the whole document.
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, kLinkIndicator, QsciScintillaBase::INDIC_PLAIN);
    editor->SendScintilla(QsciScintillaBase::SCI_INDICSETFORE, kLinkIndicator, QColor(90, 150, 255));
}

void EditorLookup::detach(QsciScintilla* editor)
{
    editors_.removeAll(editor);
    // Also drops entries whose QPointer went null when their editor was destroyed, so the list
    // does not keep stale slots.
    editors_.removeAll(nullptr);
    if (editor) {
        editor->viewport()->removeEventFilter(this);
        editor->removeEventFilter(this);
    }
}

QsciScintilla* EditorLookup::editorOf(QObject* watched) const
{
    // Matches either the editor or its viewport, since filters sit on both; an object of no
    // attached editor gives nullptr, and eventFilter then passes its event on untouched.
    for (const QPointer<QObject>& e : editors_) {
        // An editor whose own destructor has run is no QsciScintilla any more (its children are being deleted
        // and still send events): it is left alone rather than cast.
        auto* editor = qobject_cast<QsciScintilla*>(e.data());
        if (editor && (watched == editor || watched == editor->viewport()))
            return editor;
    }
    return nullptr;
}

bool EditorLookup::hintVisible() const
{
    return hintWindow_ && hintWindow_->isVisible();
}

void EditorLookup::hideHint()
{
    if (hintVisible())
        hintWindow_->hide();
}

QString EditorLookup::wordAtPoint(QsciScintilla& editor, const QPoint& at, long* from, long* to)
{
    // The close lookup gives a negative position when the point is not near text, so blank space
    // yields an empty word.
    const long pos = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());
    if (pos < 0)
        return {};
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long lineStart = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    // Cut to exactly the line's byte count so only the line itself is decoded.
    const QByteArray bytes = editor.bytes(int(lineStart), int(lineEnd)).left(lineEnd - lineStart);
    const QString text = QString::fromUtf8(bytes);
    qsizetype start = -1;
    // The position inside the line is turned from bytes into characters by decoding the bytes
    // before it and counting them. Example: line "é foo" with the point at byte 5 gives character
    // 4; if WordAt returns "foo" at index 2, from is lineStart+3 and to is lineStart+6.
    const QString word = WordAt(text, QString::fromUtf8(bytes.left(pos - lineStart)).size(), &start);
    // from and to are written only when a word is found.
    if (!word.isEmpty()) {
        const long begin = lineStart + long(text.left(start).toUtf8().size());
        if (from)
            *from = begin;
        if (to)
            *to = begin + long(word.toUtf8().size());
    }
    return word;
}

void EditorLookup::TimerHintTimer()
{
    // Both timers are stopped and any tooltip or older hint removed first, so each firing starts
    // clean even when it returns early.
    hintTimer_.stop();
    hintHideTimer_.stop();
    QToolTip::hideText();
    hideHint();
    QsciScintilla* editor = hoverEditor_;
    // hoverEditor_ is a QPointer, so an editor destroyed during the wait reads as null; the stored
    // point is also checked against the viewport's current rectangle.
    if (!editor || !editor->viewport()->rect().contains(hoverPoint_))
        return;
    const QString word = wordAtPoint(*editor, hoverPoint_);
    if (word.isEmpty())
        return;
    if (beforeLookup)
        beforeLookup();
    // An empty text from BuildHoverHint shows nothing; its width and height size the label.
    const HoverHint hint = BuildHoverHint(helpList_, descriptions_, word, language_);
    if (hint.text.isEmpty())
        return;
    if (!hintWindow_) {
        // The hint must never take the pointer from the editor: a window under the pointer would make the
        // editor see the mouse leave and hide the hint again at once.
        hintWindow_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        hintWindow_->setAttribute(Qt::WA_TransparentForMouseEvents);
        hintWindow_->setObjectName(QStringLiteral("hintWindow"));
        hintWindow_->setWordWrap(true);
        hintWindow_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        hintWindow_->setMargin(6);
        // The tooltip palette with an auto-filled background gives the label a tooltip look.
        hintWindow_->setPalette(QToolTip::palette());
        hintWindow_->setAutoFillBackground(true);
        hintWindow_->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    hintWindow_->setText(hint.text);
    // Placed 12 pixels right of and 18 below the pointer, in global coordinates; a pointer at
    // viewport (100, 40) puts the label's top-left at the global point of (112, 58).
    hintWindow_->setGeometry(
        QRect(editor->viewport()->mapToGlobal(hoverPoint_ + QPoint(12, 18)), QSize(hint.width, hint.height)));
    hintWindow_->show();
    // Started only after show(), so each hint gets its full twenty seconds.
    hintHideTimer_.start();
}

// Stopping the already fired single-shot timer also leaves it idle when this is called directly.
void EditorLookup::TimerHintHideTimer()
{
    hideHint();
    hintHideTimer_.stop();
}

// Clears the previous underline first, so at most one word per editor is underlined, then looks
// the word up in the help list and, on a hit, underlines its byte range and shows a pointing hand.
bool EditorLookup::testLink(QsciScintilla& editor, const QPoint& at)
{
    long from = 0, to = 0;
    const QString word = wordAtPoint(editor, at, &from, &to);
    clearLink(editor);
    if (word.isEmpty())
        return false;
    if (beforeLookup)
        beforeLookup();
    // A negative index means the help list has no such item, and that negative value is what
    // mouseLinkIndex() then reports.
    mouseLinkIndex_ = helpList_.GetHelpListItemIndex(word);
    if (mouseLinkIndex_ < 0)
        return false;
    editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kLinkIndicator);
    // The fill takes a start and a length, hence to - from, both in bytes as wordAtPoint gives
    // them.
    editor.SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, from, to - from);
    editor.viewport()->setCursor(Qt::PointingHandCursor);
    return true;
}

void EditorLookup::clearLink(QsciScintilla& editor)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kLinkIndicator);
    // Clears over the whole document length rather than the last range, so no underline survives
    // whatever changed between calls.
    editor.SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                         editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    editor.viewport()->unsetCursor();
}

// Consumes only a Ctrl+left click that opened a definition; every other event goes on to
// QObject::eventFilter, so the editor keeps its normal behaviour.
bool EditorLookup::eventFilter(QObject* watched, QEvent* event)
{
    QsciScintilla* editor = editorOf(watched);
    if (!editor)
        return QObject::eventFilter(watched, event);
    const bool onViewport = watched == editor->viewport();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (onViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            hoverEditor_ = editor;
            // Viewport coordinates, as wordAtPoint and the hint placement expect.
            hoverPoint_ = mouse->position().toPoint();
            hideHint();
            hintTimer_.start();
            // The underline follows the modifiers of each move: with Ctrl it is retested at the
            // new point, without Ctrl it is cleared.
            if (mouse->modifiers() & Qt::ControlModifier)
                testLink(*editor, hoverPoint_);
            else
                clearLink(*editor);
        }
        break;
    case QEvent::Leave:
        if (onViewport) {
            hintTimer_.stop();
            hideHint();
            clearLink(*editor);
        }
        break;
    case QEvent::KeyRelease:
        // Releasing Ctrl removes the underline at once instead of at the next mouse move.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            clearLink(*editor);
        break;
    case QEvent::MouseButtonPress:
        if (onViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const Qt::KeyboardModifiers mods = mouse->modifiers();
            if (mouse->button() == Qt::LeftButton && (mods & Qt::ControlModifier) && !(mods & Qt::ShiftModifier) &&
                !(mods & Qt::AltModifier)) {
                // The word under the click decides, not an older test elsewhere.
                if (testLink(*editor, mouse->position().toPoint()) && openDefinition) {
                    // The underline and hand cursor go before openDefinition runs; returning true
                    // keeps the editor from also handling the click.
                    clearLink(*editor);
                    openDefinition(mouseLinkIndex_);
                    return true;
                }
            }
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
