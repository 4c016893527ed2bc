/*
 * Builds three small dialogs whose captions come from the shared caption registry. Each registers
 * setter callbacks under its own address, applies the current language once in its constructor and
 * removes its callbacks in its destructor. The rename dialog takes the current document's file
 * name each time it is shown and renames through the document list. The go-to dialog refills the
 * caret line and the line count when shown, and moves the caret without closing. The
 * missing-feature dialog builds its texts from a package kind, index and version, using optional
 * callbacks for the name, the available version and the links.
 */
#include "app/SmallDialogs.h"

#include "app/AppContext.h"
#include "app/MainWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Creates the button without text; its caption arrives when the registry applies the language for
// `owner`.
QPushButton* captioned(CaptionRegistry& captions, const void* owner, QWidget* parent, int line)
{
    auto* b = new QPushButton(parent);
    captions.add(owner, line, [b](const QString& t) { b->setText(t); });
    return b;
}

}  // namespace

// ---------------------------------------------------------------- Rename File

RenameFileWindow::RenameFileWindow(AppContext& context, MainWindow& window)
    : QDialog(&window), context_(context), window_(window)
{
    setObjectName(QStringLiteral("RenameFileWindow"));
    CaptionRegistry& c = context.captions;
    c.add(this, Lang::RenameTitle, [this](const QString& t) { setWindowTitle(t); });
    auto* label = new QLabel(this);
    c.add(this, Lang::RenameNameLabel, [label](const QString& t) { label->setText(t); });
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("renameName"));
    name_->setMinimumWidth(320);
    QPushButton* rename = captioned(c, this, this, Lang::RenameButton);
    QPushButton* cancel = captioned(c, this, this, Lang::Cancel);
    QPushButton* byDefault = captioned(c, this, this, Lang::Default);
    QPushButton* clear = captioned(c, this, this, Lang::Clear);
    rename->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    row->addWidget(name_, 1);
    row->addWidget(byDefault);
    row->addWidget(clear);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(rename);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(rename, &QPushButton::clicked, this, &RenameFileWindow::rename);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(byDefault, &QPushButton::clicked, this, &RenameFileWindow::useDefault);
    connect(clear, &QPushButton::clicked, name_, &QLineEdit::clear);
    // Applies the language after every caption is registered, so the dialog shows text before it
    // is first seen.
    c.applyAll(context.language);
}

RenameFileWindow::~RenameFileWindow()
{
    // Drops the callbacks registered under this dialog, because their lambdas point at its
    // widgets.
    context_.captions.removeOwner(this);
}

void RenameFileWindow::showEvent(QShowEvent* event)
{
    // Each showing resets the field to the current file name, discarding whatever was typed
    // before.
    useDefault();
    QDialog::showEvent(event);
}

void RenameFileWindow::useDefault()
{
    // With no current document the field keeps its text.
    if (const TEdit* e = window_.documents().currentEdit())
        name_->setText(e->FILENAME);
}

void RenameFileWindow::rename()
{
    // An empty field falls back to the current name, so the rename uses that name rather than an
    // empty one.
    if (name_->text().isEmpty())
        useDefault();
    // The dialog stays open when renameFile reports failure, so the name can be corrected.
    if (window_.documents().renameFile(window_.documents().current(), name_->text()))
        accept();
}

// ---------------------------------------------------------------- Go To

GoToWindow::GoToWindow(AppContext& context, MainWindow& window) : QDialog(&window), context_(context), window_(window)
{
    setObjectName(QStringLiteral("GoToWindow"));
    // Non-modal, so the editor stays usable while the dialog stays open for further jumps.
    setModal(false);
    CaptionRegistry& c = context.captions;
    c.add(this, Lang::GoToTitle, [this](const QString& t) { setWindowTitle(t); });
    auto* label = new QLabel(this);
    c.add(this, Lang::GoToDestination, [label](const QString& t) { label->setText(t); });
    line_ = new QLineEdit(this);
    line_->setObjectName(QStringLiteral("goToLine"));
    minimum_ = new QLabel(this);
    minimum_->setObjectName(QStringLiteral("goToMinimum"));
    maximum_ = new QLabel(this);
    maximum_->setObjectName(QStringLiteral("goToMaximum"));
    QPushButton* go = captioned(c, this, this, Lang::GoToGo);
    QPushButton* nowhere = captioned(c, this, this, Lang::GoToNowhere);
    go->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(line_);
    auto* limits = new QHBoxLayout;
    limits->addWidget(minimum_);
    limits->addStretch(1);
    limits->addWidget(maximum_);
    layout->addLayout(limits);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(go);
    buttons->addWidget(nowhere);
    layout->addLayout(buttons);
    connect(go, &QPushButton::clicked, this, &GoToWindow::go);
    connect(line_, &QLineEdit::returnPressed, this, &GoToWindow::go);
    connect(nowhere, &QPushButton::clicked, this, &QDialog::close);
    c.applyAll(context.language);
}

GoToWindow::~GoToWindow()
{
    context_.captions.removeOwner(this);
}

void GoToWindow::showEvent(QShowEvent* event)
{
    refill();
    QDialog::showEvent(event);
}

void GoToWindow::refill()
{
    const LanguageText& l = context_.language;
    const ScintillaEditor* e = window_.currentEditor();
    line_->setText(e ? QString::number(e->caretLine() + 1) : QStringLiteral("1"));
    minimum_->setText(l.GetLangString(Lang::GoToMinimum) + QStringLiteral(": 1"));
    maximum_->setText(l.GetLangString(Lang::GoToMaximum) + QStringLiteral(": ") + QString::number(e ? e->lines() : 1));
}

void GoToWindow::go()
{
    ScintillaEditor* e = window_.currentEditor();
    if (!e)
        return;
    // An empty field is refilled with the current line, so the jump goes to where the caret
    // already is.
    if (line_->text().isEmpty())
        refill();
    // Produces a one-based line for a document of e->lines() lines. An empty result is reported as
    // not a number.
    const auto target = goToLineTarget(line_->text(), e->lines());
    if (!target) {
        window_.showError(context_.language.GetLangString(Lang::GoToNotANumber));
        return;
    }
    // The window stays open for the next line, and in front: the focus stays in its field (taking it to the
    // editor would bring the main window up over it).
    e->setCaret(*target - 1, 0);
    // Selecting the text lets the next number typed replace it.
    line_->selectAll();
}

// ---------------------------------------------------------------- Feature Not Available

FeatureNotAvailableWindow::FeatureNotAvailableWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("FeatureNotAvailableWindow"));
    CaptionRegistry& c = context.captions;
    // The English heading shows only until the registry applies the language.
    auto* heading = new QLabel(QStringLiteral("Feature Not Available!"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    heading->setFont(big);
    c.add(this, Lang::MissingHeading, [this, heading](const QString& t) {
        heading->setText(t);
        setWindowTitle(t);
    });
    text_ = new QLabel(QStringLiteral("You're missing xxxx"), this);
    text_->setObjectName(QStringLiteral("missingText"));
    download_ = new QPushButton(QStringLiteral("Download Plugin / Library"), this);
    download_->setObjectName(QStringLiteral("missingDownload"));
    // Until a package is named, the placeholders follow the language too.
    c.add(this, Lang::MissingText, QStringLiteral(" xxxx"), [this](const QString& t) { text_->setText(t); });
    c.add(this, Lang::MissingDownload, [this](const QString& t) { download_->setText(t); });
    downloadAll_ = captioned(c, this, this, Lang::MissingDownloadAll);
    QPushButton* nothing = captioned(c, this, this, Lang::MissingDoNothing);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text_);
    layout->addWidget(download_);
    auto* row = new QHBoxLayout;
    row->addWidget(downloadAll_);
    row->addWidget(nothing);
    layout->addLayout(row);
    connect(download_, &QPushButton::clicked, this, [this] {
        // Uses the index and version stored by the last fill. With no callback or an empty link,
        // the dialog is still accepted without opening anything.
        const QString link = downloadLink ? downloadLink(index_, version_) : QString();
        if (!link.isEmpty())
            QDesktopServices::openUrl(QUrl(link));
        accept();
    });
    connect(downloadAll_, &QPushButton::clicked, this, [this] {
        const QString link = allPluginsLink ? allPluginsLink() : QString();
        if (!link.isEmpty())
            QDesktopServices::openUrl(QUrl(link));
        accept();
    });
    connect(nothing, &QPushButton::clicked, this, &QDialog::reject);
    c.applyAll(context.language);
}

FeatureNotAvailableWindow::~FeatureNotAvailableWindow()
{
    context_.captions.removeOwner(this);
}

void FeatureNotAvailableWindow::ShowMissing(int kind, int index, int major, int minor, int patch)
{
    fill(kind, index, major, minor, patch);
    // Blocks until a button or the window's close ends the dialog.
    exec();
}

void FeatureNotAvailableWindow::fill(int kind, int index, int major, int minor, int patch)
{
    const LanguageText& l = context_.language;
    // Without a packageName callback, kind 0 gives "Script Library" and any other kind gives e.g.
    // "Plugin 7" for index 7.
    const QString name = packageName
                             ? packageName(index)
                             : (kind == 0 ? QStringLiteral("Script Library") : QStringLiteral("Plugin %1").arg(index));
    text_->setText(l.GetLangString(Lang::MissingText) + QStringLiteral(": ") + name + QStringLiteral(" v") +
                   VersionToStr(TVersion{major, minor, patch}) + QStringLiteral("+."));
    index_ = index;
    // Without an availableVersion callback the offered version is 0.0.0.
    version_ = availableVersion ? availableVersion(index) : TVersion{0, 0, 0};
    download_->setText(l.GetLangString(Lang::MissingDownload) + QStringLiteral(": ") + name + QStringLiteral(" v") +
                       VersionToStr(version_));
    // Only kind 1, the plugin case used by ShowMissingPlugin, enables the download-all button; the
    // library case (kind 0) disables it.
    downloadAll_->setEnabled(kind == 1);
}

// These three report what the widgets currently hold, as last set by fill or the language.
QString FeatureNotAvailableWindow::textLine() const
{
    return text_->text();
}
QString FeatureNotAvailableWindow::downloadCaption() const
{
    return download_->text();
}
bool FeatureNotAvailableWindow::downloadAllEnabled() const
{
    return downloadAll_->isEnabled();
}
