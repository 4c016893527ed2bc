/*
 * Shows, under the editors, one of two areas about the word at the caret of the current QScintilla
 * editor. The object information area has a title, Definition/Rescan/Close buttons, a read-only
 * text and a progress line. The description area has the word, an editable description and
 * Close/Save/Erase buttons. Both work on the shared THelpList and TDescriptions tables. Those
 * tables may be loaded by a background task; the panel's entry points first call
 * waitForSymbolDatabase, which moves a finished load into the tables and reports its problems once
 * through the stored callback. showObjectInformation remembers the found item in
 * helpList_.LASTFOUND, which Definition and a click on the title use to open the defining file and
 * select the name. A rescan rebuilds the help list from a script folder and emits helpListChanged.
 * Saving, erasing and rescanning emit problem when a file cannot be written.
 */
#include "language/widgets/ObjectPanel.h"

#include "documents/Documents.h"
#include "language/LookupTexts.h"
#include "language/ScriptScanner.h"
#include "language/widgets/LanguageWidgetLines.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ObjectPanel::ObjectPanel(THelpList& helpList, TDescriptions& descriptions, DocumentTabs& documents,
                         CaptionRegistry& captions, const LanguageText& language, QString applicationFolder,
                         QWidget* parent)
    : QWidget(parent),
      helpList_(helpList),
      descriptions_(descriptions),
      documents_(documents),
      captions_(captions),
      language_(language),
      applicationFolder_(std::move(applicationFolder))
{
    setObjectName(QStringLiteral("objectPanel"));
    // A Maximum vertical policy keeps the panel no taller than its contents, leaving the rest to
    // the editors.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);

    // Every caption is bound under this panel as owner, which the destructor removes from the
    // registry.
    const auto button = [this](QWidget* parent, const char* name, int line, const char* english) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QLatin1String(name));
        ToolWindows::bindCaption(captions_, language_, this, line, english, [b](const QString& t) { b->setText(t); });
        return b;
    };

    // Object information
    informationArea_ = new QWidget(this);
    informationArea_->setObjectName(QStringLiteral("objectInformation"));
    auto* info = new QVBoxLayout(informationArea_);
    info->setContentsMargins(0, 0, 0, 0);
    auto* infoHeader = new QHBoxLayout;
    title_ = new QLabel(informationArea_);
    title_->setObjectName(QStringLiteral("objectTitle"));
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    title_->setFont(titleFont);
    title_->setCursor(Qt::PointingHandCursor);
    // Lets eventFilter turn a left click on the title into the Definition action.
    title_->installEventFilter(this);
    definitionButton_ = button(informationArea_, "objectDefinition", Lang::ObjectDefinition, "Definition");
    rescanButton_ = button(informationArea_, "objectRescan", Lang::ObjectRescan, "Rescan");
    QPushButton* closeInfo = button(informationArea_, "objectClose", Lang::CloseToolWindow, "Close");
    infoHeader->addWidget(title_, 1);
    infoHeader->addWidget(definitionButton_);
    infoHeader->addWidget(rescanButton_);
    infoHeader->addWidget(closeInfo);
    info->addLayout(infoHeader);
    information_ = new QPlainTextEdit(informationArea_);
    information_->setObjectName(QStringLiteral("objectText"));
    information_->setReadOnly(true);
    information_->setMaximumHeight(90);
    info->addWidget(information_);
    progress_ = new QLabel(informationArea_);
    progress_->setObjectName(QStringLiteral("objectRescanProgress"));
    progress_->hide();
    info->addWidget(progress_);
    outer->addWidget(informationArea_);

    // Object description
    descriptionArea_ = new QWidget(this);
    descriptionArea_->setObjectName(QStringLiteral("objectDescription"));
    auto* description = new QHBoxLayout(descriptionArea_);
    description->setContentsMargins(0, 0, 0, 0);
    descriptionName_ = new QLabel(descriptionArea_);
    descriptionName_->setObjectName(QStringLiteral("descriptionName"));
    descriptionName_->setFont(titleFont);
    descriptionName_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);  // the whole word stays readable
    descriptionEdit_ = new QLineEdit(descriptionArea_);
    descriptionEdit_->setObjectName(QStringLiteral("descriptionEdit"));
    QPushButton* closeDescription = button(descriptionArea_, "descriptionClose", Lang::CloseToolWindow, "Close");
    saveButton_ = button(descriptionArea_, "descriptionSave", Lang::DescriptionSave, "Save");
    eraseButton_ = button(descriptionArea_, "descriptionErase", Lang::DescriptionErase, "Erase");
    description->addWidget(descriptionName_);
    description->addWidget(descriptionEdit_, 1);
    description->addWidget(closeDescription);
    description->addWidget(saveButton_);
    description->addWidget(eraseButton_);
    outer->addWidget(descriptionArea_);
    // The panel and its description area start hidden; the two show methods each reveal one area
    // and hide the other.
    descriptionArea_->hide();

    connect(definitionButton_, &QPushButton::clicked, this, &ObjectPanel::definition);
    connect(rescanButton_, &QPushButton::clicked, this, &ObjectPanel::rescan);
    connect(closeInfo, &QPushButton::clicked, this, &ObjectPanel::closePanel);
    connect(closeDescription, &QPushButton::clicked, this, &ObjectPanel::closePanel);
    connect(saveButton_, &QPushButton::clicked, this, &ObjectPanel::saveDescription);
    connect(eraseButton_, &QPushButton::clicked, this, &ObjectPanel::eraseDescription);
    // Any edit, including a setText from code, enables Save and Erase; showObjectDescription
    // resets both right after filling the field.
    connect(descriptionEdit_, &QLineEdit::textChanged, this, [this] {
        saveButton_->setEnabled(true);
        eraseButton_->setEnabled(true);
    });
    hide();
}

ObjectPanel::~ObjectPanel()
{
    captions_.removeOwner(this);
}

// Fills only the Load's own tables, so the panel's tables are touched only when
// waitForSymbolDatabase moves the result in.
ObjectPanel::Load ObjectPanel::Load::of(const QString& helpPath, const QString& descriptionsPath)
{
    Load load;
    load.help = HelpListLoad(load.helpList, helpPath);
    load.descriptionsResult = DescriptionsLoad(load.descriptions, descriptionsPath);
    return load;
}

void ObjectPanel::loadSymbolDatabaseInBackground(std::function<void(const QStringList&)> loaded)
{
    // An earlier load is collected first, so its callback gets its results before loaded_ is
    // replaced.
    waitForSymbolDatabase();
    loaded_ = std::move(loaded);
    // The paths are computed here and captured by value, so the task itself uses no member of the
    // panel; the second function collects the result through waitForSymbolDatabase.
    loading_.start([help = HelpListPath(applicationFolder_),
                    descriptions = DescriptionsPath(applicationFolder_)] { return Load::of(help, descriptions); },
                   [this] { waitForSymbolDatabase(); });
    progress_->setText(QStringLiteral("Loading the symbol database..."));
}

void ObjectPanel::waitForSymbolDatabase()
{
    // With no result to take it returns at once, so the many calls to this method cost little; the
    // callback is moved out below, so it runs at most once per load.
    std::optional<Load> load = loading_.take();
    if (!load)
        return;
    // A table whose file is missing or damaged stays as it was, as with the load on this thread.
    QStringList problems;
    // A table is replaced only when its file was found and read without error; a missing file
    // keeps the old table and adds no problem, while a damaged one keeps it and reports the error.
    if (load->help.found && load->help.ok())
        helpList_ = std::move(load->helpList);
    if (!load->help.ok())
        problems << load->help.error;
    // Indices into the old list may point elsewhere in the new one, so Definition stays disabled
    // until information is shown again.
    helpList_.LASTFOUND = -1;
    if (load->descriptionsResult.found && load->descriptionsResult.ok())
        descriptions_ = std::move(load->descriptions);
    if (!load->descriptionsResult.ok())
        problems << load->descriptionsResult.error;
    progress_->clear();
    // The callback is moved out of loaded_ before it runs; with no callback set, the problems are
    // not reported.
    if (auto loaded = std::move(loaded_))
        loaded(problems);
}

// Loads straight into the panel's tables on the calling thread, after a background load has been
// collected so that load cannot overwrite this one afterwards.
QStringList ObjectPanel::loadSymbolDatabase()
{
    waitForSymbolDatabase();
    QStringList problems;
    const LoadResult help = HelpListLoad(helpList_, HelpListPath(applicationFolder_));
    if (!help.ok())
        problems << help.error;
    helpList_.LASTFOUND = -1;
    const LoadResult descriptions = DescriptionsLoad(descriptions_, DescriptionsPath(applicationFolder_));
    if (!descriptions.ok())
        problems << descriptions.error;
    return problems;
}

QsciScintilla* ObjectPanel::currentEditor() const
{
    const int index = documents_.current();
    if (index < 0 || index >= documents_.EDITS.size())
        return nullptr;
    return dynamic_cast<QsciScintilla*>(documents_.EDITS[index].EDIT);
}

QString ObjectPanel::selectWordAtCaret(QsciScintilla& editor)
{
    // Scintilla positions are UTF-8 byte offsets, while WordAt works on QString indices, so the
    // line's bytes are decoded and the caret offset is converted by decoding only the bytes before
    // it: for a line "ä x" with the caret at byte 3, the three bytes "ä " decode to two
    // characters, giving index 2.
    const long pos = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long line = editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
    const long lineStart = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long lineEnd = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    const QByteArray bytes = editor.bytes(int(lineStart), int(lineEnd)).left(lineEnd - lineStart);
    const QString text = QString::fromUtf8(bytes);
    const qsizetype index = QString::fromUtf8(bytes.left(pos - lineStart)).size();
    qsizetype start = -1;
    QString word = WordAt(text, index, &start);
    if (word.isEmpty())
        word = WordAt(text, index - 1, &start);  // the caret just behind a word
    if (word.isEmpty())
        return {};
    // Converts the word's character start back to a byte offset by re-encoding the text before it,
    // so the selection covers exactly the word's bytes.
    const long from = lineStart + long(text.left(start).toUtf8().size());
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, from, from + long(word.toUtf8().size()));
    return word;
}

bool ObjectPanel::showObjectInformation()
{
    waitForSymbolDatabase();
    QsciScintilla* editor = currentEditor();
    if (!editor)
        return false;
    const QString word = selectWordAtCaret(*editor);
    if (word.isEmpty())
        return false;
    show();
    informationArea_->show();
    descriptionArea_->hide();
    progress_->hide();
    const ObjectInformation info = BuildObjectInformation(helpList_, descriptions_, word, language_);
    information_->setPlainText(info.lines.join(u'\n'));
    title_->setText(info.title);
    definitionButton_->setEnabled(info.definitionEnabled);
    // The title is enabled with the Definition button because eventFilter only acts on an enabled
    // title.
    title_->setEnabled(info.definitionEnabled);
    if (info.index >= 0) {
        information_->moveCursor(QTextCursor::Start);
        // Only a found item updates LASTFOUND, which definition() and the title click use.
        helpList_.LASTFOUND = info.index;
    }
    return true;
}

bool ObjectPanel::showObjectDescription()
{
    waitForSymbolDatabase();
    QsciScintilla* editor = currentEditor();
    if (!editor)
        return false;
    const QString word = selectWordAtCaret(*editor);
    if (word.isEmpty())
        return false;
    show();
    descriptionArea_->show();
    informationArea_->hide();
    descriptionName_->setText(word);
    // This setText enables both buttons through textChanged, so the next two lines set them again:
    // Save stays off until the user edits, and Erase stays on only when a description exists.
    descriptionEdit_->setText(descriptions_.GetDescription(word));
    saveButton_->setEnabled(false);
    eraseButton_->setEnabled(!descriptionEdit_->text().isEmpty());
    return true;
}

void ObjectPanel::goToDefinition(int index)
{
    waitForSymbolDatabase();
    if (index < 0 || index >= int(helpList_.ITEMS.size()))
        return;
    const THelpItem item = helpList_.ITEMS[std::size_t(index)];
    // After the call, the current document must be the item's file; any other current document
    // means it could not be opened.
    documents_.IfOpenFile(item.FILEPATH + item.FILENAME);
    QsciScintilla* editor = currentEditor();
    const int current = documents_.current();
    if (!editor || documents_.EDITS[current].fullName() != item.FILEPATH + item.FILENAME)
        return;  // the file could not be opened
    const QByteArray name = item.THIRD.toUtf8();
    // Searches the whole document for the item's name as a whole word, so "Foo" does not stop
    // inside "FooBar"; the first match is selected, and a miss (-1) leaves the caret where it is.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS, QsciScintillaBase::SCFIND_WHOLEWORD);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETSTART, 0UL);
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETEND, editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const long found = editor->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, name.size(), name.constData());
    if (found < 0)
        return;
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, found, found + name.size());
    editor->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    // Focus goes back to the editor so typing continues at the selected name.
    editor->setFocus();
}

void ObjectPanel::definition()
{
    // LASTFOUND is -1 after any load or rescan, so this does nothing until information has been
    // shown again.
    if (helpList_.LASTFOUND >= 0)
        goToDefinition(helpList_.LASTFOUND);
}

void ObjectPanel::rescan()
{
    // gameFolder, chooseScanFolder, askYesNo and ansiCodePage are optional function members; when
    // unset, an empty game folder, the Qt dialogs and code page 0 are used.
    const QString start = ScriptsFolderOf(gameFolder ? gameFolder() : QString());
    const QString folder = chooseScanFolder ? chooseScanFolder(start)
                                            : QFileDialog::getExistingDirectory(
                                                  this, language_.GetLangString(Lang::RescanFolderTitle), start);
    // A cancelled dialog returns an empty folder, and no scan happens.
    if (!folder.isEmpty())
        scanFolder(folder);
}

void ObjectPanel::offerToBuild(const QString& gameFolder)
{
    if (gameFolder.isEmpty())
        return;
    const QString question = language_.GetLangString(Lang::OfferDatabaseBuild);
    const bool yes = askYesNo ? askYesNo(question)
                              : QMessageBox::question(this, QStringLiteral("Mervalind"), question,
                                                      QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (yes)
        scanFolder(ScriptsFolderOf(gameFolder));
}

void ObjectPanel::scanFolder(const QString& folder)
{
    waitForSymbolDatabase();
    title_->setText(QDir::toNativeSeparators(folder));
    // Rescan calls this only when the scan found nothing; a Yes lets the empty result replace the
    // symbol database.
    const auto replaceWithEmpty = [this] {
        const QString question = language_.GetLangString(Lang::RescanFoundNothing);
        if (askYesNo)
            return askYesNo(question);
        return QMessageBox::question(this, QStringLiteral("Mervalind"), question, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    // The scan runs on this thread and the event loop cannot paint meanwhile, so repaint() draws
    // each progress text at once.
    progress_->show();
    progress_->setText(RescanStartText(language_));
    progress_->repaint();
    const RescanReport report = Rescan(
        folder, helpList_, HelpListPath(applicationFolder_), ansiCodePage ? ansiCodePage() : 0,
        [this](int done, int total, QStringView what) {
            // Only intermediate steps are shown; the final state is replaced by the summary.
            if (done < total) {
                progress_->setText(RescanProgressText(done, total, what.toString()));
                progress_->repaint();
            }
        },
        replaceWithEmpty);
    progress_->setText(RescanSummary(report, language_));
    // The rebuilt list invalidates the remembered index, as after a load.
    helpList_.LASTFOUND = -1;
    if (!report.saveError.isEmpty())
        emit problem(report.saveError);
    // Emitted after every scan, also when saving the help list failed.
    emit helpListChanged();
}

void ObjectPanel::saveDescription()
{
    waitForSymbolDatabase();
    // SetDescription writes both the table and the descriptions file; Save is disabled afterwards
    // even on an error, and a new edit enables it again.
    const QString error = SetDescription(descriptions_, descriptionName_->text(), descriptionEdit_->text(),
                                         DescriptionsPath(applicationFolder_));
    if (!error.isEmpty())
        emit problem(error);
    saveButton_->setEnabled(false);
}

void ObjectPanel::eraseDescription()
{
    waitForSymbolDatabase();
    // Erase is disabled afterwards whether or not the file could be written.
    const QString error =
        EraseDescription(descriptions_, descriptionName_->text(), DescriptionsPath(applicationFolder_));
    if (!error.isEmpty())
        emit problem(error);
    eraseButton_->setEnabled(false);
}

void ObjectPanel::closePanel()
{
    // Only hides the panel; both areas keep their contents until they are shown again.
    hide();
}

bool ObjectPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the enabled title is taken and consumed; every other event
    // goes on to the base class.
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease && title_->isEnabled() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        definition();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
