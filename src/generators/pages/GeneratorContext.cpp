/*
 * Carries the main window's hooks to the generator pages, with a fallback for each optional hook,
 * plus small widget builders the pages share. caption sets a widget's text at once from the
 * current language. When a CaptionRegistry is present, caption also registers a callback under an
 * owner so the text is redone on later language switches. Owners must remove themselves from the
 * registry before their widgets go.
 */
#include "generators/pages/GeneratorContext.h"

#include "generators/GeneratorLines.h"
#include "settings/Captions.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

void GeneratorContext::insertLines(const QStringList& lines) const
{
    // An unset hook turns inserting into a no-op instead of a call on an empty std::function.
    if (!insertText)
        return;
    for (const QString& line : lines)
        insertText(line);
}

TDialog GeneratorContext::dialog() const
{
    TDialog* d = currentDialog ? currentDialog() : nullptr;
    // Returns a copy, so changes to it never reach the tab; writing a header goes through
    // currentDialog instead.
    return d ? *d : TDialog{};
}

QString GeneratorContext::documentText() const
{
    return currentText ? currentText() : QString();
}

QString GeneratorContext::text(int line) const
{
    // With no language loaded, the built-in English line is used.
    if (!language)
        return GenLang::builtInEnglish(line);
    return GenLang::text(*language, line);
}

void GeneratorContext::open(const QUrl& url) const
{
    if (openUrl)
        openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void GeneratorContext::caption(const void* owner, int line, std::function<void(const QString&)> apply) const
{
    apply(text(line));
    if (captions) {
        // Later language switches: the loaded file's line, as every other caption takes it.
        captions->add(owner, line, [this, line, apply](const QString&) { apply(text(line)); });
    }
}

namespace PageWidgets {

QLineEdit* digitsField(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* edit = textField(objectName, text, parent);
    // The pattern also accepts an empty string, so a blank field passes. The validator is parented
    // to the field and goes with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

void narrow(QComboBox* box)
{
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(10);
}

QPushButton* captionedButton(const GeneratorContext& context, QWidget* owner, const char* name, int line,
                             QBoxLayout* row)
{
    auto* b = new QPushButton(owner);
    b->setObjectName(QLatin1String(name));
    context.caption(owner, line, [b](const QString& t) { b->setText(t); });
    row->addWidget(b);
    return b;
}

QLineEdit* textField(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(objectName);
    return edit;
}

}  // namespace PageWidgets
