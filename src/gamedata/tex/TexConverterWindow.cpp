/*
 * A texture viewer and converter window: a file tree rooted at the game's texture folder, a
 * picture view with a sliding panel of level buttons, an options column and a row of buttons.
 * PictureView draws one image, stretched or at 1:1, and maps mouse positions to image pixels; its
 * hovered, painting and doubleClicked signals drive the readout, the brush and maximising. The
 * window keeps the opened file in actual_, including every TEX level, while the view holds the
 * image actually shown, which can be another level or a painted copy. Save writes the view's
 * image, not actual_.image. Dropped files are either opened one by one or converted in a batch
 * that reports its progress into the conversion panel.
 */
#include "gamedata/tex/TexConverterWindow.h"

#include "core/GamePaths.h"
#include "core/Language.h"
#include "core/Stopwatch.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Widths in pixels of the level panel when closed and when open. slideTick moves between them 2
// pixels per 10 ms tick, so a full slide takes (184 - 11) / 2, rounded up, which is 87 ticks, or
// about 0.9 s.
constexpr int kLevelPanelClosed = 11;
constexpr int kLevelPanelOpen = 184;
// How long the open panel waits before sliding shut, in milliseconds (125 s).
constexpr int kLevelPanelStayMs = 125000;

// The tree's pictures by extension, drawn here: a coloured tile with the kind's letters.
QIcon kindIcon(const QString& text, QColor colour)
{
    // The tile starts transparent so that the corners outside the rounded rectangle show the
    // tree's background.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The half-pixel offset puts the 1-pixel antialiased outline on pixel centres inside the
    // 16-pixel tile.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont f = p.font();
    // Three-letter kinds such as "TEX" or "DIR" get 6-pixel text so they fit the tile; one or two
    // letters get 8 pixels.
    f.setPixelSize(text.size() > 2 ? 6 : 8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    return QIcon(pm);
}

// Icon provider for the texture tree. Every icon is drawn once in the constructor and then
// returned by value on each lookup.
class TextureIcons : public QFileIconProvider {
public:
    TextureIcons()
        : folder_(kindIcon(QStringLiteral("DIR"), QColor(0xC9A33E))),
          other_(kindIcon(QStringLiteral("?"), QColor(0x7A7A7A)))
    {
        kinds_.insert(QStringLiteral("TEX"), kindIcon(QStringLiteral("TEX"), QColor(0x7E5AA0)));
        kinds_.insert(QStringLiteral("TGA"), kindIcon(QStringLiteral("TGA"), QColor(0x2F7FA8)));
        kinds_.insert(QStringLiteral("JPG"), kindIcon(QStringLiteral("JPG"), QColor(0xB0573A)));
        kinds_.insert(QStringLiteral("BMP"), kindIcon(QStringLiteral("BMP"), QColor(0x4F8A5B)));
        kinds_.insert(QStringLiteral("PNG"), kindIcon(QStringLiteral("PNG"), QColor(0x3A6FB0)));
    }
    // The icon-type overload answers every type with the folder tile.
    QIcon icon(IconType) const override { return folder_; }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return folder_;
        // The lookup uses the upper-cased suffix, so "tex" and "TEX" share a tile. Any suffix
        // without a tile, including "jpeg" and an empty suffix, gets the grey "?".
        return kinds_.value(info.suffix().toUpper(), other_);
    }

private:
    QIcon folder_;
    QIcon other_;
    QHash<QString, QIcon> kinds_;
};

// Shows a colour choice as a 14-pixel square icon on its button.
void setSwatch(QToolButton* button, const QColor& colour)
{
    QPixmap pm(14, 14);
    pm.fill(colour);
    button->setIcon(QIcon(pm));
}

}  // namespace

// ---------------------------------------------------------------------------------------------- PictureView

PictureView::PictureView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picture"));
    // Mouse tracking delivers move events with no button held, which the hover readout needs.
    setMouseTracking(true);
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureView::setPicture(const QImage& image)
{
    image_ = image;
    update();
}

void PictureView::setStretched(bool on)
{
    stretched_ = on;
    update();
}

// Maps a widget position to an image pixel and returns false when the position falls outside the
// image. When stretched, each axis is scaled by image size over widget size: a 400-wide widget
// over a 256-wide image turns x 200 into 200 * 256 / 400 = 128. The product is taken in 64 bits so
// large sizes do not overflow. Unstretched, the image sits at the top left at 1:1, so points right
// of or below it are refused. The early exit also keeps a zero-sized widget from being used as a
// divisor.
bool PictureView::pixelAt(const QPoint& pos, QPoint* pixel) const
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return false;
    int x = pos.x(), y = pos.y();
    if (stretched_) {
        x = int(qint64(pos.x()) * image_.width() / width());
        y = int(qint64(pos.y()) * image_.height() / height());
    }
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return false;
    *pixel = QPoint(x, y);
    return true;
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole widget is filled with the Dark palette colour first, so the area outside an
    // unstretched image shows dark.
    p.fillRect(rect(), palette().color(QPalette::Dark));
    if (image_.isNull())
        return;
    if (stretched_)
        p.drawImage(rect(), image_);
    else
        p.drawImage(QPoint(0, 0), image_);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    QPoint px;
    // Only a left press paints. Together with the move handler, a left drag paints every pixel the
    // cursor passes over.
    if (event->button() == Qt::LeftButton && pixelAt(event->position().toPoint(), &px))
        emit painting(px.x(), px.y());
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    QPoint px;
    if (!pixelAt(event->position().toPoint(), &px))
        return;
    // The hover readout updates on every move over the image, whether or not a button is held.
    emit hovered(px.x(), px.y());
    if (event->buttons() & Qt::LeftButton)
        emit painting(px.x(), px.y());
}

void PictureView::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

// ---------------------------------------------------------------------------------------------- the window

TexConverterWindow::TexConverterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                                       const QString& applicationFolder, QWidget* parent)
    : ToolWindow(store, captions, language, parent), applicationFolder_(applicationFolder)
{
    using namespace TexLine;
    setObjectName(QStringLiteral("TexConverterWindow"));
    setAcceptDrops(true);
    resize(1000, 640);
    // The caption binding sets the window title now and again whenever the language changes.
    bindCaption(Title, QStringLiteral("TEX Converter"), [this](const QString& t) { setWindowTitle(t); });
    // The application folder is given a trailing slash, because exportTex appends a bare file name
    // to it.
    if (!applicationFolder_.isEmpty() && !applicationFolder_.endsWith(u'/'))
        applicationFolder_ += u'/';

    // The texture tree.
    files_ = new QFileSystemModel(this);
    files_->setIconProvider(new TextureIcons);
    files_->setReadOnly(true);
    // Directories and files are listed, without the "." and ".." entries.
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("textureTree"));
    tree_->setModel(files_);
    tree_->setHeaderHidden(true);
    // Only column 0, the name, stays visible; size, type and date are hidden.
    for (int c = 1; c < files_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->setMinimumWidth(200);
    // A double-click opens only files; folders keep their default expand behaviour.
    connect(tree_, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!files_->isDir(i))
            OpenPicture(files_->filePath(i));
    });

    // The picture with its level panel on the right edge.
    view_ = new PictureView(this);
    connect(view_, &PictureView::hovered, this, &TexConverterWindow::showReadout);
    // Painting also updates the readout, so the values follow the brush while it is dragged.
    connect(view_, &PictureView::painting, this, [this](int x, int y) {
        showReadout(x, y);
        paintAt(x, y);
    });
    connect(view_, &PictureView::doubleClicked, this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    levelPanel_ = new QWidget(this);
    levelPanel_->setObjectName(QStringLiteral("levelPanel"));
    // The panel starts closed, showing only the 11-pixel "<" strip.
    levelPanel_->setFixedWidth(kLevelPanelClosed);
    auto* levelLayout = new QVBoxLayout(levelPanel_);
    levelLayout->setContentsMargins(0, 0, 0, 0);
    levelLayout->setSpacing(1);
    levelSlide_ = new QToolButton(levelPanel_);
    levelSlide_->setObjectName(QStringLiteral("levelSlide"));
    levelSlide_->setText(QStringLiteral("<"));
    levelSlide_->setFixedWidth(kLevelPanelClosed);
    // The window filters the strip's events so that hovering it opens the panel (see eventFilter).
    levelSlide_->installEventFilter(this);
    levelLayout->addWidget(levelSlide_);
    // The level buttons show only while the panel is open.
    auto* levelBox = new QWidget(levelPanel_);
    levelBox->setObjectName(QStringLiteral("levelButtons"));
    levelBox->hide();
    auto* grid = new QGridLayout(levelBox);
    grid->setContentsMargins(2, 2, 2, 2);
    // Nine level buttons in a 3 x 3 grid. k is the 0-based level index and the label shows it
    // 1-based. Every button starts disabled, and showFile enables as many as the TEX has levels.
    for (int k = 0; k < 9; ++k) {
        auto* b = new QToolButton(levelBox);
        b->setObjectName(QStringLiteral("level%1").arg(k + 1));
        b->setText(QString::number(k + 1));
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, [this, k] { showLevel(k); });
        grid->addWidget(b, k / 3, k % 3);
        levelButtons_ << b;
    }
    levelLayout->addWidget(levelBox);
    levelLayout->addStretch(1);
    // Each 10 ms tick moves the panel edge 2 pixels in slideDirection_.
    slideTimer_.setInterval(10);
    connect(&slideTimer_, &QTimer::timeout, this, &TexConverterWindow::slideTick);
    slideStay_.setSingleShot(true);
    slideStay_.setInterval(kLevelPanelStayMs);
    // When the stay time runs out, the panel slides shut through the same tick timer, moving the
    // other way.
    connect(&slideStay_, &QTimer::timeout, this, [this] {
        slideDirection_ = -1;
        slideTimer_.start();
    });

    // The conversion panel, shown while a batch runs and afterwards.
    conversionPanel_ = new QFrame(this);
    conversionPanel_->setObjectName(QStringLiteral("conversionPanel"));
    conversionPanel_->setFrameShape(QFrame::StyledPanel);
    conversionLabel_ = new QLabel(conversionPanel_);
    conversionLabel_->setObjectName(QStringLiteral("conversionLabel"));
    // Plain text keeps file names that contain markup characters from being read as rich text.
    conversionLabel_->setTextFormat(Qt::PlainText);
    conversionLabel_->setWordWrap(true);
    failureNote_ = new QLabel(conversionPanel_);
    failureNote_->setObjectName(QStringLiteral("failureNote"));
    failureNote_->setTextFormat(Qt::PlainText);
    failureNote_->setWordWrap(true);
    conversionProgress_ = new QProgressBar(conversionPanel_);
    conversionProgress_->setObjectName(QStringLiteral("conversionProgress"));
    auto* hidePanel = new QToolButton(conversionPanel_);
    hidePanel->setObjectName(QStringLiteral("hideConversion"));
    hidePanel->setText(QStringLiteral("X"));
    connect(hidePanel, &QToolButton::clicked, conversionPanel_, &QWidget::hide);
    auto* convLayout = new QGridLayout(conversionPanel_);
    convLayout->addWidget(conversionLabel_, 0, 0);
    convLayout->addWidget(hidePanel, 0, 1, Qt::AlignTop);
    convLayout->addWidget(conversionProgress_, 1, 0, 1, 2);
    convLayout->addWidget(failureNote_, 2, 0, 1, 2);
    conversionPanel_->hide();

    // Buttons.
    auto* load = button(Load, "Load", "loadButton");
    auto* save = button(Save, "Save", "saveButton");
    auto* clear = button(Clear, "Clear", "clearButton");
    auto* refresh = button(Refresh, "Refresh", "refreshButton");
    auto* textButton = button(Text, "Text", "textButton");
    // Export stays hidden until the Text button shows it.
    export_ = button(Export, "Export", "exportButton");
    export_->hide();
    auto* close = button(Lang::CloseToolWindow, "Close", "closeButton");
    QCheckBox* top = stayOnTopBox(&TStayOnTop::TEXTURESCONVERTER);

    // Options.
    showOnly_ = new QRadioButton(this);
    showOnly_->setObjectName(QStringLiteral("showOnly"));
    showOnly_->setChecked(true);
    bindCaption(ShowOnly, QStringLiteral("Show Only"), [this](const QString& t) { showOnly_->setText(t); });
    automatic_ = new QRadioButton(this);
    automatic_->setObjectName(QStringLiteral("automaticConversion"));
    bindCaption(AutomaticConversion, QStringLiteral("Automatic Conversion"),
                [this](const QString& t) { automatic_->setText(t); });
    QLabel* toFormatLabel = label(ToFormat, "To Format", "toFormatLabel");
    toFormat_ = new QComboBox(this);
    toFormat_->setObjectName(QStringLiteral("toFormat"));
    toFormat_->addItems({".BMP", ".PNG", ".JPG", ".TGA", ".TEX"});
    // ".JPG" is the default target format for a batch.
    toFormat_->setCurrentText(QStringLiteral(".JPG"));
    QLabel* texTypeLabel = label(TexType, "TEX type", "texTypeLabel");
    texType_ = new QComboBox(this);
    texType_->setObjectName(QStringLiteral("texType"));
    // The item data holds the TEX format number, which saveOptions turns into a format; the text
    // is only for display.
    for (auto [n, name] : {std::pair{2, "2 - A8B8G8R8"}, std::pair{6, "6 - A4R4G4B4"}, std::pair{8, "8 - R5G6B5"},
                           std::pair{10, "10 - DXT1"}, std::pair{12, "12 - DXT3"}})
        texType_->addItem(QString::fromLatin1(name), n);
    // Index 3 selects format 10, DXT1. The list is disabled until ".TEX" is chosen as the target.
    texType_->setCurrentIndex(3);
    texType_->setEnabled(false);
    connect(toFormat_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { texType_->setEnabled(t == QLatin1String(".TEX")); });
    QLabel* mipLabel = label(MipMapsChoice, "MipMaps", "mipMapsChoiceLabel");
    mipMaps_ = new QComboBox(this);
    mipMaps_->setObjectName(QStringLiteral("mipMaps"));
    for (int n = 1; n <= 9; ++n)
        mipMaps_->addItem(QString::number(n), n);
    // The lambda takes the address of a colour member, so chooseColour writes the member directly.
    // The swatch starts with that member's current value.
    auto colourButton = [this](const char* name, QColor* colour) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        setSwatch(b, *colour);
        connect(b, &QToolButton::clicked, this, [this, b, colour] { chooseColour(b, colour); });
        return b;
    };
    alphaColor_ = checkBox(AlphaColor, "Alpha Color", "alphaColor", false);
    alphaColorButton_ = colourButton("alphaColorButton", &alphaColour_);
    addC_ = checkBox(AddC, "Add -C", "addC", true);
    readAlpha_ = checkBox(ReadAlpha, "Read Alpha", "readAlpha", true);
    readAlphaButton_ = colourButton("readAlphaButton", &readAlphaColour_);
    // Read Alpha changes how a TEX is decoded, so the shown level is decoded again. Other pictures
    // are left as they are.
    connect(readAlpha_, &QCheckBox::toggled, this, [this] {
        if (actual_.tex)
            showLevel(shownLevel_);
    });
    stretched_ = checkBox(Stretched, "Stretched", "stretched", true);
    connect(stretched_, &QCheckBox::toggled, view_, &PictureView::setStretched);
    draw_ = checkBox(Draw, "Draw", "draw", false);
    drawColorButton_ = colourButton("drawColorButton", &drawColour_);
    QLabel* sizeLabel = label(BrushSize, "Size", "brushSizeLabel");
    brushSize_ = new QSpinBox(this);
    brushSize_->setObjectName(QStringLiteral("brushSize"));
    brushSize_->setRange(1, 50);
    brushSize_->setValue(5);
    effects_ = checkBox(Effects, "Effects", "effects", false);
    effect_ = new QComboBox(this);
    effect_->setObjectName(QStringLiteral("effect"));
    // The effect list covers every Effect value from InvertColors through
    // ChangeColorsRandomlyABit, stored by number, so it depends on those enumerators being
    // consecutive.
    for (int e = int(Tex::Effect::InvertColors); e <= int(Tex::Effect::ChangeColorsRandomlyABit); ++e)
        effect_->addItem(Tex::effectName(Tex::Effect(e)), e);
    auto* apply = button(Apply, "Apply", "applyButton");
    // "Draw" and "Effects" exclude each other.
    connect(draw_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            effects_->setChecked(false);
    });
    connect(effects_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            draw_->setChecked(false);
    });

    // Info labels and the pixel readout.
    auto info = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    fileLabel_ = info("fileLabel");
    folderLabel_ = info("folderLabel");
    folderLabel_->setWordWrap(true);
    widthLabel_ = info("widthLabel");
    heightLabel_ = info("heightLabel");
    typeLabel_ = info("typeLabel");
    mipMapsLabel_ = info("mipMapsLabel");
    readout_ = info("readout");

    // Layout: tree | picture + level panel | options.
    auto* options = new QGridLayout;
    // row moves down one grid row after each control that ends a line.
    int row = 0;
    options->addWidget(showOnly_, row++, 0, 1, 3);
    options->addWidget(automatic_, row++, 0, 1, 3);
    options->addWidget(toFormatLabel, row, 0);
    options->addWidget(toFormat_, row++, 1, 1, 2);
    options->addWidget(texTypeLabel, row, 0);
    options->addWidget(texType_, row++, 1, 1, 2);
    options->addWidget(mipLabel, row, 0);
    options->addWidget(mipMaps_, row++, 1, 1, 2);
    options->addWidget(alphaColor_, row, 0, 1, 2);
    options->addWidget(alphaColorButton_, row++, 2);
    options->addWidget(addC_, row++, 0, 1, 3);
    options->addWidget(readAlpha_, row, 0, 1, 2);
    options->addWidget(readAlphaButton_, row++, 2);
    options->addWidget(stretched_, row++, 0, 1, 3);
    options->addWidget(draw_, row, 0, 1, 2);
    options->addWidget(drawColorButton_, row++, 2);
    options->addWidget(sizeLabel, row, 0);
    options->addWidget(brushSize_, row++, 1, 1, 2);
    options->addWidget(effects_, row++, 0, 1, 3);
    options->addWidget(effect_, row++, 0, 1, 3);
    options->addWidget(apply, row++, 0, 1, 3);
    // The stretch row pushes the info labels to the bottom of the options column.
    options->setRowStretch(row++, 1);
    for (QLabel* l : {fileLabel_, folderLabel_, widthLabel_, heightLabel_, typeLabel_, mipMapsLabel_, readout_})
        options->addWidget(l, row++, 0, 1, 3);
    auto* optionsBox = new QWidget(this);
    optionsBox->setLayout(options);
    optionsBox->setFixedWidth(230);

    auto* centre = new QVBoxLayout;
    auto* pictureRow = new QHBoxLayout;
    pictureRow->setSpacing(0);
    pictureRow->addWidget(view_, 1);
    pictureRow->addWidget(levelPanel_);
    centre->addLayout(pictureRow, 1);
    centre->addWidget(conversionPanel_);

    auto* body = new QHBoxLayout;
    body->addWidget(tree_);
    body->addLayout(centre, 1);
    body->addWidget(optionsBox);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(load), static_cast<QWidget*>(save), static_cast<QWidget*>(clear),
          static_cast<QWidget*>(refresh), static_cast<QWidget*>(textButton), static_cast<QWidget*>(export_)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(top);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    // The window shows its questions, messages and file dialogs only through these function
    // members, so any of them can be swapped for another implementation.
    askYesNo = [this](const QString& q) {
        return QMessageBox::question(this, windowTitle(), q, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    showError = [this](const QString& t) { QMessageBox::critical(this, windowTitle(), t); };
    inform = [this](const QString& t) { QMessageBox::information(this, windowTitle(), t); };
    // The filter lists TEX, Targa, PNG, JPEG and BMP patterns, with "All files" as a second
    // choice.
    chooseOpenFile = [this](const QString& start) {
        return QFileDialog::getOpenFileName(
            this, {}, start,
            QStringLiteral("Pictures (*.tex *.TEX *.tga *.TGA *.png *.PNG *.jpg *.JPG *.jpeg *.bmp *.BMP);;"
                           "All files (*)"));
    };
    chooseSaveFile = [this](const QString& suggested) { return QFileDialog::getSaveFileName(this, {}, suggested); };

    connect(load, &QPushButton::clicked, this, [this] {
        // Load starts in the game's Textures folder when it exists, otherwise in the application
        // folder.
        QString start = GamePaths::resolve(store_.SETTINGS.PATHGOTHIC, QStringLiteral("_work\\Data\\Textures"));
        const QString path = chooseOpenFile(QFileInfo(start).isDir() ? start : applicationFolder_);
        if (!path.isEmpty())
            OpenPicture(path);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        // With nothing shown, Save does nothing. Otherwise the opened file's path is offered as
        // the name.
        if (shownPicture().isNull())
            return;
        const QString path = chooseSaveFile(actual_.FILENAMEPATH);
        if (!path.isEmpty())
            SavePicture(path);
    });
    // Clear shows an empty Picture, which resets actual_, the view, the level buttons and the
    // labels together.
    connect(clear, &QPushButton::clicked, this, [this] { showFile(Tex::Picture{}); });
    connect(refresh, &QPushButton::clicked, this, &TexConverterWindow::FillTreeView);
    connect(textButton, &QPushButton::clicked, export_, &QWidget::show);
    connect(export_, &QPushButton::clicked, this, &TexConverterWindow::exportTex);
    connect(apply, &QPushButton::clicked, this, &TexConverterWindow::applyEffect);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // The info labels are composed from their lines; a language change composes them again.
    for (int line : {File, Folder, None, Picture, Width, Height, Type, MipMaps})
        bindCaption(line, {}, [this](const QString&) { DrawLabelsOfFile(); });
}

// Returns the current language's text for a line and falls back to the English table when that
// text is empty. A line in neither gives an empty string.
QString TexConverterWindow::text(int line) const
{
    using namespace TexLine;
    static const QHash<int, QString> english = {
        {Converting, QStringLiteral("Converting")},
        {File, QStringLiteral("File")},
        {Folder, QStringLiteral("Folder")},
        {None, QStringLiteral("none")},
        {Picture, QStringLiteral("Picture")},
        {Width, QStringLiteral("Width")},
        {Height, QStringLiteral("Height")},
        {Type, QStringLiteral("Type")},
        {MipMaps, QStringLiteral("MipMaps")},
        {Converted, QStringLiteral("Converted")},
        {FilesConverted, QStringLiteral("Files converted")},
        {FilesIn, QStringLiteral("files in")},
        {NotMultipleOfFour, QStringLiteral("Width and height must be multiples of")},
        {Minutes, QStringLiteral("min")},
        {Seconds, QStringLiteral("s")},
        {ReplaceQuestion, QStringLiteral("Some of the files to write exist already. Replace them?")},
        {NotConverted, QStringLiteral("Not converted")},
    };
    const QString t = language_.GetLangString(line);
    return t.isEmpty() ? english.value(line) : t;
}

Tex::DecodeOptions TexConverterWindow::decodeOptions() const
{
    Tex::DecodeOptions d;
    // The read-alpha colour is passed to the decoder only while Read Alpha is checked.
    if (readAlpha_->isChecked())
        d.readAlpha = readAlphaColour_.rgb();
    return d;
}

Tex::SaveOptions TexConverterWindow::saveOptions() const
{
    Tex::SaveOptions o;
    o.addC = addC_->isChecked();
    // The combo's item data, such as 10 for DXT1, is turned into the encoder's format value.
    o.tex.format = Tex::IntToTexFormat(quint32(texType_->currentData().toInt()));
    o.tex.mipMaps = mipMaps_->currentData().toInt();
    // The alpha colour goes to the encoder only while Alpha Color is checked.
    if (alphaColor_->isChecked())
        o.tex.alphaColor = alphaColour_.rgb();
    return o;
}

// The view's image, which can differ from actual_.image after painting, after an effect, or when
// another level is shown.
const QImage& TexConverterWindow::shownPicture() const
{
    return view_->picture();
}

// Replaces the opened file and goes back to level 0. Exactly the first n level buttons are
// enabled, n being the number of TEX levels: a 4-level TEX enables buttons 1 to 4 and a non-TEX
// picture enables none. There are nine buttons, so levels beyond the ninth have no button.
void TexConverterWindow::showFile(const Tex::Picture& picture)
{
    actual_ = picture;
    shownLevel_ = 0;
    view_->setPicture(actual_.image);
    const int levels = actual_.tex ? int(actual_.tex->levels.size()) : 0;
    for (int k = 0; k < levelButtons_.size(); ++k)
        levelButtons_[k]->setEnabled(k < levels);
    DrawLabelsOfFile();
}

bool TexConverterWindow::OpenPicture(const QString& path)
{
    const QString ext = Tex::upperExtension(path);
    const bool known =
        ext == QLatin1String(".TEX") || Tex::isTargaExtension(ext) || Tex::isPlatformPictureExtension(ext);
    if (!known && !askYesNo(language_.GetLangString(9)))
        return false;
    auto pic = Tex::OpenPicture(path, decodeOptions());
    // A failed open shows the error and keeps the previous picture.
    if (!pic.ok()) {
        showError(pic.error);
        return false;
    }
    showFile(pic.value);
    return true;
}

bool TexConverterWindow::OpenPictureFromOffset(const QString& archive, const QString& name, quint32 size,
                                               quint32 offset)
{
    auto pic = Tex::OpenPictureFromOffset(archive, name, size, offset, decodeOptions());
    if (!pic.ok()) {
        showError(pic.error);
        return false;
    }
    showFile(pic.value);
    return true;
}

// Saves the shown image and returns the path actually written, which with Add -C may be X-C.TEX,
// or empty on failure.
QString TexConverterWindow::SavePicture(const QString& path)
{
    auto saved = Tex::SavePicture(shownPicture(), path, saveOptions());
    if (!saved.ok()) {
        const QImage& p = shownPicture();
        // A TEX refusal over side lengths gets a translated message instead of the codec's text. A
        // 130 x 64 picture fails because 130 % 4 is 2.
        if (Tex::upperExtension(path) == QLatin1String(".TEX") && (p.width() % 4 || p.height() % 4))
            showError(QStringLiteral("%1 4! (%2).").arg(text(TexLine::NotMultipleOfFour), QFileInfo(path).fileName()));
        else
            showError(saved.error);
        return {};
    }
    return saved.value;
}

// Decodes level k afresh with the current decode options, so any painting on the view is lost.
// Missing or out-of-range levels are ignored. shownLevel_ changes only when decoding succeeds.
void TexConverterWindow::showLevel(int k)
{
    if (!actual_.tex || k < 0 || size_t(k) >= actual_.tex->levels.size())
        return;
    auto image = Tex::DrawTexPictureFromMemory(*actual_.tex, k, decodeOptions());
    if (!image.ok()) {
        showError(image.error);
        return;
    }
    shownLevel_ = k;
    view_->setPicture(image.value);
    DrawLabelsOfMipMap(k);
}

// Writes the file, folder and type labels from actual_ and then the size and level labels for the
// shown level.
void TexConverterWindow::DrawLabelsOfFile()
{
    using namespace TexLine;
    const QFileInfo info(actual_.FILENAMEPATH);
    fileLabel_->setText(text(File) + QStringLiteral(": ") + info.fileName());
    // An empty path gives an empty folder, because QFileInfo would otherwise report ".".
    folderLabel_->setText(text(Folder) + QStringLiteral(": ") +
                          (actual_.FILENAMEPATH.isEmpty() ? QString() : QDir::toNativeSeparators(info.path())));
    QString kind = text(None);
    if (actual_.FILETYPE == Tex::FileType::Picture)
        kind = text(Picture);
    else if (actual_.FILETYPE == Tex::FileType::Tex)
        kind = QStringLiteral("TEX (f%1)").arg(actual_.tex->header.INFO.FORMAT);
    typeLabel_->setText(text(Type) + QStringLiteral(": ") + kind);
    DrawLabelsOfMipMap(shownLevel_);
}

// Width and height come from the shown image, not from level 0. The level count is at least 1,
// with the size of the shown level's DATA in brackets; a 5-level TEX whose level 2 has 8192
// entries reads "5 (8192)". A non-TEX picture shows "1".
void TexConverterWindow::DrawLabelsOfMipMap(int level)
{
    using namespace TexLine;
    const QImage& shown = view_->picture();
    widthLabel_->setText(text(Width) + QStringLiteral(": ") + QString::number(shown.width()));
    heightLabel_->setText(text(Height) + QStringLiteral(": ") + QString::number(shown.height()));
    QString levels = QStringLiteral("1");
    if (actual_.tex) {
        const auto& all = actual_.tex->levels;
        levels = QString::number(qMax<size_t>(1, all.size()));
        if (size_t(level) < all.size())
            levels += QStringLiteral(" (%1)").arg(all[size_t(level)].DATA.size());
    }
    mipMapsLabel_->setText(text(MipMaps) + QStringLiteral(": ") + levels);
}

void TexConverterWindow::showReadout(int x, int y)
{
    const QImage& p = view_->picture();
    // Out-of-range coordinates leave the last readout in place.
    if (x < 0 || y < 0 || x >= p.width() || y >= p.height())
        return;
    const QRgb c = p.pixel(x, y);
    readout_->setText(
        QStringLiteral("R: %1  G: %2  B: %3  X: %4  Y: %5").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(x).arg(y));
}

// Paints one brush square at the pixel, either in the draw colour or with the chosen effect, onto
// a copy of the shown image that then replaces it. With neither Draw nor Effects checked, clicks
// only update the readout.
void TexConverterWindow::paintAt(int x, int y)
{
    if (!draw_->isChecked() && !effects_->isChecked())
        return;
    QImage picture = view_->picture();
    if (picture.isNull())
        return;
    // Draw is tested first. The toggle handlers keep the two options from being on at once.
    if (draw_->isChecked())
        Tex::paintSquare(picture, x, y, brushSize_->value(), drawColour_.rgb());
    else
        Tex::paintSquare(picture, x, y, brushSize_->value(), Tex::Effect(effect_->currentData().toInt()), jitter_);
    view_->setPicture(picture);
}

void TexConverterWindow::applyEffect()
{
    QImage picture = view_->picture();
    if (picture.isNull())
        return;
    // The effect applies to the whole shown image, not to a brush square.
    Tex::applyEffect(picture, Tex::Effect(effect_->currentData().toInt()), jitter_);
    view_->setPicture(picture);
}

void TexConverterWindow::exportTex()
{
    if (!actual_.tex)
        return;
    // The dump is always written as TexEx.txt in the application folder.
    const QString out = applicationFolder_ + QStringLiteral("TexEx.txt");
    const QString error = Tex::exportTexEx(*actual_.tex, actual_.FILENAMEPATH, out);
    if (!error.isEmpty())
        showError(error);
    else
        inform(QStringLiteral("TexEx.txt saved."));
}

// With Show Only, each file is opened in turn, so the last one that opens stays shown and each
// failure shows its own error. Otherwise the files are converted as one batch.
void TexConverterWindow::dropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (showOnly_->isChecked()) {
        for (const QString& p : paths)
            OpenPicture(p);
        return;
    }
    using namespace TexLine;
    const QString toExt = toFormat_->currentText();
    const Tex::SaveOptions options = saveOptions();
    Tex::BatchOptions batch;
    // Files a conversion would write over are named once, before anything is written.
    int existing = 0;
    for (const QString& p : paths) {
        const QString target = Tex::batchTarget(p, toExt, options);
        existing += !target.isEmpty() && QFileInfo::exists(target);
    }
    if (existing > 0)
        batch.replaceExisting = askYesNo(text(ReplaceQuestion));

    // The picture is hidden while the batch runs and shown again afterwards. The panel stays up
    // with the result until X is pressed.
    view_->hide();
    conversionPanel_->show();
    failureNote_->clear();
    conversionProgress_->setRange(0, int(paths.size()));
    conversionProgress_->setValue(0);
    Stopwatch watch;
    watch.MeasureStart();
    const Tex::BatchReport report = Tex::convertFiles(
        paths, toExt, options,
        [&](int done, int total, QStringView what) {
            conversionLabel_->setText(QStringLiteral("%1 (%2/%3): %4")
                                          .arg(text(Converting))
                                          .arg(qMin(done + 1, total))
                                          .arg(total)
                                          .arg(QDir::toNativeSeparators(what.toString())));
            conversionProgress_->setValue(done);
            // repaint draws at once rather than queueing an update, because the event loop does
            // not run again until convertFiles returns.
            conversionPanel_->repaint();
        },
        batch);
    const Stopwatch::Elapsed took = watch.MeasureEnd();
    view_->show();

    QStringList notes;
    if (!report.failureNote.isEmpty())
        notes << QStringLiteral("%1 4! (%2).").arg(text(NotMultipleOfFour), report.failureNote);
    QStringList others;
    // Failures whose text mentions "multiples of 4" are dropped here, because failureNote already
    // names those files in one translated line.
    for (const QString& f : report.failures)
        if (!f.contains(QStringLiteral("multiples of 4")))
            others << f;
    if (!others.isEmpty())
        notes << text(NotConverted) + QStringLiteral(":\n") + others.join(u'\n');
    failureNote_->setText(notes.join(u'\n'));
    // The summary reads, for example, "Files converted: 12 (0 min 3 s)."
    conversionLabel_->setText(QStringLiteral("%1: %2 (%3 %4 %5 %6).")
                                  .arg(text(FilesConverted))
                                  .arg(report.converted)
                                  .arg(took.minutes)
                                  .arg(text(Minutes))
                                  .arg(took.seconds)
                                  .arg(text(Seconds)));
}

// Points the tree at the game's Textures folder. Without a game path, or when that folder is
// missing, the model is taken off the view and the tree shows nothing.
void TexConverterWindow::FillTreeView()
{
    const QString root = GamePaths::resolve(store_.SETTINGS.PATHGOTHIC, QStringLiteral("_work\\Data\\Textures"));
    if (store_.SETTINGS.PATHGOTHIC.isEmpty() || !QFileInfo(root).isDir()) {
        tree_->setRootIndex(files_->setRootPath(QString()));
        tree_->setModel(nullptr);
        return;
    }
    // The model is set back only if an earlier call had removed it.
    if (tree_->model() != files_)
        tree_->setModel(files_);
    tree_->setRootIndex(files_->setRootPath(root));
    // The extra columns are hidden here as well as in the constructor, which also covers a model
    // that was just set back.
    for (int c = 1; c < files_->columnCount(); ++c)
        tree_->hideColumn(c);
}

void TexConverterWindow::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // The tree is rebuilt each time the window is shown, so a changed game path takes effect on
    // the next show.
    FillTreeView();
}

void TexConverterWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag that carries URLs is accepted. Non-local URLs are dropped later in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TexConverterWindow::dropEvent(QDropEvent* event)
{
    // Only local file URLs become paths.
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    dropFiles(paths);
}

// Opens the panel only when a TEX is shown and the panel is fully closed; hovering a panel that is
// open or sliding has no effect. Every event is then passed on to the base filter.
bool TexConverterWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Hovering "<" while a TEX is shown and the panel is closed slides the level buttons out.
    if (watched == levelSlide_ && event->type() == QEvent::Enter && actual_.tex &&
        levelPanel_->width() <= kLevelPanelClosed) {
        levelPanel_->findChild<QWidget*>(QStringLiteral("levelButtons"))->show();
        slideDirection_ = 1;
        slideTimer_.start();
    }
    return ToolWindow::eventFilter(watched, event);
}

// Moves the panel edge 2 pixels per tick and clamps it at the ends. Opening from 11 goes 13, 15
// and so on until 184 or more is reached; the panel then fixes at 184 and the stay timer starts.
// Closing fixes the panel at 11 and hides the level buttons.
void TexConverterWindow::slideTick()
{
    const int w = levelPanel_->width() + 2 * slideDirection_;
    if (slideDirection_ > 0 && w >= kLevelPanelOpen) {
        levelPanel_->setFixedWidth(kLevelPanelOpen);
        slideTimer_.stop();
        slideDirection_ = 0;
        slideStay_.start();
        return;
    }
    if (slideDirection_ < 0 && w <= kLevelPanelClosed) {
        levelPanel_->setFixedWidth(kLevelPanelClosed);
        levelPanel_->findChild<QWidget*>(QStringLiteral("levelButtons"))->hide();
        slideTimer_.stop();
        slideDirection_ = 0;
        return;
    }
    levelPanel_->setFixedWidth(w);
}

void TexConverterWindow::chooseColour(QToolButton* button, QColor* colour)
{
    // A cancelled dialog returns an invalid colour, which leaves both the colour and its swatch
    // unchanged.
    const QColor chosen = QColorDialog::getColor(*colour, this);
    if (!chosen.isValid())
        return;
    *colour = chosen;
    setSwatch(button, chosen);
    // A new read-alpha colour changes TEX decoding, so the shown level is decoded again.
    if (colour == &readAlphaColour_ && actual_.tex)
        showLevel(shownLevel_);
}
