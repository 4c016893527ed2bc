/*
 * Drives QScintilla's autocompletion list for one bound editor at a time from a sorted word list
 * that may be built lazily from a source function. An event filter on the bound editor and its
 * viewport turns Ctrl+Space into open() and, while the list is active, unmodified Right and Left
 * into KeyNextChar and KeyPrevChar; the editor's SCN_CHARADDED signal refilters after each typed
 * character. Each path ends in show(), which keeps the words beginning with the current word,
 * ignoring case, and hands them to Scintilla as a newline-separated list, or cancels the list when
 * none match.
 */
#include "language/widgets/GothicCompletion.h"

#include "language/TextStepping.h"
#include "language/WordLists.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QSet>

namespace {

// The word that ends at the caret.
QString wordBeforeCaret(QsciScintilla& editor)
{
    const long pos = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // The bytes from line start to caret are cut to their exact length before decoding.
    const QString before = QString::fromUtf8(editor.bytes(int(start), int(pos)).left(pos - start));
    // Scans back over word characters within the caret's line only; a caret right after a non-word
    // character gives an empty word, which every completion word matches.
    qsizetype from = before.size();
    while (from > 0 && IsWordChar(before[from - 1]))
        --from;
    return before.mid(from);
}

}  // namespace

GothicCompletion::GothicCompletion(QObject* parent) : QObject(parent) {}

// Keywords enter in lower case, constants and objects as written, with no check against each
// other. The upper-cased set only filters help-list names: a name is added when no earlier word or
// help name equals it ignoring case, and empty names are skipped. Example: keyword "IF" adds "if";
// a help item "If" is then skipped, and "Hero" listed twice is added once.
QStringList GothicCompletion::BuildCompletionWords(const QStringList& keywords, const QStringList& constants,
                                                   const QStringList& objects, const THelpList* helpList)
{
    QStringList words;
    // Counts every source, an upper bound since help names may be dropped.
    const qsizetype total =
        keywords.size() + constants.size() + objects.size() + (helpList ? qsizetype(helpList->ITEMS.size()) : 0);
    words.reserve(total);
    QSet<QString> upper;
    upper.reserve(total);
    for (const QString& k : keywords) {
        words << k.toLower();
        upper.insert(k.toUpper());
    }
    for (const QStringList* list : {&constants, &objects}) {
        for (const QString& w : *list) {
            words << w;
            upper.insert(w.toUpper());
        }
    }
    if (helpList) {
        for (const THelpItem& item : helpList->ITEMS) {
            if (item.THIRD.isEmpty())
                continue;
            const qsizetype before = upper.size();
            upper.insert(item.THIRD.toUpper());
            if (upper.size() != before)
                words << item.THIRD;
        }
    }
    SortWords(words);
    return words;
}

QStringList GothicCompletion::CompletionWordsFromDataFolder(const QString& dataFolder, const THelpList* helpList)
{
    const QDir dir(dataFolder);
    // Constants and objects come from two fixed file names inside the data folder, keywords from
    // ScriptKeywords.
    return BuildCompletionWords(ScriptKeywords(), ReadWordList(dir.filePath(FILENAMEWORDSCONSTANTS)),
                                ReadWordList(dir.filePath(FILENAMEWORDSOBJECTS)), helpList);
}

void GothicCompletion::setWords(const QStringList& words)
{
    // Drops any pending source, so a later words() call cannot overwrite these words.
    words_ = words;
    source_ = nullptr;
}

void GothicCompletion::setWordSource(std::function<QStringList()> source)
{
    // Clearing now means an old list is never shown after a new source is set; the new words
    // appear on the first words() call.
    words_.clear();
    source_ = std::move(source);
}

void GothicCompletion::buildWords()
{
    // With no pending source words_ is kept, so each source runs at most once.
    if (!source_)
        return;
    // Taken out first: the source may set a newer one while it runs (the symbol database coming in).
    const std::function<QStringList()> source = std::move(source_);
    source_ = nullptr;
    // If the source set a newer source while running, its own result is still stored here, and the
    // newer source replaces it at the next call.
    words_ = source();
}

const QStringList& GothicCompletion::words()
{
    // Building first means callers get the words of the latest source.
    buildWords();
    return words_;
}

void GothicCompletion::bind(QsciScintilla* editor)
{
    // Rebinding the same editor changes nothing; otherwise the old editor's list is cancelled, its
    // filters removed and its connection dropped before the new editor is hooked. word_ and shown_
    // are cleared because they described the former editor.
    if (editor_ == editor)
        return;
    if (editor_) {
        editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        editor_->removeEventFilter(this);
        editor_->viewport()->removeEventFilter(this);
        disconnect(charAdded_);
    }
    editor_ = editor;
    word_.clear();
    shown_.clear();
    if (!editor)
        return;
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    // The added character is ignored; charAdded rereads the word from the editor instead.
    charAdded_ = connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, [this](int) { charAdded(); });
}

bool GothicCompletion::isOpen() const
{
    // Asks Scintilla directly, so a list Scintilla closed by itself reads as closed.
    return editor_ && editor_->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0;
}

bool GothicCompletion::open()
{
    if (!editor_)
        return false;
    word_ = wordBeforeCaret(*editor_);
    return show();
}

bool GothicCompletion::show()
{
    // Needs a bound editor; every caller checks editor_ first, directly or through isOpen.
    QsciScintilla& ed = *editor_;
    shown_.clear();
    for (const QString& w : words())
        if (w.startsWith(word_, Qt::CaseInsensitive))
            shown_ << w;
    if (shown_.isEmpty()) {
        ed.SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL);
        return false;
    }
    // At least 1 so the division below cannot divide by zero. The width goes to Scintilla in
    // characters: 262 pixels over an average of 7 gives 37.
    const int averageWidth = std::max(1, QFontMetrics(ed.font()).averageCharWidth());
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, long('\n'));
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, true);
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
                     QsciScintillaBase::SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, QsciScintillaBase::SC_ORDER_PERFORMSORT);
    // Autohide off keeps the list open even when nothing in it matches; drop-rest-of-word off
    // keeps the text after the caret when a word is chosen.
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, false);
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETDROPRESTOFWORD, false);
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, kVisibleLines);
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXWIDTH, kWidthPixels / averageWidth);
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSTOPS, 0UL, "()[].");
    const QByteArray list = shown_.join(u'\n').toUtf8();
    // The word's UTF-8 byte count tells Scintilla how many bytes before the caret form the typed
    // part that a chosen word replaces.
    ed.SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(word_.toUtf8().size()),
                     list.constData());
    return true;
}

void GothicCompletion::charAdded()
{
    // Typing only refilters a list that is already open; it never opens one.
    if (!isOpen())
        return;
    word_ = wordBeforeCaret(*editor_);
    show();
}

void GothicCompletion::KeyNextChar()
{
    if (!editor_)
        return;
    QsciScintilla& ed = *editor_;
    const long pos = ed.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = ed.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long lineEnd = ed.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (pos >= lineEnd)
        return;  // nothing follows on this line
    // Stepping by a whole character takes a multi-byte character in full before it is decoded and
    // appended.
    const long next = ed.SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, pos);
    word_ += QString::fromUtf8(ed.bytes(int(pos), int(next)).left(next - pos));
    // The caret moves past the taken character so the bytes before it stay in step with word_.
    ed.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, next);
    show();
}

void GothicCompletion::KeyPrevChar()
{
    // With an empty word there is nothing to give back, so the caret stays put.
    if (!editor_ || word_.isEmpty())
        return;
    QsciScintilla& ed = *editor_;
    const long pos = ed.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    ed.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, ed.SendScintilla(QsciScintillaBase::SCI_POSITIONBEFORE, pos));
    // One character, not one UTF-16 unit: a character outside the basic plane is two units.
    const qsizetype cut = word_.size() >= 2 && word_.back().isLowSurrogate() ? 2 : 1;
    word_.chop(cut);
    show();
}

bool GothicCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && editor_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Space also works on an open list, recomputing the word from the caret.
            open();
            return true;
        }
        // The keypad modifier is masked so number-pad arrows count too; any other modifier, such
        // as Shift for selecting, lets the key through to the editor.
        if (isOpen() && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (key->key() == Qt::Key_Right) {
                KeyNextChar();
                return true;
            }
            if (key->key() == Qt::Key_Left) {
                KeyPrevChar();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
