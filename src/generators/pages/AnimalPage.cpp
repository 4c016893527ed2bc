/*
 * Builds the animal generator's page, a scrollable grid of lists, fields and include boxes, and
 * drives the generator through one record. Each command reads the widgets into an AnimalFields
 * with fields(), lets a generator function change that record, and writes it back with
 * showFields(). showFields blocks the species, subtype and All signals so that writing back does
 * not start a new species choice. createAnimal checks the record and either hands the generated
 * lines to the context or shows the problem in a red label. Clicking the species picture opens an
 * enlarged view over the editor area, or a floating window when there is no editor area.
 */
#include "generators/pages/AnimalPage.h"

#include "generators/GeneratorLines.h"
#include "settings/Captions.h"
#include "widgets/ToolWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <vector>

namespace {

// Every list on the page gets an object name, the narrow look and at least 60 pixels of width.
QComboBox* list(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    PageWidgets::narrow(c);
    c->setMinimumWidth(60);
    return c;
}

// Both ends are included: numbers(1, 26) gives the 26 texts "1" to "26".
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QString::number(i);
    return list;
}

// The width a protection caption may take: five of them share one row of the narrow page.
constexpr int ProtectionCaptionRoom = 36;

// The caption of the enlarged view: red on silver while pointed at, white on grey otherwise.
const char* const captionIdle = "color: white; background: grey; font-weight: bold; padding: 3px;";
const char* const captionHover = "color: red; background: silver; font-weight: bold; padding: 3px;";

}  // namespace

// Each page seeds its own SeededRandom from std::random_device.
AnimalPage::AnimalPage(GeneratorContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), random_(std::make_unique<SeededRandom>())
{
    setObjectName(QStringLiteral("animalPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // The body follows the scroll area's width, and a horizontal bar appears only when the grid
    // cannot shrink further.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(4);
    // Column 1 takes the spare width; the include boxes sit in column 3.
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Captions follow the language: `caption` binds a widget's text to a line, `tip` its tool tip.
    auto caption = [&](auto* widget, int line) {
        // Each binding is registered with this page as owner, which the destructor removes.
        // caption returns the widget, so a label can be made and placed in one expression.
        context_.caption(this, line, [widget](const QString& t) { widget->setText(t); });
        return widget;
    };
    auto tip = [&](QWidget* widget, int line) {
        context_.caption(this, line, [widget](const QString& t) { widget->setToolTip(t); });
    };
    // A button keeps its whole caption in a smaller font where the language needs it.
    auto fitted = [&](QPushButton* button, int line) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumWidth(24);
        context_.caption(this, line, [button](const QString& t) {
            button->setText(t);
            ToolWindows::fitCaption(button);
        });
    };
    auto label = [&](int line) { return caption(new QLabel(body), line); };
    // A line below 0 leaves the box without text; those boxes get a tool tip instead.
    auto box = [&](const char* name, int line, bool on) {
        auto* c = new QCheckBox(body);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        if (line >= 0)
            caption(c, line);
        return c;
    };
    // All include boxes share one tool tip line.
    auto include = [&](const QString& name, bool on) {
        auto* c = new QCheckBox(body);
        c->setObjectName(name);
        c->setChecked(on);
        tip(c, GenLang::AnimalInclude);
        return c;
    };
    auto digits = [&](const QString& name, const char* text) {
        auto* e = PageWidgets::digitsField(name, QLatin1String(text), body);
        e->setMinimumWidth(34);
        return e;
    };

    auto* create = new QPushButton(body);
    create->setObjectName(QStringLiteral("createAnimal"));
    fitted(create, GenLang::AnimalCreate);
    // The mode index is the record's mode: 0 for prototype, 1 for instance.
    mode_ = list("animalMode", {QStringLiteral("prototype"), QStringLiteral("instance")}, body);
    grid->addWidget(create, row, 0, 1, 2);
    grid->addWidget(mode_, row++, 2, 1, 2);
    auto* autoButton = new QPushButton(body);
    autoButton->setObjectName(QStringLiteral("animalAuto"));
    fitted(autoButton, GenLang::AnimalAuto);
    // Index i stands for a count of i + 1, which fields() and showFields() convert.
    count_ = list("animalCount", numbers(1, 26), body);
    grid->addWidget(autoButton, row, 0, 1, 2);
    grid->addWidget(count_, row++, 2, 1, 2);

    species_ = list("animalSpecies", animalSpeciesNames(), body);
    // This selection happens before the signal is connected, so it does not call chooseSpecies;
    // the constructor's last line does that.
    species_->setCurrentIndex(ScavengerSpecies);
    grid->addWidget(label(GenLang::AnimalBasedOn), row, 0);
    grid->addWidget(species_, row++, 1, 1, 3);
    subtype_ = list("animalSubtype", {QStringLiteral("Standard")}, body);
    grid->addWidget(label(GenLang::AnimalSubtype), row, 0);
    grid->addWidget(subtype_, row++, 1, 1, 3);
    picture_ = new QLabel(body);
    picture_->setObjectName(QStringLiteral("animalPicture"));
    // The thumbnail is scaled into 128 x 96. Its file path is kept in a property so the enlarged
    // view can reload the file at full size.
    picture_->setFixedSize(128, 96);
    picture_->setScaledContents(true);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setCursor(Qt::PointingHandCursor);
    // The filter turns a mouse release on the thumbnail into the enlarged view (see eventFilter).
    picture_->installEventFilter(this);
    grid->addWidget(picture_, row++, 0, 1, 4, Qt::AlignHCenter);

    proto_ = PageWidgets::textField(QStringLiteral("animalProto"), QStringLiteral("Beast01"), body);
    grid->addWidget(label(GenLang::AnimalProto), row, 0);
    grid->addWidget(proto_, row++, 1, 1, 3);
    name_ = PageWidgets::textField(QStringLiteral("animalName"), QStringLiteral("Beast01"), body);
    includeName_ = include(QStringLiteral("includeName"), true);
    grid->addWidget(label(GenLang::AnimalName), row, 0);
    grid->addWidget(name_, row, 1, 1, 2);
    grid->addWidget(includeName_, row++, 3);
    level_ = list("animalLevel", numbers(0, 20), body);
    level_->setEditable(true);
    // Index 3 shows "3". The list is editable, so the record takes its text, which may be a number
    // that is not in the list.
    level_->setCurrentIndex(3);
    includeLevel_ = include(QStringLiteral("includeLevel"), true);
    grid->addWidget(label(GenLang::AnimalLevel), row, 0);
    grid->addWidget(level_, row, 1, 1, 2);
    grid->addWidget(includeLevel_, row++, 3);
    strength_ = list("animalStrength", numbers(1, 25), body);
    strength_->setEditable(true);
    // Index 2 of 1..25 shows "3".
    strength_->setCurrentIndex(2);
    // The difficulty box sits in the include column of the strength row and carries only a tool
    // tip.
    difficulty_ = box("animalDifficulty", -1, false);
    tip(difficulty_, GenLang::AnimalDifficulty);
    grid->addWidget(label(GenLang::AttributeStrength), row, 0);
    grid->addWidget(strength_, row, 1, 1, 2);
    grid->addWidget(difficulty_, row++, 3);

    // Attributes: a field and its include box per row.
    const char* const attributeNames[] = {"Strength", "Dexterity", "Life", "Mana"};
    // The strength attribute reuses the AttributeStrength caption of the strength row above it.
    const int attributeLines[] = {GenLang::AttributeStrength, GenLang::AttributeDexterity, GenLang::AttributeLife,
                                  GenLang::AttributeMana};
    for (size_t i = 0; i < 4; ++i) {
        const QString name = QLatin1String(attributeNames[i]);
        attributes_[i] = digits(QStringLiteral("attribute") + name, "0");
        includeAttributes_[i] = include(QStringLiteral("includeAttribute") + name, true);
        grid->addWidget(label(attributeLines[i]), row, 0);
        grid->addWidget(attributes_[i], row, 1, 1, 2);
        grid->addWidget(includeAttributes_[i], row++, 3);
    }
    // Protections: the include boxes above their fields.
    auto* protectionGrid = new QGridLayout;
    // Row 0 holds the captions, row 1 the include boxes and row 2 the fields, one column per
    // protection.
    protectionGrid->setSpacing(2);
    const char* const protectionNames[] = {"Edge", "Point", "Magic", "Fire", "Fly"};
    const int protectionLines[] = {GenLang::ProtectionEdge, GenLang::ProtectionPoint, GenLang::ProtectionMagic,
                                   GenLang::ProtectionFire, GenLang::ProtectionFly};
    for (size_t i = 0; i < 5; ++i) {
        const QString name = QLatin1String(protectionNames[i]);
        protections_[i] = digits(QStringLiteral("protection") + name, "0");
        includeProtections_[i] = include(QStringLiteral("includeProtection") + name, true);
        auto* protection = new QLabel(body);
        protection->setAlignment(Qt::AlignHCenter);
        // Five captions share the narrow page's width: a long word takes a smaller font (three quarters at most).
        context_.caption(this, protectionLines[i], [protection](const QString& t) {
            protection->setText(t);
            // The size starts from the body widget's font each time, not from the label's shrunk
            // one, so a new language can grow the caption again.
            QFont font = protection->parentWidget()->font();
            const qreal full = font.pointSizeF();
            // Steps down by 0.25 point until the text fits 36 pixels, so an 8-point font goes down
            // to 6 points at most. If nothing fits, the last size tried is kept. A pixel-sized
            // font, whose pointSizeF is not positive, is left unchanged.
            for (qreal size = full; full > 0 && size >= full * 0.75; size -= 0.25) {
                font.setPointSizeF(size);
                if (QFontMetrics(font).horizontalAdvance(t) <= ProtectionCaptionRoom)
                    break;
            }
            protection->setFont(font);
        });
        protectionGrid->addWidget(protection, 0, int(i), Qt::AlignHCenter);
        protectionGrid->addWidget(includeProtections_[i], 1, int(i), Qt::AlignHCenter);
        protectionGrid->addWidget(protections_[i], 2, int(i));
    }
    grid->addLayout(protectionGrid, row++, 0, 1, 4);

    threaten_ = box("animalThreaten", GenLang::AnimalThreaten, true);
    includeThreaten_ = include(QStringLiteral("includeThreaten"), false);
    grid->addWidget(threaten_, row, 0, 1, 3);
    grid->addWidget(includeThreaten_, row++, 3);
    followInWater_ = box("animalFollowInWater", GenLang::AnimalFollowInWater, false);
    includeFollowInWater_ = include(QStringLiteral("includeFollowInWater"), false);
    grid->addWidget(followInWater_, row, 0, 1, 3);
    grid->addWidget(includeFollowInWater_, row++, 3);
    // The three empty entries take their texts from the consecutive lines FollowShort to
    // FollowShort + 2. The record keeps the index, so a change of language keeps the choice.
    followTime_ = list("animalFollowTime", {QString(), QString(), QString()}, body);
    for (int i = 0; i < 3; ++i)
        context_.caption(this, GenLang::FollowShort + i,
                         [this, i](const QString& t) { followTime_->setItemText(i, t); });
    includeFollowTime_ = include(QStringLiteral("includeFollowTime"), false);
    grid->addWidget(label(GenLang::AnimalFollowTime), row, 0);
    grid->addWidget(followTime_, row, 1, 1, 2);
    grid->addWidget(includeFollowTime_, row++, 3);
    scale_ = list("animalScale", animalScales(), body);
    scale_->setCurrentIndex(DefaultScale);
    includeScale_ = include(QStringLiteral("includeScale"), false);
    grid->addWidget(label(GenLang::AnimalScale), row, 0);
    grid->addWidget(scale_, row, 1, 1, 2);
    grid->addWidget(includeScale_, row++, 3);
    includeSleep_ = box("includeSleep", GenLang::AnimalSleep, false);
    sleepStart_ = digits(QStringLiteral("sleepStart"), "22");
    sleepEnd_ = digits(QStringLiteral("sleepEnd"), "6");
    grid->addWidget(includeSleep_, row++, 0, 1, 4);
    auto* hours = new QHBoxLayout;
    hours->addWidget(label(GenLang::AnimalSleepStart));
    hours->addWidget(sleepStart_);
    hours->addWidget(label(GenLang::AnimalSleepEnd));
    hours->addWidget(sleepEnd_);
    grid->addLayout(hours, row++, 0, 1, 4);

    newVisual_ = box("animalNewVisual", GenLang::AnimalNewVisual, false);
    all_ = box("animalAll", GenLang::AnimalAll, false);
    grid->addWidget(newVisual_, row, 0, 1, 2);
    grid->addWidget(all_, row++, 2, 1, 2);
    autogenerate_ = box("animalAutogenerate", -1, true);
    tip(autogenerate_, GenLang::AnimalAutogenerate);
    auto* now = new QPushButton(body);
    now->setObjectName(QStringLiteral("animalNow"));
    caption(now, GenLang::AnimalNow);
    tip(now, GenLang::AnimalGenerateNow);
    randomBox_ = box("animalRandom", -1, true);
    tip(randomBox_, GenLang::AnimalRandom);
    auto* generation = new QHBoxLayout;
    generation->addWidget(autogenerate_);
    generation->addWidget(now, 1);
    generation->addWidget(randomBox_);
    grid->addLayout(generation, row++, 0, 1, 4);

    error_ = new QLabel(body);
    error_->setObjectName(QStringLiteral("animalError"));
    error_->setWordWrap(true);
    // Hidden until createAnimal finds a problem.
    error_->setStyleSheet(QStringLiteral("color: #c00000;"));
    error_->hide();
    grid->addWidget(error_, row++, 0, 1, 4);
    // The empty row below the last widget takes the spare height, which keeps the grid at the top.
    grid->setRowStretch(row, 1);

    // The enlarged view's caption, once it exists, follows the language as well.
    context_.caption(this, GenLang::AnimalClickToClose, [this](const QString& t) {
        // Before the enlarged view is first built there is nothing to update; showEnlarged then
        // reads the current text itself.
        if (enlarged_)
            enlargedCaption_->setText(t);
    });

    connect(create, &QPushButton::clicked, this, &AnimalPage::createAnimal);
    connect(autoButton, &QPushButton::clicked, this, &AnimalPage::autoSeries);
    connect(now, &QPushButton::clicked, this, &AnimalPage::generateNow);
    connect(species_, &QComboBox::currentIndexChanged, this, &AnimalPage::chooseSpecies);
    // showPicture ignores the index the signal carries and reads both lists itself.
    connect(subtype_, &QComboBox::currentIndexChanged, this, &AnimalPage::showPicture);
    connect(all_, &QCheckBox::toggled, this, &AnimalPage::allToggled);

    // Fills the subtype list, the values and the picture for the preselected species.
    chooseSpecies(ScavengerSpecies);
}

AnimalPage::~AnimalPage()
{
    // The enlarged view's parent is the editor area or nothing, not this page, so the page deletes
    // it itself.
    delete enlarged_;
    // Removing the page as owner keeps the caption bindings, whose functions hold this page and
    // its widgets, from being called after the page is gone.
    if (context_.captions)
        context_.captions->removeOwner(this);
}

AnimalFields AnimalPage::fields() const
{
    AnimalFields f;
    f.mode = mode_->currentIndex();
    f.count = count_->currentIndex() + 1;
    f.species = species_->currentIndex();
    // currentIndex is -1 while the subtype list is empty; the record turns that into 0.
    f.subtype = qMax(0, subtype_->currentIndex());
    f.proto = proto_->text();
    f.name = name_->text();
    f.includeName = includeName_->isChecked();
    // Level and strength are taken as typed text, not as list indexes.
    f.level = level_->currentText();
    f.includeLevel = includeLevel_->isChecked();
    f.strength = strength_->currentText();
    f.difficulty = difficulty_->isChecked();
    for (size_t i = 0; i < 4; ++i) {
        f.attributes[i] = attributes_[i]->text();
        f.includeAttributes[i] = includeAttributes_[i]->isChecked();
    }
    for (size_t i = 0; i < 5; ++i) {
        f.protections[i] = protections_[i]->text();
        f.includeProtections[i] = includeProtections_[i]->isChecked();
    }
    f.threaten = threaten_->isChecked();
    f.includeThreaten = includeThreaten_->isChecked();
    f.followInWater = followInWater_->isChecked();
    f.includeFollowInWater = includeFollowInWater_->isChecked();
    f.followTime = followTime_->currentIndex();
    f.includeFollowTime = includeFollowTime_->isChecked();
    f.scale = scale_->currentIndex();
    f.includeScale = includeScale_->isChecked();
    f.includeSleep = includeSleep_->isChecked();
    f.sleepStart = sleepStart_->text();
    f.sleepEnd = sleepEnd_->text();
    f.newVisual = newVisual_->isChecked();
    f.autogenerate = autogenerate_->isChecked();
    f.random = randomBox_->isChecked();
    return f;
}

void AnimalPage::showFields(const AnimalFields& f)
{
    // Showing a record is no user's choice: the species list must not refill the page behind it.
    std::vector<std::unique_ptr<QSignalBlocker>> blocked;
    for (QObject* o : std::initializer_list<QObject*>{species_, subtype_, all_})
        blocked.push_back(std::make_unique<QSignalBlocker>(o));
    mode_->setCurrentIndex(f.mode);
    count_->setCurrentIndex(f.count - 1);
    // The subtype list is refilled only when the species differs; otherwise the existing list
    // stays. The species must be set before the subtype index so that the index refers to the
    // right list.
    if (species_->currentIndex() != f.species) {
        species_->setCurrentIndex(f.species);
        subtype_->clear();
        subtype_->addItems(animalSubtypes(f.species));
    }
    subtype_->setCurrentIndex(f.subtype);
    proto_->setText(f.proto);
    name_->setText(f.name);
    includeName_->setChecked(f.includeName);
    level_->setCurrentText(f.level);
    includeLevel_->setChecked(f.includeLevel);
    strength_->setCurrentText(f.strength);
    difficulty_->setChecked(f.difficulty);
    for (size_t i = 0; i < 4; ++i) {
        attributes_[i]->setText(f.attributes[i]);
        includeAttributes_[i]->setChecked(f.includeAttributes[i]);
    }
    for (size_t i = 0; i < 5; ++i) {
        protections_[i]->setText(f.protections[i]);
        includeProtections_[i]->setChecked(f.includeProtections[i]);
    }
    threaten_->setChecked(f.threaten);
    includeThreaten_->setChecked(f.includeThreaten);
    followInWater_->setChecked(f.followInWater);
    includeFollowInWater_->setChecked(f.includeFollowInWater);
    followTime_->setCurrentIndex(f.followTime);
    includeFollowTime_->setChecked(f.includeFollowTime);
    scale_->setCurrentIndex(f.scale);
    includeScale_->setChecked(f.includeScale);
    includeSleep_->setChecked(f.includeSleep);
    sleepStart_->setText(f.sleepStart);
    sleepEnd_->setText(f.sleepEnd);
    newVisual_->setChecked(f.newVisual);
    autogenerate_->setChecked(f.autogenerate);
    randomBox_->setChecked(f.random);
    // showPicture runs once, after all lists hold their final values, because the blocked subtype
    // signal did not call it.
    blocked.clear();
    showPicture();
}

void AnimalPage::chooseSpecies(int species)
{
    AnimalFields f = fields();
    // chooseAnimalSpecies adjusts the record for the new species using the page's random source.
    chooseAnimalSpecies(f, species, *random_);
    {
        // Blocking keeps showPicture from running for the indexes the list passes through while it
        // is refilled. species_ already shows the new species, so showFields keeps this list and
        // only selects the record's subtype.
        const QSignalBlocker block(subtype_);
        subtype_->clear();
        subtype_->addItems(animalSubtypes(species));
    }
    showFields(f);
}

void AnimalPage::generateNow()
{
    AnimalFields f = fields();
    // Rerolls the record's values with the page's random source before they are shown.
    fillAnimalAttributes(f, *random_);
    showFields(f);
}

void AnimalPage::createAnimal()
{
    AnimalFields f = fields();
    // An empty text means the record may be generated. The page then shows the record as it stands
    // after preparation and generation, before the lines are inserted.
    const QString problem = prepareAnimalFields(f);
    error_->setText(problem);
    // The label is hidden again once a later attempt succeeds.
    error_->setVisible(!problem.isEmpty());
    if (!problem.isEmpty())
        return;
    const QStringList lines = CreateAnimalSeries(f, *random_, context_.identity);
    showFields(f);
    context_.insertLines(lines);
}

void AnimalPage::autoSeries()
{
    AnimalFields f = fields();
    // The auto settings are shown first because createAnimal reads the page again, not this
    // record.
    applyAnimalAuto(f);
    showFields(f);
    {
        // Blocked so that allToggled does not set every include box back.
        const QSignalBlocker block(all_);
        all_->setChecked(false);  // the boxes are set one by one; "All" no longer speaks for them
    }
    createAnimal();
}

void AnimalPage::allToggled(bool on)
{
    // The name, level, threaten, follow-in-water, follow-time, attribute and protection include
    // boxes follow All; the scale and sleep boxes keep their state.
    for (QCheckBox* b : {includeName_, includeLevel_, includeThreaten_, includeFollowInWater_, includeFollowTime_})
        b->setChecked(on);
    for (QCheckBox* b : includeAttributes_)
        b->setChecked(on);
    for (QCheckBox* b : includeProtections_)
        b->setChecked(on);
}

void AnimalPage::showPicture()
{
    const int species = species_->currentIndex();
    // When the picture for this species and subtype is missing, the fallback picture under the
    // program folder is used.
    QString file = context_.applicationFolder + animalPicture(species, qMax(0, subtype_->currentIndex()));
    if (!QFileInfo::exists(file))
        file = context_.applicationFolder + animalFallbackPicture();
    picture_->setPixmap(QPixmap(file));
    // The path is kept so showEnlarged can load the full-size file rather than the scaled
    // thumbnail.
    picture_->setProperty("pictureFile", file);
}

void AnimalPage::showEnlarged()
{
    QWidget* area = context_.editorArea ? context_.editorArea() : nullptr;
    // The view is built once and reused. It is built again only when none exists or its parent is
    // no longer the current editor area.
    if (!enlarged_ || enlarged_->parentWidget() != area) {
        delete enlarged_;
        enlarged_ = new QWidget(area);
        enlarged_->setObjectName(QStringLiteral("enlargedAnimal"));
        enlarged_->setAutoFillBackground(true);
        enlarged_->setStyleSheet(QStringLiteral("#enlargedAnimal { background: #202020; }"));
        enlarged_->setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(enlarged_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        enlargedCaption_ = new QLabel(context_.text(GenLang::AnimalClickToClose), enlarged_);
        enlargedCaption_->setObjectName(QStringLiteral("enlargedCaption"));
        enlargedCaption_->setAlignment(Qt::AlignCenter);
        enlargedCaption_->setStyleSheet(QLatin1String(captionIdle));
        enlargedCaption_->setAttribute(Qt::WA_Hover);
        enlargedPicture_ = new QLabel(enlarged_);
        enlargedPicture_->setAlignment(Qt::AlignCenter);
        layout->addWidget(enlargedCaption_);
        layout->addWidget(enlargedPicture_, 1);
        // All three parts are filtered, so a click anywhere on the view closes it.
        for (QWidget* w :
             {enlarged_.data(), static_cast<QWidget*>(enlargedCaption_), static_cast<QWidget*>(enlargedPicture_)})
            w->installEventFilter(this);
        // Without an editor area the view becomes its own top-level window.
        if (!area)
            enlarged_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    const QPixmap pixmap(picture_->property("pictureFile").toString());
    // Inside an editor area the view covers the whole area from its corner. On its own it opens at
    // three times the picture's size, with its left edge at the page's top-right corner on screen.
    const QSize size = area ? area->size() : pixmap.size() * 3;
    enlarged_->setGeometry(area ? QRect(QPoint(0, 0), size) : QRect(mapToGlobal(QPoint(width(), 0)), size));
    // The picture gets the height left under the caption, at least 1 pixel, and keeps its aspect
    // ratio. A null pixmap from a missing file is shown unscaled.
    const QSize room(size.width(), qMax(1, size.height() - enlargedCaption_->sizeHint().height()));
    enlargedPicture_->setPixmap(pixmap.isNull() ? pixmap
                                                : pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    enlarged_->show();
    enlarged_->raise();
}

bool AnimalPage::eventFilter(QObject* watched, QEvent* event)
{
    // A release on the thumbnail opens the view and is consumed.
    if (watched == picture_ && event->type() == QEvent::MouseButtonRelease) {
        showEnlarged();
        return true;
    }
    if (enlarged_ && (watched == enlarged_ || watched == enlargedCaption_ || watched == enlargedPicture_)) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The view is only hidden, so the next click reuses it.
            enlarged_->hide();
            return true;
        }
        // Entering and leaving the caption swap its style; these events are passed on.
        if (watched == enlargedCaption_ && event->type() == QEvent::Enter)
            enlargedCaption_->setStyleSheet(QLatin1String(captionHover));
        if (watched == enlargedCaption_ && event->type() == QEvent::Leave)
            enlargedCaption_->setStyleSheet(QLatin1String(captionIdle));
    }
    return QWidget::eventFilter(watched, event);
}
