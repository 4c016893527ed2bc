/*
 * Tool window for search and replace. The constructor builds the controls, binds each caption to a
 * language line and lays them out. Commands on the current editor go through EditorSearch with the
 * option bits taken from the check boxes. Runs on opened documents or on a folder go through run_,
 * which reports labels and progress back through callbacks set in the constructor. Each run goes
 * startLabels, then the run, then finish, which shows the run's summary and passes its highlight
 * text to the host. Every host callback may be empty and is checked before use. Folder history
 * lives in a file in the data folder and fills the drop-down each time it opens.
 */
#include "language/widgets/SearchReplaceWindow.h"

#include "core/Language.h"
#include "language/search/RecentFolders.h"
#include "language/widgets/EditorSearch.h"
#include "language/widgets/LanguageWidgetLines.h"
#include "settings/Captions.h"
#include "settings/SettingsStore.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

void FolderComboBox::showPopup()
{
    // Runs just before the list opens, so the list is built fresh on each drop-down.
    if (aboutToDropDown)
        aboutToDropDown();
    QComboBox::showPopup();
}

void FolderComboBox::enterEvent(QEnterEvent* event)
{
    // The hint always shows the whole folder, which is often wider than the box.
    setToolTip(currentText());
    QComboBox::enterEvent(event);
}

SearchReplaceWindow::SearchReplaceWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                         SyntaxResults& results, const QString& dataFolder, SearchHost host,
                                         QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      results_(results),
      dataFolder_(dataFolder),
      host_(std::move(host)),
      run_(results, language)
{
    setObjectName(QStringLiteral("SearchReplaceWindow"));
    using namespace SearchWindowLine;

    // Wraps bindCaption, turning the English fallback text from UTF-8.
    auto bind = [this](int line, const char* english, std::function<void(const QString&)> set) {
        bindCaption(line, QString::fromUtf8(english), std::move(set));
    };
    auto field = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(320);
        return e;
    };
    // The buddy lets the label's mnemonic move focus to its field; the caption gets a colon, so
    // "Search" shows as "Search:".
    auto label = [&](int line, const char* english, const char* name, QWidget* buddy) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        bind(line, english, [l](const QString& t) { l->setText(t + u':'); });
        return l;
    };
    auto button = [this](int line, const char* english, const char* name) {
        return ToolWindow::button(line, english, name);
    };
    // A check box's caption is part of the box, so a click on it toggles the box.
    auto checkBox = [this](int line, const char* english, const char* name, bool on) {
        return ToolWindow::checkBox(line, english, name, on);
    };
    bind(Title, "Search and Replace", [this](const QString& t) { setWindowTitle(t); });

    // The two texts, each with its "Get Selected Text", and the swap between them.
    search_ = field("searchText");
    replace_ = field("replaceText");
    QLabel* searchLabel = label(SearchLabel, "Search", "searchLabel", search_);
    QLabel* replaceLabel = label(ReplaceLabel, "Replace", "replaceLabel", replace_);
    QPushButton* getSearch = button(GetSelectedText, "Get Selected Text", "getSelectedSearch");
    QPushButton* getReplace = button(GetSelectedText, "Get Selected Text", "getSelectedReplace");
    // A plain label that works as a button: the event filter swaps the two texts when the mouse is
    // released on it.
    swap_ = new QLabel(QStringLiteral("<------>"), this);
    swap_->setObjectName(QStringLiteral("swapTexts"));
    swap_->setCursor(Qt::PointingHandCursor);
    swap_->setAlignment(Qt::AlignCenter);
    swap_->installEventFilter(this);
    // The filter runs a search when Return or Enter is pressed in the search field.
    search_->installEventFilter(this);

    // Options.
    matchCase_ = checkBox(MatchCase, "Match Case", "matchCase", false);
    wholeWord_ = checkBox(WholeWord, "Whole Word", "wholeWord", false);
    backwards_ = checkBox(Backwards, "Backwards", "backwards", false);
    entireScope_ = checkBox(EntireScope, "Entire Scope", "entireScope", false);
    selectedOnly_ = checkBox(SelectedOnly, "Selected Only", "selectedOnly", false);
    prompt_ = checkBox(Prompt, "Prompt", "prompt", false);
    // Disabled, but its state still goes into checks() and so into options().
    prompt_->setEnabled(false);
    QCheckBox* top = stayOnTopBox(&TStayOnTop::SEARCHREPLACE);

    // Commands on the current document, on all open documents and on the files of a folder.
    QPushButton* searchButton = button(SearchButton, "Search", "search");
    QPushButton* replaceButton = button(ReplaceButton, "Replace", "replace");
    QPushButton* replaceAllButton = button(ReplaceAll, "Replace All", "replaceAll");
    QPushButton* cancel = button(Cancel, "Cancel", "cancel");
    QPushButton* replaceOpened = button(ReplaceInOpenedFiles, "Replace In Opened Files", "replaceInOpenedFiles");
    QPushButton* searchOpened = button(SearchInOpenedFiles, "Search In Opened Files", "searchInOpenedFiles");
    QPushButton* searchFiles = button(SearchInFiles, "Search In Files", "searchInFiles");
    QPushButton* replaceFiles = button(ReplaceInFiles, "Replace In Files", "replaceInFiles");
    QPushButton* browseButton = button(Browse, "Browse", "browse");

    folder_ = new FolderComboBox(this);
    folder_->setObjectName(QStringLiteral("folder"));
    folder_->setEditable(true);
    // Typed folders are not added to the list here; inFolder remembers a folder in the history
    // file when a folder run starts.
    folder_->setInsertPolicy(QComboBox::NoInsert);
    folder_->setMaxVisibleItems(30);
    folder_->setMinimumWidth(320);
    folder_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    folder_->aboutToDropDown = [this] { fillFolderList(); };
    QLabel* folderCaption = label(FolderBox, "Search In Files Of Folder", "folderCaption", folder_);
    onlyD_ = checkBox(OnlyDFiles, "Only .D Files", "onlyD", true);
    subfolders_ = checkBox(Subfolders, "Subfolders", "subfolders", true);

    fileLabel_ = new QLabel(this);
    fileLabel_->setObjectName(QStringLiteral("fileLabel"));
    // An Ignored horizontal policy keeps a long path from widening the window.
    fileLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileLabel_->setTextFormat(Qt::PlainText);
    // The summary at the end of a run is a sentence with three counts: it wraps rather than being cut off.
    fileLabel_->setWordWrap(true);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("folderLabel"));
    folderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderLabel_->setTextFormat(Qt::PlainText);
    // The two labels show their captions until the first run writes its progress there.
    bind(File, "File", [this](const QString& t) {
        if (labelsIdle_)
            fileLabel_->setText(t + u':');
    });
    bind(Folder, "Folder", [this](const QString& t) {
        if (labelsIdle_)
            folderLabel_->setText(t + u':');
    });
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    // A range of 0..1 at value 0 shows an empty bar before any run.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(12);

    auto* texts = new QGridLayout;
    texts->addWidget(searchLabel, 0, 0);
    texts->addWidget(search_, 0, 1);
    texts->addWidget(getSearch, 0, 2);
    texts->addWidget(swap_, 1, 1);
    texts->addWidget(replaceLabel, 2, 0);
    texts->addWidget(replace_, 2, 1);
    texts->addWidget(getReplace, 2, 2);
    texts->setColumnStretch(1, 1);

    auto* optionGrid = new QGridLayout;
    optionGrid->addWidget(matchCase_, 0, 0);
    optionGrid->addWidget(wholeWord_, 0, 1);
    optionGrid->addWidget(backwards_, 0, 2);
    optionGrid->addWidget(entireScope_, 1, 0);
    optionGrid->addWidget(selectedOnly_, 1, 1);
    optionGrid->addWidget(prompt_, 1, 2);

    auto* documentRow = new QHBoxLayout;
    documentRow->addWidget(searchButton);
    documentRow->addWidget(replaceButton);
    documentRow->addWidget(replaceAllButton);
    documentRow->addStretch(1);
    documentRow->addWidget(top);
    documentRow->addWidget(cancel);

    auto* openedRow = new QHBoxLayout;
    openedRow->addWidget(searchOpened);
    openedRow->addWidget(replaceOpened);
    openedRow->addStretch(1);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browseButton);
    auto* folderOptions = new QHBoxLayout;
    folderOptions->addWidget(onlyD_);
    folderOptions->addWidget(subfolders_);
    folderOptions->addStretch(1);
    folderOptions->addWidget(searchFiles);
    folderOptions->addWidget(replaceFiles);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addLayout(optionGrid);
    layout->addLayout(documentRow);
    layout->addSpacing(6);
    layout->addLayout(openedRow);
    layout->addSpacing(6);
    layout->addWidget(folderCaption);
    layout->addLayout(folderRow);
    layout->addLayout(folderOptions);
    layout->addWidget(fileLabel_);
    layout->addWidget(folderLabel_);
    layout->addWidget(progress_);
    layout->addStretch(1);

    // run_ reports through these during a run; both repaint within the same call, because the run
    // holds the window's thread.
    run_.labels = [this](const QString& file, const QString& folder) { showLabels(file, folder); };
    run_.progress = [this](int done, int total) { showProgress(done, total); };

    connect(searchButton, &QPushButton::clicked, this, &SearchReplaceWindow::search);
    connect(replaceButton, &QPushButton::clicked, this, &SearchReplaceWindow::replace);
    connect(replaceAllButton, &QPushButton::clicked, this, &SearchReplaceWindow::replaceAll);
    // Cancel only hides the window, so the texts and options stay for the next time it is shown.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(replaceOpened, &QPushButton::clicked, this, &SearchReplaceWindow::replaceInOpenedFiles);
    connect(searchOpened, &QPushButton::clicked, this, &SearchReplaceWindow::searchInOpenedFiles);
    connect(searchFiles, &QPushButton::clicked, this, &SearchReplaceWindow::searchInFiles);
    connect(replaceFiles, &QPushButton::clicked, this, &SearchReplaceWindow::replaceInFiles);
    connect(browseButton, &QPushButton::clicked, this, &SearchReplaceWindow::browse);
    connect(getSearch, &QPushButton::clicked, this, [this] { takeSelection(search_); });
    connect(getReplace, &QPushButton::clicked, this, [this] { takeSelection(replace_); });
}

SearchChecks SearchReplaceWindow::checks() const
{
    SearchChecks c;
    c.matchCase = matchCase_->isChecked();
    c.wholeWord = wholeWord_->isChecked();
    c.backwards = backwards_->isChecked();
    c.entireScope = entireScope_->isChecked();
    c.selectedOnly = selectedOnly_->isChecked();
    c.prompt = prompt_->isChecked();
    return c;
}

int SearchReplaceWindow::options() const
{
    return MakeOptions(checks());
}

QString SearchReplaceWindow::searchText() const
{
    return search_->text();
}

QString SearchReplaceWindow::replaceText() const
{
    return replace_->text();
}

QString SearchReplaceWindow::folderText() const
{
    return folder_->currentText();
}

bool SearchReplaceWindow::searchCurrent(const QString& what)
{
    QsciScintilla* editor = host_.currentEditor ? host_.currentEditor() : nullptr;
    // False when the host gives no editor or when EditorSearch finds nothing.
    return editor && EditorSearch::search(*editor, what, options());
}

void SearchReplaceWindow::search()
{
    searchCurrent(search_->text());
}

void SearchReplaceWindow::replace()
{
    if (QsciScintilla* editor = host_.currentEditor ? host_.currentEditor() : nullptr)
        EditorSearch::replace(*editor, search_->text(), replace_->text(), options());
}

void SearchReplaceWindow::replaceAll()
{
    if (QsciScintilla* editor = host_.currentEditor ? host_.currentEditor() : nullptr)
        EditorSearch::replaceAll(*editor, search_->text(), replace_->text(), options());
}

void SearchReplaceWindow::replaceInOpenedFiles()
{
    if (!host_.documents)
        return;
    // Every document, whatever its extension, through its editor so each change can be undone there.
    const int bits = options() & (SEARCHMATCHCASE | SEARCHWHOLEWORD);
    // The direction, scope, selection and prompt bits are dropped; only case and whole-word apply
    // to each document. This path reports no labels, no progress and no results.
    for (const SearchDocument& doc : host_.documents())
        if (doc.editor)
            EditorSearch::replaceAll(*doc.editor, search_->text(), replace_->text(), bits);
}

FilesSearchRequest SearchReplaceWindow::request() const
{
    FilesSearchRequest r;
    r.what = search_->text();
    r.replacement = replace_->text();
    r.options = options();
    r.onlyD = onlyD_->isChecked();
    // onlyD and subfolders only matter to folder runs; options carries every bit from the check
    // boxes.
    r.subfolders = subfolders_->isChecked();
    return r;
}

void SearchReplaceWindow::searchInOpenedFiles()
{
    std::vector<OpenDocument> documents;
    if (host_.documents)
        for (const SearchDocument& doc : host_.documents())
            documents.push_back({doc.FILENAME, doc.FILEPATH, doc.editor ? doc.editor->text() : QString()});
    startLabels();
    run_.SearchInOpenedFiles(documents, request());
    finish();
}

void SearchReplaceWindow::searchInFiles()
{
    inFolder(false);
}

void SearchReplaceWindow::replaceInFiles()
{
    inFolder(true);
}

void SearchReplaceWindow::inFolder(bool replace)
{
    const QString folder = folder_->currentText();
    // An empty or non-existent folder does nothing, and it is not remembered either.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Read from the settings on every run, so a changed code page applies to the next run.
    run_.ansiCodePage = store_.SETTINGS.ANSICODEPAGE;
    RecentFolders::Remember(historyFile(), folder);
    // Files open in a tab are replaced in their editor (as Replace In Opened Files does): a tab without
    // unsaved changes is saved right after, so it and its file agree; one with changes keeps them unsaved.
    std::vector<SearchDocument> open;
    // Filled only when replacing. For a search, tabOf never finds a tab, openText always answers
    // nullopt, and files are read from disk even when a tab holds unsaved changes.
    if (replace && host_.documents)
        open = host_.documents();
    const auto tabOf = [&open](const QString& path) -> const SearchDocument* {
        // Both sides are cleaned absolute paths, so "C:/s/./a.d" matches a tab whose FILEPATH is
        // "C:/s/" and whose FILENAME is "a.d". FILEPATH is joined straight onto FILENAME, so it
        // must end with a separator.
        const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        for (const SearchDocument& doc : open)
            if (doc.editor && QDir::cleanPath(QFileInfo(doc.FILEPATH + doc.FILENAME).absoluteFilePath()) == wanted)
                return &doc;
        return nullptr;
    };
    run_.openText = [&tabOf](const QString& path) -> std::optional<QString> {
        const SearchDocument* doc = tabOf(path);
        return doc ? std::optional<QString>(doc->editor->text()) : std::nullopt;
    };
    const int bits = options() & (SEARCHMATCHCASE | SEARCHWHOLEWORD);
    // Expects a path for which tabOf finds a tab. Returns false only when the tab had no unsaved
    // changes and the host saved it. It returns true for a tab with changes, when there is no save
    // callback, or when the save fails.
    run_.replaceInOpen = [&, this](const QString& path) {
        const SearchDocument* doc = tabOf(path);
        EditorSearch::replaceAll(*doc->editor, search_->text(), replace_->text(), bits);
        if (doc->changed)
            return true;
        return !(host_.saveDocument && host_.saveDocument(doc->editor));
    };
    startLabels();
    run_.SearchInFolder(folder, request(), replace);
    // Both callbacks refer to locals of this call (open, tabOf), so they are cleared before those
    // locals go out of scope.
    run_.openText = nullptr;
    run_.replaceInOpen = nullptr;
    finish();
}

void SearchReplaceWindow::startLabels()
{
    // Invalidating the timer makes the first progress report of the run paint at once.
    repainted_.invalidate();
    labelsIdle_ = false;
    progress_->setRange(0, 1);
    progress_->setValue(0);
}

void SearchReplaceWindow::showLabels(const QString& file, const QString& folder)
{
    fileLabel_->setText(file);
    folderLabel_->setText(folder);
}

void SearchReplaceWindow::showProgress(int done, int total)
{
    // A total of 0 still gives a range of 0..1, because a 0..0 range would turn the bar into a
    // busy indicator.
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(done);
    // The run holds the window's thread; the labels and the bar are painted at once, but not more often than
    // the eye can follow (painting after each of two thousand files took most of a search's time).
    if (isVisible() && (!repainted_.isValid() || repainted_.elapsed() >= 40 || done == total)) {
        fileLabel_->repaint();
        folderLabel_->repaint();
        progress_->repaint();
        repainted_.start();
    }
}

void SearchReplaceWindow::finish()
{
    // The bar is filled even if the run reported fewer steps than its total.
    progress_->setValue(progress_->maximum());
    fileLabel_->setText(run_.summary);
    folderLabel_->setText(run_.folderLabelAtEnd);
    if (host_.showResults)
        host_.showResults(run_.highlightText);
}

void SearchReplaceWindow::browse()
{
    const QString current = folder_->currentText();
    // The dialog starts in the typed folder only when it exists; a cancelled dialog returns empty
    // and leaves the text unchanged.
    const QString start = QFileInfo(current).isDir() ? current : QString();
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start);
    if (!chosen.isEmpty())
        folder_->setEditText(QDir::toNativeSeparators(chosen));
}

void SearchReplaceWindow::swapTexts()
{
    const QString s = search_->text();
    search_->setText(replace_->text());
    replace_->setText(s);
}

void SearchReplaceWindow::fillFolderList()
{
    const QString text = folder_->currentText();
    // clear() also empties the edit text, so it is saved first and put back after the list is
    // filled from the two game paths and the history.
    folder_->clear();
    const TSettings& s = store_.SETTINGS;
    folder_->addItems(RecentFolders::DropDownFolders(s.PATHGOTHIC2, s.PATHGOTHIC1, RecentFolders::Load(historyFile())));
    folder_->setEditText(text);
}

void SearchReplaceWindow::takeSelection(QLineEdit* field)
{
    QsciScintilla* editor = host_.currentEditor ? host_.currentEditor() : nullptr;
    // With no current editor the field is emptied.
    field->setText(editor ? editor->selectedText() : QString());
}

QString SearchReplaceWindow::historyFile() const
{
    QString folder = dataFolder_;
    // Adds a slash only when it is missing: "data" becomes "data/" plus the file name. An empty
    // data folder leaves the bare file name.
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + QString::fromLatin1(RecentFolders::FileName);
}

bool SearchReplaceWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == swap_ && event->type() == QEvent::MouseButtonRelease) {
        swapTexts();
        return true;
    }
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consumed, so the key does not reach the dialog's own Enter handling as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
