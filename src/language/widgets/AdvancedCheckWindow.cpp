/*
 * Builds the Advanced Syntax Check window and runs one check over every ticked source. runCheck
 * gives the run its options, calls start, feeds open documents through CheckText and folders
 * through CheckFiles, then shows finish's text as the report. Each host callback is tested before
 * use, so a partly filled CheckHost only skips those steps.
 */
#include "language/widgets/AdvancedCheckWindow.h"

#include "core/GamePaths.h"
#include "core/Language.h"
#include "language/widgets/LanguageWidgetLines.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Appends "/" unless the folder is empty or already ends in either separator: "D:\Work" becomes
// "D:\Work/", "Work/" is kept as is.
QString withSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder;
}

}  // namespace

AdvancedCheckWindow::AdvancedCheckWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                         SyntaxResults& results, CheckHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent), results_(results), host_(std::move(host)), run_(results, language)
{
    setObjectName(QStringLiteral("AdvancedCheckWindow"));
    using namespace AdvancedCheckLine;

    // The helpers tie each control to its language line, its English caption and its object name.
    auto bind = [this](int line, const char* english, std::function<void(const QString&)> set) {
        bindCaption(line, QString::fromUtf8(english), std::move(set));
    };
    auto checkBox = [this](int line, const char* english, const char* name, bool on) {
        return ToolWindow::checkBox(line, english, name, on);
    };
    auto button = [this](int line, const char* english, const char* name) {
        return ToolWindow::button(line, english, name);
    };
    bind(Title, "Advanced Syntax Check", [this](const QString& t) { setWindowTitle(t); });

    all_ = checkBox(All, "All", "all", false);
    allOpened_ = checkBox(AllOpenedFiles, "All Opened Files", "allOpenedFiles", false);
    actualFile_ = checkBox(ActualFile, "Actual File", "actualFile", false);
    scriptsFolder_ = checkBox(AllScriptsFolder, "All The Scripts Folder", "allScriptsFolder", false);
    dialogFolder_ = checkBox(DialogFolder, "Dialog Folder", "dialogFolder", true);
    itemsFolder_ = checkBox(ItemsFolder, "Items Folder", "itemsFolder", true);
    storyFolder_ = checkBox(StoryFolder, "Story Folder", "storyFolder", false);
    specifyFolder_ = checkBox(SpecifyFolder, "Specify Folder", "specifyFolder", false);
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("folder"));
    folder_->setMinimumWidth(300);
    auto* dots = new QPushButton(QStringLiteral("..."), this);
    dots->setObjectName(QStringLiteral("chooseFolder"));
    dots->setAutoDefault(false);
    dots->setMaximumWidth(40);
    oldAlgorithm_ = checkBox(OldAlgorithm, "Old Algorithm", "oldAlgorithm", false);
    QCheckBox* top = stayOnTopBox(&TStayOnTop::ASYNTAXCHECK);
    QPushButton* check = button(AdvancedCheckLine::SyntaxCheck, "Syntax Check", "syntaxCheck");
    QPushButton* close = button(Close, "Close", "close");
    report_ = new QLabel(this);
    report_->setObjectName(QStringLiteral("report"));
    report_->setTextFormat(Qt::PlainText);
    // Two text lines plus a little room for the frame; the Ignored horizontal policy keeps a long
    // report from widening the window.
    report_->setMinimumHeight(report_->fontMetrics().lineSpacing() * 2 + 4);
    report_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    report_->setFrameShape(QFrame::StyledPanel);

    auto* sources = new QGridLayout;
    sources->addWidget(all_, 0, 0, 1, 2);
    sources->addWidget(allOpened_, 1, 0);
    sources->addWidget(actualFile_, 1, 1);
    sources->addWidget(scriptsFolder_, 2, 0, 1, 2);
    sources->addWidget(dialogFolder_, 3, 0);
    sources->addWidget(itemsFolder_, 3, 1);
    sources->addWidget(storyFolder_, 4, 0);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(specifyFolder_);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(dots);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(oldAlgorithm_);
    bottom->addStretch(1);
    bottom->addWidget(top);
    bottom->addWidget(check);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sources);
    layout->addLayout(folderRow);
    layout->addWidget(report_);
    layout->addLayout(bottom);

    // The run writes its labels into the report through setReport.
    run_.report = [this](const QString& label) { setReport(label); };

    connect(check, &QPushButton::clicked, this, &AdvancedCheckWindow::runCheck);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(dots, &QPushButton::clicked, this, &AdvancedCheckWindow::chooseFolder);
    // Only "All" drives the others; ticking a single source leaves "All" as it is.
    connect(all_, &QCheckBox::toggled, this, &AdvancedCheckWindow::tickAll);
}

QString AdvancedCheckWindow::reportText() const
{
    return report_->text();
}

// Sets all seven sources, so unticking "All" also clears sources ticked by hand.
void AdvancedCheckWindow::tickAll(bool on)
{
    for (QCheckBox* box :
         {allOpened_, actualFile_, scriptsFolder_, dialogFolder_, itemsFolder_, storyFolder_, specifyFolder_})
        box->setChecked(on);
}

// Empty while no game path is set, which checkFolder then skips.
QString AdvancedCheckWindow::gameSubfolder(const QString& relative) const
{
    const QString game = store_.SETTINGS.PATHGOTHIC;
    if (game.isEmpty())
        return {};
    return GamePaths::resolve(game, relative);
}

void AdvancedCheckWindow::runCheck()
{
    // The algorithm choice and the settings' code page go into the run before start; the result
    // panel is shown now and again after finish.
    run_.oldAlgorithm = oldAlgorithm_->isChecked();
    run_.ansiCodePage = store_.SETTINGS.ANSICODEPAGE;
    run_.start();
    if (host_.showResults)
        host_.showResults();

    // "All Opened Files" wins over "Actual File", so the current document is not checked twice;
    // the current one is skipped when its path is empty, which means there is none.
    if (allOpened_->isChecked()) {
        if (host_.documents)
            for (const CheckDocument& doc : host_.documents())
                run_.CheckText(doc.path, doc.text);
    } else if (actualFile_->isChecked() && host_.currentDocument) {
        const CheckDocument doc = host_.currentDocument();
        if (!doc.path.isEmpty())
            run_.CheckText(doc.path, doc.text);
    }

    // An empty path or anything that is not an existing folder adds nothing, so an unset game path
    // or a mistyped folder is passed over.
    auto checkFolder = [this](const QString& folder, bool subfolders) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            run_.CheckFiles(withSlash(folder), subfolders);
    };
    // The scripts folder is checked with subfolders and holds the other three, so they are read
    // only without it; each of them, and the specified folder, is checked without subfolders.
    if (scriptsFolder_->isChecked()) {
        checkFolder(gameSubfolder(QStringLiteral("_work/Data/Scripts")), true);
    } else {
        if (dialogFolder_->isChecked())
            checkFolder(gameSubfolder(QStringLiteral("_work/Data/Scripts/Content/Story/Dialoge")), false);
        if (itemsFolder_->isChecked())
            checkFolder(gameSubfolder(QStringLiteral("_work/Data/Scripts/Content/Items")), false);
        if (storyFolder_->isChecked())
            checkFolder(gameSubfolder(QStringLiteral("_work/Data/Scripts/Content/Story")), false);
    }
    if (specifyFolder_->isChecked())
        checkFolder(folder_->text(), false);

    setReport(run_.finish());
    if (host_.showResults)
        host_.showResults();
}

void AdvancedCheckWindow::chooseFolder()
{
    // The dialog opens at the game folder; cancelling returns an empty string and leaves the
    // folder and its box unchanged.
    const QString chosen = QFileDialog::getExistingDirectory(
        this, language_.GetLangString(AdvancedCheckLine::ChooseFolder), store_.SETTINGS.PATHGOTHIC);
    if (chosen.isEmpty())
        return;
    folder_->setText(QDir::toNativeSeparators(chosen));
    // Picking a folder also ticks "Specify Folder", so the next run includes it.
    specifyFolder_->setChecked(true);
}

void AdvancedCheckWindow::setReport(const QString& text)
{
    report_->setText(text);
    // repaint paints at once instead of waiting for the event loop, so a label set while runCheck
    // works shows before it returns; a hidden window skips this.
    if (isVisible())
        report_->repaint();
}
