/*
 * Moves the player-visible texts of the open script tabs into one editable list and back again.
 * exportTexts fills the list with Texts::exportFromTabs, and importTexts splits the list into
 * lines and writes them back through Texts::importIntoTabs. Both use the same transport, chosen by
 * two check boxes, so the list must keep the order and count of the export. The list can be saved
 * to or loaded from the texts folder, copied or pasted through host callbacks, run through the
 * host's letter converter, or re-encoded with the EncodingBox. The project buttons only forward to
 * host callbacks and are disabled when a callback is absent.
 */
#include "gamedata/translation/widgets/TextExImporterWindow.h"

#include "core/TextFile.h"
#include "documents/Documents.h"
#include "gamedata/translation/PaneEncoding.h"
#include "gamedata/translation/ScriptTexts.h"
#include "gamedata/translation/widgets/EncodingBox.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextExImporterWindow::TextExImporterWindow(DocumentTabs& documents, TextExImporterHost host, QString textsFolder,
                                           SettingsStore& store, CaptionRegistry& captions,
                                           const LanguageText& language, QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      documents_(documents),
      host_(std::move(host)),
      textsFolder_(std::move(textsFolder))
{
    setObjectName(QStringLiteral("TextExImporterWindow"));
    bindCaption(827, QStringLiteral("Text Ex-Importer"), [this](const QString& t) { setWindowTitle(t); });
    resize(860, 560);
    list_ = new QPlainTextEdit(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_ = new QLabel(this);
    report_->setObjectName(QStringLiteral("report"));
    report_->setTextFormat(Qt::PlainText);
    report_->setWordWrap(true);

    auto* side = new QVBoxLayout;
    // Makes a captioned button and wraps its action, so a click on a button with an empty
    // std::function does nothing instead of throwing bad_function_call.
    auto add = [&](int line, const char* english, const char* name, std::function<void()> action) {
        QPushButton* b = button(line, english, name);
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] {
            if (action)
                action();
        });
        side->addWidget(b);
        return b;
    };
    add(569, "Export Texts", "exportTexts", [this] { exportTexts(); });
    add(559, "Import Texts", "importTexts", [this] { importTexts(); });
    fullTransport_ = checkBox(560, "Full Transport", "fullTransport", true);
    basicTransfer_ = checkBox(561, "Use basic type of transfer", "basicTransfer", true);
    // Full Transport starts checked, so the basic-transfer box starts disabled. The toggle enables
    // it only while Full Transport is off, which is the only case where transport() reads it.
    basicTransfer_->setEnabled(false);
    connect(fullTransport_, &QCheckBox::toggled, basicTransfer_, [this](bool on) { basicTransfer_->setEnabled(!on); });
    side->addWidget(fullTransport_);
    side->addWidget(basicTransfer_);
    side->addSpacing(8);
    add(562, "Save Texts", "saveTexts", [this] { saveTexts(); });
    add(563, "Load Texts", "loadTexts", [this] { loadTexts(); });
    add(564, "Copy All", "copyAll", [this] {
        // selectAll only shows the whole list as selected; the full text itself goes to the host's
        // clipboard callback.
        list_->selectAll();
        if (host_.copyToClipboard)
            host_.copyToClipboard(list_->toPlainText());
    });
    add(565, "Paste All", "pasteAll", [this] {
        if (host_.clipboardText)
            list_->setPlainText(host_.clipboardText());
    });
    side->addSpacing(8);
    // Each project button is disabled when the host lacks its callback, and add's wrapper would
    // ignore a click anyway.
    add(141, "Open Project", "openProject", host_.openProject)->setEnabled(bool(host_.openProject));
    add(113, "Open Project Files", "openProjectFiles", host_.openProjectFiles)
        ->setEnabled(bool(host_.openProjectFiles));
    add(566, "Close all but project", "closeAllNonProject", host_.closeAllNonProject)
        ->setEnabled(bool(host_.closeAllNonProject));
    add(66, "Save All", "saveAll", host_.saveAll)->setEnabled(bool(host_.saveAll));
    side->addSpacing(8);
    toPolish_ = add(819, "Runeshift C->P", "runeshiftToPolish", [this] { convertLetters(true); });
    fromPolish_ = add(820, "Runeshift P->C", "runeshiftFromPolish", [this] { convertLetters(false); });
    setLetterConversionEnabled(bool(host_.convertLetters));
    encoding_ = new EncodingBox(captions_, language_, this);
    connect(encoding_->applyButton(), &QPushButton::clicked, this, &TextExImporterWindow::applyEncoding);
    side->addWidget(encoding_);
    side->addStretch(1);
    side->addWidget(stayOnTopBox(&TStayOnTop::TEXTIMEXPORTER));
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    side->addWidget(close);

    QLabel* notes = label(567, "The Im/Export works on every opened file.", "notes");
    QLabel* notes2 = label(568, "Files must not be modified between Export and Import.", "notes2");
    auto* left = new QVBoxLayout;
    left->addWidget(notes);
    left->addWidget(notes2);
    left->addWidget(list_, 1);
    left->addWidget(report_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
}

// Full Transport wins outright. Otherwise a checked basic box gives CommentsOnly and an unchecked
// one gives KeywordsOnly.
Texts::Transport TextExImporterWindow::transport() const
{
    if (fullTransport_->isChecked())
        return Texts::Transport::Full;
    return basicTransfer_->isChecked() ? Texts::Transport::CommentsOnly : Texts::Transport::KeywordsOnly;
}

void TextExImporterWindow::report(const QString& text)
{
    report_->setText(text);
}

QString TextExImporterWindow::line(int n, const char* english) const
{
    const QString text = language_.GetLangString(n);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

void TextExImporterWindow::exportTexts()
{
    using namespace TextExImporterLine;
    const QStringList lines = Texts::exportFromTabs(documents_, transport());
    list_->setPlainText(Texts::joinList(lines));
    // The text count is the number of exported lines, and the document count is the number of tabs
    // that Texts::scriptTabs returns.
    report(line(Exported, "Export finished. Texts: %1, documents: %2.")
               .arg(lines.size())
               .arg(Texts::scriptTabs(documents_).size()));
}

void TextExImporterWindow::importTexts()
{
    using namespace TextExImporterLine;
    const QStringList lines = TextFile::splitLines(list_->toPlainText());
    const Texts::TabImport r = Texts::importIntoTabs(
        documents_, lines, transport(),
        host_.selectRange ? Texts::SelectRange(host_.selectRange) : Texts::SelectRange(Texts::selectInTextBuffer));
    if (!r.result.ok()) {
        // A list shorter than the places gets its own message. For example, 90 lines against 100
        // places reports both counts and says nothing was imported; any other failure shows the
        // result's own error.
        if (lines.size() < r.result.places)
            report(line(ListTooShort,
                        "Lines in the list: %1, places for texts in the scripts: %2. The list is too "
                        "short; nothing was imported.")
                       .arg(lines.size())
                       .arg(r.result.places));
        else
            report(r.result.error);
        return;
    }
    // The success line always carries three counts, and each extra sentence is appended only when
    // its count is above zero or its mismatch list is not empty.
    QString text = line(Imported, "Import finished. Places: %1, texts changed: %2, documents changed: %3.")
                       .arg(r.result.places)
                       .arg(r.result.changedPlaces)
                       .arg(r.documentsChanged);
    if (r.result.ignoredLines > 0)
        text += QStringLiteral(" ") +
                line(IgnoredLines, "List lines after the last place, ignored: %1.").arg(r.result.ignoredLines);
    if (r.result.quotesRemoved > 0)
        text += QStringLiteral(" ") +
                line(QuotesRemoved, "Double quotes left out of strings: %1.").arg(r.result.quotesRemoved);
    if (!r.mismatches.isEmpty())
        text += QStringLiteral(" ") + line(EditorMismatch, "The editor did not take every text in") +
                QStringLiteral(": ") + r.mismatches.join(QStringLiteral(", "));
    report(text);
}

void TextExImporterWindow::saveTexts()
{
    QDir().mkpath(textsFolder_);
    const QString path = host_.chooseListToSave ? host_.chooseListToSave(textsFolder_) : QString();
    if (path.isEmpty())
        return;
    // Every line with CR LF, the last included, so an empty last text stays a line.
    const QByteArray bytes = Texts::joinList(TextFile::splitLines(list_->toPlainText()), u"\r\n").toUtf8();
    // A failed write shows the error only when the host supplies showError, and the report keeps
    // its earlier text.
    if (const QString error = TextFile::writeBytes(path, bytes); !error.isEmpty()) {
        if (host_.showError)
            host_.showError(error);
        return;
    }
    // The report shows the path with native separators, for example backslashes on Windows.
    report(line(TextExImporterLine::Saved, "Saved") + QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

void TextExImporterWindow::loadTexts()
{
    QDir().mkpath(textsFolder_);
    const QString path = host_.chooseListToLoad ? host_.chooseListToLoad(textsFolder_) : QString();
    if (path.isEmpty())
        return;
    // Lists are read with the documents' ANSI code page. The loaded count uses splitLines, the
    // same split that importTexts applies.
    const TextFileResult read = LoadAFile(path, documents_.ansiCodePage());
    if (!read.ok()) {
        if (host_.showError)
            host_.showError(read.error);
        return;
    }
    list_->setPlainText(read.text);
    report(line(TextExImporterLine::Loaded, "Lines loaded: %1, from %2.")
               .arg(TextFile::splitLines(read.text).size())
               .arg(QDir::toNativeSeparators(path)));
}

void TextExImporterWindow::setLetterConversionEnabled(bool on)
{
    // Even with `on` true, the buttons stay disabled while the host has no converter.
    toPolish_->setEnabled(on && host_.convertLetters);
    fromPolish_->setEnabled(on && host_.convertLetters);
}

void TextExImporterWindow::convertLetters(bool toPolish)
{
    if (!host_.convertLetters)
        return;
    QString text = list_->toPlainText();
    QString error;
    if (!host_.convertLetters(text, toPolish, error)) {
        report(error);
        return;
    }
    // The pane is replaced only on a real change, so an unchanged list keeps its cursor and undo
    // history.
    if (text != list_->toPlainText())
        list_->setPlainText(text);
}

void TextExImporterWindow::applyEncoding()
{
    // The whole list is re-encoded using the code and direction from the encoding box and the
    // documents' code page, and the result replaces the pane.
    list_->setPlainText(PaneEncoding::apply(list_->toPlainText(), encoding_->code(), encoding_->direction(),
                                            documents_.ansiCodePage()));
}
