/*
 * Builds the dialog that asks for a new document's name and offers other ways out: opening a file,
 * a project or the change log, or ending the program. "Create" fills in the default name when the
 * field is empty and accepts. "Open File", "Open Project" and the change log link run callbacks
 * supplied by the caller. They close the dialog only when the callback returns true, and they do
 * it through reject with closedByCommand set. Every caption is registered with the context's
 * caption registry under this window as owner, so a language change relabels the dialog; the
 * destructor removes those registrations.
 */
#include "app/NewFileWindow.h"

#include "app/AppContext.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A label that reacts like a link: red under the mouse, white otherwise.
class HoverLink : public QLabel {
public:
    using QLabel::QLabel;
    // Called on a mouse release over the label; while it is empty, a click does nothing.
    std::function<void()> clicked;

    // One style string serves both states, so only the text colour changes between hover and rest.
    static QString style(const char* colour)
    {
        return QStringLiteral("color: %1; background: #3a3530; padding: 2px 8px; border-radius: 3px;")
            .arg(QLatin1String(colour));
    }

protected:
    void enterEvent(QEnterEvent*) override { setStyleSheet(style("#ff4040")); }
    void leaveEvent(QEvent*) override { setStyleSheet(style("white")); }
    // The release of any mouse button counts as a click; presses are not tracked.
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (clicked)
            clicked();
    }
};

}  // namespace

NewFileWindow::NewFileWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      context_(context)
{
    setObjectName(QStringLiteral("NewFileWindow"));
    nameLabel_ = new QLabel(this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("fileName"));
    create_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    default_ = new QPushButton(this);
    clear_ = new QPushButton(this);
    exit_ = new QPushButton(this);
    open_ = new QPushButton(this);
    project_ = new QPushButton(this);
    auto* link = new HoverLink(this);
    changeLog_ = link;
    link->setObjectName(QStringLiteral("changeLog"));
    link->setStyleSheet(HoverLink::style("white"));
    link->setCursor(Qt::PointingHandCursor);
    link->clicked = [this] {
        // Like "Open File": the window only gives way when a tab really exists afterwards.
        if (openChangeLog && openChangeLog())
            closeByCommand();
    };
    // Makes Enter in the name field press Create, which runs createFile.
    create_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(default_);
    nameRow->addWidget(clear_);
    layout->addLayout(nameRow);
    auto* mainRow = new QHBoxLayout;
    mainRow->addWidget(create_, 1);
    mainRow->addWidget(cancel_, 1);
    layout->addLayout(mainRow);
    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(open_, 1);
    otherRow->addWidget(project_, 1);
    layout->addLayout(otherRow);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(changeLog_);
    bottomRow->addStretch(1);
    bottomRow->addWidget(exit_);
    layout->addSpacing(layout->spacing() * 2);
    layout->addLayout(bottomRow);
    // The window takes the size its captions need in the chosen language and font, and no more.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Keeps the name field at least 28 widths of 'x' in the dialog font, while the fixed-size
    // layout shrinks everything else to its content.
    name_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);

    connect(create_, &QPushButton::clicked, this, &NewFileWindow::createFile);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(default_, &QPushButton::clicked, this, &NewFileWindow::useDefaultName);
    connect(clear_, &QPushButton::clicked, name_, &QLineEdit::clear);
    // Ending the program is left to the callback; the dialog itself does not close here.
    connect(exit_, &QPushButton::clicked, this, [this] {
        if (exitProgram)
            exitProgram();
    });
    connect(open_, &QPushButton::clicked, this, [this] {
        if (openFile && openFile())
            closeByCommand();
    });
    connect(project_, &QPushButton::clicked, this, [this] {
        if (openProject && openProject())
            closeByCommand();
    });
    // The registrations are owned by this dialog, so the destructor can drop all of them at once.
    CaptionRegistry& captions = context.captions;
    captions.add(this, Lang::NewFileTitle, [this](const QString& t) { setWindowTitle(t); });
    const std::pair<QWidget*, int> controls[] = {
        {nameLabel_, Lang::NewFileNameLabel},
        {create_, Lang::CreateFile},
        {cancel_, Lang::Cancel},
        {default_, Lang::Default},
        {clear_, Lang::Clear},
        {exit_, Lang::ExitProgram},
        {open_, Lang::OpenFile},
        {project_, Lang::OpenProject},
        {changeLog_, Lang::ChangeLogLink},
    };
    // Each control gets its caption in the current language now and is relabelled later through
    // its registered callback. The "text" property exists on both QLabel and QPushButton, so one
    // loop serves both. The widget pointer is copied into each callback, so every callback keeps
    // its own control.
    for (auto [widget, line] : controls) {
        QWidget* w = widget;
        w->setProperty("text", context.language.GetLangString(line));
        captions.add(this, line, [w](const QString& t) { w->setProperty("text", t); });
    }
    setWindowTitle(context.language.GetLangString(Lang::NewFileTitle));
    project_->setEnabled(false);  // until projects can be opened
}

NewFileWindow::~NewFileWindow()
{
    // Drops the caption callbacks, which capture this dialog's widgets, so a later language change
    // cannot reach deleted controls.
    context_.captions.removeOwner(this);
}

void NewFileWindow::setOpenProject(std::function<bool()> handler)
{
    // Enables the button only for a non-empty handler; passing an empty std::function disables it
    // again.
    openProject = std::move(handler);
    project_->setEnabled(bool(openProject));
}

void NewFileWindow::setExitEnabled(bool enabled)
{
    exit_->setEnabled(enabled);
}

QString NewFileWindow::fileName() const
{
    return name_->text();
}

void NewFileWindow::setFileName(const QString& name)
{
    name_->setText(name);
}

void NewFileWindow::useDefaultName()
{
    // The base name comes from the language file, so the default follows the language: a base name
    // B gives "B.d".
    name_->setText(context_.language.GetLangString(Lang::NewFileBaseName) + QStringLiteral(".d"));
}

void NewFileWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The last name stays as a suggestion, but typing replaces it: Enter alone must not reuse it unseen.
    name_->selectAll();
    name_->setFocus();
}

// Only a truly empty field gets the default name; a name made of spaces is accepted as typed.
void NewFileWindow::createFile()
{
    if (name_->text().isEmpty())
        useDefaultName();
    accept();
}

// The flag is set before reject, so code that checks it after the dialog closes can tell a command
// apart from Cancel or the close button.
void NewFileWindow::closeByCommand()
{
    closedByCommand = true;
    reject();
}
