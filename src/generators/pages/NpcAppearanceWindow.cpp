/*
 * Builds the appearance updater dialog and keeps its lists, pictures and "Fix" boxes in step. The
 * sex box refills the head and face lists, the body texture list refills the face list, and each
 * list change redraws its preview through the picker functions shared with NpcPage. Reading parses
 * the first visual call of the host's text into the lists. Writing either copies a whole call to
 * the clipboard or replaces only the words that differ. Each time the window is shown, the lists
 * are refreshed and new random values are drawn, so the order of list updates inside randomValues
 * and readActualFile matters.
 */
#include "generators/pages/NpcAppearanceWindow.h"

#include "generators/GeneratorLines.h"
#include "generators/NpcCatalogues.h"
#include "generators/pages/NpcPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Shows `value` in an editable list: the entry of that name is selected (its picture follows), and the text keeps
// the document's own spelling, also for a value the catalogue does not have.
void showValue(QComboBox* list, const QString& value)
{
    // MatchFixedString compares without case, so a document value "Abc" selects the entry "ABC",
    // and selecting it fires currentIndexChanged, which redraws the preview. When nothing matches,
    // the index and its picture stay as they were and only the shown text changes.
    const int i = list->findText(value, Qt::MatchFixedString);
    if (i >= 0)
        list->setCurrentIndex(i);
    list->setEditText(value);
}

}  // namespace

NpcAppearanceWindow::NpcAppearanceWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                         QString applicationFolder, NpcAppearanceHost host, QWidget* parent)
    : ToolWindow(store, captions, language, parent),
      applicationFolder_(std::move(applicationFolder)),
      host_(std::move(host)),
      random_(std::make_unique<SeededRandom>())
{
    setObjectName(QStringLiteral("npcAppearanceWindow"));
    // Every caption comes from its language line; the built-in English text stands in while none is loaded.
    auto caption = [this](auto* widget, int line) {
        bindCaption(line, GenLang::builtInEnglish(line), [widget](const QString& t) { widget->setText(t); });
    };
    bindCaption(186, GenLang::builtInEnglish(186), [this](const QString& t) { setWindowTitle(t); });
    // writeActualFile calls setClipboard without checking for null, so a host that supplies none
    // gets the application clipboard here.
    if (!host_.setClipboard)
        host_.setClipboard = [](const QString& text) { QApplication::clipboard()->setText(text); };

    auto box = [this, caption](int line, const char* name, bool on) {
        auto* b = new QCheckBox(this);
        caption(b, line);
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        return b;
    };
    // The lists are editable so that a value the catalogue lacks can be shown and written back.
    // NoInsert keeps typed text out of the entries, so values() reports currentText rather than a
    // list entry.
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(200);
        return c;
    };
    auto picture = [this](const char* name) {
        auto* p = new QLabel(this);
        p->setObjectName(QLatin1String(name));
        p->setFixedSize(160, 120);
        p->setScaledContents(true);
        p->setFrameShape(QFrame::StyledPanel);
        return p;
    };

    auto* outer = new QVBoxLayout(this);
    male_ = box(GenLang::AppearanceMale, "male", true);
    outer->addWidget(male_);
    auto* columns = new QHBoxLayout;
    maleArmours_ = combo("maleArmours");
    maleArmours_->addItems(NpcCatalogues::armours(true));
    // indexOf gives -1 when the name is absent, which leaves the list with no selection.
    maleArmours_->setCurrentIndex(int(NpcCatalogues::armours(true).indexOf(QStringLiteral("ItAr_MIL_L"))));
    femaleArmours_ = combo("femaleArmours");
    femaleArmours_->addItems(NpcCatalogues::armours(false));
    // The sex box starts checked, so only the men's armour list is usable at first; sexChanged
    // swaps this later.
    femaleArmours_->setEnabled(false);
    bodyTextures_ = combo("bodyTextures");
    bodyTextures_->addItems(NpcCatalogues::bodyTextureNames());
    bodyTextures_->setCurrentIndex(2);
    faces_ = combo("faces");
    heads_ = combo("heads");
    armourPicture_ = picture("armourPicture");
    facePicture_ = picture("facePicture");
    headPicture_ = picture("headPicture");
    fixArmour_ = box(GenLang::AppearanceFixType, "fixArmour", false);
    fixBody_ = box(GenLang::AppearanceFixColor, "fixBody", false);
    fixFace_ = box(GenLang::AppearanceFixType, "fixFace", false);
    fixHead_ = box(GenLang::AppearanceFixType, "fixHead", false);

    auto column = [&](int line, std::initializer_list<QWidget*> widgets) {
        auto* title = new QLabel(this);
        caption(title, line);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto* stack = new QVBoxLayout;
        stack->addWidget(title);
        for (QWidget* w : widgets)
            stack->addWidget(w, 0, Qt::AlignLeft);
        stack->addStretch(1);
        columns->addLayout(stack, 1);
    };
    column(GenLang::AppearanceArmor, {maleArmours_, femaleArmours_, armourPicture_, fixArmour_});
    column(GenLang::AppearanceFace, {bodyTextures_, fixBody_, faces_, facePicture_, fixFace_});
    column(GenLang::AppearanceHead, {heads_, headPicture_, fixHead_});
    outer->addLayout(columns, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(status_);

    auto* options = new QHBoxLayout;
    clipboardOnly_ = box(GenLang::AppearanceClipboardOnly, "clipboardOnly", false);
    oneLine_ = box(GenLang::AppearanceOneLine, "oneLine", false);
    options->addWidget(clipboardOnly_);
    options->addWidget(oneLine_);
    options->addStretch(1);
    outer->addLayout(options);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(stayOnTopBox(&TStayOnTop::NPCAPPEARANCEUPDATER));
    buttons->addStretch(1);
    auto button = [&](int line, const char* name) {
        auto* b = new QPushButton(this);
        caption(b, line);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* randomButton = button(GenLang::AppearanceRandom, "random");
    QPushButton* read = button(GenLang::AppearanceRead, "readActualFile");
    QPushButton* write = button(GenLang::AppearanceWrite, "writeActualFile");
    QPushButton* close = button(Lang::CloseToolWindow, "close");
    outer->addLayout(buttons);

    // The handlers are connected only after the starting indices above are set, so those settings
    // draw nothing; the pictures are drawn explicitly at the end.
    connect(randomButton, &QPushButton::clicked, this, &NpcAppearanceWindow::randomValues);
    connect(read, &QPushButton::clicked, this, &NpcAppearanceWindow::readActualFile);
    connect(write, &QPushButton::clicked, this, &NpcAppearanceWindow::writeActualFile);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(male_, &QCheckBox::toggled, this, &NpcAppearanceWindow::sexChanged);
    connect(maleArmours_, &QComboBox::currentIndexChanged, this, &NpcAppearanceWindow::armourChanged);
    connect(femaleArmours_, &QComboBox::currentIndexChanged, this, &NpcAppearanceWindow::armourChanged);
    connect(bodyTextures_, &QComboBox::currentIndexChanged, this, &NpcAppearanceWindow::bodyChanged);
    connect(faces_, &QComboBox::currentIndexChanged, this, [this](int i) {
        ChangeFace(male_->isChecked(), bodyTextures_->currentIndex(), i, facePicture_, applicationFolder_);
    });
    connect(heads_, &QComboBox::currentIndexChanged, this,
            [this](int i) { ChangeHead(male_->isChecked(), i, headPicture_, applicationFolder_); });

    // The head and face lists are still empty here. FillHead and FillFace fill them for a man and
    // draw index 0 of each with their list signals blocked. FillFace reads the body list, so that
    // list's starting index has to be set first.
    armourChanged();
    FillHead(true, heads_, headPicture_, applicationFolder_);
    FillFace(true, bodyTextures_, faces_, facePicture_, applicationFolder_);
}

NpcVisualValues NpcAppearanceWindow::values() const
{
    const bool male = male_->isChecked();
    // The order gender, head, face, body texture, armour matches the word order that
    // readActualFile reads from the call. This lets writeActualFile compare words[a] with v[a]
    // index by index.
    return {male ? QStringLiteral("MALE") : QStringLiteral("FEMALE"), heads_->currentText(), faces_->currentText(),
            bodyTextures_->currentText(), (male ? maleArmours_ : femaleArmours_)->currentText()};
}

void NpcAppearanceWindow::showEvent(QShowEvent* event)
{
    // Each showing refreshes the armour picture and refills the unfixed head and face lists for
    // the current sex. It then draws random values for every unfixed list, so the dialog opens
    // with a new look each time.
    const bool male = male_->isChecked();
    armourChanged();
    if (!fixHead_->isChecked())
        FillHead(male, heads_, headPicture_, applicationFolder_);
    if (!fixFace_->isChecked())
        FillFace(male, bodyTextures_, faces_, facePicture_, applicationFolder_);
    randomValues();
    ToolWindow::showEvent(event);
}

void NpcAppearanceWindow::sexChanged()
{
    // Unlike bodyChanged, this ignores the "Fix" boxes: a change of sex always refills both lists
    // and resets them to their first entry.
    const bool male = male_->isChecked();
    maleArmours_->setEnabled(male);
    femaleArmours_->setEnabled(!male);
    armourChanged();
    FillHead(male, heads_, headPicture_, applicationFolder_);
    FillFace(male, bodyTextures_, faces_, facePicture_, applicationFolder_);
}

void NpcAppearanceWindow::armourChanged()
{
    const bool male = male_->isChecked();
    SetArmorImage(male, (male ? maleArmours_ : femaleArmours_)->currentIndex(), armourPicture_, applicationFolder_);
}

void NpcAppearanceWindow::bodyChanged()
{
    // A face whose "Fix" box is on stays what it is while the list under it changes to the new skin.
    const QString fixedFace = fixFace_->isChecked() ? faces_->currentText() : QString();
    // FillFace resets the face list to index 0 with its signals blocked. showValue then picks the
    // kept face by name, or only shows its text if the new skin's list lacks it.
    FillFace(male_->isChecked(), bodyTextures_, faces_, facePicture_, applicationFolder_);
    if (!fixedFace.isEmpty())
        showValue(faces_, fixedFace);
}

void NpcAppearanceWindow::RandomCombo(QComboBox* list)
{
    // An empty list is left alone. Otherwise Rnd is given the count and its result is selected,
    // which fires the list's change handler.
    if (list->count() > 0)
        list->setCurrentIndex(random_->Rnd(list->count()));
}

void NpcAppearanceWindow::randomValues()
{
    // The armour drawn comes from the list of the current sex, so the disabled list keeps its
    // value.
    if (!fixArmour_->isChecked())
        RandomCombo(male_->isChecked() ? maleArmours_ : femaleArmours_);
    // The body texture is drawn before the face because its change runs bodyChanged, which refills
    // the face list. Drawing the face afterwards picks from the new skin's list; swapping the two
    // steps would leave the face at the refill's result.
    if (!fixBody_->isChecked())
        RandomCombo(bodyTextures_);
    if (!fixFace_->isChecked())
        RandomCombo(faces_);
    if (!fixHead_->isChecked())
        RandomCombo(heads_);
}

void NpcAppearanceWindow::noCall()
{
    // The message goes to the red status label. Read and write clear that label first, so it only
    // describes the last attempt.
    status_->setText(GenLang::text(language_, GenLang::AppearanceNoCall));
}

void NpcAppearanceWindow::readActualFile()
{
    status_->clear();
    // A missing currentText callback is treated as an empty text, which finds no call.
    const NpcVisualCall call = findNpcVisualCall(host_.currentText ? host_.currentText() : QString());
    if (!call.found) {
        noCall();
        return;
    }
    // Any first word other than "MALE", compared without case, counts as female.
    const bool male = call.words[0].toUpper() == QLatin1String("MALE");
    // Changing the box fires sexChanged, which refills the head and face lists for the new sex.
    // This has to happen before the values are shown, or the refill would overwrite them.
    if (male_->isChecked() != male)
        male_->setChecked(male);
    showValue(male ? maleArmours_ : femaleArmours_, call.words[4]);
    // Body before face: showing the body can run bodyChanged, which refills the face list, so the
    // face is shown afterwards.
    showValue(bodyTextures_, call.words[3]);
    showValue(faces_, call.words[2]);
    showValue(heads_, call.words[1]);
}

void NpcAppearanceWindow::writeActualFile()
{
    status_->clear();
    const NpcVisualValues v = values();
    // Clipboard mode needs no call in the document. It copies a whole call built from the current
    // values, on one line when that box is checked.
    if (clipboardOnly_->isChecked()) {
        host_.setClipboard(npcVisualCallText(v, oneLine_->isChecked()));
        return;
    }
    const NpcVisualCall call = findNpcVisualCall(host_.currentText ? host_.currentText() : QString());
    if (!call.found) {
        noCall();
        return;
    }
    std::vector<TextReplacement> edits;
    // Words are taken from the last (armour) back to the first, so replacing a later word never
    // moves the start of an earlier one. If the head word at 20 grew first from 5 to 8 characters,
    // every later start would be 3 off. Only words that differ exactly, case included, become
    // edits.
    for (int a = 4; a >= 0; --a)
        if (call.words[std::size_t(a)] != v[std::size_t(a)])
            edits.push_back({call.starts[std::size_t(a)], call.words[std::size_t(a)].size(), v[std::size_t(a)]});
    // Nothing is sent when all five words already match or when no replace callback exists.
    if (!edits.empty() && host_.replace)
        host_.replace(edits);
}
