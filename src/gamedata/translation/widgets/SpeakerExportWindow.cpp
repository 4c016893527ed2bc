/*
 * Builds a voice-actor script from the current tab, every open tab, or the files of the dialogue
 * folder. exportTexts collects the options from the radio buttons, the voice box and the check
 * boxes. When one of the two dubbing options is on, it first asks Speakers::dubbedVoices for the
 * dubbed names. It then feeds each chosen item's text through one Speakers::Export between
 * PrepareMemo and FinishMemo, and puts the resulting lines into the pane. saveText writes the pane
 * with CR LF to a file picked through the host. The letter conversion is left entirely to the
 * host's callback.
 */
#include "gamedata/translation/widgets/SpeakerExportWindow.h"

#include "core/Language.h"
#include "core/TextFile.h"
#include "documents/Documents.h"
#include "gamedata/translation/SpeakerExport.h"
#include "generators/CodeConventions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Language line numbers for the captions and report parts. Each one is paired below with an
// English text that is used when the language gives an empty string.
enum : int {
    Report = 589,
    Exporting = 590,
    CheckingAudio = 591,
    Finished = 592,
    Minutes = 593,
    Seconds = 594,
    ActualFileOnly = 596,
    AllOpenFiles = 597,
    AllFilesInDialogFolder = 615,
    WhichVoices = 616,
    AddFileNames = 617,
    AddDialogNames = 618,
    OnlyNonDubbed = 619,
    DenoteDubbed = 620,
    AddHint = 621,
    Export = 622,
    SaveText = 623,
    AllVoices = 624,
    Title = 828,  // shared with the menu command that opens the window
};
}

SpeakerExportWindow::SpeakerExportWindow(DocumentTabs& documents, SpeakerExportHost host, QString textsFolder,
                                         AppIdentity identity, SettingsStore& store, CaptionRegistry& captions,
                                         const LanguageText& language, QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      documents_(documents),
      host_(std::move(host)),
      textsFolder_(std::move(textsFolder)),
      identity_(std::move(identity))
{
    setObjectName(QStringLiteral("SpeakerExportWindow"));
    bindCaption(Title, QStringLiteral("Export Texts For Speakers"), [this](const QString& t) { setWindowTitle(t); });
    resize(900, 600);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    report_ = label(Report, "Report", "report");
    report_->setWordWrap(true);

    actualFile_ = new QRadioButton(this);
    actualFile_->setObjectName(QStringLiteral("actualFile"));
    actualFile_->setChecked(true);
    allOpen_ = new QRadioButton(this);
    allOpen_->setObjectName(QStringLiteral("allOpenFiles"));
    dialogFolder_ = new QRadioButton(this);
    dialogFolder_->setObjectName(QStringLiteral("dialogFolder"));
    voices_ = new QComboBox(this);
    voices_->setObjectName(QStringLiteral("whichVoices"));
    // This empty first item is index 0, which the AllVoices caption renames. The numbers 1 to 20
    // then sit at indices equal to their voice number, so picking "7" gives currentIndex 7, which
    // exportTexts uses directly as whichVoice.
    voices_->addItem(QString());
    bindCaption(ActualFileOnly, QStringLiteral("Actual File Only"),
                [this](const QString& t) { actualFile_->setText(t); });
    bindCaption(AllOpenFiles, QStringLiteral("All Open Files"), [this](const QString& t) { allOpen_->setText(t); });
    bindCaption(AllFilesInDialogFolder, QStringLiteral("All Files in Dialog Folder"),
                [this](const QString& t) { dialogFolder_->setText(t); });
    bindCaption(AllVoices, QStringLiteral("All"), [this](const QString& t) { voices_->setItemText(0, t); });
    for (int v = 1; v <= 20; ++v)
        voices_->addItem(QString::number(v));
    addFileNames_ = checkBox(AddFileNames, "Add File Names", "addFileNames", true);
    addDialogNames_ = checkBox(AddDialogNames, "Add Dialog Names", "addDialogNames", true);
    onlyNonDubbed_ = checkBox(OnlyNonDubbed, "Only Non-Dubbed dialogs", "onlyNonDubbed", false);
    denoteDubbed_ = checkBox(DenoteDubbed, "Denote Dubbed", "denoteDubbed", true);
    addHint_ = checkBox(AddHint, "Add Hint", "addHint", true);

    auto* side = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{actualFile_, allOpen_, dialogFolder_})
        side->addWidget(w);
    auto* voicesRow = new QHBoxLayout;
    voicesRow->addWidget(label(WhichVoices, "Which voices", "whichVoicesLabel"));
    voicesRow->addWidget(voices_);
    side->addLayout(voicesRow);
    for (QWidget* w :
         std::initializer_list<QWidget*>{addFileNames_, addDialogNames_, onlyNonDubbed_, denoteDubbed_, addHint_})
        side->addWidget(w);
    side->addSpacing(8);
    QPushButton* exportButton = button(Export, "Export", "export");
    connect(exportButton, &QPushButton::clicked, this, &SpeakerExportWindow::exportTexts);
    side->addWidget(exportButton);
    QPushButton* save = button(SaveText, "Save Text", "saveText");
    connect(save, &QPushButton::clicked, this, &SpeakerExportWindow::saveText);
    side->addWidget(save);
    QPushButton* cToP = button(819, "Runeshift C->P", "runeshiftToPolish");
    QPushButton* pToC = button(820, "Runeshift P->C", "runeshiftFromPolish");
    connect(cToP, &QPushButton::clicked, this, [this] { convertLetters(true); });
    connect(pToC, &QPushButton::clicked, this, [this] { convertLetters(false); });
    // Without a host converter both buttons stay disabled, and convertLetters also returns early.
    cToP->setEnabled(bool(host_.convertLetters));
    pToC->setEnabled(bool(host_.convertLetters));
    side->addWidget(cToP);
    side->addWidget(pToC);
    side->addStretch(1);
    side->addWidget(stayOnTopBox(&TStayOnTop::EXPORTFORSPEAKERS));
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    side->addWidget(close);

    auto* left = new QVBoxLayout;
    left->addWidget(text_, 1);
    left->addWidget(report_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(side);
}

QString SpeakerExportWindow::line(int n, const char* english) const
{
    const QString text = language_.GetLangString(n);
    // An empty language string falls back to the English text, so a caption never ends up blank.
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

void SpeakerExportWindow::setReport(const QString& text)
{
    report_->setText(line(Report, "Report") + QStringLiteral(": ") + text);
    // repaint draws the label at once, because exportTexts does all its work without returning to
    // the event loop; this lets each progress step show between files.
    report_->repaint();
}

void SpeakerExportWindow::exportTexts()
{
    QElapsedTimer timer;
    timer.start();
    Speakers::Options options;
    options.whichVoice = voices_->currentIndex();  // 0 "All", else the voice number
    options.addFileNames = addFileNames_->isChecked();
    options.addDialogNames = addDialogNames_->isChecked();
    options.onlyNonDubbed = onlyNonDubbed_->isChecked();
    options.denoteDubbed = denoteDubbed_->isChecked();
    options.addHint = addHint_->isChecked();
    // Without a host callback the game folder is empty, and both the audio check and the dialogue
    // folder listing receive that empty folder.
    const QString gameFolder = host_.gameFolder ? host_.gameFolder() : QString();

    QSet<QString> dubbed;
    // The audio check runs only when one of the options needs the dubbed set; otherwise `dubbed`
    // stays empty.
    if (options.onlyNonDubbed || options.denoteDubbed) {
        setReport(line(CheckingAudio, "Checking the audio dubbing") + QStringLiteral(" ..."));
        const Speakers::Voices voices = Speakers::dubbedVoices(gameFolder, language_, documents_.ansiCodePage());
        // A failed check stops the export before anything is scanned, so the pane keeps its
        // previous text and the reason shows in both the report and the error box.
        if (!voices.error.isEmpty()) {
            setReport(voices.error);
            if (host_.showError)
                host_.showError(voices.error);
            return;
        }
        dubbed = voices.names;
    }

    Speakers::Export e(language_, options, GetCodeGeneratedByMervalind(identity_), dubbed);
    // PrepareMemo must come before any ScanFile, and FinishMemo after the last one; the read-error
    // path below also calls FinishMemo before it shows the partial lines.
    e.PrepareMemo();
    // The pane is hidden while the export runs. ShowAgain's destructor shows it again on every
    // return, including the early one after a read error.
    text_->hide();
    // The pane comes back however the export ends.
    struct ShowAgain {
        QWidget* w;
        ~ShowAgain() { w->show(); }
    } showAgain{text_};

    // One source to scan: a tab index of 0 or more means the text comes from that open editor, and
    // -1 means it is read from `path`.
    struct Item {
        QString name;
        QString path;  // from disk when set, else the tab's text
        int tab = -1;
    };
    QList<Item> items;
    if (actualFile_->isChecked()) {
        // With no current tab (current() below 0) the list stays empty, and the pane gets only
        // what PrepareMemo and FinishMemo produce.
        if (documents_.current() >= 0)
            items << Item{documents_.EDITS[documents_.current()].FILENAME, {}, documents_.current()};
    } else if (allOpen_->isChecked()) {
        for (int i = 0; i < documents_.EDITS.size(); ++i)
            items << Item{documents_.EDITS[i].FILENAME, {}, i};
    } else {
        for (const QString& path : Speakers::dialogueFolderFiles(gameFolder))
            items << Item{QFileInfo(path).fileName(), path, -1};
    }
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // The progress reads, for example, "Exporting (2/5) name" for the second of five items.
        setReport(line(Exporting, "Exporting") + QStringLiteral(" (%1/%2) ").arg(i + 1).arg(items.size()) + item.name);
        QString text;
        if (item.tab >= 0) {
            const DocumentEditor* editor = documents_.EDITS[item.tab].EDIT;
            // A tab without an editor is still scanned, as an empty text.
            text = editor ? editor->text() : QString();
        } else {
            // Dialogue folder files are read from disk with the documents' ANSI code page.
            const TextFileResult read = LoadAFile(item.path, documents_.ansiCodePage());
            // A read failure ends the loop. The files already scanned stay in the pane, and the
            // remaining ones are skipped.
            if (!read.ok()) {
                e.FinishMemo();
                text_->setPlainText(e.lines().join(u'\n'));
                setReport(read.error);
                if (host_.showError)
                    host_.showError(read.error);
                return;
            }
            text = read.text;
        }
        e.ScanFile(item.name, text);
    }
    e.FinishMemo();
    text_->setPlainText(e.lines().join(u'\n'));
    // The elapsed time is cut to whole seconds and then split: 125000 ms gives s = 125, which
    // reads as 2 min 5 s.
    const qint64 s = timer.elapsed() / 1000;
    setReport(line(Finished, "Export finished in") + QStringLiteral(" ") + QString::number(s / 60) +
              line(Minutes, "min") + QStringLiteral(" ") + QString::number(s % 60) + line(Seconds, "s") +
              QStringLiteral("."));
}

void SpeakerExportWindow::saveText()
{
    // The texts folder is created first so the chooser can open in it even on the first run.
    QDir().mkpath(textsFolder_);
    const QString path = host_.chooseTextToSave ? host_.chooseTextToSave(textsFolder_) : QString();
    if (path.isEmpty())
        return;
    QString text = text_->toPlainText();
    // The pane holds bare \n line ends; the saved file gets CR LF on every line break.
    text.replace(u'\n', QStringLiteral("\r\n"));
    // A cancelled chooser has already returned silently; a write error appears only when the host
    // supplies showError.
    if (const QString error = SaveAFile(path, text); !error.isEmpty() && host_.showError)
        host_.showError(error);
}

void SpeakerExportWindow::convertLetters(bool toPolish)
{
    if (!host_.convertLetters)
        return;
    QString text = text_->toPlainText();
    QString error;
    // The converter works on a copy, so on failure the pane keeps its text and only the report
    // shows the reason.
    if (!host_.convertLetters(text, toPolish, error)) {
        setReport(error);
        return;
    }
    // The pane is replaced only when the text actually changed, since setPlainText also resets the
    // cursor and the undo history.
    if (text != text_->toPlainText())
        text_->setPlainText(text);
}
