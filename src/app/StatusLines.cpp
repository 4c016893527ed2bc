/*
 * Builds the two status rows beneath the editors as a vertical stack of horizontal rows made
 * mostly of sunken, framed labels, and fills the first row from the current document each time
 * showDocument is called. Translatable texts get their English wording at once and are also
 * registered with the caption registry under the given owner, whose callbacks rewrite the widgets
 * when the language changes. The bookmark buttons forward clicks to the DocumentTabs captured by
 * reference, so that object has to stay alive as long as this widget. Features append their own
 * widgets to the second row through addField.
 */
#include "app/StatusLines.h"

#include "app/ScintillaEditor.h"
#include "app/SlideOutPanel.h"
#include "core/Language.h"
#include "documents/Documents.h"
#include "settings/Captions.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared look of every status field: the minimum width stops an empty field from collapsing, and
// the object name is what style sheets and findChild can match on.
QLabel* statusField(const QString& name, int minWidth, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(minWidth);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    return l;
}

}  // namespace

StatusLines::StatusLines(CaptionRegistry& captions, const void* captionOwner, DocumentTabs& documents, QWidget* parent)
    : QWidget(parent)
{
    // Works through the generic "text" property, so it serves QLabel and QToolButton alike; the
    // suffix (":" after "Bookmarks") is handed to the registry too, so the translated text keeps
    // it.
    auto caption = [&](QWidget* widget, int line, const char* english, const QString& suffix = {}) {
        widget->setProperty("text", QString::fromUtf8(english) + suffix);
        captions.add(captionOwner, line, suffix, [widget](const QString& t) { widget->setProperty("text", t); });
    };

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 1, 2, 1);
    v->setSpacing(1);

    lowerLine_ = new QWidget(this);
    lowerLine_->setObjectName(QStringLiteral("lowerLine"));
    auto* h1 = new QHBoxLayout(lowerLine_);
    h1->setContentsMargins(0, 0, 0, 0);
    caretFirst_ = statusField(QStringLiteral("caretLine"), 50, lowerLine_);
    caretSecond_ = statusField(QStringLiteral("caretColumn"), 40, lowerLine_);
    // English tooltips until the registry delivers the translated hints below.
    caretFirst_->setToolTip(QStringLiteral("Line"));
    caretSecond_->setToolTip(QStringLiteral("Column"));
    captions.add(captionOwner, Lang::CaretLineHint, [this](const QString& t) { caretFirst_->setToolTip(t); });
    captions.add(captionOwner, Lang::CaretColumnHint, [this](const QString& t) { caretSecond_->setToolTip(t); });
    linesLabel_ = statusField(QStringLiteral("lineCount"), 70, lowerLine_);
    sizeLabel_ = statusField(QStringLiteral("textSize"), 80, lowerLine_);
    changedLabel_ = statusField(QStringLiteral("changedMarker"), 70, lowerLine_);
    pathLabel_ = statusField(QStringLiteral("fullPath"), 200, lowerLine_);
    // Ignored lets a long path shrink instead of widening the window; together with stretch 1
    // below, the path takes whatever room the other fields leave.
    pathLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    selectionLabel_ = statusField(QStringLiteral("selection"), 110, lowerLine_);
    // Left to right in this order, with the path and then the selection last.
    for (QLabel* l : {caretFirst_, caretSecond_, linesLabel_, sizeLabel_, changedLabel_})
        h1->addWidget(l);
    h1->addWidget(pathLabel_, 1);
    h1->addWidget(selectionLabel_);

    lowerLine2_ = new QWidget(this);
    lowerLine2_->setObjectName(QStringLiteral("lowerLine2"));
    auto* h2 = new QHBoxLayout(lowerLine2_);
    h2->setContentsMargins(0, 0, 0, 0);
    h2->setSpacing(2);
    dialogLabel_ = statusField(QStringLiteral("dialogHeader"), 300, lowerLine2_);
    h2->addWidget(dialogLabel_, 1);
    noticeLabel_ = new QLabel(lowerLine2_);
    noticeLabel_->setObjectName(QStringLiteral("notice"));
    noticeLabel_->setStyleSheet(QStringLiteral("color: #c06000;"));
    h2->addWidget(noticeLabel_);
    auto* bookmarkTitle = new QLabel(lowerLine2_);
    caption(bookmarkTitle, Lang::Bookmarks, "Bookmarks", QStringLiteral(":"));
    h2->addWidget(bookmarkTitle);
    // Holds the Del button first, then the numbered buttons in the order they are added.
    bookmarkPanel_ = new SlideOutPanel(229, 8000, lowerLine2_);
    bookmarkPanel_->setObjectName(QStringLiteral("bookmarkPanel"));
    h2->addWidget(bookmarkPanel_);
    auto* del = new QToolButton(bookmarkPanel_);
    del->setObjectName(QStringLiteral("bookmark.del"));
    caption(del, Lang::BookmarksDelete, "Del");
    del->setAutoRaise(true);
    connect(del, &QToolButton::clicked, this, [&documents] { documents.deleteBookmarks(); });
    bookmarkPanel_->addButton(del);
    // n is captured by value, so each button keeps its own number; the object names run from
    // "bookmark.1" to "bookmark.9".
    for (int n = 1; n <= 9; ++n) {
        auto* b = new QToolButton(bookmarkPanel_);
        b->setObjectName(QStringLiteral("bookmark.%1").arg(n));
        b->setText(QString::number(n));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [&documents, n] { documents.goToBookmark(n); });
        bookmarkPanel_->addButton(b);
    }

    v->addWidget(lowerLine_);
    v->addWidget(lowerLine2_);
}

// An empty text hides the label, so the notice takes no room in the row.
void StatusLines::showNotice(const QString& text)
{
    noticeLabel_->setText(text);
    noticeLabel_->setVisible(!text.isEmpty());
}

void StatusLines::setLinesVisible(bool first, bool second)
{
    lowerLine_->setVisible(first);
    lowerLine2_->setVisible(second);
}

// With no current tab (index below zero) or no editor, every first-row field is cleared, while the
// dialog header keeps its old text.
void StatusLines::showDocument(const DocumentTabs& documents, const ScintillaEditor* e, const QString& dialogCaption)
{
    const int i = documents.current();
    if (i < 0 || !e) {
        for (QLabel* l :
             {caretFirst_, caretSecond_, linesLabel_, sizeLabel_, changedLabel_, pathLabel_, selectionLabel_})
            l->clear();
        return;
    }
    // Line first, column second, after a tab change and after a caret move alike.
    caretFirst_->setText(QString::number(e->caretLine() + 1));
    caretSecond_->setText(QString::number(e->caretColumn() + 1));
    linesLabel_->setText(QStringLiteral("L: %1").arg(e->lines()));
    sizeLabel_->setText(QStringLiteral("S: %1").arg(e->textLengthInBytes()));
    changedLabel_->setText(documents.changedMarker(i));
    // Native separators, so the path shows backslashes on Windows.
    pathLabel_->setText(QDir::toNativeSeparators(documents.EDITS[i].fullName()));
    if (e->hasSelectedText()) {
        int lineFrom, indexFrom, lineTo, indexTo;
        e->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        selectionLabel_->setText(
            QStringLiteral("Sel-%1-%2-%3").arg(lineFrom + 1).arg(lineTo + 1).arg(e->selectedLengthInBytes()));
    } else {
        selectionLabel_->clear();
    }
    dialogLabel_->setText(dialogCaption);
}

// The field lands after the bookmark panel; the cast holds because the constructor gave the second
// row a QHBoxLayout.
void StatusLines::addField(QWidget* field)
{
    field->setParent(lowerLine2_);
    static_cast<QHBoxLayout*>(lowerLine2_->layout())->addWidget(field);
}
