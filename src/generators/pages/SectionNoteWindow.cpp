/*
 * A stay-on-top dialog that collects a section heading and a note, with a Make checkbox that turns
 * the note field on or off. Every visible text comes through context_.caption callbacks, and the
 * destructor removes this window as caption owner again. Create hands the fields, the checkbox
 * state and two fallback texts to SectionNoteLines, inserts the result through
 * context_.insertLines and hides the dialog. Cancel only hides it, so the same window and its
 * entries can be shown again. context_ is a reference, so the GeneratorContext must outlive the
 * window.
 */
#include "generators/pages/SectionNoteWindow.h"

#include "generators/DialogGenerator.h"
#include "generators/GeneratorLines.h"
#include "settings/Captions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SectionNoteWindow::SectionNoteWindow(const GeneratorContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("sectionNoteWindow"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    context_.caption(this, GenLang::SectionNoteTitle, [this](const QString& t) { setWindowTitle(t); });

    auto* grid = new QGridLayout(this);
    auto* sectionLabel = new QLabel(this);
    auto* noteLabel = new QLabel(this);
    section_ = PageWidgets::textField(QStringLiteral("sectionNote"), QString(), this);
    note_ = PageWidgets::textField(QStringLiteral("sectionNoteNote"), QString(), this);
    section_->setMinimumWidth(320);
    make_ = new QCheckBox(this);
    make_->setObjectName(QStringLiteral("make"));
    make_->setChecked(true);
    // Unchecking Make greys out the note field, but the field keeps its text.
    connect(make_, &QCheckBox::toggled, note_, &QLineEdit::setEnabled);
    context_.caption(this, GenLang::SectionNoteSection, [sectionLabel](const QString& t) { sectionLabel->setText(t); });
    context_.caption(this, GenLang::SectionNoteNote, [noteLabel](const QString& t) { noteLabel->setText(t); });
    context_.caption(this, GenLang::SectionNoteMake, [this](const QString& t) { make_->setText(t); });
    grid->addWidget(sectionLabel, 0, 0);
    grid->addWidget(section_, 0, 1);
    grid->addWidget(noteLabel, 1, 0);
    grid->addWidget(note_, 1, 1);
    grid->addWidget(make_, 2, 1);

    auto* buttons = new QHBoxLayout;
    // Builds each button of the bottom row from its object name and caption id and connects its
    // click to a member slot of this dialog.
    auto button = [&](const char* name, int line, void (SectionNoteWindow::*slot)()) {
        QPushButton* b = PageWidgets::captionedButton(context_, this, name, line, buttons);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // Create is the default button, so Enter triggers it.
    button("create", GenLang::SectionNoteCreate, &SectionNoteWindow::create)->setDefault(true);
    button("cancel", GenLang::SectionNoteCancel, &SectionNoteWindow::hide);
    button("default", GenLang::SectionNoteDefault, &SectionNoteWindow::fillDefaults);
    button("clear", GenLang::SectionNoteClear, &SectionNoteWindow::clearFields);
    grid->addLayout(buttons, 3, 0, 1, 2);
}

SectionNoteWindow::~SectionNoteWindow()
{
    if (context_.captions)
        context_.captions->removeOwner(this);
}

void SectionNoteWindow::create()
{
    context_.insertLines(SectionNoteLines(section_->text(), note_->text(), make_->isChecked(),
                                          context_.text(GenLang::NoSection), context_.text(GenLang::NoSectionNote)));
    hide();
}

void SectionNoteWindow::fillDefaults()
{
    section_->setText(context_.text(GenLang::DefaultSection));
    note_->setText(context_.text(GenLang::DefaultSectionNote));
    make_->setChecked(true);
    // The note field is enabled directly as well, because setChecked(true) emits no toggled signal
    // when the box is already checked.
    note_->setEnabled(true);
}

void SectionNoteWindow::clearFields()
{
    // The Make box and the note field's enabled state are left as they are.
    section_->clear();
    note_->clear();
}
