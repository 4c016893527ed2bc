/*
 * Builds the window that runs the output-unit updater's two actions and shows what they found. The
 * constructor creates every widget, binds each caption to its language line with an English
 * fallback, lays the widgets out and connects the buttons. An action runs in three steps.
 * beginAction refreshes the game folder, copies the check boxes and the special-files list into
 * updater_, and clears the report. The updater call then runs synchronously, reporting progress
 * through updater_.progress. Last, finishAction fills the report, the side lists and the status
 * line. Double-clicking a report line hands that line's target to openAt_.
 */
#include "gamedata/ou/OuUpdaterWindow.h"

#include "core/CodePage.h"
#include "core/GamePaths.h"
#include "core/Language.h"
#include "gamedata/ou/OuText.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The marker in the report's margin that tells a line leads somewhere.
constexpr int kPlaceMarker = 1;

// The window's captions in English, for a language file that lacks a line (the other language files get
// these lines with their translations).
QString englishCaption(int line)
{
    using namespace OuWindowLine;
    // A function-local static, built on the first call and shared by every window afterwards.
    static const QHash<int, QString> english = {
        {Title, QStringLiteral("OU Updater")},
        {Cancel, QStringLiteral("Cancel")},
        {PathToGothic, QStringLiteral("Path to Gothic")},
        {Change, QStringLiteral("Change")},
        {WriteCsl, QStringLiteral("Ou.csl")},
        {WriteBin, QStringLiteral("Ou.bin")},
        {ExcludeTestScripts, QStringLiteral("Exclude Test Scripts")},
        {Old, QStringLiteral("Old")},
        {OnlyDialogeFolder, QStringLiteral("Only Dialoge folder scan")},
        {SpecialFiles, QStringLiteral("Special files")},
        {ScanOriginalVdf, QStringLiteral("Scan also original VDF files")},
        {ScanModFiles, QStringLiteral("Scan also MOD files")},
        {UpdateOu, QStringLiteral("Update OU")},
        {CheckAudioDubbing, QStringLiteral("Check Audio Dubbing")},
        {Redefix, QStringLiteral("Redefix")},
        {More, QStringLiteral("More")},
        {SecretFileList, QStringLiteral("Secret File List")},
        {ArchiveListToggle, QStringLiteral(";)")},
        {RedefixMissing, QStringLiteral("Redefix was not found")},
        {RedefixFailed, QStringLiteral("Redefix could not be started")},
    };
    // A line missing from the table gives an empty QString rather than failing.
    return english.value(line);
}

QString withSlash(const QString& folder)
{
    // Appends '/' unless the folder is empty or already ends in either separator. So "C:\App"
    // becomes "C:\App/" and "C:\App\" stays as it is, and callers can then append "data/"
    // directly. An empty folder stays empty.
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// Makes one of the three text panes beside the report: fixed-width, unwrapped and hidden until
// toggled. readOnly is false only for the editable special-files list.
QPlainTextEdit* sideList(const char* name, bool readOnly, QWidget* parent)
{
    auto* list = new QPlainTextEdit(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setReadOnly(readOnly);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->hide();
    return list;
}

}  // namespace

// The application folder is normalised once here, so that loadSpecialFiles, saveSpecialFiles and
// redefixProgram can join paths to it without checking for a separator.
OuUpdaterWindow::OuUpdaterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                 const QString& applicationFolder, OpenAt openAt, QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      applicationFolder_(withSlash(applicationFolder)),
      openAt_(std::move(openAt)),
      updater_(language)
{
    setObjectName(QStringLiteral("OuUpdaterWindow"));

    // Every caption comes from its language line, with the English text where the loaded file has none.
    auto bind = [this](int line, const QString& suffix, const std::function<void(const QString&)>& set) {
        bindCaption(line, englishCaption(line), set, suffix);
    };
    // Each helper creates a widget parented to the window, so Qt deletes it with the window, and
    // binds the widget's text to a language line.
    auto checkBox = [&](int line, const char* name, bool on) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        bind(line, {}, [box](const QString& t) { box->setText(t); });
        return box;
    };
    auto button = [&](int line, const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, a button does not become the one Enter presses when it gets focus
        // in the dialog.
        b->setAutoDefault(false);
        bind(line, {}, [b](const QString& t) { b->setText(t); });
        return b;
    };
    // The two list toggles are plain labels rather than buttons. The window installs itself as
    // their event filter and reacts to left-button releases on them.
    auto toggleLabel = [&](int line, const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setCursor(Qt::PointingHandCursor);
        l->setForegroundRole(QPalette::PlaceholderText);
        l->installEventFilter(this);
        bind(line, {}, [l](const QString& t) { l->setText(t); });
        return l;
    };
    bind(OuWindowLine::Title, {}, [this](const QString& t) { setWindowTitle(t); });

    // The game folder.
    auto* pathCaption = new QLabel(this);
    pathCaption->setObjectName(QStringLiteral("gamePathCaption"));
    // The ':' suffix is passed to bindCaption, so the label gets a trailing colon after whichever
    // language text it shows.
    bind(OuWindowLine::PathToGothic, QStringLiteral(":"), [pathCaption](const QString& t) { pathCaption->setText(t); });
    gamePath_ = new QLabel(this);
    gamePath_->setObjectName(QStringLiteral("gamePath"));
    gamePath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    gamePath_->setFrameShape(QFrame::StyledPanel);
    gamePath_->setMinimumWidth(200);
    // The Ignored horizontal policy lets a long path shrink instead of widening the window;
    // refreshGameFolder puts the full path in the tooltip.
    gamePath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    change_ = button(OuWindowLine::Change, "change");
    // Stays disabled until setChangeGameFolder supplies a non-empty callback.
    change_->setEnabled(false);

    // Options of "Update OU" on the left, of the audio check on the right; each group ends with its action.
    writeCsl_ = checkBox(OuWindowLine::WriteCsl, "writeCsl", true);
    writeBin_ = checkBox(OuWindowLine::WriteBin, "writeBin", true);
    excludeTestScripts_ = checkBox(OuWindowLine::ExcludeTestScripts, "excludeTestScripts", true);
    // Default states: both outputs and the test-script exclusion are on; Old, the Dialoge-only
    // scan and the special-files scan are off; both archive scans are on. setAudioScanOptions can
    // later override three of these.
    old_ = checkBox(OuWindowLine::Old, "old", false);
    onlyDialogeFolder_ = checkBox(OuWindowLine::OnlyDialogeFolder, "onlyDialogeFolder", false);
    specialFiles_ = checkBox(OuWindowLine::SpecialFiles, "specialFiles", false);
    scanOriginalVdf_ = checkBox(OuWindowLine::ScanOriginalVdf, "scanOriginalVdf", true);
    scanModFiles_ = checkBox(OuWindowLine::ScanModFiles, "scanModFiles", true);
    QPushButton* update = button(OuWindowLine::UpdateOu, "updateOu");
    QPushButton* check = button(OuWindowLine::CheckAudioDubbing, "checkAudioDubbing");

    auto* updateGroup = new QGroupBox(this);
    auto* updateLayout = new QGridLayout(updateGroup);
    updateLayout->addWidget(writeCsl_, 0, 0);
    updateLayout->addWidget(writeBin_, 0, 1);
    updateLayout->addWidget(excludeTestScripts_, 1, 0);
    updateLayout->addWidget(old_, 1, 1);
    // Row 2 takes the spare height, so the action button sits at the bottom of its group even when
    // the other group is taller.
    updateLayout->setRowStretch(2, 1);
    updateLayout->addWidget(update, 3, 0, 1, 2);
    auto* checkGroup = new QGroupBox(this);
    auto* checkLayout = new QGridLayout(checkGroup);
    checkLayout->addWidget(onlyDialogeFolder_, 0, 0);
    checkLayout->addWidget(specialFiles_, 0, 1);
    checkLayout->addWidget(scanOriginalVdf_, 1, 0);
    checkLayout->addWidget(scanModFiles_, 1, 1);
    checkLayout->setRowStretch(2, 1);
    checkLayout->addWidget(check, 3, 0, 1, 2);

    // The report: one line per problem or summary, a margin arrow where a line leads into a script.
    report_ = new QsciScintilla(this);
    report_->setObjectName(QStringLiteral("report"));
    report_->setUtf8(true);
    report_->setReadOnly(true);
    report_->setWrapMode(QsciScintilla::WrapNone);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    report_->setFont(fixed);
    report_->setMarginsFont(fixed);
    // Margin 0 numbers the lines and is wide enough for four digits. Margin 1 holds the arrow
    // marker. Margin clicks are off because navigation uses double clicks on the text.
    report_->setMarginType(0, QsciScintilla::NumberMargin);
    report_->setMarginLineNumbers(0, true);
    report_->setMarginWidth(0, QStringLiteral("0000"));
    report_->setMarginType(1, QsciScintilla::SymbolMargin);
    report_->setMarginWidth(1, 14);
    report_->setMarginSensitivity(1, false);
    report_->markerDefine(QsciScintilla::RightTriangle, kPlaceMarker);
    report_->setMarkerBackgroundColor(QColor(0xC0, 0x50, 0x20), kPlaceMarker);
    report_->setMarkerForegroundColor(QColor(0x80, 0x30, 0x10), kPlaceMarker);
    report_->setCaretLineVisible(true);
    report_->setCaretLineBackgroundColor(QColor(0xE8, 0xF0, 0xFA));
    // The horizontal scroll bar appears only when a line is wider than the pane.
    report_->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    report_->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    report_->setMinimumSize(420, 220);

    // Only specialList_ is editable; the file and archive lists are refilled by finishAction after
    // each action.
    fileList_ = sideList("fileList", true, this);
    archiveList_ = sideList("archiveList", true, this);
    specialList_ = sideList("specialFilesList", false, this);
    // The defaults are set before textChanged is connected further down, so this text is not
    // written to disk. loadSpecialFiles replaces it when a saved list exists.
    specialList_->setPlainText(Ou::defaultSpecialFiles().join(u'\n'));
    sidePanel_ = new QWidget(this);
    sidePanel_->setObjectName(QStringLiteral("sideLists"));
    auto* sideLayout = new QVBoxLayout(sidePanel_);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(specialList_);
    // The file list gets twice the height of the archive list; the special-files list keeps its
    // natural height.
    sideLayout->addWidget(fileList_, 2);
    sideLayout->addWidget(archiveList_, 1);
    sidePanel_->setMinimumWidth(260);
    sidePanel_->hide();

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_->setTextFormat(Qt::PlainText);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    // A range of 0..1 at value 0 shows an empty bar until showProgress receives a positive total.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(12);

    showFileList_ = toggleLabel(OuWindowLine::SecretFileList, "showFileList");
    showArchiveList_ = toggleLabel(OuWindowLine::ArchiveListToggle, "showArchiveList");
    redefix_ = button(OuWindowLine::Redefix, "redefix");
    QPushButton* more = button(OuWindowLine::More, "more");
    QCheckBox* top = stayOnTopBox(&TStayOnTop::OUUPDATER);
    QPushButton* cancel = button(OuWindowLine::Cancel, "cancel");

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathCaption);
    pathRow->addWidget(gamePath_, 1);
    pathRow->addWidget(change_);
    auto* groups = new QHBoxLayout;
    groups->addWidget(updateGroup, 1);
    groups->addWidget(checkGroup, 1);
    auto* reportRow = new QHBoxLayout;
    reportRow->addWidget(report_, 3);
    reportRow->addWidget(sidePanel_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(showFileList_);
    bottom->addSpacing(12);
    bottom->addWidget(showArchiveList_);
    bottom->addStretch(1);
    bottom->addWidget(redefix_);
    bottom->addWidget(more);
    bottom->addSpacing(12);
    bottom->addWidget(top);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addLayout(groups);
    layout->addLayout(reportRow, 1);
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addLayout(bottom);
    resize(820, 600);

    // The updater calls this during an action with done and total counts and a message. It runs
    // inside the click handler that started the action.
    updater_.progress = [this](int done, int total, QStringView what) { showProgress(done, total, what); };

    connect(update, &QPushButton::clicked, this, &OuUpdaterWindow::updateOutputUnits);
    connect(check, &QPushButton::clicked, this, &OuUpdaterWindow::checkAudioDubbing);
    connect(redefix_, &QPushButton::clicked, this, &OuUpdaterWindow::startRedefix);
    connect(more, &QPushButton::clicked, this, &OuUpdaterWindow::toggleSpecialFiles);
    // Cancel only hides the window, so the options, the report and the lists are still there at
    // the next show.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    // The callback may change the stored game folder, so the label is read again right after the
    // callback returns.
    connect(change_, &QPushButton::clicked, this, [this] {
        if (changeGameFolder_)
            changeGameFolder_();
        refreshGameFolder();
    });
    // Turning the option on reloads the saved list from disk, but only while the editor is shown.
    connect(specialFiles_, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !specialList_->isHidden())
            loadSpecialFiles();
    });
    // Every edit is saved at once. loadingSpecialFiles_ keeps text set by loadSpecialFiles from
    // being written straight back.
    connect(specialList_, &QPlainTextEdit::textChanged, this, [this] {
        if (!loadingSpecialFiles_)
            saveSpecialFiles();
    });
    connect(report_, &QsciScintilla::SCN_DOUBLECLICK, this, [this](int, int line, int) { openReportLine(line + 1); });

    // The saved list, the folder label and the tool button are set up only after all the widgets
    // and connections exist.
    loadSpecialFiles();
    refreshGameFolder();
    updateRedefixButton();
}

void OuUpdaterWindow::setChangeGameFolder(std::function<void()> open)
{
    changeGameFolder_ = std::move(open);
    // Passing an empty function disables the button again.
    change_->setEnabled(bool(changeGameFolder_));
}

void OuUpdaterWindow::setAudioScanOptions(bool onlyDialogeFolder, bool scanOriginalVdf, bool scanModFiles)
{
    // These states are only read at the next readOptions, so they take effect on the next action.
    onlyDialogeFolder_->setChecked(onlyDialogeFolder);
    scanOriginalVdf_->setChecked(scanOriginalVdf);
    scanModFiles_->setChecked(scanModFiles);
}

QString OuUpdaterWindow::caption(int line) const
{
    // Used for texts built at run time, which bindCaption cannot follow. An empty translation
    // falls back to the English table.
    const QString text = language_.GetLangString(line);
    return text.isEmpty() ? englishCaption(line) : text;
}

QString OuUpdaterWindow::redefixProgram() const
{
    // Resolved anew on every call, so a tool that appears or disappears while the program runs is
    // noticed at the next show or click.
    return GamePaths::resolve(applicationFolder_, QStringLiteral("progs\\Redefix\\Redefix.exe"));
}

void OuUpdaterWindow::refreshGameFolder()
{
    // Only displays the setting; readOptions reads the same setting again for the updater.
    const QString folder = store_.SETTINGS.PATHGOTHIC;
    gamePath_->setText(QDir::toNativeSeparators(folder));
    gamePath_->setToolTip(gamePath_->text());
}

void OuUpdaterWindow::showEvent(QShowEvent* event)
{
    // Each show starts with all three side lists hidden, and therefore the side panel too. It also
    // checks again whether the tool is present.
    refreshGameFolder();
    fileList_->hide();
    archiveList_->hide();
    specialList_->hide();
    updateSideLists();
    updateRedefixButton();
    ToolWindow::showEvent(event);
}

bool OuUpdaterWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Consumes left-button releases on the two toggle labels; every other event goes on to the
    // base filter.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == showFileList_) {
            toggleFileList();
            return true;
        }
        if (watched == showArchiveList_) {
            toggleArchiveList();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void OuUpdaterWindow::readOptions()
{
    // Every option is copied into updater_ right before an action, together with the game folder
    // and the system ANSI code page.
    Ou::OuOptions& o = updater_.options;
    o.writeBin = writeBin_->isChecked();
    o.writeCsl = writeCsl_->isChecked();
    o.excludeTestScripts = excludeTestScripts_->isChecked();
    o.onlyDialogeFolder = onlyDialogeFolder_->isChecked();
    o.scanOriginalVdf = scanOriginalVdf_->isChecked();
    o.specialFiles = specialFiles_->isChecked();
    o.scanModFiles = scanModFiles_->isChecked();
    o.old = old_->isChecked();
    updater_.gameFolder = store_.SETTINGS.PATHGOTHIC;
    updater_.ansiCodePage = CodePage::systemAnsiCodePage();
    // Entries are trimmed and blank lines are dropped. For example, "a.d\n  \n b.d " gives ["a.d",
    // "b.d"].
    QStringList special = specialList_->toPlainText().split(u'\n');
    for (QString& entry : special)
        entry = entry.trimmed();
    special.removeAll(QString());
    updater_.specialFiles = special;
}

void OuUpdaterWindow::beginAction()
{
    // The order matters: the folder label is refreshed and the options are read before the report
    // is cleared.
    refreshGameFolder();
    readOptions();
    report_->clear();
    report_->markerDeleteAll(kPlaceMarker);
    // repaint() rather than update(): the action that follows blocks the event loop, so a queued
    // paint would appear only after the action ends.
    report_->repaint();
    progress_->setRange(0, 1);
    progress_->setValue(0);
    status_->clear();
}

void OuUpdaterWindow::showProgress(int done, int total, QStringView what)
{
    // The action runs inside this event: the labels are repainted here or not at all until it ends.
    if (!what.isEmpty())
        status_->setText(what.toString());
    // A total of zero or less leaves the bar as it is, so a message without counts changes only
    // the status text.
    if (total > 0) {
        progress_->setRange(0, total);
        progress_->setValue(done);
        progress_->repaint();
    }
    status_->repaint();
}

void OuUpdaterWindow::showReport()
{
    const Ou::Report& report = updater_.report();
    // The editor is read-only, so it is unlocked just long enough to set the new text.
    report_->setReadOnly(false);
    report_->setText(report.lines().join(u'\n'));
    report_->setReadOnly(true);
    report_->markerDeleteAll(kPlaceMarker);
    for (int line = 1; line <= report.size(); ++line) {
        if (report.target(line))
            report_->markerAdd(line - 1, kPlaceMarker);
    }
    report_->setCursorPosition(0, 0);
}

void OuUpdaterWindow::finishAction(const Ou::ActionResult& result)
{
    // Runs after either action whether it succeeded or not. The report and the lists so far are
    // filled in before any error box appears.
    showReport();
    fileList_->setPlainText(QDir::toNativeSeparators(updater_.fileList().join(u'\n')));
    archiveList_->setPlainText(QDir::toNativeSeparators(updater_.archiveList().join(u'\n')));
    // An empty status keeps whatever the last progress message put there.
    if (!result.status.isEmpty())
        status_->setText(result.status);
    if (!result.ok()) {
        // A file that could not be read or written ends the action; what was written stays.
        QMessageBox::critical(this, windowTitle(), result.error);
    }
}

void OuUpdaterWindow::updateOutputUnits()
{
    beginAction();
    finishAction(updater_.updateOutputUnits());
}

void OuUpdaterWindow::checkAudioDubbing()
{
    beginAction();
    finishAction(updater_.checkAudioDubbing());
}

void OuUpdaterWindow::openReportLine(int line)
{
    const Ou::TSyntaxItem* target = updater_.report().target(line);
    // Does nothing for a line without a target or when no openAt_ callback was given.
    if (!target || !openAt_)
        return;
    openAt_(target->FILENAMEPATH, target->LINE);
}

void OuUpdaterWindow::updateRedefixButton()
{
    const QString program = redefixProgram();
    // With the file missing, the button is disabled and its tooltip names the missing path;
    // otherwise the tooltip shows the path itself.
    const bool present = QFileInfo(program).isFile();
    redefix_->setEnabled(present);
    redefix_->setToolTip(present ? QDir::toNativeSeparators(program)
                                 : caption(OuWindowLine::RedefixMissing) + QStringLiteral(": ") +
                                       QDir::toNativeSeparators(program));
}

void OuUpdaterWindow::startRedefix()
{
    const QString program = redefixProgram();
    // Checks again at click time, because the file may have gone since the last show, and then
    // updates the button to match.
    if (!QFileInfo(program).isFile()) {
        status_->setText(caption(OuWindowLine::RedefixMissing) + QStringLiteral(": ") +
                         QDir::toNativeSeparators(program));
        updateRedefixButton();
        return;
    }
    // The tool finds its own files relative to its folder; the program does not wait for it.
    const QString folder = QFileInfo(program).absolutePath();
    // startDetached returns false when the program cannot be started. The message goes to the
    // status line, not to a box.
    if (!QProcess::startDetached(program, {}, folder))
        status_->setText(caption(OuWindowLine::RedefixFailed) + QStringLiteral(": ") +
                         QDir::toNativeSeparators(program));
}

void OuUpdaterWindow::updateSideLists()
{
    // The lists sit in one column beside the report, shown while any of them is.
    sidePanel_->setVisible(!fileList_->isHidden() || !archiveList_->isHidden() || !specialList_->isHidden());
}

void OuUpdaterWindow::toggleSpecialFiles()
{
    // Reloads from disk before showing. Hiding keeps the text, which each edit has already saved.
    const bool show = specialList_->isHidden();
    if (show)
        loadSpecialFiles();
    specialList_->setVisible(show);
    updateSideLists();
}

void OuUpdaterWindow::toggleFileList()
{
    // Flips the list's own hidden flag. isVisible would read false while sidePanel_ is hidden, so
    // the list could never be shown.
    fileList_->setVisible(fileList_->isHidden());
    updateSideLists();
}

void OuUpdaterWindow::toggleArchiveList()
{
    archiveList_->setVisible(archiveList_->isHidden());
    updateSideLists();
}

void OuUpdaterWindow::loadSpecialFiles()
{
    const QString path = applicationFolder_ + QStringLiteral("data/") + Ou::FILENAMESPECIALFILES;
    // A missing or unreadable file leaves the current text, whether the defaults or earlier edits,
    // untouched.
    if (!QFileInfo(path).isFile())
        return;
    const auto loaded = Ou::loadSpecialFiles(path);
    if (!loaded.ok())
        return;
    // Set around setPlainText so that the textChanged handler skips saving this text.
    loadingSpecialFiles_ = true;
    specialList_->setPlainText(loaded.value.join(u'\n'));
    loadingSpecialFiles_ = false;
}

void OuUpdaterWindow::saveSpecialFiles()
{
    // Unlike readOptions, this does not trim entries: lines are saved as typed except empty ones.
    // A failed save shows only in the status line.
    QStringList entries = specialList_->toPlainText().split(u'\n');
    entries.removeAll(QString());
    const QString error =
        Ou::saveSpecialFiles(applicationFolder_ + QStringLiteral("data/") + Ou::FILENAMESPECIALFILES, entries);
    if (!error.isEmpty())
        status_->setText(error);
}
