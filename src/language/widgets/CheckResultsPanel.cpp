/*
 * Shows the shared SyntaxResults text in a read-only Scintilla editor and passes the panel's
 * actions to callbacks set by its owner. showLines replaces the text and marks a search term with
 * indicator kMarkIndicator, marks reads those marks back, and a double-click goes through openLine
 * to openAt. The placeholder caption is written only while idle_ is set, so after the first
 * showLines or showNow a language change leaves the results alone.
 */
#include "language/widgets/CheckResultsPanel.h"

#include "language/checks/SyntaxResults.h"
#include "language/widgets/EditorSearch.h"
#include "language/widgets/LanguageWidgetLines.h"
#include "widgets/ToolWindow.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kAdvancedLine = 749;

}  // namespace

CheckResultsPanel::CheckResultsPanel(const SyntaxResults& results, CaptionRegistry& captions,
                                     const LanguageText& language, QWidget* parent)
    : QWidget(parent), results_(results), captions_(captions)
{
    editor_ = new QsciScintilla(this);
    editor_->setObjectName(QStringLiteral("checkResults"));
    editor_->setUtf8(true);
    editor_->setReadOnly(true);
    editor_->setWrapMode(QsciScintilla::WrapNone);
    // Hides all three margins, then gives margin 1 four pixels as a gap between the edge and the
    // text.
    for (int margin = 0; margin < 3; ++margin)
        editor_->setMarginWidth(margin, 0);
    editor_->setMarginWidth(1, 4);
    // Hit lines keep the tabs of the script; four columns each keeps them readable.
    editor_->setTabWidth(4);
    editor_->setCaretLineVisible(true);
    // The scroll width starts at one pixel and grows with the widest line shown, so the horizontal
    // bar fits the results.
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    // A fully opaque box drawn under the text, so marked characters stay readable over it.
    editor_->indicatorDefine(QsciScintilla::FullBoxIndicator, kMarkIndicator);
    editor_->setIndicatorForegroundColor(QColor(184, 134, 11), kMarkIndicator);
    editor_->SendScintilla(QsciScintillaBase::SCI_INDICSETALPHA, kMarkIndicator, 255);
    editor_->SendScintilla(QsciScintillaBase::SCI_INDICSETOUTLINEALPHA, kMarkIndicator, 255);
    editor_->setIndicatorDrawUnder(true, kMarkIndicator);
    connect(editor_, &QsciScintilla::SCN_DOUBLECLICK, this, [this](int, int line, int) { openLine(line); });
    // Until the first check or search the panel says what it is for.
    ToolWindows::bindCaption(captions_, language, this, Lang::ResultsPlaceholder,
                             "Results of syntax checks and searches appear here.", [this](const QString& t) {
                                 if (idle_)
                                     editor_->setText(t);
                             });

    QPushButton* closeButton =
        ToolWindows::button(this, captions_, language, Lang::CloseToolWindow, "Close", "closeResults");
    QPushButton* advancedButton =
        ToolWindows::button(this, captions_, language, kAdvancedLine, "Advanced", "advancedCheck");
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (close)
            close();
    });
    connect(advancedButton, &QPushButton::clicked, this, [this] {
        if (advanced)
            advanced();
    });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(closeButton);
    buttons->addWidget(advancedButton);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_, 1);
    layout->addLayout(buttons);
}

CheckResultsPanel::~CheckResultsPanel()
{
    // Drops the captions registered with this panel as owner, whose setters capture this, so the
    // registry does not call them after the panel is gone.
    captions_.removeOwner(this);
}

void CheckResultsPanel::showLines(const QString& highlight)
{
    idle_ = false;
    const QString text = results_.text();
    editor_->setText(text);
    editor_->SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, kMarkIndicator);
    // Clears the mark indicator over the whole document before the new marks are set.
    editor_->SendScintilla(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0UL,
                           editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    if (highlight.isEmpty())
        return;
    // The occurrences in text order, converted to the editor's byte positions in one walk.
    qsizetype done = 0;
    qsizetype bytes = 0;
    for (qsizetype at = text.indexOf(highlight, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(highlight, at + highlight.size(), Qt::CaseInsensitive)) {
        bytes += EditorSearch::utf8Position(QStringView(text).mid(done), at - done);
        const qsizetype length = EditorSearch::utf8Position(QStringView(text).mid(at), highlight.size());
        editor_->SendScintilla(QsciScintillaBase::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(bytes),
                               static_cast<long>(length));
        done = at;
    }
}

void CheckResultsPanel::showNow(const QString& line)
{
    idle_ = false;
    editor_->setText(line);
    editor_->repaint();
}

std::vector<std::pair<int, int>> CheckResultsPanel::marks() const
{
    std::vector<std::pair<int, int>> out;
    const long length = editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    long pos = 0;
    while (pos < length) {
        if (editor_->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kMarkIndicator, pos)) {
            int line = 0, index = 0;
            editor_->lineIndexFromPosition(int(pos), &line, &index);
            out.emplace_back(line, index);
        }
        const long end = editor_->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, kMarkIndicator, pos);
        // INDICATOREND gives the end of the stretch with the same indicator value, marked or not,
        // so each stretch is visited once and only marked ones are recorded; pos + 1 keeps the
        // loop moving when the end does not advance.
        pos = end > pos ? end : pos + 1;
    }
    return out;
}

void CheckResultsPanel::openLine(int line)
{
    // A line without a target item, or a panel whose openAt is unset, does nothing.
    if (const auto item = results_.target(line); item && openAt)
        openAt(item->FILENAMEPATH, item->LINE);
}
