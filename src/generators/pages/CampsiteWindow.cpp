/*
 * Builds the Campsite window: a camp name, seven waypoint lists in a grid four columns wide, each
 * with a title, a note and a live line counter, and a pairs-or-triples choice beside them. Each
 * list edit refreshes that list's counter. Guard and Sleep edits also recompute the "needed NPCs"
 * and "can sleep" figures from the line counts through neededNpcs and canSleep. camp() and
 * setCamp() convert between the widgets and a TCampsite, and saveCampTo and loadCampFrom store it
 * in the system ANSI code page, reporting failures through the replaceable showError. saveCamp and
 * loadCamp get their paths from the replaceable chooseSaveFile and chooseOpenFile hooks.
 */
#include "generators/pages/CampsiteWindow.h"

#include "core/CodePage.h"
#include "generators/GeneratorLines.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const char* const kFilter = "Mervalind Camp (*.cmp);;All Files (*)";

// Joins the prefix and the list's name from the table, so i = 3 with "wps" gives "wpsSitCampfire";
// `i` must index one of the seven names.
QString listObjectName(int i, const char* prefix)
{
    static const char* names[] = {"Sleep", "Guard", "Stand", "SitCampfire", "SitBench", "Smalltalk", "Pee"};
    return QLatin1String(prefix) + QLatin1String(names[i]);
}

}  // namespace

CampsiteWindow::CampsiteWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                               QString applicationFolder, QWidget* parent)
    : ToolWindow(store, captions, language, parent), applicationFolder_(std::move(applicationFolder))
{
    setObjectName(QStringLiteral("campsiteWindow"));
    // Every caption comes from its language line; the built-in English text stands in while none is loaded.
    auto caption = [this](auto* widget, int line, const QString& suffix = QString()) {
        // The optional suffix goes to bindCaption together with the caption; the list titles pass
        // ":" so their text ends with a colon.
        bindCaption(
            line, GenLang::builtInEnglish(line), [widget](const QString& t) { widget->setText(t); }, suffix);
    };
    bindCaption(GenLang::CampTitle, GenLang::builtInEnglish(GenLang::CampTitle),
                [this](const QString& t) { setWindowTitle(t); });

    // The hooks are set here, before any button exists, so saveCamp, loadCamp and the save and
    // load methods can always call them; a caller may replace them afterwards.
    chooseSaveFile = [this](const QString& folder) {
        return QFileDialog::getSaveFileName(this, QString(), folder, QLatin1String(kFilter));
    };
    chooseOpenFile = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(this, QString(), folder, QLatin1String(kFilter));
    };
    showError = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };

    auto* outer = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(this);
    caption(nameLabel, GenLang::CampName);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("campName"));
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name_, 1);
    outer->addLayout(nameRow);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < Campsite::ListCount; ++i) {
        // Each list takes a block of four grid rows (title, note, list, counter), so list i sits
        // at column i % 4 from row (i / 4) * 4; i = 5 gives column 1, rows 4 to 7.
        const int column = i % 4;
        const int row = (i / 4) * 4;
        auto* title = new QLabel(this);
        title->setObjectName(listObjectName(i, "caption"));
        // Lists before Pee take consecutive caption lines from CampSleep; Pee names its own line,
        // so that line need not follow the others.
        caption(title, i < Campsite::Pee ? GenLang::CampSleep + i : int(GenLang::CampPee), QStringLiteral(":"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* note = new QLabel(this);
        note->setObjectName(listObjectName(i, "note"));
        note->setWordWrap(true);
        // Unlike the titles, the notes take consecutive lines from CampSleepNote for every list,
        // Pee included.
        bindCaption(GenLang::CampSleepNote + i, GenLang::builtInEnglish(GenLang::CampSleepNote + i),
                    [note](const QString& t) { note->setText(t); });
        auto* list = new QPlainTextEdit(this);
        list->setObjectName(listObjectName(i, "wps"));
        list->setLineWrapMode(QPlainTextEdit::NoWrap);
        list->setTabChangesFocus(true);  // a waypoint name has no tabs; Tab goes on to the next list
        list->setMinimumSize(150, 120);
        auto* counter = new QLabel(this);
        counter->setObjectName(listObjectName(i, "count"));
        lists_[std::size_t(i)] = list;
        counters_[std::size_t(i)] = counter;
        grid->addWidget(title, row, column);
        grid->addWidget(note, row + 1, column);
        grid->addWidget(list, row + 2, column);
        grid->addWidget(counter, row + 3, column);
        // Only the Guard count feeds "needed NPCs", and only the Sleep and Guard counts feed "can
        // sleep", so other lists update just their own counter.
        connect(list, &QPlainTextEdit::textChanged, this, [this, i] {
            counters_[std::size_t(i)]->setText(counterText(i));
            if (i == Campsite::Guard)
                refreshNeeded();
            if (i == Campsite::Guard || i == Campsite::Sleep)
                CanSleepWrite();
        });
    }

    // The eighth cell: grouping, the computed counts and the hints.
    auto* side = new QVBoxLayout;
    // Both radio buttons share this window as parent, so checking one clears the other; pairs is
    // the starting choice.
    pairs_ = new QRadioButton(this);
    caption(pairs_, GenLang::CampInPairs);
    pairs_->setObjectName(QStringLiteral("inPairs"));
    pairs_->setChecked(true);
    triples_ = new QRadioButton(this);
    caption(triples_, GenLang::CampInTriples);
    triples_->setObjectName(QStringLiteral("inTriples"));
    auto* groupNote = new QLabel(this);
    caption(groupNote, GenLang::CampGroupNote);
    groupNote->setWordWrap(true);
    auto* hint = new QLabel(this);
    caption(hint, GenLang::CampHint);
    hint->setWordWrap(true);
    needed_ = new QLabel(this);
    needed_->setObjectName(QStringLiteral("neededNpcs"));
    canSleep_ = new QLabel(this);
    canSleep_->setObjectName(QStringLiteral("canSleep"));
    side->addWidget(pairs_);
    side->addWidget(triples_);
    side->addWidget(groupNote);
    side->addSpacing(6);
    side->addWidget(needed_);
    side->addWidget(canSleep_);
    side->addSpacing(6);
    side->addWidget(hint);
    side->addStretch(1);
    // The side panel spans rows 4 to 7 of column 3: the cell that no list takes, because the last
    // list sits in column 2.
    grid->addLayout(side, 4, 3, 4, 1);
    outer->addLayout(grid, 1);

    auto* buttons = new QHBoxLayout;
    QCheckBox* top = stayOnTopBox(&TStayOnTop::CAMPSITE);
    QPushButton* save = button(GenLang::CampSave, "Save Camp", "saveCamp");
    QPushButton* load = button(GenLang::CampLoad, "Load Camp", "loadCamp");
    QPushButton* clear = button(GenLang::CampClear, "Clear", "clearCamp");
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    buttons->addWidget(top);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(load);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    outer->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &CampsiteWindow::saveCamp);
    connect(load, &QPushButton::clicked, this, &CampsiteWindow::loadCamp);
    connect(clear, &QPushButton::clicked, this, &CampsiteWindow::clearCamp);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // The computed texts follow the language: they are built from lines 262, 263 and 269.
    for (int line :
         {int(GenLang::BatchNpcs), int(GenLang::BatchNeeded), int(GenLang::CampCanSleep), int(GenLang::CampWps)})
        bindCaption(line, QString(), [this](const QString&) { refreshCounters(); });
    // Fills every computed text once, now that needed_ and canSleep_ exist; refreshNeeded and
    // CanSleepWrite return early while those labels are still null.
    refreshCounters();
}

int CampsiteWindow::lineCount(int list) const
{
    // Counts only the lines campListLines keeps. camp() uses the same function, so a counter
    // matches what gets saved.
    return int(campListLines(lists_[std::size_t(list)]->toPlainText()).size());
}

void CampsiteWindow::refreshCounters()
{
    for (int i = 0; i < Campsite::ListCount; ++i)
        counters_[std::size_t(i)]->setText(counterText(i));
    refreshNeeded();
    CanSleepWrite();
}

QString CampsiteWindow::counterText(int list) const
{
    return GenLang::text(language_, GenLang::CampWps) + QStringLiteral(": ") + QString::number(lineCount(list));
}

void CampsiteWindow::refreshNeeded()
{
    if (!needed_)
        return;
    // Reads like "<needed>: 4 <NPCs>.", where the number comes from neededNpcs over the Guard
    // list's line count.
    needed_->setText(GenLang::text(language_, GenLang::BatchNeeded) + QStringLiteral(": ") +
                     QString::number(neededNpcs(lineCount(Campsite::Guard))) + QLatin1Char(' ') +
                     GenLang::text(language_, GenLang::BatchNpcs) + QLatin1Char('.'));
}

void CampsiteWindow::CanSleepWrite()
{
    if (!canSleep_)
        return;
    // Takes both the Sleep and the Guard counts; the text has the same shape as the "needed" line.
    canSleep_->setText(GenLang::text(language_, GenLang::CampCanSleep) + QStringLiteral(": ") +
                       QString::number(canSleep(lineCount(Campsite::Sleep), lineCount(Campsite::Guard))) +
                       QLatin1Char(' ') + GenLang::text(language_, GenLang::BatchNpcs) + QLatin1Char('.'));
}

void CampsiteWindow::showEvent(QShowEvent* event)
{
    // Recomputes before the window is drawn, so the counters reflect the current lists and
    // language lines each time it opens.
    refreshCounters();
    ToolWindow::showEvent(event);
}

TCampsite CampsiteWindow::camp() const
{
    TCampsite camp;
    camp.name = name_->text();
    for (int i = 0; i < Campsite::ListCount; ++i)
        camp.lists[std::size_t(i)] = campListLines(lists_[std::size_t(i)]->toPlainText());
    camp.inPairs = pairs_->isChecked();
    return camp;
}

void CampsiteWindow::setCamp(const TCampsite& camp)
{
    name_->setText(camp.name);
    for (int i = 0; i < Campsite::ListCount; ++i)
        lists_[std::size_t(i)]->setPlainText(camp.lists[std::size_t(i)].join(QLatin1Char('\n')));
    (camp.inPairs ? pairs_ : triples_)->setChecked(true);
    // The counters would follow the lists' own textChanged signals anyway; this call refreshes
    // them once more after every field is set.
    refreshCounters();
}

QString CampsiteWindow::campFolder() const
{
    return applicationFolder_ + Campsite::folderName();
}

bool CampsiteWindow::saveCampTo(const QString& path)
{
    QString target = path;
    // ".cmp" is added only to a file name that has no dot: "north" becomes "north.cmp", while
    // "north.CMP" and "north.txt" stay as typed.
    if (!target.endsWith(QStringLiteral(".cmp"), Qt::CaseInsensitive) &&
        !QFileInfo(target).fileName().contains(QLatin1Char('.')))
        target += QStringLiteral(".cmp");
    const QString error = writeCampFile(target, camp(), CodePage::systemAnsiCodePage());
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    return true;
}

bool CampsiteWindow::loadCampFrom(const QString& path)
{
    // The file is parsed completely before the window changes; on failure the current camp stays
    // shown and only the error appears.
    const CampParse read = readCampFile(path, CodePage::systemAnsiCodePage());
    if (!read.ok()) {
        showError(read.error);
        return false;
    }
    setCamp(read.camp);
    return true;
}

void CampsiteWindow::saveCamp()
{
    // mkpath creates the camp folder on first use, so the dialog opens there; it also succeeds
    // when the folder already exists.
    QDir().mkpath(campFolder());
    const QString path = chooseSaveFile(campFolder());
    // An empty path means the dialog was cancelled, and nothing is written.
    if (!path.isEmpty())
        saveCampTo(path);
}

void CampsiteWindow::loadCamp()
{
    QDir().mkpath(campFolder());
    const QString path = chooseOpenFile(campFolder());
    if (!path.isEmpty())
        loadCampFrom(path);
}

void CampsiteWindow::clearCamp()
{
    // Shows a default-constructed camp, which also resets the grouping and refreshes the counters
    // through setCamp.
    setCamp(TCampsite());
}
