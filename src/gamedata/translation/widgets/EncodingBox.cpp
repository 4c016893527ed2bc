/*
 * Builds the encoding chooser that sits beside a text pane: a combo box with one row per encoding
 * code, two radio buttons for the conversion direction and an Apply button, laid out in a
 * three-row grid. The combo's row index is the encoding code itself, so code() and setCode() pass
 * the index straight through. The box does no converting itself; its owner connects applyButton()
 * and reads code() and direction() when Apply is clicked.
 */
#include "gamedata/translation/widgets/EncodingBox.h"

#include "documents/Encodings.h"
#include "widgets/ToolWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

EncodingBox::EncodingBox(CaptionRegistry& captions, const LanguageText& language, QWidget* owner) : QWidget(owner)
{
    codes_ = new QComboBox(this);
    codes_->setObjectName(QStringLiteral("encoding"));
    for (int c = 0; c < Encodings::kCodeCount; ++c)
        codes_->addItem(Encodings::caption(c));
    codes_->setCurrentIndex(4);  // CP1251 (Cyrillic)
    toUtf8_ = new QRadioButton(this);
    toUtf8_->setObjectName(QStringLiteral("toUtf8"));
    // One button starts checked, so direction() returns 0 before the user picks one; both buttons
    // share this parent, so Qt's auto-exclusivity keeps exactly one of them checked.
    toUtf8_->setChecked(true);
    fromUtf8_ = new QRadioButton(this);
    fromUtf8_->setObjectName(QStringLiteral("fromUtf8"));
    apply_ = new QPushButton(this);
    apply_->setObjectName(QStringLiteral("applyEncoding"));
    apply_->setAutoDefault(false);
    ToolWindows::bindCaption(captions, language, owner, 613, QStringLiteral("---> UTF8"),
                             [this](const QString& t) { toUtf8_->setText(t); });
    ToolWindows::bindCaption(captions, language, owner, 614, QStringLiteral("UTF8 --->"),
                             [this](const QString& t) { fromUtf8_->setText(t); });
    ToolWindows::bindCaption(captions, language, owner, 570, QStringLiteral("Apply"),
                             [this](const QString& t) { apply_->setText(t); });
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(codes_, 0, 0, 1, 2);
    layout->addWidget(toUtf8_, 1, 0);
    layout->addWidget(fromUtf8_, 1, 1);
    layout->addWidget(apply_, 2, 0, 1, 2);
}

int EncodingBox::code() const
{
    return codes_->currentIndex();
}

int EncodingBox::direction() const
{
    // Only the second button is read, which is enough because exactly one of the two is ever
    // checked.
    return fromUtf8_->isChecked() ? 1 : 0;
}

void EncodingBox::setCode(int code)
{
    codes_->setCurrentIndex(code);
}

void EncodingBox::setDirection(int direction)
{
    (direction == 1 ? fromUtf8_ : toUtf8_)->setChecked(true);
}
