/*
 * Non-modal dialog that edits the editor's background, text colour, font name and size, and seven
 * highlight colours. The changes show live on a read-only ScintillaEditor that has its own
 * highlighter and sample script. Each colour button keeps its value in a "colour" property.
 * scheme() reads all widgets into an EditorScheme and setScheme writes one back, so defaults,
 * presets, import and every showing go through that pair. use() applies the scheme to the settings
 * and calls applied. highlightsPreview receives every highlight change before anything is stored.
 * Export and import move the scheme as text through the export box.
 */
#include "app/EditorSettingsWindow.h"

#include "app/AppContext.h"
#include "app/ScintillaEditor.h"
#include "language/WordLists.h"
#include "language/widgets/GothicHighlighter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// TColor keeps red in the low byte, green in the next and blue in the third; higher bits are
// ignored. For example, 0x002F1A0B gives red 0x0B, green 0x1A and blue 0x2F.
QColor toQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
// The inverse of toQColor; the alpha channel is dropped, so the round trip keeps only the 24
// colour bits.
TColor fromQColor(const QColor& c)
{
    return TColor(c.red()) | TColor(c.green()) << 8 | TColor(c.blue()) << 16;
}

const char* const kSample =
    "// Dialog of the smith\n"
    "INSTANCE DIA_Harad_Hallo (C_INFO)\n"
    "{\n"
    "\tnpc         = VLK_412_Harad;\n"
    "\tnr          = 1;\n"
    "\tcondition   = DIA_Harad_Hallo_Condition;\n"
    "\tinformation = DIA_Harad_Hallo_Info;\n"
    "\tdescription = \"Can you teach me?\";\n"
    "\tpermanent   = FALSE;\n"
    "};\n"
    "FUNC VOID DIA_Harad_Hallo_Info ()\n"
    "{\n"
    "\tAI_Output (other, self, \"DIA_Harad_Hallo_15_00\"); //Can you teach me?\n"
    "\tB_GiveInvItems (self, other, ItMw_1h_Bau_Mace, 1);\n"
    "};\n";

// The preview's own word lists: just the names of the sample, so every kind of word shows its colour without
// the program's lists being loaded.
GothicVocabulary sampleVocabulary()
{
    GothicVocabulary words;
    words.setWords(ScriptKeywords(), {QStringLiteral("FALSE")},
                   {QStringLiteral("C_INFO"), QStringLiteral("AI_Output"), QStringLiteral("B_GiveInvItems"),
                    QStringLiteral("self"), QStringLiteral("other")});
    return words;
}

// A colour field's face: a swatch of the colour with a frame that shows on light and dark colours alike.
QIcon swatch(const QColor& colour)
{
    // Draws a dark outer frame and a light frame one pixel inside it. The rectangles are one and
    // three pixels short because a one-pixel pen also covers the right and bottom edge, which
    // keeps both frames inside the 28 by 14 pixmap.
    QPixmap pm(28, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.setBrush(colour);
    p.drawRect(QRect(0, 0, pm.width() - 1, pm.height() - 1));
    p.setPen(QColor(0xF0, 0xF0, 0xF0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(1, 1, pm.width() - 3, pm.height() - 3));
    return QIcon(pm);
}

}  // namespace

EditorSettingsWindow::EditorSettingsWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), context_(context)
{
    setObjectName(QStringLiteral("EditorSettingsWindow"));
    setModal(false);
    CaptionRegistry& c = context.captions;
    c.add(this, Lang::EditorSettingsTitle, [this](const QString& t) { setWindowTitle(t); });
    // Both helpers register their caption under this dialog, so removeOwner in the destructor
    // drops every one of them.
    auto label = [&](int line) {
        auto* l = new QLabel(this);
        c.add(this, line, [l](const QString& t) { l->setText(t); });
        return l;
    };
    auto button = [&](int line, const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        c.add(this, line, [b](const QString& t) { b->setText(t); });
        return b;
    };

    background_ = colourBox(QStringLiteral("background"));
    text_ = colourBox(QStringLiteral("text"));
    fontName_ = new QComboBox(this);
    fontName_->setObjectName(QStringLiteral("fontName"));
    fontName_->setEditable(true);
    // Wide enough for a family name such as "DejaVu Sans Mono", however long the longest installed name is.
    fontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fontName_->setMinimumContentsLength(18);
    fontSize_ = new QComboBox(this);
    fontSize_->setObjectName(QStringLiteral("fontSize"));
    fontSize_->setEditable(true);
    // Sizes 6 to 26 are offered, but the box is editable. Any text can be typed, and only use()
    // rejects it, through applyTo.
    for (int s = 6; s <= 26; ++s)
        fontSize_->addItem(QString::number(s));
    QPushButton* defaultUpper = button(Lang::EditorDefault, "defaultEnvironment");

    auto* environment = new QGridLayout;
    environment->addWidget(defaultUpper, 0, 0, 1, 2);
    environment->addWidget(label(Lang::EditorBackground), 1, 0);
    environment->addWidget(background_, 1, 1);
    environment->addWidget(label(Lang::EditorText), 2, 0);
    environment->addWidget(text_, 2, 1);
    environment->addWidget(label(Lang::EditorFontName), 3, 0);
    environment->addWidget(fontName_, 3, 1);
    environment->addWidget(label(Lang::EditorFontSize), 4, 0);
    environment->addWidget(fontSize_, 4, 1);

    // One grid for both groups, so the colour fields line up.
    environment->setRowMinimumHeight(5, 8);
    const char* names[7] = {"comments", "constants", "keywords", "numbers", "objects", "strings", "symbols"};
    for (int i = 0; i < 7; ++i) {
        hight_[i] = colourBox(QString::fromLatin1(names[i]));
        // Lang::EditorComments + i assumes the seven language lines follow in the same order as
        // names.
        environment->addWidget(label(Lang::EditorComments + i), 6 + i, 0);
        environment->addWidget(hight_[i], 6 + i, 1);
    }
    QPushButton* defaultLower = button(Lang::EditorDefault, "defaultHighlights");
    environment->addWidget(defaultLower, 13, 0, 1, 2);

    // The preview starts with a default look; setScheme at the end of the constructor replaces it
    // with the stored one.
    preview_ = new ScintillaEditor(EditorLook{}, this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->loadText(QString::fromLatin1(kSample));
    preview_->setReadOnly(true);
    preview_->setMinimumSize(420, 260);
    // The preview is coloured by the boxes of this window, not by what the editors show now.
    previewHighlighter_ = new HighlighterSet(sampleVocabulary(), this);
    previewHighlighter_->attach(preview_, HIGHGOTHIC);

    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("style"));
    for (int i = 0; i < kStyleCount; ++i)
        style_->addItem(styleCaption(i));
    top_ = new QCheckBox(this);
    top_->setObjectName(QStringLiteral("top"));
    c.add(this, Lang::TopCheckBox, [this](const QString& t) { top_->setText(t); });

    showExport_ = button(Lang::EditorShowExport, "showExport");
    QPushButton* set = button(Lang::EditorSet, "set");
    QPushButton* useButton = button(Lang::EditorUse, "use");
    QPushButton* close = button(Lang::EditorClose, "close");

    exportPanel_ = new QWidget(this);
    auto* exportLayout = new QVBoxLayout(exportPanel_);
    exportLayout->setContentsMargins(0, 0, 0, 0);
    auto* exportButtons = new QHBoxLayout;
    QPushButton* exportButton = button(Lang::EditorExport, "export");
    QPushButton* importButton = button(Lang::EditorImport, "import");
    QPushButton* copy = button(Lang::EditorCopy, "copy");
    QPushButton* paste = button(Lang::EditorPaste, "paste");
    for (QPushButton* b : {exportButton, importButton, copy, paste})
        exportButtons->addWidget(b);
    exportBox_ = new QPlainTextEdit(QStringLiteral("no export"), exportPanel_);
    exportBox_->setObjectName(QStringLiteral("exportBox"));
    exportBox_->setMaximumHeight(110);
    exportLayout->addLayout(exportButtons);
    exportLayout->addWidget(exportBox_);
    exportPanel_->hide();

    auto* left = new QVBoxLayout;
    left->addLayout(environment);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(preview_, 1);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(label(Lang::EditorStyle));
    styleRow->addWidget(style_, 1);
    styleRow->addWidget(top_);
    right->addLayout(styleRow);
    right->addWidget(exportPanel_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(showExport_);
    buttons->addStretch(1);
    buttons->addWidget(set);
    buttons->addWidget(useButton);
    buttons->addWidget(close);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    // Each default button resets only its half of the scheme. scheme() reads the current widgets,
    // the default fills one part, and only that part is written back.
    connect(defaultUpper, &QPushButton::clicked, this, [this] {
        EditorScheme s = scheme();
        defaultEnvironment(s);
        SetEnvironmentTemp(s.background, s.text, s.fontName, s.fontSize);
    });
    connect(defaultLower, &QPushButton::clicked, this, [this] {
        EditorScheme s = scheme();
        defaultHighlights(s);
        SetHightSettsTemp(s.hight);
    });
    connect(fontName_, &QComboBox::currentTextChanged, this, &EditorSettingsWindow::refreshPreview);
    connect(fontSize_, &QComboBox::currentTextChanged, this, &EditorSettingsWindow::refreshPreview);
    // activated fires only on a user's choice, so setting the combo box's index in code never
    // applies a preset.
    connect(style_, &QComboBox::activated, this, &EditorSettingsWindow::chooseStyle);
    connect(top_, &QCheckBox::toggled, this, [this](bool on) {
        context_.settings().STAYONTOP.EDITORSETTINGS = on;
        // Changing window flags hides a visible widget, so the window is shown again to stay open.
        // The saving rule then decides whether the new flag is stored.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (isVisible())
            show();
        context_.store->applySavingRule();
    });
    connect(showExport_, &QPushButton::clicked, this, [this] {
        exportPanel_->show();
        showExport_->hide();
    });
    connect(exportButton, &QPushButton::clicked, this, &EditorSettingsWindow::exportScheme);
    connect(importButton, &QPushButton::clicked, this, &EditorSettingsWindow::importScheme);
    connect(copy, &QPushButton::clicked, this, [this] {
        exportBox_->selectAll();
        QApplication::clipboard()->setText(exportBox_->toPlainText());
        exportBox_->setFocus();
    });
    connect(paste, &QPushButton::clicked, this, [this] {
        exportBox_->selectAll();
        exportBox_->paste();
        exportBox_->setFocus();
    });
    connect(useButton, &QPushButton::clicked, this, &EditorSettingsWindow::use);
    connect(set, &QPushButton::clicked, this, [this] {
        if (use())
            hide();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // The window opens on the stored scheme; showEvent loads it again on each later showing.
    setScheme(EditorScheme::fromSettings(context_.settings()));
}

EditorSettingsWindow::~EditorSettingsWindow()
{
    context_.captions.removeOwner(this);
}

QPushButton* EditorSettingsWindow::colourBox(const QString& name)
{
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setIconSize(QSize(28, 14));
    b->setMinimumWidth(120);
    connect(b, &QPushButton::clicked, this, [this, b] {
        // The colour dialog opens on the box's current colour, and cancelling returns an invalid
        // colour, which changes nothing.
        const QColor chosen =
            QColorDialog::getColor(toQColor(boxColour(b)), this, QString(), QColorDialog::DontUseNativeDialog);
        if (!chosen.isValid())
            return;
        const TColor before = boxColour(b);
        setBoxColour(b, fromQColor(chosen));
        // The comparison is made after the 24-bit round trip, so picking the same colour again
        // triggers no refresh.
        if (before == boxColour(b))
            return;  // the same colour again is no change
        // Background and text affect only the look; the other seven boxes feed the highlighter.
        if (b == background_ || b == text_)
            refreshPreview();
        else
            highlightsChanged();
    });
    return b;
}

void EditorSettingsWindow::setBoxColour(QPushButton* box, TColor colour)
{
    // Stored as uint so boxColour reads it back unchanged. A box that was never set reads as 0.
    box->setProperty("colour", QVariant::fromValue<uint>(colour));
    // A swatch and the colour as web pages write it; the stored form ("$002F2F2F", "clWhite") is in the hint.
    const QColor c = toQColor(colour);
    box->setIcon(swatch(c));
    box->setText(c.name(QColor::HexRgb).toUpper());
    box->setToolTip(colorToString(colour));
}

TColor EditorSettingsWindow::boxColour(const QPushButton* box) const
{
    return box->property("colour").toUInt();
}

// Font name and size are taken as raw text; only applyTo in use() checks them.
EditorScheme EditorSettingsWindow::scheme() const
{
    EditorScheme s;
    s.background = boxColour(background_);
    s.text = boxColour(text_);
    s.fontName = fontName_->currentText();
    s.fontSize = fontSize_->currentText();
    // The order here matches names in the constructor and colours in SetHightSettsTemp, so
    // hight_[i] holds the same group in all three.
    TColor* hs[] = {&s.hight.COMMENTS, &s.hight.CONSTANTS, &s.hight.KEYWORDS, &s.hight.NUMBERS,
                    &s.hight.OBJECTS,  &s.hight.STRINGS,   &s.hight.SYMBOLS};
    for (int i = 0; i < 7; ++i)
        *hs[i] = boxColour(hight_[i]);
    return s;
}

void EditorSettingsWindow::setScheme(const EditorScheme& s)
{
    // Each half refreshes its own part of the preview: the environment through refreshPreview, the
    // highlights through highlightsChanged.
    SetEnvironmentTemp(s.background, s.text, s.fontName, s.fontSize);
    SetHightSettsTemp(s.hight);
}

void EditorSettingsWindow::SetEnvironmentTemp(TColor background, TColor text, const QString& fontName,
                                              const QString& fontSize)
{
    setBoxColour(background_, background);
    setBoxColour(text_, text);
    fontName_->setCurrentText(fontName);
    fontSize_->setCurrentText(fontSize);
    refreshPreview();
}

void EditorSettingsWindow::SetHightSettsTemp(const THight& h)
{
    const TColor colours[] = {h.COMMENTS, h.CONSTANTS, h.KEYWORDS, h.NUMBERS, h.OBJECTS, h.STRINGS, h.SYMBOLS};
    for (int i = 0; i < 7; ++i)
        setBoxColour(hight_[i], colours[i]);
    // highlightsChanged runs once after all seven boxes are set, not once per box.
    highlightsChanged();
}

void EditorSettingsWindow::highlightsChanged()
{
    previewHighlighter_->applyHighlightColours(scheme().hight);
    // highlightsPreview gets the unsaved colours, so other views can show them before use() stores
    // anything.
    if (highlightsPreview)
        highlightsPreview(scheme().hight);
}

void EditorSettingsWindow::refreshPreview()
{
    EditorLook look;
    look.background = toQColor(boxColour(background_));
    look.text = toQColor(boxColour(text_));
    // An empty font name keeps EditorLook's default family. A size that is not a positive integer
    // falls back to the stored FONTSIZE, so "abc" or "0" previews at the saved size.
    if (!fontName_->currentText().isEmpty())
        look.fontName = fontName_->currentText();
    bool ok = false;
    const int size = fontSize_->currentText().toInt(&ok);
    look.fontSize = ok && size > 0 ? size : context_.settings().FONTSIZE;
    preview_->applyLook(look);
    // The highlighter gets a fixed-pitch font of the same family and size as the preview.
    QFont font(look.fontName, look.fontSize);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    previewHighlighter_->setEditorLook(look.background, look.text, font);
}

void EditorSettingsWindow::chooseStyle(int style)
{
    // Style 1 resets both halves to their defaults. Other styles ask stylePreset, passing the
    // application palette's text and window colours, and change nothing when it returns no preset.
    if (style == 1) {
        EditorScheme s = scheme();
        defaultEnvironment(s);
        defaultHighlights(s);
        setScheme(s);
        return;
    }
    const QPalette pal = QApplication::palette();
    if (const auto preset =
            stylePreset(style, fromQColor(pal.color(QPalette::WindowText)), fromQColor(pal.color(QPalette::Window))))
        setScheme(*preset);
}

bool EditorSettingsWindow::use()
{
    TSettings& s = context_.settings();
    // A failed applyTo is reported as a bad font size. Returning false leaves applied uncalled,
    // and the Set button hides the window only on true.
    if (!scheme().applyTo(s)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("'%1' is not a valid integer value.").arg(fontSize_->currentText()));
        return false;
    }
    if (applied)
        applied();
    context_.store->applySavingRule();
    return true;
}

void EditorSettingsWindow::exportScheme()
{
    exportBox_->clear();
    exportBox_->setPlainText(scheme().exportText());
}

bool EditorSettingsWindow::importScheme()
{
    EditorScheme s = scheme();
    // importText fills a copy of the current scheme and returns 0 on success, otherwise the number
    // of the line it could not read.
    const int failedLine = s.importText(exportBox_->toPlainText());
    setScheme(s);  // what was read before a bad line stays
    if (failedLine != 0) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Line %1 of the scheme cannot be read.").arg(failedLine));
        return false;
    }
    return true;
}

void EditorSettingsWindow::showEvent(QShowEvent* event)
{
    // The families are read on every showing, so fonts installed while the window was hidden
    // appear in the list.
    QStringList families = QFontDatabase::families();
    const QString current = context_.settings().FONTNAME;
    {
        // Signals are blocked so clearing and refilling the list does not refresh the preview with
        // passing texts.
        const QSignalBlocker block(fontName_);
        fontName_->clear();
        fontName_->addItems(families);
    }
    setScheme(EditorScheme::fromSettings(context_.settings()));
    fontName_->setCurrentText(current);
    {
        // Blocking the signal keeps the toggled handler from rewriting the setting and re-showing
        // the window while the check is only being restored.
        const QSignalBlocker block(top_);
        top_->setChecked(context_.settings().STAYONTOP.EDITORSETTINGS);
    }
    QDialog::showEvent(event);
}
