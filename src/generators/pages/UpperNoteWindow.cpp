/*
 * A stay-on-top dialog that collects an author and a note for the comment block that opens a
 * script file. Its title, labels and buttons get their text through context_.caption callbacks,
 * and the destructor unregisters them by removing this window as owner. Create passes both fields,
 * two fallback texts and context_.identity to UpperNoteLines, inserts the result through
 * context_.insertLines and hides the dialog. Cancel only hides it, which keeps the entries for the
 * next showing.
 */
#include "generators/pages/UpperNoteWindow.h"

#include "generators/DialogGenerator.h"
#include "generators/GeneratorLines.h"
#include "settings/Captions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

UpperNoteWindow::UpperNoteWindow(const GeneratorContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("upperNoteWindow"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    context_.caption(this, GenLang::UpperNote, [this](const QString& t) { setWindowTitle(t); });

    auto* grid = new QGridLayout(this);
    auto* createdByLabel = new QLabel(this);
    auto* noteLabel = new QLabel(this);
    createdBy_ = PageWidgets::textField(QStringLiteral("createdBy"), QString(), this);
    note_ = PageWidgets::textField(QStringLiteral("note"), QString(), this);
    createdBy_->setMinimumWidth(320);
    context_.caption(this, GenLang::UpperNoteCreatedBy,
                     [createdByLabel](const QString& t) { createdByLabel->setText(t); });
    context_.caption(this, GenLang::UpperNoteNote, [noteLabel](const QString& t) { noteLabel->setText(t); });
    grid->addWidget(createdByLabel, 0, 0);
    grid->addWidget(createdBy_, 0, 1);
    grid->addWidget(noteLabel, 1, 0);
    grid->addWidget(note_, 1, 1);

    auto* buttons = new QHBoxLayout;
    // Builds each button of the bottom row from its object name and caption id and connects its
    // click to the given slot.
    auto button = [&](const char* name, int line, void (UpperNoteWindow::*slot)()) {
        QPushButton* b = PageWidgets::captionedButton(context_, this, name, line, buttons);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // Create is the default button, so Enter triggers it.
    button("create", GenLang::UpperNoteCreate, &UpperNoteWindow::create)->setDefault(true);
    button("cancel", GenLang::UpperNoteCancel, &UpperNoteWindow::hide);
    button("default", GenLang::UpperNoteDefault, &UpperNoteWindow::fillDefaults);
    button("clear", GenLang::UpperNoteClear, &UpperNoteWindow::clearFields);
    // The button row sits under both field rows and spans the label and field columns.
    grid->addLayout(buttons, 2, 0, 1, 2);
}

UpperNoteWindow::~UpperNoteWindow()
{
    if (context_.captions)
        context_.captions->removeOwner(this);
}

void UpperNoteWindow::create()
{
    context_.insertLines(UpperNoteLines(createdBy_->text(), note_->text(), context_.text(GenLang::UnknownAuthor),
                                        context_.text(GenLang::NoNote), context_.identity));
    hide();
}

void UpperNoteWindow::fillDefaults()
{
    // The default values come from context_.identity, not from caption texts.
    createdBy_->setText(context_.identity.MAKER);
    note_->setText(context_.identity.WEBADDRESS);
}

void UpperNoteWindow::clearFields()
{
    createdBy_->clear();
    note_->clear();
}
