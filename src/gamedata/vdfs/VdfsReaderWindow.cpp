/*
 * Window that loads a VDFS archive, shows its entries as a tree, extracts the selection to a
 * chosen folder, and plays or shows the selected entries. The window owns the Archive and the
 * model only points into it, so every reload detaches the model first. Each selection change goes
 * through keepSiblingsOnly, which limits a multiple selection to one parent, and then updates the
 * size label. While a sound plays, the size label, the playlist label and the title show that
 * sound, and resetCaption puts the title back. Dialogs and the error box go through the
 * chooseArchive, chooseFolder and showError members set in the constructor.
 */
#include "gamedata/vdfs/VdfsReaderWindow.h"

#include "core/GamePaths.h"
#include "core/Language.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Example: "C:/game" becomes "C:/game/"; an empty folder stays empty, and one already ending in
// either separator is kept.
QString withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// The first lines of a list, and how many more there are.
QString firstLines(const QStringList& lines, int shown, const QString& more)
{
    QStringList out = lines.mid(0, shown);
    // Example: five lines with shown = 3 give three lines and then "(2 more)".
    if (lines.size() > shown)
        out << QStringLiteral("(%1 %2)").arg(lines.size() - shown).arg(more);
    return out.join(u'\n');
}

}  // namespace

VdfsReaderWindow::VdfsReaderWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                   AudioOutput& audio, const QString& applicationFolder, VdfsTreePictures pictures,
                                   QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      audio_(audio),
      applicationFolder_(withSlash(applicationFolder)),
      playback_(audio, this)
{
    setObjectName(QStringLiteral("VdfsReaderWindow"));
    resize(520, 560);

    using namespace VdfsReaderLine;
    auto* load = button(LoadArchive, "Load VDF / MOD", "loadButton");
    auto* action = button(Action, "Action", "actionButton");
    auto* stop = button(Stop, "Stop", "stopButton");
    auto* extract = button(Extract, "Extract", "extractButton");
    auto* close = button(Lang::CloseToolWindow, "Close", "closeButton");
    repeat_ = checkBox(Repeat, "Repeat", "repeatBox", true);
    QCheckBox* top = stayOnTopBox(&TStayOnTop::DVDFS);

    nameLabel_ = label(NoArchive, "VDF / MOD", "nameLabel");
    QFont bold = nameLabel_->font();
    bold.setBold(true);
    nameLabel_->setFont(bold);
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QStringLiteral("sizeLabel"));
    sizeLabel_->setTextFormat(Qt::PlainText);
    // The tree_ check covers a caption applied before the tree view is built below, since
    // showSelectionSize reads the tree's selection model.
    bindCaption(VdfsReaderLine::Size, QStringLiteral("Size"), [this](const QString& t) {
        sizeCaption_ = t;
        if (tree_)
            showSelectionSize();
        else
            sizeLabel_->setText(t + u':');
    });
    bindCaption(VdfsReaderLine::PlayingCaption, QStringLiteral("Mervalind VDFS Reader"), [this](const QString& t) {
        playingCaption_ = t;
        // While a sound plays the title carries its name, so a new caption shows only once
        // resetCaption runs.
        if (!playback_.IsPlaying())
            setWindowTitle(t);
    });
    playlistLabel_ = label(NoPlaylist, "(x / x)", "playlistLabel");
    playlistLabel_->setCursor(Qt::PointingHandCursor);
    bindCaption(NextSound, QStringLiteral("Next sound"), [this](const QString& t) { playlistLabel_->setToolTip(t); });
    // The filter turns a click on the playlist label into a skip to the next sound.
    playlistLabel_->installEventFilter(this);

    model_ = new VdfsTreeModel(std::move(pictures), this);
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("vdfsTree"));
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double-click runs the action instead of folding the node.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("extractProgress"));
    progress_->setTextVisible(true);
    progress_->setValue(0);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusLabel"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(load), static_cast<QWidget*>(action), static_cast<QWidget*>(stop),
                       static_cast<QWidget*>(extract)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(nameLabel_);
    auto* options = new QHBoxLayout;
    options->addWidget(repeat_);
    options->addWidget(top);
    options->addSpacing(12);
    options->addWidget(playlistLabel_);
    options->addStretch(1);
    options->addWidget(sizeLabel_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(options);
    layout->addWidget(tree_, 1);
    layout->addWidget(progress_);
    layout->addLayout(bottom);

    chooseArchive = [this](const QString& start) {
        // .vdf and .mod together: mods come as .mod files and the reader opens both.
        return QFileDialog::getOpenFileName(this, QStringLiteral("Load VDF / MOD"), start,
                                            QStringLiteral("VDFS archives (*.vdf *.VDF *.mod *.MOD);;All files (*)"));
    };
    chooseFolder = [this](const QString& start) { return QFileDialog::getExistingDirectory(this, {}, start); };
    showError = [this](const QString& text) { QMessageBox::critical(this, windowTitle(), text); };

    connect(load, &QPushButton::clicked, this, &VdfsReaderWindow::loadArchive);
    connect(action, &QPushButton::clicked, this, &VdfsReaderWindow::runAction);
    connect(stop, &QPushButton::clicked, this, &VdfsReaderWindow::stopSound);
    connect(extract, &QPushButton::clicked, this, &VdfsReaderWindow::extractSelected);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(repeat_, &QCheckBox::toggled, this, [this](bool on) { playback_.setRepeat(on); });
    connect(tree_, &QTreeView::doubleClicked, this, [this] { runAction(); });
    // keepSiblingsOnly runs first, so the size shown is for the selection that remains.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        keepSiblingsOnly();
        showSelectionSize();
    });

    playback_.onPlaying = [this](const Vdfs::NowPlaying& now) { showPlaying(now); };
    // The window keeps its own once-only flag on top of the playback's, so the status line is
    // written at most once.
    playback_.onUnavailable = [this](const QString& reason) {
        if (soundUnavailableTold_)
            return;
        soundUnavailableTold_ = true;
        setStatus(QStringLiteral("%1 (%2).").arg(text(VdfsReaderLine::SoundUnavailable), reason));
    };
}

VdfsReaderWindow::~VdfsReaderWindow()
{
    // The callbacks capture this; they are cleared before the final Stop so nothing reaches the
    // window's widgets while it is torn down.
    playback_.onPlaying = nullptr;
    playback_.onUnavailable = nullptr;
    playback_.Stop();
}

bool VdfsReaderWindow::LoadVDF(const QString& path)
{
    playback_.Stop();
    resetCaption();
    // The model holds a pointer into archive_, so it is detached before archive_ is replaced and
    // attached again only to the new value.
    model_->setArchive(nullptr);
    archive_ = {};
    setStatus({});
    progress_->setValue(0);
    auto read = Vdfs::LoadVDF(path);
    // On failure the window stays with no archive: the model is already detached and archive_ is
    // empty.
    if (!read.ok()) {
        nameLabel_->setText(text(VdfsReaderLine::NoArchive));
        showError(read.error);
        return false;
    }
    archive_ = std::move(read.value);
    model_->setArchive(&archive_);
    tree_->expandAll();
    nameLabel_->setText(QFileInfo(path).fileName());
    nameLabel_->setToolTip(QDir::toNativeSeparators(path));
    if (!archive_.problems.isEmpty()) {
        setStatus(text(VdfsReaderLine::Damaged) + QStringLiteral(":\n") +
                  firstLines(archive_.problems, 3, text(VdfsReaderLine::More)));
        // setStatus clears the tooltip, so the full list is set after it; the status shows the
        // first three problems and the tooltip shows all of them.
        status_->setToolTip(archive_.problems.join(u'\n'));
    } else {
        setStatus(text(VdfsReaderLine::EntriesCount) + QStringLiteral(": %1").arg(archive_.entries.size()));
    }
    return true;
}

void VdfsReaderWindow::loadArchive()
{
    // The dialog starts in the game's Data folder when that exists, otherwise in the game folder
    // itself.
    const QString start = GamePaths::resolve(store_.SETTINGS.PATHGOTHIC, QStringLiteral("Data"));
    const QString path = chooseArchive(QFileInfo(start).isDir() ? start : store_.SETTINGS.PATHGOTHIC);
    // An empty path means the dialog was cancelled; the loaded archive stays.
    if (path.isEmpty())
        return;
    playback_.Stop();
    LoadVDF(path);
}

std::vector<int> VdfsReaderWindow::selectedNodes() const
{
    std::vector<int> nodes;
    // selectedRows gives one index per selected row, so each node appears once; node i is table
    // entry i.
    for (const QModelIndex& i : tree_->selectionModel()->selectedRows())
        nodes.push_back(VdfsTreeModel::node(i));
    return nodes;
}

void VdfsReaderWindow::selectPaths(const QStringList& paths)
{
    QItemSelectionModel* selection = tree_->selectionModel();
    selection->clearSelection();
    for (const QString& p : paths) {
        const QModelIndex i = model_->indexOfNode(archive_.tree.find(p));
        if (!i.isValid())
            continue;
        // When there is no usable current index, the first path found becomes current without
        // changing the selection, so keepSiblingsOnly takes its parent as the anchor. Found paths
        // under other parents are then dropped by that handler as each selection change fires.
        if (!selection->currentIndex().isValid() || !selection->hasSelection())
            selection->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
        selection->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void VdfsReaderWindow::keepSiblingsOnly()
{
    // Several nodes are chosen among siblings only, as extraction and the playlist expect.
    QItemSelectionModel* selection = tree_->selectionModel();
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() < 2)
        return;
    // The anchor is the current index if it is selected, otherwise the first selected row.
    // Example: with a.wav and b.wav in one folder, c.wav at the top and a.wav current, c.wav is
    // deselected.
    QModelIndex anchor = selection->currentIndex();
    if (!anchor.isValid() || !selection->isSelected(anchor))
        anchor = rows.first();
    const QModelIndex parent = anchor.parent();
    QItemSelection drop;
    for (const QModelIndex& i : rows)
        if (i.parent() != parent)
            drop.select(i, i);
    if (!drop.isEmpty())
        selection->select(drop, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void VdfsReaderWindow::showSelectionSize()
{
    if (playback_.IsPlaying())
        return;  // the label shows the sound that plays
    const std::vector<int> nodes = selectedNodes();
    // A size is shown only for exactly one selected file; none, several, or a folder give the
    // caption alone.
    if (nodes.size() != 1 || archive_.entries[size_t(nodes[0])].isDirectory()) {
        sizeLabel_->setText(sizeCaption_ + u':');
        return;
    }
    sizeLabel_->setText(sizeCaption_ + QStringLiteral(": ") + QString::number(archive_.entries[size_t(nodes[0])].SIZE));
}

void VdfsReaderWindow::extractSelected()
{
    const std::vector<int> nodes = selectedNodes();
    if (nodes.empty())
        return;
    // The folder picker opens in saves\Other under the application folder, or in the application
    // folder when that does not exist.
    QString start = GamePaths::resolve(applicationFolder_, QStringLiteral("saves\\Other"));
    if (!QFileInfo(start).isDir())
        start = applicationFolder_;
    const QString target = chooseFolder(start);
    if (target.isEmpty())
        return;
    progress_->setValue(0);
    const Vdfs::ExtractReport report =
        Vdfs::ExtractVDFS(archive_, nodes, target, [this](int done, int total, QStringView) {
            progress_->setMaximum(total);
            progress_->setValue(done);
            // Extraction runs inside this call on the GUI thread, so repaint draws the bar at once
            // instead of waiting for the event loop.
            progress_->repaint();
        });
    using namespace VdfsReaderLine;
    QStringList notes;
    // Example status line: "Extracted 12 file(s) into C:\out"; skipped and colliding entries
    // follow, with at most three lines each.
    notes << QStringLiteral("%1 %2 %3 %4")
                 .arg(text(Extracted))
                 .arg(report.filesWritten)
                 .arg(text(FilesInto), QDir::toNativeSeparators(target));
    if (!report.skipped.isEmpty())
        notes << text(Skipped) + QStringLiteral(":\n") + firstLines(report.skipped, 3, text(More));
    if (!report.collisions.isEmpty())
        notes << text(NotWritten) + QStringLiteral(":\n") + firstLines(report.collisions, 3, text(More));
    setStatus(notes.join(u'\n'));
    // An error that stopped the extraction is shown in a box after the status, which still counts
    // the files written before it.
    if (!report.ok())
        showError(report.error);
}

void VdfsReaderWindow::runAction()
{
    const std::vector<int> nodes = selectedNodes();
    if (nodes.empty())
        return;
    const Vdfs::TVDFSEntry& first = archive_.entries[size_t(nodes[0])];
    // Only the first selected node is checked for a picture, and only when showPicture is set.
    if (!first.isDirectory() && Vdfs::isPictureEntry(first) && showPicture)
        showPicture(archive_.path, Vdfs::entryName(first.NAME).remove(u' '), first.SIZE, first.OFFSET);
    playback_.Stop();
    resetCaption();
    // The playlist is built from the whole selection; when it holds no sounds, start only stops.
    playback_.start(archive_, Vdfs::soundPlaylist(archive_, nodes));
}

void VdfsReaderWindow::stopSound()
{
    // UnprepareMusic / PrepareMusic: the stream is freed and the output looked for again.
    playback_.Stop();
    resetCaption();
    // Unlike Stop alone, this also has the audio output look for a device again; show and close
    // run it too.
    audio_.refresh();
}

void VdfsReaderWindow::skipToNextSound()
{
    playback_.PlayNextSong();
}

void VdfsReaderWindow::showPlaying(const Vdfs::NowPlaying& now)
{
    // Example: position 0 of 4 at table index 17 shows "(1 / 4) - 17".
    playlistLabel_->setText(QStringLiteral("(%1 / %2) - %3").arg(now.position + 1).arg(now.count).arg(now.tableIndex));
    setWindowTitle(playingCaption_ + QStringLiteral(" - ") + now.name);
    sizeLabel_->setText(sizeCaption_ + QStringLiteral(": ") + QString::number(now.size));
}

QString VdfsReaderWindow::text(int line) const
{
    // The English text where the loaded language file has none for the line.
    using namespace VdfsReaderLine;
    static const QHash<int, QString> english = {
        {NoArchive, QStringLiteral("VDF / MOD")},
        {Entries, QStringLiteral("entries")},
        {EntriesCount, QStringLiteral("Entries")},
        {Damaged, QStringLiteral("The archive is damaged; the tree shows what could be read")},
        {More, QStringLiteral("more")},
        {Extracted, QStringLiteral("Extracted")},
        {FilesInto, QStringLiteral("file(s) into")},
        {Skipped, QStringLiteral("Skipped")},
        {NotWritten, QStringLiteral("Not written, an earlier entry took the path")},
        {SoundUnavailable, QStringLiteral("Sound is unavailable here, nothing is played")},
    };
    const QString t = language_.GetLangString(line);
    // A line with neither a language string nor an English entry gives an empty string.
    return t.isEmpty() ? english.value(line) : t;
}

void VdfsReaderWindow::resetCaption()
{
    setWindowTitle(playingCaption_);
}

void VdfsReaderWindow::setStatus(const QString& text)
{
    status_->setText(text);
    // Any tooltip left from an earlier status is cleared together with the text.
    status_->setToolTip({});
}

void VdfsReaderWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // Each show starts silent, with the sound output looked up again.
    stopSound();
}

void VdfsReaderWindow::hideEvent(QHideEvent* event)
{
    // Hiding stops the sound but, unlike show and close, does not refresh the output.
    playback_.Stop();
    ToolWindow::hideEvent(event);
}

void VdfsReaderWindow::closeEvent(QCloseEvent* event)
{
    stopSound();
    ToolWindow::closeEvent(event);
}

bool VdfsReaderWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == playlistLabel_ && event->type() == QEvent::MouseButtonRelease) {
        skipToNextSound();
        // The release is consumed so the label does not also handle the click.
        return true;
    }
    return ToolWindow::eventFilter(watched, event);
}
