/*
 * Collects a batch of NPC names, optional per-NPC ID and voice lists and a set of shared values,
 * hands them to GenerateNpcs and shows the output and report it returns. The constructor builds
 * five columns of controls through small factory lambdas that tie each caption to a language line.
 * It then wires the buttons to the slots and runs armourChanged, refreshCounts and
 * refreshValidation once, so the picture and labels start filled. fields() is the one place that
 * reads the controls; generate and refreshValidation both use it, and showFields writes values
 * back after a run. Files, errors and confirmations go out through the host callbacks, and the
 * constructor supplies a message-box showError when the host gives none.
 */
#include "generators/pages/BatchNpcWindow.h"

#include "core/CodePage.h"
#include "generators/GeneratorLines.h"
#include "generators/NpcCatalogues.h"
#include "generators/pages/CampsiteWindow.h"
#include "generators/pages/NpcPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Lets only digits, line breaks and editing keys into the IDs and Voices lists.
class DigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press. Keys with no text (arrows, bare modifiers), Return,
    // Enter, Backspace, Tab and any Ctrl chord pass. Of keys that carry text, only a single ASCII
    // digit passes.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const bool editing = text.isEmpty() || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                                 key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                                 key->modifiers().testFlag(Qt::ControlModifier);
            // Example: typing "7" passes, while "a", a digit from a non-Latin script (isDigit true
            // but code point of 128 or more) or a multi-character input is eaten.
            if (!editing && !(text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128))
                return true;
        }
        // Allowed key presses and every other event fall through to the base implementation, which
        // filters nothing.
        return QObject::eventFilter(watched, event);
    }
};

// Every read of a list goes through campListLines, so counts, validation, generation and saving
// all see the same split of the text.
QStringList lines(const QPlainTextEdit* list)
{
    return campListLines(list->toPlainText());
}

// Joins with single line breaks, so an empty list gives empty text. setPlainText emits
// textChanged, so writing to a connected list reruns refreshCounts and refreshValidation.
void setLines(QPlainTextEdit* list, const QStringList& lines)
{
    list->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace

BatchNpcWindow::BatchNpcWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                               QString applicationFolder, AppIdentity identity, CampsiteWindow* campsite,
                               BatchNpcHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      applicationFolder_(std::move(applicationFolder)),
      identity_(std::move(identity)),
      campsite_(campsite),
      host_(std::move(host)),
      random_(std::make_unique<SeededRandom>())
{
    // Object names on the window and each control let them be found by name with findChild.
    setObjectName(QStringLiteral("batchNpcWindow"));
    bindCaption(GenLang::BatchTitle, GenLang::builtInEnglish(GenLang::BatchTitle),
                [this](const QString& t) { setWindowTitle(t); });
    // Loaded once here. generateName picks from it only while the auto-name box is on and the list
    // is not empty.
    nameList_ = loadNameList(applicationFolder_ + QStringLiteral("data/npc_names.dat"));
    // Falls back to a warning box titled with the window title, so later calls to showError have a
    // target even when the host gives none.
    if (!host_.showError)
        host_.showError = [this](const QString& m) { QMessageBox::warning(this, windowTitle(), m); };

    // A single filter object, parented to the window, serves both the IDs and Voices lists.
    // QPlainTextEdit takes no validator, so those lists need a key filter.
    auto* digitsOnly = new DigitsOnly(this);
    // Single-line number fields get a validator instead. "[0-9]*" also accepts empty text, so an
    // empty Start ID or Strength can still reach fields().
    auto digits = [this](const char* name, const char* text) {
        auto* field = new QLineEdit(QLatin1String(text), this);
        field->setObjectName(QLatin1String(name));
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        return field;
    };
    // Every caption comes from its language line; the built-in English text stands in while none is loaded.
    auto caption = [this](auto* widget, int line, const QString& suffix = QString()) {
        bindCaption(
            line, GenLang::builtInEnglish(line), [widget](const QString& t) { widget->setText(t); }, suffix);
    };
    // Check boxes start in the given state. setChecked here runs before any toggled connection is
    // made, so it triggers none of the slots below.
    auto box = [this, caption](int line, const char* name, bool on) {
        auto* b = new QCheckBox(this);
        caption(b, line);
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        return b;
    };
    // Flat buttons drawn in the palette's link colour. autoDefault is off so that pressing Enter
    // in a field does not click them.
    auto link = [this, caption](int line, const char* name) {
        auto* b = new QPushButton(this);
        caption(b, line);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-align: left; padding: 1px; }"));
        return b;
    };
    // NoWrap keeps one entry per visible line. Tab moves focus rather than inserting a tab
    // character into a list.
    auto list = [this](const char* name, const char* text) {
        auto* l = new QPlainTextEdit(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        l->setLineWrapMode(QPlainTextEdit::NoWrap);
        l->setTabChangesFocus(true);
        return l;
    };
    auto small = [this, caption](int line, const QString& suffix = QString()) {
        auto* l = new QLabel(this);
        caption(l, line, suffix);
        return l;
    };

    // Columns are added with stretch factors 2, 1, 2, 1 and 3, so the output column gets the
    // widest share of extra width.
    auto* outer = new QHBoxLayout(this);

    // Names.
    auto* namesColumn = new QVBoxLayout;
    namesColumn->addWidget(small(GenLang::BatchNames));
    names_ = list("npcNames", "Orlun");
    names_->setMinimumWidth(150);
    namesColumn->addWidget(names_, 1);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("npcCount"));
    namesColumn->addWidget(count_);
    auto* nameRow = new QHBoxLayout;
    QPushButton* generateName = link(GenLang::BatchGenerateName, "generateName");
    basicNames_ = box(GenLang::BatchBasicNames, "basicNames", true);
    autoName_ = box(GenLang::BatchAutoName, "autoName", true);
    nameRow->addWidget(generateName);
    nameRow->addWidget(basicNames_);
    nameRow->addWidget(autoName_);
    namesColumn->addLayout(nameRow);
    auto* listsRow = new QHBoxLayout;
    // The name in each pair picks the slot. Any name other than the first three lands on
    // loadFields.
    for (auto [line, name] :
         {std::pair{int(GenLang::BatchDefault), "defaultLists"}, std::pair{int(GenLang::BatchClear), "clearLists"},
          std::pair{int(GenLang::BatchSaveFields), "saveFields"},
          std::pair{int(GenLang::BatchLoadFields), "loadFields"}}) {
        QPushButton* b = link(line, name);
        listsRow->addWidget(b);
        if (QLatin1String(name) == QLatin1String("defaultLists"))
            connect(b, &QPushButton::clicked, this, &BatchNpcWindow::defaultLists);
        else if (QLatin1String(name) == QLatin1String("clearLists"))
            connect(b, &QPushButton::clicked, this, &BatchNpcWindow::clearLists);
        else if (QLatin1String(name) == QLatin1String("saveFields"))
            connect(b, &QPushButton::clicked, this, &BatchNpcWindow::saveFields);
        else
            connect(b, &QPushButton::clicked, this, &BatchNpcWindow::loadFields);
    }
    namesColumn->addLayout(listsRow);
    outer->addLayout(namesColumn, 2);

    // IDs and voices.
    auto* idsColumn = new QGridLayout;
    idsEnabled_ = box(GenLang::BatchEnabled, "idsEnabled", false);
    voicesEnabled_ = box(GenLang::BatchEnabled, "voicesEnabled", false);
    ids_ = list("ids", "901");
    voices_ = list("voices", "1");
    // The same filter object watches both lists.
    ids_->installEventFilter(digitsOnly);
    voices_->installEventFilter(digitsOnly);
    ids_->setMaximumWidth(90);
    voices_->setMaximumWidth(90);
    idsCount_ = new QLabel(this);
    idsCount_->setObjectName(QStringLiteral("idsCount"));
    voicesCount_ = new QLabel(this);
    voicesCount_->setObjectName(QStringLiteral("voicesCount"));
    QPushButton* generateIds = link(GenLang::BatchGenerateIds, "generateIds");
    QPushButton* generateVoices = link(GenLang::BatchGenerateVoices, "generateVoices");
    idsColumn->addWidget(small(GenLang::BatchIds), 0, 0);
    idsColumn->addWidget(small(GenLang::BatchVoices), 0, 1);
    idsColumn->addWidget(idsEnabled_, 1, 0);
    idsColumn->addWidget(voicesEnabled_, 1, 1);
    idsColumn->addWidget(ids_, 2, 0);
    idsColumn->addWidget(voices_, 2, 1);
    idsColumn->addWidget(idsCount_, 3, 0);
    idsColumn->addWidget(voicesCount_, 3, 1);
    idsColumn->addWidget(generateIds, 4, 0);
    idsColumn->addWidget(generateVoices, 4, 1);
    // Only the row holding the lists stretches, so extra height goes to them and not to the labels
    // or links.
    idsColumn->setRowStretch(2, 1);
    outer->addLayout(idsColumn, 1);

    // The NPCs' values.
    auto* form = new QGridLayout;
    // A widget added with row++ ends its row. Pairs placed side by side use row for the first and
    // row++ for the second.
    int row = 0;
    male_ = box(GenLang::BatchMale, "male", true);
    form->addWidget(male_, row++, 0, 1, 2);
    startId_ = digits("startId", "901");
    strength_ = digits("strength", "1");
    routines_ = digits("routines", "8");
    startVoice_ = digits("startVoice", "1");
    waypoint_ = new QLineEdit(QStringLiteral("1"), this);
    waypoint_->setObjectName(QStringLiteral("waypoint"));
    for (auto [line, field] :
         {std::pair{int(GenLang::BatchStartId), startId_}, std::pair{int(GenLang::BatchStrength), strength_},
          std::pair{int(GenLang::BatchRoutines), routines_}, std::pair{int(GenLang::BatchStartVoice), startVoice_},
          std::pair{int(GenLang::BatchWaypoint), waypoint_}}) {
        // Form labels get a ":" suffix appended to their language line.
        form->addWidget(small(line, QStringLiteral(":")), row, 0);
        form->addWidget(field, row++, 1);
    }
    basicRoutines_ = box(GenLang::BatchBasicRoutines, "basicRoutines", true);
    generic_ = box(GenLang::BatchGeneric, "generic", true);
    intelligent_ = box(GenLang::BatchIntelligent, "intelligent", false);
    createDialogs_ = box(GenLang::BatchCreateDialogFiles, "createDialogFiles", true);
    guardsCanPee_ = box(GenLang::BatchGuardsCanPee, "guardsCanGoPeeing", true);
    rotateGuards_ = box(GenLang::BatchRotateGuards, "rotateGuards", true);
    form->addWidget(basicRoutines_, row++, 0, 1, 2);
    form->addWidget(generic_, row, 0);
    form->addWidget(intelligent_, row++, 1);
    form->addWidget(guardsCanPee_, row, 0);
    form->addWidget(rotateGuards_, row++, 1);
    auto* defineCamp = new QPushButton(this);
    caption(defineCamp, GenLang::BatchDefineCamp);
    defineCamp->setObjectName(QStringLiteral("defineCamp"));
    defineCamp->setAutoDefault(false);
    form->addWidget(defineCamp, row++, 0, 1, 2);
    form->addWidget(createDialogs_, row++, 0, 1, 2);
    form->addWidget(small(GenLang::BatchGuild), row, 0);
    guild_ = new QComboBox(this);
    guild_->setObjectName(QStringLiteral("guild"));
    guild_->addItems(NpcCatalogues::guilds());
    // Preselects the seventh catalogue entry. This needs at least seven guilds from
    // NpcCatalogues::guilds().
    guild_->setCurrentIndex(6);
    form->addWidget(guild_, row++, 1);
    form->addWidget(small(GenLang::BatchCreatedBy), row, 0);
    createdBy_ = new QLineEdit(QStringLiteral("Kestrovar"), this);
    createdBy_->setObjectName(QStringLiteral("createdBy"));
    form->addWidget(createdBy_, row++, 1);
    form->addWidget(small(GenLang::BatchNote), row, 0);
    note_ = new QLineEdit(identity_.WEBADDRESS, this);
    note_->setObjectName(QStringLiteral("note"));
    form->addWidget(note_, row++, 1);
    form->setRowStretch(row, 1);
    outer->addLayout(form, 2);

    // Armour.
    auto* armourColumn = new QVBoxLayout;
    auto* armourRow = new QHBoxLayout;
    armourRow->addWidget(small(GenLang::BatchArmor));
    armourRandom_ = box(GenLang::BatchArmorRandom, "armourRandom", false);
    armourRow->addWidget(armourRandom_);
    armourColumn->addLayout(armourRow);
    maleArmours_ = new QComboBox(this);
    maleArmours_->setObjectName(QStringLiteral("maleArmours"));
    maleArmours_->addItems(NpcCatalogues::armours(true));
    // The male catalogue starts on entry 26.
    maleArmours_->setCurrentIndex(26);
    femaleArmours_ = new QComboBox(this);
    femaleArmours_->setObjectName(QStringLiteral("femaleArmours"));
    femaleArmours_->addItems(NpcCatalogues::armours(false));
    // Starts disabled to match the male box starting checked. sexChanged keeps exactly one of the
    // two armour lists enabled.
    femaleArmours_->setEnabled(false);
    armourPicture_ = new QLabel(this);
    armourPicture_->setObjectName(QStringLiteral("armourPicture"));
    // With a fixed size and scaled contents, any armour image is stretched to 128 by 96.
    armourPicture_->setFixedSize(128, 96);
    armourPicture_->setScaledContents(true);
    armourPicture_->setFrameShape(QFrame::StyledPanel);
    armourColumn->addWidget(maleArmours_);
    armourColumn->addWidget(femaleArmours_);
    armourColumn->addWidget(armourPicture_, 0, Qt::AlignHCenter);
    armourColumn->addStretch(1);
    outer->addLayout(armourColumn, 1);

    // Output and report.
    auto* resultColumn = new QVBoxLayout;
    resultColumn->addWidget(small(GenLang::BatchOutput));
    output_ = list("output", "");
    resultColumn->addWidget(output_, 2);
    QPushButton* copy = link(GenLang::BatchCopyOutput, "copyOutput");
    resultColumn->addWidget(copy);
    resultColumn->addWidget(small(GenLang::BatchReport));
    report_ = list("report", "");
    // Only the report is read-only. The output stays editable and is what copyOutput and
    // saveFields take.
    report_->setReadOnly(true);
    resultColumn->addWidget(report_, 1);
    validation_ = new QLabel(this);
    validation_->setObjectName(QStringLiteral("validation"));
    validation_->setStyleSheet(QStringLiteral("color: red;"));
    resultColumn->addWidget(validation_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stayOnTopBox(&TStayOnTop::CREATENPCS));
    buttons->addStretch(1);
    QPushButton* generateButton = button(GenLang::BatchGenerate, "Generate", "generate");
    QPushButton* saveAll = button(GenLang::BatchSaveAll, "Save All Files", "saveAll");
    QPushButton* close = button(Lang::CloseToolWindow, "Close", "close");
    for (QPushButton* b : {generateButton, saveAll, close})
        buttons->addWidget(b);
    resultColumn->addLayout(buttons);
    outer->addLayout(resultColumn, 3);

    connect(generateName, &QPushButton::clicked, this, &BatchNpcWindow::generateName);
    connect(generateIds, &QPushButton::clicked, this, &BatchNpcWindow::generateIds);
    connect(generateVoices, &QPushButton::clicked, this, &BatchNpcWindow::generateVoices);
    connect(copy, &QPushButton::clicked, this, &BatchNpcWindow::copyOutput);
    connect(generateButton, &QPushButton::clicked, this, &BatchNpcWindow::generate);
    // Without a host callback, Save All does nothing.
    connect(saveAll, &QPushButton::clicked, this, [this] {
        if (host_.saveAll)
            host_.saveAll();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(defineCamp, &QPushButton::clicked, this, [this] {
        if (host_.defineCamp)
            host_.defineCamp();
    });
    // Define Camp is clickable only when the host supplied a callback.
    defineCamp->setEnabled(bool(host_.defineCamp));
    // Generic and Intelligent act as a pair of exclusive options. The blocker stops the other
    // box's toggled lambda from firing back. Example: unchecking Generic checks Intelligent, so
    // after any click exactly one of the two is checked.
    connect(generic_, &QCheckBox::toggled, this, [this](bool on) {
        const QSignalBlocker quiet(intelligent_);
        intelligent_->setChecked(!on);
    });
    connect(intelligent_, &QCheckBox::toggled, this, [this](bool on) {
        const QSignalBlocker quiet(generic_);
        generic_->setChecked(!on);
    });
    connect(male_, &QCheckBox::toggled, this, &BatchNpcWindow::sexChanged);
    // Both armour lists redraw the picture, and armourChanged reads whichever one matches the
    // current sex.
    connect(maleArmours_, &QComboBox::currentIndexChanged, this, &BatchNpcWindow::armourChanged);
    connect(femaleArmours_, &QComboBox::currentIndexChanged, this, &BatchNpcWindow::armourChanged);
    for (QPlainTextEdit* l : {names_, output_, report_, ids_, voices_})
        connect(l, &QPlainTextEdit::textChanged, this, &BatchNpcWindow::refreshCounts);
    // Validation reruns when the names, IDs or voices text changes or either Enabled box toggles.
    // Edits to other fields are picked up only on the next such change.
    for (QPlainTextEdit* l : {names_, ids_, voices_})
        connect(l, &QPlainTextEdit::textChanged, this, &BatchNpcWindow::refreshValidation);
    for (QCheckBox* b : {idsEnabled_, voicesEnabled_})
        connect(b, &QCheckBox::toggled, this, &BatchNpcWindow::refreshValidation);
    // The count label embeds a caption, so loading a language reruns refreshCounts to rebuild it.
    bindCaption(GenLang::BatchNpcCount, GenLang::builtInEnglish(GenLang::BatchNpcCount),
                [this](const QString&) { refreshCounts(); });
    // These bindings have no fallback text. They exist only so that a newly loaded language reruns
    // refreshValidation.
    for (int line : {int(GenLang::BatchIdsMismatch), int(GenLang::BatchVoicesMismatch)})
        bindCaption(line, QString(), [this](const QString&) { refreshValidation(); });
    armourChanged();
    refreshCounts();
    refreshValidation();
}

// Armour comes from the list that matches the Male box. The three lists are split through lines().
BatchNpcFields BatchNpcWindow::fields() const
{
    BatchNpcFields f;
    f.names = lines(names_);
    f.male = male_->isChecked();
    f.startId = startId_->text();
    f.strength = strength_->text();
    f.routines = routines_->text();
    f.basicRoutines = basicRoutines_->isChecked();
    f.waypoint = waypoint_->text();
    f.intelligent = intelligent_->isChecked();
    f.createDialogFiles = createDialogs_->isChecked();
    f.startVoice = startVoice_->text();
    f.armour = (f.male ? maleArmours_ : femaleArmours_)->currentText();
    f.randomArmour = armourRandom_->isChecked();
    f.guildIndex = guild_->currentIndex();
    f.createdBy = createdBy_->text();
    f.note = note_->text();
    f.ids = lines(ids_);
    f.idsEnabled = idsEnabled_->isChecked();
    f.voices = lines(voices_);
    f.voicesEnabled = voicesEnabled_->isChecked();
    f.guardsCanGoPeeing = guardsCanPee_->isChecked();
    f.rotateGuards = rotateGuards_->isChecked();
    return f;
}

// Writes back only eight values, and lists and names are left alone. Setting intelligent_ fires
// its toggled lambda, so generic_ is set to the opposite value as well.
void BatchNpcWindow::showFields(const BatchNpcFields& f)
{
    startId_->setText(f.startId);
    startVoice_->setText(f.startVoice);
    strength_->setText(f.strength);
    routines_->setText(f.routines);
    waypoint_->setText(f.waypoint);
    idsEnabled_->setChecked(f.idsEnabled);
    voicesEnabled_->setChecked(f.voicesEnabled);
    intelligent_->setChecked(f.intelligent);
}

// On error, the run's message goes to the report and to showError, and the method returns before
// showFields, folder creation and document hand-off. The user's values stay as typed, and the
// output stays cleared.
void BatchNpcWindow::generate()
{
    output_->clear();
    report_->clear();
    BatchNpcFields f = fields();
    // Without a campsite window, an empty TCampsite is used.
    const TCampsite camp = campsite_ ? campsite_->camp() : TCampsite();
    const BatchRun run = GenerateNpcs(f, camp, *random_, identity_, language_);
    if (!run.error.isEmpty()) {
        report_->setPlainText(run.error);
        host_.showError(run.error);
        return;
    }
    // f was passed to GenerateNpcs by non-const lvalue, and the values shown here come from f
    // after that call.
    showFields(f);
    // mkpath also succeeds when the folder already exists, so repeated runs are fine.
    for (const char* folder : {"saves/npcs/", "saves/dialogs/"})
        QDir().mkpath(applicationFolder_ + QLatin1String(folder));
    // Each document's folder is resolved against the application folder. Without a newDocument
    // callback, the output and report are still shown but no documents are opened.
    if (host_.newDocument)
        for (const BatchDocument& d : run.documents)
            host_.newDocument(applicationFolder_ + d.folder, d.fileName, d.dialog, d.lines);
    setLines(output_, run.output);
    setLines(report_, run.report);
}

// Asks for as many entries as there are names. start is written back after the call, so whatever
// GenerateIds leaves in it appears in the Start ID field.
void BatchNpcWindow::generateIds()
{
    QString start = startId_->text();
    setLines(ids_, GenerateIds(start, int(lines(names_).size())));
    startId_->setText(start);
}

// Works like generateIds, but the current sex is passed along with the start voice and the name
// count.
void BatchNpcWindow::generateVoices()
{
    QString start = startVoice_->text();
    setLines(voices_, GenerateVoices(start, male_->isChecked(), int(lines(names_).size())));
    startVoice_->setText(start);
}

// With auto-naming on and names loaded, a name is drawn from the list using Rnd(size). Otherwise a
// syllable name is built, following the basic-names box. The result is appended to the names list.
void BatchNpcWindow::generateName()
{
    const QString name = autoName_->isChecked() && !nameList_.isEmpty()
                             ? nameList_.at(random_->Rnd(int(nameList_.size())))
                             : GenerateSyllableName(basicNames_->isChecked(), *random_);
    QStringList current = lines(names_);
    current << name;
    setLines(names_, current);
}

// Resets each list to one entry: the default name, and the current Start ID and Start Voice
// values.
void BatchNpcWindow::defaultLists()
{
    setLines(names_, {QStringLiteral("Orlun")});
    setLines(ids_, {startId_->text()});
    setLines(voices_, {startVoice_->text()});
}

void BatchNpcWindow::clearLists()
{
    names_->clear();
    ids_->clear();
    voices_->clear();
}

// When the host gives no areYouSure, the save runs without asking. The four lists are written
// under the data folder in the system ANSI code page, and a non-empty error string is shown.
void BatchNpcWindow::saveFields()
{
    if (host_.areYouSure && !host_.areYouSure())
        return;
    const QString error = saveFieldFiles(applicationFolder_ + QStringLiteral("data"), lines(names_), lines(output_),
                                         lines(ids_), lines(voices_), CodePage::systemAnsiCodePage());
    if (!error.isEmpty())
        host_.showError(error);
}

// The current lists are passed in and whatever loadFieldFiles leaves in each is written back. Any
// list the load does not change keeps its text.
void BatchNpcWindow::loadFields()
{
    if (host_.areYouSure && !host_.areYouSure())
        return;
    QStringList names = lines(names_), output = lines(output_), ids = lines(ids_), voices = lines(voices_);
    loadFieldFiles(applicationFolder_ + QStringLiteral("data"), names, output, ids, voices,
                   CodePage::systemAnsiCodePage());
    setLines(names_, names);
    setLines(output_, output);
    setLines(ids_, ids);
    setLines(voices_, voices);
}

// Copies the whole output to the clipboard, and the selection stays visible afterwards.
void BatchNpcWindow::copyOutput()
{
    output_->selectAll();
    output_->copy();
}

// Resets Start Voice to 1 for male and 16 for female, swaps which armour list is enabled and
// redraws the picture. The existing voices list is not regenerated.
void BatchNpcWindow::sexChanged()
{
    const bool male = male_->isChecked();
    startVoice_->setText(male ? QStringLiteral("1") : QStringLiteral("16"));
    maleArmours_->setEnabled(male);
    femaleArmours_->setEnabled(!male);
    armourChanged();
}

void BatchNpcWindow::armourChanged()
{
    const bool male = male_->isChecked();
    // The picture is chosen by the index within the active list, so the same index shows a
    // different image for each sex.
    SetArmorImage(male, (male ? maleArmours_ : femaleArmours_)->currentIndex(), armourPicture_, applicationFolder_);
}

void BatchNpcWindow::refreshCounts()
{
    // Does nothing while count_ is null, so the whole refresh is skipped.
    if (!count_)
        return;
    count_->setText(GenLang::text(language_, GenLang::BatchNpcCount) + QStringLiteral(": ") +
                    QString::number(lines(names_).size()));
    idsCount_->setText(QString::number(lines(ids_).size()));
    voicesCount_->setText(QString::number(lines(voices_).size()));
}

void BatchNpcWindow::refreshValidation()
{
    // The message is rebuilt from a full fields() read, so it reflects every control at the moment
    // of the call.
    if (validation_)
        validation_->setText(validationLine(fields(), language_));
}
