/*
 * Holds the NPC creator page and the picker helpers it shares with the appearance updater. The
 * helpers refill a head or face list from the catalogue and draw the matching preview into a
 * label, remembering the picture's file on that label. The page lays out its controls in a scroll
 * area and wires the sex, armour, body, face and head lists to those helpers. On "Create NPC" it
 * repairs its text fields, assembles an NpcRequest and NpcLooks, and inserts the lines CreateNPC
 * returns. Clicks on a preview reach eventFilter, which shows one shared enlarged label, either
 * over the editor area or as a floating window.
 */
#include "generators/pages/NpcPage.h"

#include "generators/DialogGenerator.h"
#include "generators/GeneratorLines.h"
#include "generators/NpcCatalogues.h"
#include "settings/Captions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

void showPicture(QLabel* picture, const QString& applicationFolder, const QString& relative)
{
    // The resolved path is also kept as the "pictureFile" property, so showEnlarged can reload the
    // picture at full size instead of scaling up the small label. A path that loads nothing gives
    // a null pixmap and an empty preview.
    const QString file = NpcCatalogues::existingPicture(applicationFolder, relative);
    QPixmap pixmap(file);
    picture->setPixmap(pixmap);
    picture->setProperty("pictureFile", file);
}

}  // namespace

void SetArmorImage(bool male, int index, QLabel* picture, const QString& applicationFolder)
{
    showPicture(picture, applicationFolder, NpcCatalogues::armourPicture(male, index));
}

void ChangeFace(bool male, int skin, int face, QLabel* picture, const QString& applicationFolder)
{
    showPicture(picture, applicationFolder, NpcCatalogues::facePicture(male, skin, face));
}

void ChangeHead(bool male, int index, QLabel* picture, const QString& applicationFolder)
{
    showPicture(picture, applicationFolder, NpcCatalogues::headPicture(male, index));
}

void FillHead(bool male, QComboBox* list, QLabel* picture, const QString& applicationFolder)
{
    // The blocker stops the list's own currentIndexChanged handler from running during clear,
    // addItems and setCurrentIndex, where it would redraw for passing indices such as -1. The
    // picture is drawn once, for index 0, below. If the catalogue list is empty the index stays
    // -1, but the picture for index 0 is still requested.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(NpcCatalogues::heads(male));
    list->setCurrentIndex(0);
    ChangeHead(male, 0, picture, applicationFolder);
}

void FillFace(bool male, const QComboBox* bodyList, QComboBox* faceList, QLabel* picture,
              const QString& applicationFolder)
{
    // The face catalogue depends on both the sex and the skin chosen in the body list, so that
    // list's index has to be current before this runs.
    const int skin = bodyList->currentIndex();
    const QSignalBlocker block(faceList);
    faceList->clear();
    faceList->addItems(NpcCatalogues::faces(male, skin));
    faceList->setCurrentIndex(0);
    ChangeFace(male, skin, 0, picture, applicationFolder);
}

bool startNpcTool(const QString& applicationFolder)
{
    // The folder is appended directly, so applicationFolder must already end with a separator.
    const QString folder = applicationFolder + QStringLiteral("progs/ZAR_Iruv/");
    const QString program = folder + QStringLiteral("ZAR-Iruv.exe");
    if (!QFileInfo::exists(program))
        return false;
    // The tool runs with its own folder as working directory; startDetached reports false when the
    // process cannot be started.
    return QProcess::startDetached(program, {}, folder);
}

NpcPage::NpcPage(GeneratorContext context, std::function<void()> openBatchWindow, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), random_(std::make_unique<SeededRandom>())
{
    setObjectName(QStringLiteral("npcPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The scroll area resizes the body to its own width and never scrolls sideways, so a short
    // panel only scrolls vertically.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);
    int row = 0;

    // The suffix is added after each translated caption, so a new language keeps it. Every caption
    // is registered with this page as owner, and the destructor removes them.
    auto label = [&](int line, const QString& suffix = {}) {
        auto* l = new QLabel(body);
        context_.caption(this, line, [l, suffix](const QString& t) { l->setText(t + suffix); });
        return l;
    };
    auto check = [&](const char* name, int line, bool on) {
        auto* c = new QCheckBox(body);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        context_.caption(this, line, [c](const QString& t) { c->setText(t); });
        return c;
    };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(body);
        c->setObjectName(QLatin1String(name));
        PageWidgets::narrow(c);
        return c;
    };
    auto picture = [&](const char* name) {
        auto* p = new QLabel(body);
        p->setObjectName(QLatin1String(name));
        p->setFixedSize(96, 72);
        p->setScaledContents(true);
        p->setFrameShape(QFrame::StyledPanel);
        p->setCursor(Qt::PointingHandCursor);
        p->installEventFilter(this);
        return p;
    };

    auto* create = new QPushButton(body);
    create->setObjectName(QStringLiteral("createNpc"));
    context_.caption(this, GenLang::CreateNpc, [create](const QString& t) { create->setText(t); });
    connect(create, &QPushButton::clicked, this, &NpcPage::createNpc);
    mode_ = combo("npcMode");
    // The three mode entries start blank and take their text from consecutive language lines.
    // createNpc maps the chosen index to NpcDrawType, clamped to 0..2.
    for (int i = 0; i < 3; ++i) {
        mode_->addItem(QString());
        context_.caption(this, GenLang::NpcModeFull + i, [this, i](const QString& t) { mode_->setItemText(i, t); });
    }
    grid->addWidget(create, row, 0);
    grid->addWidget(mode_, row++, 1, 1, 2);

    male_ = check("male", GenLang::NpcMale, true);
    grid->addWidget(male_, row++, 0, 1, 3);
    id_ = PageWidgets::digitsField(QStringLiteral("npcId"), QStringLiteral("901"), body);
    strength_ = PageWidgets::digitsField(QStringLiteral("npcStrength"), QStringLiteral("1"), body);
    grid->addWidget(label(GenLang::NpcId), row, 0);
    grid->addWidget(id_, row++, 1, 1, 2);
    grid->addWidget(label(GenLang::NpcStrength), row, 0);
    grid->addWidget(strength_, row++, 1, 1, 2);
    basicRoutines_ = check("basicRoutines", GenLang::NpcBasicRoutines, true);
    grid->addWidget(basicRoutines_, row++, 0, 1, 3);
    routines_ = PageWidgets::digitsField(QStringLiteral("npcRoutines"), QStringLiteral("8"), body);
    grid->addWidget(label(GenLang::NpcDailyRoutines), row, 0);
    grid->addWidget(routines_, row++, 1, 1, 2);
    waypoint_ = PageWidgets::textField(QStringLiteral("npcWaypoint"), QStringLiteral("001"), body);
    grid->addWidget(label(GenLang::NpcWaypoint, QStringLiteral(":")), row, 0);
    grid->addWidget(waypoint_, row++, 1, 1, 2);
    auto* more = new QPushButton(body);
    more->setObjectName(QStringLiteral("moreNpc"));
    context_.caption(this, GenLang::NpcMore, [more](const QString& t) { more->setText(t); });
    // Without a callback the "More" button stays disabled and unconnected; the lambda holds its
    // own copy of the callback.
    more->setEnabled(bool(openBatchWindow));
    if (openBatchWindow)
        connect(more, &QPushButton::clicked, this, [openBatchWindow] { openBatchWindow(); });
    grid->addWidget(more, row++, 0, 1, 3);

    // Armour.
    armourRandom_ = check("armourRandom", GenLang::NpcArmorRandom, true);
    grid->addWidget(label(GenLang::NpcArmor), row, 0);
    grid->addWidget(armourRandom_, row++, 1, 1, 2);
    maleArmours_ = combo("maleArmours");
    maleArmours_->addItems(NpcCatalogues::armours(true));
    // These starting indices are set before the change handlers are connected, so they draw
    // nothing; the sexChanged call at the end draws the pictures.
    maleArmours_->setCurrentIndex(26);
    femaleArmours_ = combo("femaleArmours");
    femaleArmours_->addItems(NpcCatalogues::armours(false));
    femaleArmours_->setCurrentIndex(0);
    femaleArmours_->setEnabled(false);
    armourPicture_ = picture("armourPicture");
    grid->addWidget(maleArmours_, row++, 0, 1, 3);
    grid->addWidget(femaleArmours_, row++, 0, 1, 3);
    grid->addWidget(armourPicture_, row++, 0, 1, 3, Qt::AlignHCenter);

    // Face and body texture.
    faceRandom_ = check("faceRandom", GenLang::NpcFaceRandom, true);
    grid->addWidget(label(GenLang::NpcFace), row, 0);
    grid->addWidget(faceRandom_, row++, 1, 1, 2);
    bodyTextures_ = combo("bodyTextures");
    bodyTextures_->addItems(NpcCatalogues::bodyTextureNames());
    bodyTextures_->setCurrentIndex(2);
    faces_ = combo("faces");
    facePicture_ = picture("facePicture");
    grid->addWidget(bodyTextures_, row++, 0, 1, 3);
    grid->addWidget(faces_, row++, 0, 1, 3);
    grid->addWidget(facePicture_, row++, 0, 1, 3, Qt::AlignHCenter);

    // Head.
    headRandom_ = check("headRandom", GenLang::NpcHeadRandom, true);
    grid->addWidget(label(GenLang::NpcHead), row, 0);
    grid->addWidget(headRandom_, row++, 1, 1, 2);
    heads_ = combo("heads");
    headPicture_ = picture("headPicture");
    grid->addWidget(heads_, row++, 0, 1, 3);
    grid->addWidget(headPicture_, row++, 0, 1, 3, Qt::AlignHCenter);

    // Help.
    help_ = combo("npcHelp");
    help_->addItem(QString());
    context_.caption(this, GenLang::NpcHelpEntry, [this](const QString& t) { help_->setItemText(0, t); });
    auto* go = new QPushButton(body);
    go->setObjectName(QStringLiteral("npcHelpGo"));
    context_.caption(this, GenLang::NpcHelpGo, [go](const QString& t) { go->setText(t); });
    // The help button opens the URL that DialogHelpUrl builds from the identity's web address; the
    // single list entry only carries its caption.
    connect(go, &QPushButton::clicked, this,
            [this] { context_.open(QUrl(DialogHelpUrl(context_.identity.WEBADDRESS, QStringLiteral("d10")))); });
    grid->addWidget(help_, row, 0, 1, 2);
    grid->addWidget(go, row++, 2);
    // The stretch row below the last control keeps the grid packed at the top.
    grid->setRowStretch(row, 1);

    connect(male_, &QCheckBox::toggled, this, &NpcPage::sexChanged);
    connect(maleArmours_, &QComboBox::currentIndexChanged, this, &NpcPage::armourChanged);
    connect(femaleArmours_, &QComboBox::currentIndexChanged, this, &NpcPage::armourChanged);
    // Here a new body texture always refills the face list and resets it to the first face; unlike
    // the appearance updater, the page does not keep the old face.
    connect(bodyTextures_, &QComboBox::currentIndexChanged, this,
            [this] { FillFace(male_->isChecked(), bodyTextures_, faces_, facePicture_, context_.applicationFolder); });
    connect(faces_, &QComboBox::currentIndexChanged, this, [this](int i) {
        ChangeFace(male_->isChecked(), bodyTextures_->currentIndex(), i, facePicture_, context_.applicationFolder);
    });
    connect(heads_, &QComboBox::currentIndexChanged, this,
            [this](int i) { ChangeHead(male_->isChecked(), i, headPicture_, context_.applicationFolder); });

    // The first filling, for a man with "BodyTex_N".
    sexChanged();
}

NpcPage::~NpcPage()
{
    // enlarged_ is parented to the editor area or to nothing, never to this page, so the page must
    // delete it itself. If the area was already destroyed along with the label, the QPointer is
    // null and the delete does nothing.
    delete enlarged_;
    // The caption callbacks capture this page's widgets, so they are dropped from the registry
    // before those widgets go.
    if (context_.captions)
        context_.captions->removeOwner(this);
}

CommandTable NpcPage::commands()
{
    // Two command names map to the page's actions; "main.npc" ignores whether the outside tool
    // started.
    return {
        {QStringLiteral("dialog.create_npc"), [this] { createNpc(); }},
        {QStringLiteral("main.npc"), [this] { startNpcTool(context_.applicationFolder); }},
    };
}

void NpcPage::sexChanged()
{
    const bool male = male_->isChecked();
    maleArmours_->setEnabled(male);
    femaleArmours_->setEnabled(!male);
    armourChanged();
    FillHead(male, heads_, headPicture_, context_.applicationFolder);
    FillFace(male, bodyTextures_, faces_, facePicture_, context_.applicationFolder);
}

void NpcPage::armourChanged()
{
    const bool male = male_->isChecked();
    SetArmorImage(male, (male ? maleArmours_ : femaleArmours_)->currentIndex(), armourPicture_,
                  context_.applicationFolder);
}

void NpcPage::createNpc()
{
    QString id = id_->text();
    QString strength = strength_->text();
    QString routines = routines_->text();
    QString waypoint = waypoint_->text();
    // repairNpcFields corrects the four strings in place. Writing them back shows the user the
    // values actually used, and the request below is built from the repaired strings, not from the
    // widgets.
    repairNpcFields(id, strength, routines, waypoint);
    id_->setText(id);
    strength_->setText(strength);
    routines_->setText(routines);
    waypoint_->setText(waypoint);

    const TDialog dialog = context_.dialog();
    const bool male = male_->isChecked();
    NpcRequest request;
    request.drawType = NpcDrawType(qBound(0, mode_->currentIndex(), 2));
    request.NPC = dialog.NPC;
    request.NPCNAME = dialog.NPCNAME;
    request.voice = dialog.NPCVOICE;
    request.id = int(digitsValue(id));
    request.strength = int(digitsValue(strength));
    request.routines = int(digitsValue(routines));
    request.waypoint = waypoint;
    // A checked random box sends "-1"; otherwise the armour is the current text of the list for
    // the current sex.
    request.armour =
        armourRandom_->isChecked() ? QStringLiteral("-1") : (male ? maleArmours_ : femaleArmours_)->currentText();
    request.guildIndex = 6;
    request.basicRoutinesOnly = basicRoutines_->isChecked();
    request.male = male;
    request.intelligent = -1;

    // READFACE and READHEAD hold for this one run only.
    NpcLooks looks;
    // A checked "Random" box clears the matching flag; the face and head names are filled in
    // either way.
    looks.READFACE = !faceRandom_->isChecked();
    looks.READHEAD = !headRandom_->isChecked();
    looks.face = faces_->currentText();
    // The page's list names the skin; a woman wears the women's texture of that skin.
    looks.bodyTexture = NpcCatalogues::bodyTexture(male, bodyTextures_->currentIndex());
    looks.head = heads_->currentText();
    // The dialog values are read from context_.dialog() at the time of the click. CreateNPC draws
    // from random_, which setRandomSource can replace, and the returned lines go to insertLines.
    context_.insertLines(CreateNPC(request, looks, *random_, context_.identity));
}

void NpcPage::showEnlarged(const QLabel* preview)
{
    // Without an editorArea callback, or when it returns no area, the enlarged label has no
    // parent.
    QWidget* area = context_.editorArea ? context_.editorArea() : nullptr;
    // The label is reused while it still belongs to the current area. It is rebuilt when none
    // exists, when the QPointer became null because the old area was destroyed, or when the area
    // changed; in the last case the old label is deleted first.
    if (!enlarged_ || enlarged_->parentWidget() != area) {
        delete enlarged_;
        enlarged_ = new QLabel(area);
        enlarged_->setObjectName(QStringLiteral("enlargedPicture"));
        enlarged_->setAlignment(Qt::AlignCenter);
        enlarged_->setStyleSheet(QStringLiteral("background: #202020;"));
        enlarged_->setCursor(Qt::PointingHandCursor);
        // The filter lets a click on the enlarged picture hide it again in eventFilter.
        enlarged_->installEventFilter(this);
        // With no area the label becomes its own frameless tool window that stays above others.
        if (!area)
            enlarged_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }
    const QPixmap pixmap(preview->property("pictureFile").toString());
    // With an area the picture fills it from its top-left corner. Without one it becomes a window
    // three times the file's size at the page's right edge, so a 200×150 file gives a 600×450
    // window. Scaling keeps the aspect ratio, and a null pixmap is passed through unscaled.
    const QSize size = area ? area->size() : pixmap.size() * 3;
    enlarged_->setGeometry(area ? QRect(QPoint(0, 0), size) : QRect(mapToGlobal(QPoint(width(), 0)), size));
    enlarged_->setPixmap(pixmap.isNull() ? pixmap : pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    enlarged_->show();
    enlarged_->raise();
}

bool NpcPage::eventFilter(QObject* watched, QEvent* event)
{
    // The release of any mouse button counts, and returning true consumes the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == enlarged_) {
            enlarged_->hide();
            return true;
        }
        // The three previews are the only labels that open the enlarged view; other watched
        // objects fall through to the base class.
        if (watched == armourPicture_ || watched == facePicture_ || watched == headPicture_) {
            showEnlarged(static_cast<QLabel*>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
