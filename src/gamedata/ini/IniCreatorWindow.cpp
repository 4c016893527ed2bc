/*
 * A tool window that fills the INI form, shows the generated file, and holds a hidden panel for
 * editing the Description value one paragraph per line. The form's line edits are reached through
 * kFields, which ties each edit's name to an IniFields member, so fields() and setFields() convert
 * both ways in one loop. The panel turns its lines into the one-line value with IniCreator's
 * import and export functions and moves it to and from the Description edit, the clipboard, files
 * and the host's current tab. Everything outside the window goes through the IniCreatorHost
 * members, and every callback is tested for being set before it is called.
 */
#include "gamedata/ini/IniCreatorWindow.h"

#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/TextFile.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// Handed to bindCaption with the English title; the setter applies the text it yields to the
// window title.
constexpr int kTitleLine = 829;  // shared with the menu command that opens the window

// name is both the edit's object name and its key in fields_; member points to the IniFields
// string the edit shows; line is passed on to label().
struct Field {
    int line;
    const char* name;
    QString IniCreator::IniFields::*member;
};
constexpr Field kFields[] = {
    {1014, "Title", &IniCreator::IniFields::title},
    {1015, "Version", &IniCreator::IniFields::version},
    {1016, "Authors", &IniCreator::IniFields::authors},
    {1017, "Webpage", &IniCreator::IniFields::webpage},
    {1018, "Description", &IniCreator::IniFields::description},
    {1019, "Icon", &IniCreator::IniFields::icon},
    {1020, "VDF", &IniCreator::IniFields::vdf},
    {1021, "World", &IniCreator::IniFields::world},
    {1022, "Player", &IniCreator::IniFields::player},
};

}  // namespace

IniCreatorWindow::IniCreatorWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                   IniCreatorHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("IniCreatorWindow"));
    bindCaption(kTitleLine, QStringLiteral("INI Creator"), [this](const QString& t) { setWindowTitle(t); });
    resize(1100, 640);

    auto* form = new QFormLayout;
    // fields(), setFields(), importField and exportField look edits up by these names, so each
    // name in kFields has to be inserted here; the label's object name adds "Label", e.g.
    // "TitleLabel".
    for (const Field& field : kFields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(field.name));
        fields_.insert(QString::fromLatin1(field.name), edit);
        form->addRow(label(field.line, field.name, (QByteArray(field.name) + "Label").constData()), edit);
    }
    forceSubtitles_ = checkBox(1023, "force_Subtitles", "forceSubtitles", true);
    form->addRow(QString(), forceSubtitles_);
    // The window starts with the full sample description instead of the short one in defaults().
    IniCreator::IniFields first = IniCreator::defaults();
    first.description = IniCreator::sampleDescription();
    setFields(first);

    // Holds the output of Generate; "Open" sends exactly what this view contains.
    result_ = new QPlainTextEdit(this);
    result_->setObjectName(QStringLiteral("result"));
    result_->setLineWrapMode(QPlainTextEdit::NoWrap);

    QPushButton* generateButton = button(1024, "Generate", "generate");
    QPushButton* open = button(1025, "Open in Mervalind", "openInMervalind");
    QPushButton* defaults = button(1026, "Default", "default");
    QPushButton* rtfCreator = button(1027, "RTF Creator", "rtfCreator");
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    QCheckBox* top = stayOnTopBox(&TStayOnTop::INICREATOR);
    connect(generateButton, &QPushButton::clicked, this, &IniCreatorWindow::generate);
    connect(open, &QPushButton::clicked, this, &IniCreatorWindow::openInMervalind);
    connect(defaults, &QPushButton::clicked, this, &IniCreatorWindow::setDefaults);
    connect(rtfCreator, &QPushButton::clicked, this, &IniCreatorWindow::toggleRtfCreator);
    // Close only hides the window, so its contents survive until it is shown again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);

    // The RTF editor: one paragraph per line, control words typed as text.
    rtfPanel_ = new QWidget(this);
    rtfPanel_->setObjectName(QStringLiteral("rtfPanel"));
    rtf_ = new QPlainTextEdit(rtfPanel_);
    rtf_->setObjectName(QStringLiteral("rtfEditor"));
    rtf_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The status labels follow both caret moves and edits.
    connect(rtf_, &QPlainTextEdit::cursorPositionChanged, this, &IniCreatorWindow::updateStatus);
    connect(rtf_, &QPlainTextEdit::textChanged, this, &IniCreatorWindow::updateStatus);
    fontSize_ = new QComboBox(rtfPanel_);
    fontSize_->setObjectName(QStringLiteral("fontSize"));
    // Seventeen sizes from 4 to 36 in steps of 2, with 12 preselected as in formatted()'s default.
    for (int size = 4; size <= 36; size += 2)
        fontSize_->addItem(QString::number(size));
    fontSize_->setCurrentText(QStringLiteral("12"));
    column_ = new QLabel(rtfPanel_);
    line_ = new QLabel(rtfPanel_);
    lines_ = new QLabel(rtfPanel_);
    size_ = new QLabel(rtfPanel_);
    size_->setObjectName(QStringLiteral("sizeEstimate"));

    // slot may be a member-function pointer or a lambda; connect accepts both.
    auto rtfButton = [this](int line, const char* caption, const char* name, auto slot) {
        QPushButton* b = ToolWindows::button(rtfPanel_, captions_, language_, line, caption, name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    using F = IniCreator::Format;
    const struct {
        int line;
        const char* caption;
        F format;
    } formats[] = {
        {1037, "Bold", F::Bold},    {1038, "Italic", F::Italic},   {1039, "Underline", F::Underline},
        {1040, "Caps", F::Caps},    {1041, "SCaps", F::SmallCaps}, {1042, "Set", F::Size},
        {1043, "Left", F::Left},    {1044, "Center", F::Center},   {1045, "Right", F::Right},
        {1046, "Just", F::Justify}, {1047, "ReSet", F::Reset},     {1048, "Black", F::Black},
        {1049, "Red", F::Red},      {1050, "Green", F::Green},     {1051, "Blue", F::Blue},
    };
    auto* formatGrid = new QGridLayout;
    int cell = 0;
    for (const auto& [line, caption, format] : formats) {
        // Copied because a lambda cannot capture a structured binding before C++20.
        const F f = format;
        QPushButton* b = rtfButton(line, caption, caption, [this, f] { applyFormat(f); });
        // Eight columns: the fifteen buttons take cells 0 to 14, so the size box lands in cell 15,
        // row 1, column 7.
        formatGrid->addWidget(b, cell / 8, cell % 8);
        ++cell;
    }
    formatGrid->addWidget(fontSize_, cell / 8, cell % 8);

    auto* rtfButtons = new QHBoxLayout;
    // -1 gives these buttons no caption line; "---->" pulls the Description field into the panel
    // and "<----" writes the panel back to it.
    rtfButtons->addWidget(rtfButton(-1, "---->", "importField", &IniCreatorWindow::importField));
    rtfButtons->addWidget(rtfButton(-1, "<----", "exportField", &IniCreatorWindow::exportField));
    rtfButtons->addWidget(rtfButton(1028, "New", "new", [this] { importText(IniCreator::sampleDescription()); }));
    rtfButtons->addWidget(rtfButton(1029, "Load", "load", [this] {
        // chooseFile(false) is asked for Load and chooseFile(true) for Save; an empty path leaves
        // everything as it is.
        const QString path = host_.chooseFile ? host_.chooseFile(false) : QString();
        if (!path.isEmpty())
            importText(readFile(path));
    }));
    // Save writes the exported value plus CR LF through writeFile, so it uses the ANSI code page.
    rtfButtons->addWidget(rtfButton(1030, "Save", "save", [this] {
        const QString path = host_.chooseFile ? host_.chooseFile(true) : QString();
        if (!path.isEmpty())
            writeFile(path, IniCreator::exportDescription(rtfLines()) + QStringLiteral("\r\n"));
    }));
    rtfButtons->addWidget(rtfButton(1031, "Show", "show", &IniCreatorWindow::showDescription));
    rtfButtons->addWidget(rtfButton(1032, "Read Actual File", "readActualFile", &IniCreatorWindow::readActualFile));
    rtfButtons->addWidget(rtfButton(1033, "Write Actual File", "writeActualFile", &IniCreatorWindow::writeActualFile));
    // The clipboard gets the exported value without a trailing break; "Pas." imports the clipboard
    // text, splitting it at \par.
    rtfButtons->addWidget(rtfButton(1034, "Cop.", "copy", [this] {
        QApplication::clipboard()->setText(IniCreator::exportDescription(rtfLines()));
    }));
    rtfButtons->addWidget(rtfButton(1035, "Pas.", "paste", [this] { importText(QApplication::clipboard()->text()); }));
    rtfButtons->addWidget(
        rtfButton(1036, "Insert Color Table", "insertColorTable", &IniCreatorWindow::insertColourTable));

    auto* status = new QHBoxLayout;
    status->addWidget(column_);
    status->addWidget(line_);
    status->addWidget(
        ToolWindows::label(rtfPanel_, captions_, language_, 1012, "L", "linesCaption", QStringLiteral(": ")));
    status->addWidget(lines_);
    status->addWidget(
        ToolWindows::label(rtfPanel_, captions_, language_, 1013, "S", "sizeCaption", QStringLiteral(": ")));
    status->addWidget(size_);
    status->addStretch();
    auto* notes = new QVBoxLayout;
    notes->addWidget(ToolWindows::label(
        rtfPanel_, captions_, language_, 1052,
        "Note: You can manually change or add colors. You can't use colors without table.", "noteColours"));
    notes->addWidget(ToolWindows::label(rtfPanel_, captions_, language_, 1053,
                                        "Note: Instead of \\par tag go to the next line.", "notePar"));
    auto* rtfLayout = new QVBoxLayout(rtfPanel_);
    rtfLayout->setContentsMargins(0, 0, 0, 0);
    rtfLayout->addLayout(rtfButtons);
    rtfLayout->addLayout(formatGrid);
    rtfLayout->addWidget(rtf_, 1);
    rtfLayout->addLayout(status);
    rtfLayout->addLayout(notes);
    // Hidden at first, so drops stay off until toggleRtfCreator shows the panel.
    rtfPanel_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(generateButton);
    buttons->addWidget(open);
    buttons->addWidget(defaults);
    buttons->addWidget(rtfCreator);
    buttons->addStretch();
    buttons->addWidget(top);
    buttons->addWidget(close);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addLayout(left, 2);
    upper->addWidget(result_, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper, 1);
    layout->addWidget(rtfPanel_, 1);
    layout->addLayout(buttons);
    // Fills the status labels before any edit happens.
    updateStatus();
}

IniCreator::IniFields IniCreatorWindow::fields() const
{
    IniCreator::IniFields f;
    // Every name looked up here was inserted by the constructor, so each lookup finds its edit.
    for (const Field& field : kFields)
        f.*field.member = fields_.value(QString::fromLatin1(field.name))->text();
    f.forceSubtitles = forceSubtitles_->isChecked();
    return f;
}

void IniCreatorWindow::setFields(const IniCreator::IniFields& f)
{
    for (const Field& field : kFields)
        fields_.value(QString::fromLatin1(field.name))->setText(f.*field.member);
    forceSubtitles_->setChecked(f.forceSubtitles);
}

QString IniCreatorWindow::result() const
{
    return result_->toPlainText();
}

QStringList IniCreatorWindow::rtfLines() const
{
    QStringList lines;
    for (QTextBlock b = rtf_->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    // A QTextDocument always has at least one block, so an empty editor is turned into no lines:
    // export gives an empty string and the estimate 0.
    if (lines.size() == 1 && lines[0].isEmpty())
        return {};
    return lines;
}

void IniCreatorWindow::generate()
{
    // The signature is empty when the host gives none; the lines are joined with LF for the view.
    result_->setPlainText(IniCreator::generate(fields(), host_.signature ? host_.signature() : QString()).join(u'\n'));
}

void IniCreatorWindow::openInMervalind()
{
    QString error;
    // The file name comes from the Title edit, not from the generated text.
    const QString name = IniCreator::fileNameForTitle(fields().title, &error);
    if (name.isEmpty()) {
        if (host_.showError)
            host_.showError(error);
        return;
    }
    // Sends the result view as it stands, so it matches the form only after Generate; the folder
    // is the game's System folder with a trailing slash.
    if (host_.openNew)
        host_.openNew(GamePaths::resolve(store_.SETTINGS.PATHGOTHIC, QStringLiteral("System")) + u'/', name,
                      result_->toPlainText());
}

void IniCreatorWindow::setDefaults()
{
    setFields(IniCreator::defaults());
}

void IniCreatorWindow::toggleRtfCreator()
{
    rtfPanel_->setVisible(!rtfPanel_->isVisible());
    // Drops are accepted only while the panel shows; dragEnterEvent checks the panel again.
    setAcceptDrops(rtfPanel_->isVisible());
}

void IniCreatorWindow::importField()
{
    // The field's whole value is split at \par into editor lines, replacing what the editor held.
    importText(fields_.value(QStringLiteral("Description"))->text());
}

void IniCreatorWindow::exportField()
{
    fields_.value(QStringLiteral("Description"))->setText(IniCreator::exportDescription(rtfLines()));
}

void IniCreatorWindow::importText(const QString& text)
{
    rtf_->setPlainText(IniCreator::importDescription(text).join(u'\n'));
    updateStatus();
}

void IniCreatorWindow::readActualFile()
{
    QString name, text;
    // Acts only when the host reports a current tab whose name has the suffix INI in any letter
    // case.
    if (!host_.currentTab || !host_.currentTab(&name, &text) || QFileInfo(name).suffix().toUpper() != u"INI")
        return;
    const auto range = IniCreator::descriptionValue(text);
    // A missing key or an empty value leaves the editor untouched.
    if (range && range->length > 0)
        importText(text.mid(range->start, range->length));
}

void IniCreatorWindow::writeActualFile()
{
    QString name, text;
    if (!host_.currentTab || !host_.currentTab(&name, &text) || QFileInfo(name).suffix().toUpper() != u"INI")
        return;
    // The exported paragraphs replace the first Description value; a text without the key leaves
    // the tab unchanged.
    const auto written = IniCreator::writeDescription(text, IniCreator::exportDescription(rtfLines()));
    if (written && host_.setCurrentText)
        host_.setCurrentText(*written);
}

void IniCreatorWindow::applyFormat(IniCreator::Format format)
{
    QTextCursor c = rtf_->textCursor();
    // The selection is replaced by the wrapped text, with the size box's number used for Size;
    // with nothing selected the pair goes in at the caret, e.g. "\b  \b0" for Bold.
    c.insertText(IniCreator::formatted(format, c.selectedText(), fontSize_->currentText().toInt()));
    rtf_->setTextCursor(c);
}

void IniCreatorWindow::insertColourTable()
{
    rtf_->setPlainText(IniCreator::insertColourTable(rtfLines()).join(u'\n'));
}

void IniCreatorWindow::showDescription()
{
    // The file name is appended to applicationFolder as it stands, and each Show overwrites the
    // same file before the viewer opens it.
    const QString file = host_.applicationFolder + QStringLiteral("__a.rtf");
    writeFile(file, IniCreator::exportDescription(rtfLines()) + QStringLiteral("\r\n"));
    if (host_.openWithViewer)
        host_.openWithViewer(file);
}

void IniCreatorWindow::updateStatus()
{
    const QTextCursor c = rtf_->textCursor();
    // Column and line are shown counting from 1.
    column_->setText(QString::number(c.positionInBlock() + 1));
    line_->setText(QString::number(c.blockNumber() + 1));
    lines_->setText(QString::number(rtf_->blockCount()));
    // The estimate is computed from the same lines export would join.
    size_->setText(QString::number(IniCreator::sizeEstimate(rtfLines())));
}

QString IniCreatorWindow::readFile(const QString& path)
{
    const auto r = TextFile::readText(path);
    if (!r.ok() && host_.showError)
        host_.showError(r.error);
    // On failure the error is shown and an empty string returned, so an import clears the editor.
    return r.ok() ? r.value.text : QString();
}

void IniCreatorWindow::writeFile(const QString& path, const QString& text)
{
    // A positive ANSICODEPAGE setting wins; zero or less falls back to the system's ANSI code
    // page.
    const int cp = store_.SETTINGS.ANSICODEPAGE > 0 ? store_.SETTINGS.ANSICODEPAGE : CodePage::systemAnsiCodePage();
    const QString error = TextFile::writeAnsi(path, text, cp);
    if (!error.isEmpty() && host_.showError)
        host_.showError(error);
}

void IniCreatorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only with the panel visible and URLs in the data.
    if (rtfPanel_->isVisible() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void IniCreatorWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL, and only a local file, is read; its text replaces the editor's contents.
    if (rtfPanel_->isVisible() && !urls.isEmpty() && urls.first().isLocalFile())
        importText(readFile(urls.first().toLocalFile()));
}
