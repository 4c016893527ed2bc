/*
 * Shows an OU.BIN archive as two line-parallel editor panes, unit names on the left and texts on
 * the right, and writes the edited panes back to an archive. Reading runs Ou::ReadOUBin and
 * OuPanes::fromArchive and fills the panes, the hidden header pane and the side labels. Writing
 * turns both panes back into units with OuPanes::toUnits, refuses panes that do not match, panes
 * with nothing in them and letters the code page cannot hold, and then hands the units to
 * Ou::WriteOUBin. Dialogs, the clipboard, error boxes, letter conversion and the clock are all
 * reached through the host callbacks. Every outcome ends up in the report label.
 */
#include "gamedata/translation/widgets/OuImExporterWindow.h"

#include "core/GamePaths.h"
#include "core/Language.h"
#include "core/StringHelpers.h"
#include "core/TextFile.h"
#include "gamedata/ou/OuArchive.h"
#include "gamedata/translation/OuPanes.h"
#include "gamedata/translation/PaneEncoding.h"
#include "gamedata/translation/widgets/EncodingBox.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// The panes are created before the button rows because paneButtons captures them. The header pane
// is filled by readArchiveFrom but stays read-only and hidden.
OuImExporterWindow::OuImExporterWindow(OuImExporterHost host, QString textsFolder, int ansiCodePage,
                                       AppIdentity identity, SettingsStore& store, CaptionRegistry& captions,
                                       const LanguageText& language, QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      host_(std::move(host)),
      textsFolder_(std::move(textsFolder)),
      ansiCodePage_(ansiCodePage),
      identity_(std::move(identity))
{
    setObjectName(QStringLiteral("OuImExporterWindow"));
    bindCaption(OuImExporterLine::Title, QStringLiteral("OU Im/Exporter"),
                [this](const QString& t) { setWindowTitle(t); });
    resize(1000, 620);
    names_ = makePane("names");
    texts_ = makePane("texts");
    header_ = makePane("header");
    header_->setReadOnly(true);
    header_->hide();

    createdBy_ = label(OuImExporterLine::CreatedBy, "OU Created by", "createdBy", QStringLiteral(":"));
    at_ = label(OuImExporterLine::At, "At", "at", QStringLiteral(":"));
    file_ = label(OuImExporterLine::File, "File", "file", QStringLiteral(":"));
    blocks_ = label(OuImExporterLine::Blocks, "Blocks", "blocks", QStringLiteral(":"));
    data_ = label(OuImExporterLine::Data, "Data", "data", QStringLiteral(":"));
    // Unlike the other labels, this one carries no caption: it shows "..." until a read sets it to
    // "->" or "-|".
    lineBreak_ = new QLabel(QStringLiteral("..."), this);
    lineBreak_->setObjectName(QStringLiteral("lineBreak"));
    report_ = label(OuImExporterLine::Report, "Report", "report", QStringLiteral(":"));
    report_->setWordWrap(true);

    // Builds the Save/Load/Copy/Paste row for one pane. The prefix keeps the object names of the
    // two rows distinct, for example "namesSave" and "textsSave".
    auto paneButtons = [this](QsciScintilla* pane, const char* prefix) {
        auto* row = new QHBoxLayout;
        const QByteArray p(prefix);
        QPushButton* save = button(OuImExporterLine::SavePane, "Save", (p + "Save").constData());
        QPushButton* load = button(OuImExporterLine::LoadPane, "Load", (p + "Load").constData());
        QPushButton* copy = button(OuImExporterLine::CopyAll, "Copy All", (p + "CopyAll").constData());
        QPushButton* paste = button(OuImExporterLine::PasteAll, "Paste All", (p + "PasteAll").constData());
        connect(save, &QPushButton::clicked, this, [this, pane] { savePane(pane); });
        connect(load, &QPushButton::clicked, this, [this, pane] { loadPane(pane); });
        // Copy selects all first, so the pane shows what went to the clipboard. Paste also selects
        // all, so the clipboard text replaces the whole pane in a single replaceSelectedText step.
        connect(copy, &QPushButton::clicked, this, [this, pane] {
            pane->selectAll();
            if (host_.copyToClipboard)
                host_.copyToClipboard(pane->text());
        });
        connect(paste, &QPushButton::clicked, this, [this, pane] {
            pane->selectAll();
            if (host_.clipboardText)
                pane->replaceSelectedText(host_.clipboardText());
        });
        for (QPushButton* b : {save, load, copy, paste})
            row->addWidget(b);
        row->addStretch(1);
        return row;
    };

    auto* panes = new QGridLayout;
    panes->addWidget(names_, 0, 0);
    panes->addWidget(texts_, 0, 1);
    panes->addLayout(paneButtons(names_, "names"), 1, 0);
    panes->addLayout(paneButtons(texts_, "texts"), 1, 1);
    // The 2:5 stretch gives the texts pane five sevenths of the width.
    panes->setColumnStretch(0, 2);
    panes->setColumnStretch(1, 5);

    auto* side = new QVBoxLayout;
    QPushButton* read = button(OuImExporterLine::OuRead, "OU Read", "ouRead");
    QPushButton* write = button(OuImExporterLine::OuWrite, "OU Write", "ouWrite");
    connect(read, &QPushButton::clicked, this, &OuImExporterWindow::readArchive);
    connect(write, &QPushButton::clicked, this, &OuImExporterWindow::writeArchive);
    side->addWidget(read);
    side->addWidget(write);
    // Checked by default, so a read uses Ou::ReadMethod::MarkerScan unless the user turns this
    // off.
    specialAlgorithm_ = checkBox(OuImExporterLine::SpecialAlgorithm, "Special Algorithm", "specialAlgorithm", true);
    specialAlgorithm_->setToolTip(
        QStringLiteral("On: find the units by their object headers. Off: read every "
                       "field at its place."));
    side->addWidget(specialAlgorithm_);
    for (QLabel* l : {createdBy_, at_, file_, blocks_, data_, lineBreak_})
        side->addWidget(l);
    side->addSpacing(8);
    QPushButton* pToC = button(OuImExporterLine::LettersFromPolish, "P -> C", "lettersFromPolish");
    QPushButton* cToP = button(OuImExporterLine::LettersToPolish, "C -> P", "lettersToPolish");
    connect(pToC, &QPushButton::clicked, this, [this] { convertLetters(false); });
    connect(cToP, &QPushButton::clicked, this, [this] { convertLetters(true); });
    // Without the host's convertLetters callback both buttons stay disabled; convertLetters() also
    // checks the callback again itself.
    pToC->setEnabled(bool(host_.convertLetters));
    cToP->setEnabled(bool(host_.convertLetters));
    auto* letters = new QHBoxLayout;
    letters->addWidget(pToC);
    letters->addWidget(cToP);
    side->addLayout(letters);
    encoding_ = new EncodingBox(captions_, language_, this);
    connect(encoding_->applyButton(), &QPushButton::clicked, this, &OuImExporterWindow::applyEncoding);
    side->addWidget(encoding_);
    side->addStretch(1);
    side->addWidget(stayOnTopBox(&TStayOnTop::OUIMEXPORTER));
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    side->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addLayout(panes, 1);
    left->addWidget(header_);
    left->addWidget(report_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
}

// Each line of a pane is one unit. No wrapping keeps line N of the names pane level with line N of
// the texts pane, and the number margin is sized for six-digit line numbers.
QsciScintilla* OuImExporterWindow::makePane(const char* name)
{
    auto* pane = new QsciScintilla(this);
    pane->setObjectName(QString::fromLatin1(name));
    pane->setUtf8(true);
    // Typed line breaks are "\n", matching loadPane, which turns CR LF into "\n".
    pane->setEolMode(QsciScintilla::EolUnix);
    pane->setMarginType(0, QsciScintilla::NumberMargin);
    pane->setMarginLineNumbers(0, true);
    pane->setMarginWidth(0, QStringLiteral("000000"));
    pane->setWrapMode(QsciScintilla::WrapNone);
    // The pane's own menu: the usual edits and a case change that touches only A-Z and a-z.
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is rebuilt on every request, so the case actions are enabled only when there is a
    // selection at that moment.
    connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Undo"), pane, &QsciScintilla::undo);
        menu.addAction(QStringLiteral("Redo"), pane, &QsciScintilla::redo);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Cut"), pane, &QsciScintilla::cut);
        menu.addAction(QStringLiteral("Copy"), pane, &QsciScintilla::copy);
        menu.addAction(QStringLiteral("Paste"), pane, &QsciScintilla::paste);
        menu.addAction(QStringLiteral("Select all"), pane, [pane] { pane->selectAll(); });
        menu.addSeparator();
        QAction* upper = menu.addAction(QStringLiteral("Uppercase"), pane,
                                        [pane] { pane->replaceSelectedText(AsciiUpper(pane->selectedText())); });
        QAction* lower = menu.addAction(QStringLiteral("Lowercase"), pane,
                                        [pane] { pane->replaceSelectedText(AsciiLower(pane->selectedText())); });
        upper->setEnabled(pane->hasSelectedText());
        lower->setEnabled(pane->hasSelectedText());
        menu.exec(pane->mapToGlobal(at));
    });
    return pane;
}

// Uses the language string with number n, or the English fallback when that string is empty.
QString OuImExporterWindow::line(int n, const char* english) const
{
    const QString text = language_.GetLangString(n);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

void OuImExporterWindow::setReport(const QString& text)
{
    report_->setText(line(OuImExporterLine::Report, "Report") + QStringLiteral(": ") + text);
    // Forces the label to paint at once, so "Reading the archive ..." is visible while the read
    // below blocks the event loop.
    report_->repaint();
}

void OuImExporterWindow::readArchive()
{
    // Starts the dialog at the last archive read, or else at the default OU.BIN path under the
    // game folder.
    const QString start = lastArchive_.isEmpty()
                              ? GamePaths::resolve(host_.gameFolder ? host_.gameFolder() : QString(),
                                                   QStringLiteral("_work/Data/Scripts/Content/Cutscene/OU.BIN"))
                              : lastArchive_;
    const QString path = host_.chooseArchiveToRead ? host_.chooseArchiveToRead(start) : QString();
    if (!path.isEmpty())
        readArchiveFrom(path);
}

// The panes are cleared and then filled from read.value even when the read fails, so a damaged
// archive still shows the units read before the damage.
void OuImExporterWindow::readArchiveFrom(const QString& path)
{
    setReport(line(OuImExporterLine::Reading, "Reading the archive") + QStringLiteral(" ..."));
    names_->clear();
    texts_->clear();
    // The Special Algorithm box chooses between scanning for object headers and reading each field
    // at its fixed place.
    const Ou::ReadMethod method = specialAlgorithm_->isChecked() ? Ou::ReadMethod::MarkerScan : Ou::ReadMethod::Layout;
    const auto read = Ou::ReadOUBin(path, method, ansiCodePage_);
    const Ou::ArchiveContent& c = read.value;
    const OuPanes::Panes panes = OuPanes::fromArchive(c);
    names_->setText(panes.names);
    texts_->setText(panes.texts);
    header_->setText(c.header);
    // The last archive and the File label are updated before the error check, so a failed read
    // still becomes the next dialog's start. The other labels keep the values of the previous
    // archive.
    lastArchive_ = path;
    auto show = [this](QLabel* l, int n, const char* english, const QString& value) {
        l->setText(line(n, english) + QStringLiteral(": ") + value);
    };
    show(file_, OuImExporterLine::File, "File", QDir::toNativeSeparators(path));
    if (!read.ok()) {
        // The panes keep what was read before the damage; the report says what went wrong.
        setReport(read.error + QStringLiteral(" (%1 units read)").arg(c.names.size()));
        if (host_.showError)
            host_.showError(read.error);
        return;
    }
    show(createdBy_, OuImExporterLine::CreatedBy, "OU Created by", c.creator);
    show(at_, OuImExporterLine::At, "At", c.date);
    show(blocks_, OuImExporterLine::Blocks, "Blocks", QString::number(c.blocks));
    show(data_, OuImExporterLine::Data, "Data", QString::number(c.keyTableOffset));
    // "->" marks a header whose line breaks are CR LF, and "-|" any other header.
    lineBreak_->setText(c.headerCrLf ? QStringLiteral("->") : QStringLiteral("-|"));
    QString done = line(OuImExporterLine::ArchiveRead, "Archive read") + QStringLiteral(".");
    done += QStringLiteral(" %1 units.").arg(c.names.size());
    if (panes.lineBreaksReplaced > 0)
        done += QStringLiteral(" %1 units held a line break, shown as a blank.").arg(panes.lineBreaksReplaced);
    setReport(done);
}

// Converts the panes first so that a refusal is reported before any save dialog opens.
// writeArchiveTo converts the panes again on its own, so this first result only decides whether
// the dialog is shown.
void OuImExporterWindow::writeArchive()
{
    const OuPanes::Units units = OuPanes::toUnits(names_->text(), texts_->text(), ansiCodePage_);
    if (units.refusal != OuPanes::Refusal::None) {
        // An empty path makes writeArchiveTo report the refusal and then stop, before anything is
        // written.
        writeArchiveTo({});  // reports the refusal
        return;
    }
    const QString start = lastArchive_.isEmpty()
                              ? GamePaths::resolve(host_.gameFolder ? host_.gameFolder() : QString(),
                                                   QStringLiteral("_work/Data/Scripts/Content/Cutscene/OU.BIN"))
                              : lastArchive_;
    const QString path = host_.chooseArchiveToWrite ? host_.chooseArchiveToWrite(start) : QString();
    if (!path.isEmpty())
        writeArchiveTo(path);
}

// The order is: line-count refusal, empty refusal, empty path, unrepresentable letters, then
// writing. Because the two refusals come first, writeArchive can use an empty path to get just the
// report.
void OuImExporterWindow::writeArchiveTo(const QString& path)
{
    const OuPanes::Units units = OuPanes::toUnits(names_->text(), texts_->text(), ansiCodePage_);
    if (units.refusal == OuPanes::Refusal::DifferentLineCounts) {
        setReport(
            line(OuImExporterLine::DifferentLineCounts, "The names and the texts differ in their number of lines!") +
            QStringLiteral(" (%1 / %2)").arg(units.nameLines).arg(units.textLines));
        return;
    }
    if (units.refusal == OuPanes::Refusal::NothingToWrite) {
        setReport(line(OuImExporterLine::NothingToWrite, "There is nothing to write!"));
        return;
    }
    if (path.isEmpty())
        return;
    // A single unit with a letter the code page cannot hold stops the whole write. The message
    // lists at most the first 20 such units and counts all of them.
    if (!units.unrepresentable.isEmpty()) {
        const QString error =
            QStringLiteral("The code page %1 cannot hold every letter of %2 units; nothing was written:\n%3")
                .arg(ansiCodePage_)
                .arg(units.unrepresentable.size())
                .arg(units.unrepresentable.mid(0, 20).join(u'\n'));
        setReport(error);
        if (host_.showError)
            host_.showError(error);
        return;
    }
    // Stored before the write, so OUData() returns these units even when Ou::WriteOUBin then
    // fails.
    ouData_ = units.data;
    const Ou::WriteResult result =
        Ou::WriteOUBin(path, ouData_, Ou::makeStamp(identity_, host_.clock()), ansiCodePage_);
    if (!result.ok()) {
        setReport(result.error);
        if (host_.showError)
            host_.showError(result.error);
        return;
    }
    QString done =
        line(OuImExporterLine::Written, "OU.BIN written.") + QStringLiteral(" %1 units.").arg(result.written);
    // Units counted in result.skipped are not written. The report still counts them, so the
    // written count plus the skipped count equals the units given.
    if (!result.skipped.empty())
        done += QStringLiteral(" %1 units were too long for the archive and left out.").arg(result.skipped.size());
    setReport(done);
}

// The texts folder is created so the dialog can open there. Each line from TextFile::splitLines is
// written as UTF-8 followed by CR LF, including the last line.
void OuImExporterWindow::savePane(QsciScintilla* pane)
{
    QDir().mkpath(textsFolder_);
    const QString path = host_.choosePaneFileToSave ? host_.choosePaneFileToSave(textsFolder_) : QString();
    if (path.isEmpty())
        return;
    const QStringList lines = TextFile::splitLines(pane->text());
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    // When no showError callback is set, a write error is dropped without a message.
    if (const QString error = TextFile::writeBytes(path, bytes); !error.isEmpty() && host_.showError)
        host_.showError(error);
}

// The file is read with the ANSI code page passed to TextFile::readText. CR LF becomes "\n" so the
// text matches the pane's Unix line breaks; a lone CR stays as it is.
void OuImExporterWindow::loadPane(QsciScintilla* pane)
{
    QDir().mkpath(textsFolder_);
    const QString path = host_.choosePaneFileToLoad ? host_.choosePaneFileToLoad(textsFolder_) : QString();
    if (path.isEmpty())
        return;
    const auto read = TextFile::readText(path, ansiCodePage_);
    if (!read.ok()) {
        if (host_.showError)
            host_.showError(read.error);
        return;
    }
    QString text = read.value.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    pane->setText(text);
}

// Converts only the texts pane; the names pane is never touched.
void OuImExporterWindow::applyEncoding()
{
    texts_->setText(PaneEncoding::apply(texts_->text(), encoding_->code(), encoding_->direction(), ansiCodePage_));
}

// The callback works on a copy. On failure its message goes to the report and the pane is left as
// it was.
void OuImExporterWindow::convertLetters(bool toPolish)
{
    if (!host_.convertLetters)
        return;
    QString text = texts_->text();
    QString error;
    if (!host_.convertLetters(text, toPolish, error)) {
        setReport(error);
        return;
    }
    // As one step of the pane's undo.
    if (text != texts_->text()) {
        texts_->selectAll();
        texts_->replaceSelectedText(text);
    }
}
