/*
 * Builds the split panel: a header with the file name, a greyed folder label and Open, Save As and
 * X buttons, above its own editor. Button captions start in English and are replaced through the
 * caption registry when the language is applied. open and openFile read a file with LoadAFile and
 * show it through showText; saveAs writes the editor's text with SaveAFile. Errors and closing go
 * through optional callbacks, so nothing is reported or closed while they are unset.
 */
#include "app/SplitWindowPanel.h"

#include "app/ScintillaEditor.h"
#include "core/Language.h"
#include "documents/Documents.h"
#include "settings/Captions.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

SplitWindowPanel::SplitWindowPanel(const EditorLook& look, CaptionRegistry& captions, const void* captionOwner,
                                   QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitWindow"));
    // Sets the English text at once through the "text" property, so it works for any widget with
    // that property. It also registers a setter for the translated caption.
    auto caption = [&](QWidget* widget, int line, const char* english) {
        widget->setProperty("text", QString::fromUtf8(english));
        captions.add(captionOwner, line, [widget](const QString& t) { widget->setProperty("text", t); });
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* header = new QHBoxLayout;
    name_ = new QLabel(this);
    name_->setObjectName(QStringLiteral("splitName"));
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("splitPath"));
    // Disabled, so the folder is drawn greyed beside the name.
    path_->setEnabled(false);
    // Long folders must not widen the panel; the label shows what fits.
    path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The name keeps its natural width while the folder label, with stretch 1, takes the remaining
    // space.
    name_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* openButton = new QPushButton(this);
    caption(openButton, Lang::SplitOpen, "Open");
    auto* saveAsButton = new QPushButton(this);
    caption(saveAsButton, Lang::SplitSaveAs, "Save As");
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    header->addWidget(name_);
    header->addWidget(path_, 1);
    header->addWidget(openButton);
    header->addWidget(saveAsButton);
    header->addWidget(close);
    layout->addLayout(header);
    editor_ = new ScintillaEditor(look, this);
    editor_->setObjectName(QStringLiteral("splitEditor"));
    layout->addWidget(editor_, 1);
    connect(openButton, &QPushButton::clicked, this, &SplitWindowPanel::open);
    connect(saveAsButton, &QPushButton::clicked, this, &SplitWindowPanel::saveAs);
    connect(close, &QToolButton::clicked, this, [this] {
        if (closeRequested)
            closeRequested();
    });
}

void SplitWindowPanel::showText(const QString& text, const QString& name, const QString& folder)
{
    editor_->loadText(text);
    name_->setText(name);
    path_->setText(folder);
    holdsFile_ = true;
}

bool SplitWindowPanel::openFile(const QString& fileName)
{
    // With no code-page callback the read passes 0.
    const TextFileResult read = LoadAFile(fileName, ansiCodePage ? ansiCodePage() : 0);
    if (!read.ok()) {
        if (showError)
            showError(read.error);
        return false;
    }
    // saveAs rebuilds its suggestion by joining the folder and name labels directly, with no
    // separator added.
    showText(read.text, fileNamePart(fileName), folderPart(fileName));
    return true;
}

void SplitWindowPanel::open()
{
    // The dialog starts in the shown file's folder; an empty label leaves the starting folder to
    // the dialog.
    const QString name = QFileDialog::getOpenFileName(this, QString(), path_->text());
    // show() makes a hidden panel appear once a file is loaded.
    if (!name.isEmpty() && openFile(name))
        show();
}

void SplitWindowPanel::saveAs()
{
    // holdsFile_ becomes true on any showText, tab copies included; before that no name is
    // suggested.
    const QString suggestion = holdsFile_ ? path_->text() + name_->text() : QString();
    const QString name = QFileDialog::getSaveFileName(this, QString(), suggestion);
    if (name.isEmpty())
        return;
    // An empty error string means the write succeeded. The name and folder labels keep their old
    // text.
    const QString error = SaveAFile(name, editor_->text());
    if (!error.isEmpty() && showError)
        showError(error);
}
