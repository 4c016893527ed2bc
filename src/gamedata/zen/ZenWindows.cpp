/*
 * Builds the two ZEN tool windows on top of ToolWindow. The updater lists the worlds folder's ZEN
 * files through Zen::CreateListOfZens whenever it is shown, when Scan Subfolders is toggled, or on
 * Rescan. It keeps that result in plan_, and Update ZENs writes exactly that plan. The repairer
 * loads a world's bytes into a plain-text editor as '\n'-joined lines, runs the repair on the
 * editor's text and saves it back with CR LF line ends. File dialogs, confirmation and error
 * display come from ZenWindowHost callbacks, and each step is skipped when its callback is unset.
 */
#include "gamedata/zen/ZenWindows.h"

#include "core/GamePaths.h"
#include "core/Language.h"
#include "core/TextFile.h"
#include "gamedata/zen/ZenRepair.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QString line(const LanguageText& language, int n, const char* english)
{
    // An empty language string falls back to the built-in English text, so a missing translation
    // still shows a caption.
    const QString text = language.GetLangString(n);
    return text.isEmpty() ? QString::fromLatin1(english) : text;
}

QPlainTextEdit* pane(QWidget* parent, const char* name)
{
    // The list panes are output only; turning wrapping off keeps one path or plan entry per
    // visible line.
    auto* p = new QPlainTextEdit(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setReadOnly(true);
    p->setLineWrapMode(QPlainTextEdit::NoWrap);
    return p;
}

}  // namespace

ZenUpdaterWindow::ZenUpdaterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                   ZenWindowHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("ZenUpdaterWindow"));
    bindCaption(ZenLine::UpdaterTitle, QStringLiteral("ZEN Files Updater"),
                [this](const QString& t) { setWindowTitle(t); });
    resize(760, 480);
    all_ = pane(this, "allZens");
    updating_ = pane(this, "updatingZens");
    subfolders_ = checkBox(1002, "Scan Subfolders", "scanSubfolders", false);
    QCheckBox* top = stayOnTopBox(&TStayOnTop::ZENFILESUPDATER);
    QPushButton* rescanButton = button(1003, "Rescan", "rescan");
    QPushButton* update = button(1004, "Update ZENs", "updateZens");
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    report_ = label(ZenLine::Report, "Report", "report");
    auto* hint = new QPlainTextEdit(this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setReadOnly(true);
    hint->setMaximumHeight(48);
    hint->setPlainText(
        QStringLiteral("Hint: The ZENs should be named for example WORLD_001.ZEN, WORLD_002.ZEN ... "
                       "Then the highest number will be taken and copied to WORLD.ZEN."));
    connect(rescanButton, &QPushButton::clicked, this, &ZenUpdaterWindow::rescan);
    connect(update, &QPushButton::clicked, this, &ZenUpdaterWindow::updateZens);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // Toggling Scan Subfolders rescans at once, so the panes follow the box without pressing
    // Rescan.
    connect(subfolders_, &QCheckBox::toggled, this, &ZenUpdaterWindow::rescan);

    auto* panes = new QHBoxLayout;  // "All ZENs" takes half of the width
    auto* left = new QVBoxLayout;
    left->addWidget(label(1005, "All ZENs", "allZensLabel"));
    left->addWidget(all_);
    auto* right = new QVBoxLayout;
    right->addWidget(label(1006, "Updating ZENs", "updatingZensLabel"));
    right->addWidget(updating_);
    panes->addLayout(left, 1);
    panes->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(subfolders_);
    buttons->addWidget(top);
    buttons->addStretch();
    buttons->addWidget(rescanButton);
    buttons->addWidget(update);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addWidget(report_);
    layout->addWidget(hint);
    layout->addLayout(buttons);
}

QString ZenUpdaterWindow::worldsFolder() const
{
    // The game path is read from the settings on every call, so a changed path is picked up by the
    // next rescan or update.
    return GamePaths::resolve(store_.SETTINGS.PATHGOTHIC, QStringLiteral("_work/Data/Worlds"));
}

void ZenUpdaterWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Every show rescans, so files that changed while the window was hidden appear.
    rescan();
}

void ZenUpdaterWindow::rescan()
{
    // plan_ keeps the worlds found here. updateZens writes from it without scanning again, so it
    // copies what the Updating pane shows.
    plan_ = Zen::CreateListOfZens(worldsFolder(), subfolders_->isChecked());
    all_->setPlainText(QDir::toNativeSeparators(plan_.files.join(u'\n')));
    updating_->setPlainText(QDir::toNativeSeparators(Zen::planLines(plan_.worlds).join(u'\n')));
}

void ZenUpdaterWindow::updateZens()
{
    // Without a confirm callback the update runs without asking; a declined confirmation writes
    // nothing.
    if (host_.confirm && !host_.confirm())
        return;
    const QString report = line(language_, ZenLine::Report, "Report");
    const QString updatingText = line(language_, ZenLine::Updating, "Updating");
    const Zen::UpdateReport r = Zen::updateZens(worldsFolder(), plan_.worlds, [&](int, int, QStringView what) {
        report_->setText(report + QStringLiteral(": ") + updatingText + u' ' + what.toString());
        // The copy loop does not return to the event loop, so repaint() draws each progress text
        // at once rather than only the last one after the loop.
        report_->repaint();
    });
    if (r.failed.isEmpty()) {
        report_->setText(report + QStringLiteral(": ") + line(language_, ZenLine::AllUpdated, "All ZENs updated."));
        return;
    }
    // A world whose copy failed keeps its old file; the user hears which and why.
    report_->setText(report + QStringLiteral(": ") +
                     QStringLiteral("%1 of %2 worlds updated").arg(r.updated.size()).arg(plan_.worlds.size()));
    // Example: three worlds with one failure read "Report: 2 of 3 worlds updated", and the failure
    // lines go to showError, one per line.
    if (host_.showError)
        host_.showError(QDir::toNativeSeparators(r.failed.join(u'\n')));
}

ZenRepairerWindow::ZenRepairerWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                     ZenWindowHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("ZenRepairerWindow"));
    bindCaption(ZenLine::RepairerTitle, QStringLiteral("ZEN Repairer"),
                [this](const QString& t) { setWindowTitle(t); });
    resize(900, 600);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("world"));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    editor_->setFont(mono);
    searchField_ = new QLineEdit(this);
    searchField_->setObjectName(QStringLiteral("searchField"));
    QPushButton* searchButton = button(1007, "Search", "search");
    QPushButton* load = button(1008, "Load ZEN", "loadZen");
    QPushButton* save = button(1009, "Save ZEN", "saveZen");
    QPushButton* repair = button(1010, "Repair Invisible Items", "repair");
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    QCheckBox* top = stayOnTopBox(&TStayOnTop::ZENREPAIRER);
    report_ = label(ZenLine::Report, "Report", "report");
    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("file"));
    column_ = new QLabel(this);
    column_->setObjectName(QStringLiteral("column"));
    line_ = new QLabel(this);
    line_->setObjectName(QStringLiteral("line"));
    lines_ = new QLabel(this);
    lines_->setObjectName(QStringLiteral("lines"));
    size_ = new QLabel(this);
    size_->setObjectName(QStringLiteral("size"));
    QLabel* hint = label(1011, "Hint: It works only on uncompiled ZENs.", "hint");

    connect(searchButton, &QPushButton::clicked, this, &ZenRepairerWindow::search);
    connect(searchField_, &QLineEdit::returnPressed, this, &ZenRepairerWindow::search);
    connect(load, &QPushButton::clicked, this, &ZenRepairerWindow::loadZenDialog);
    connect(save, &QPushButton::clicked, this, &ZenRepairerWindow::saveZenDialog);
    connect(repair, &QPushButton::clicked, this, &ZenRepairerWindow::repairInvisibleItems);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, &ZenRepairerWindow::updateStatus);
    // Both cursor moves and edits refresh the column, line, line-count and size labels.
    connect(editor_, &QPlainTextEdit::textChanged, this, &ZenRepairerWindow::updateStatus);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchField_, 1);
    searchRow->addWidget(searchButton);
    auto* status = new QHBoxLayout;
    status->addWidget(column_);
    status->addWidget(line_);
    status->addWidget(label(1012, "L", "linesCaption", QStringLiteral(": ")));
    status->addWidget(lines_);
    status->addWidget(label(1013, "S", "sizeCaption", QStringLiteral(": ")));
    status->addWidget(size_);
    status->addStretch();
    status->addWidget(fileLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(top);
    buttons->addWidget(hint);
    buttons->addStretch();
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addWidget(repair);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(editor_, 1);
    layout->addLayout(status);
    layout->addWidget(report_);
    layout->addLayout(buttons);
    updateStatus();
}

bool ZenRepairerWindow::loadZen(const QString& path)
{
    const auto bytes = TextFile::readBytes(path);
    if (!bytes.ok()) {
        if (host_.showError)
            host_.showError(bytes.error);
        return false;
    }
    // The refusal is checked before anything reaches the editor, so a refused file leaves the
    // current text and file_ as they were.
    const QString refused = Zen::whyNotRepairable(bytes.value);
    if (!refused.isEmpty()) {
        if (host_.showError)
            host_.showError(QStringLiteral("%1 is not loaded: %2").arg(QDir::toNativeSeparators(path), refused));
        return false;
    }
    // Lines are joined by '\n' because repairInvisibleItems finds line ends by that character and
    // saveZen splits on it.
    editor_->setPlainText(Zen::loadZenLines(bytes.value).join(u'\n'));
    file_ = path;
    fileLabel_->setText(QDir::toNativeSeparators(path));
    return true;
}

bool ZenRepairerWindow::saveZen(const QString& path)
{
    // Example: the editor text "A\nB" is saved as "A\r\nB\r\n", six bytes; a loaded file without a
    // final line break gains one on save.
    const QString error = TextFile::writeBytes(path, Zen::saveZenLines(editor_->toPlainText().split(u'\n')));
    if (!error.isEmpty()) {
        if (host_.showError)
            host_.showError(error);
        return false;
    }
    // file_ follows the last successful save, so the next save dialog starts at that path.
    file_ = path;
    fileLabel_->setText(QDir::toNativeSeparators(path));
    return true;
}

void ZenRepairerWindow::loadZenDialog()
{
    if (!host_.openFile)
        return;
    // The open dialog starts in the same worlds folder that the updater scans.
    const QString path =
        host_.openFile(GamePaths::resolve(store_.SETTINGS.PATHGOTHIC, QStringLiteral("_work/Data/Worlds")));
    if (!path.isEmpty())
        loadZen(path);
}

void ZenRepairerWindow::saveZenDialog()
{
    if (!host_.saveFile)
        return;
    // The save dialog starts at the current file, or at an empty path when nothing has been loaded
    // or saved yet.
    const QString path = host_.saveFile(file_);
    if (!path.isEmpty())
        saveZen(path);
}

void ZenRepairerWindow::repairInvisibleItems()
{
    const QString report = line(language_, ZenLine::Report, "Report");
    report_->setText(report + QStringLiteral(": ") + line(language_, ZenLine::Repairing, "Repairing invisible items") +
                     QStringLiteral(" ..."));
    // repaint() shows the Repairing text before the repair blocks the window.
    report_->repaint();
    QString text = editor_->toPlainText();
    const Zen::RepairResult r = Zen::repairInvisibleItems(text);
    // An unchanged text is left alone, so no undo step is added and the cursor stays where it was.
    // Repairs made before an incomplete run stopped are applied as well.
    if (r.repaired > 0) {
        // One edit step, so that Undo takes the whole repair back.
        QTextCursor all(editor_->document());
        all.select(QTextCursor::Document);
        all.insertText(text);
    }
    if (r.completed)
        report_->setText(report + QStringLiteral(": ") +
                         line(language_, ZenLine::ItemsRepairedCount, "Items repaired") +
                         QStringLiteral(": %1.").arg(r.repaired));
}

void ZenRepairerWindow::search()
{
    const QString what = searchField_->text();
    if (what.isEmpty())
        return;
    // find() searches forward from the cursor. A text with no match at all fails twice and leaves
    // the cursor at the start of the document.
    if (!editor_->find(what)) {
        // From the start once more, as a search that reached the end does.
        QTextCursor start(editor_->document());
        editor_->setTextCursor(start);
        editor_->find(what);
    }
}

void ZenRepairerWindow::updateStatus()
{
    const QTextCursor c = editor_->textCursor();
    // QTextCursor counts columns and lines from 0, and the labels show them from 1.
    column_->setText(QString::number(c.positionInBlock() + 1));
    line_->setText(QString::number(c.blockNumber() + 1));
    lines_->setText(QString::number(editor_->blockCount()));
    // characterCount() includes the document's final paragraph separator, hence the minus 1. Each
    // line break counts as one character here, so the saved file is larger: "A\nB" shows size 3
    // and saves as 6 bytes.
    size_->setText(QString::number(editor_->document()->characterCount() - 1));
}
