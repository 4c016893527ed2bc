#pragma once

#include "gamedata/tex/TexCodec.h"
#include "gamedata/tex/TexConverter.h"
#include "gamedata/tex/TexEffects.h"
#include "widgets/ToolWindow.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTimer>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QTreeView;
class QWidget;

// Language lines of the converter's captions.
namespace TexLine {
enum : int {
    Title = 967,
    Load = 968,
    Save = 969,
    Clear = 970,
    Refresh = 971,
    Apply = 972,
    Text = 973,
    Export = 974,
    ShowOnly = 975,
    AutomaticConversion = 766,
    ToFormat = 976,
    TexType = 977,
    MipMapsChoice = 978,
    AlphaColor = 784,
    AddC = 785,
    ReadAlpha = 786,
    Stretched = 787,
    Draw = 683,
    Effects = 684,
    BrushSize = 686,
    ReplaceQuestion = 979,  // before a batch that would write over files that exist
    NotConverted = 342,     // [342] + ":" + the files and reasons
    Converting = 754,       // [754] + " (" + i + "/" + n + "): " + path
    File = 755,
    Folder = 756,
    None = 757,
    Picture = 758,
    Width = 764,
    Height = 765,
    Type = 767,
    MipMaps = 768,
    Converted = 788,
    FilesConverted = 1101,  // [1101] ": " n " (" m " " [593] " " s " " [594] ")."
    FilesIn = 789,
    NotMultipleOfFour = 790,  // [790] + " 4! (" + names + ")."
    Minutes = 593,
    Seconds = 594,
};
}

// The picture area: shows the picture (stretched to the area or at its size), tells which pixel the mouse is
// over and where it paints.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void setPicture(const QImage& image);
    const QImage& picture() const { return image_; }
    void setStretched(bool on);
    // The picture's pixel under a point of the area; false outside the picture.
    bool pixelAt(const QPoint& pos, QPoint* pixel) const;

signals:
    void hovered(int x, int y);
    void painting(int x, int y);  // pressed or moved with the button down
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QImage image_;
    bool stretched_ = true;
};

// The TEX Converter: shows TEX files and ordinary pictures with their levels, converts between them (one file or
// a batch dropped on the window), paints with a square brush or effects, and exports a TEX's bytes as text.
class TexConverterWindow : public ToolWindow {
    Q_OBJECT
public:
    TexConverterWindow(SettingsStore& store, CaptionRegistry& captions, const LanguageText& language,
                       const QString& applicationFolder, QWidget* parent = nullptr);

    // OpenPicture: by extension; an unknown one asks first. The picture is shown and the labels filled.
    bool OpenPicture(const QString& path);
    // SavePicture: by the extension of `path`, with the window's TEX options; the path written or empty.
    QString SavePicture(const QString& path);
    // OpenPictureFromOffset: a picture inside an archive, read into memory (no file is written).
    bool OpenPictureFromOffset(const QString& archive, const QString& name, quint32 size, quint32 offset);
    // DrawTexPictureFromMemory: level k of the loaded TEX (the buttons "1".."9").
    void showLevel(int k);
    // Files dropped on the window: each shown in turn ("Show Only") or converted ("Automatic Conversion").
    void dropFiles(const QStringList& files);
    // FillTreeView: the game's texture folder.
    void FillTreeView();
    // "Export": TexEx.txt beside the program.
    void exportTex();
    // "Apply": the chosen effect on every pixel.
    void applyEffect();
    // The brush at a pixel of the picture: the draw colour or the effect, as the boxes say.
    void paintAt(int x, int y);

    const Tex::Picture& actualFile() const { return actual_; }
    const QImage& shownPicture() const;
    void setEffectJitter(Tex::Jitter jitter) { jitter_ = std::move(jitter); }

    // Replaceable for tests: questions, messages, file choosers.
    std::function<bool(const QString&)> askYesNo;
    std::function<void(const QString&)> showError;
    std::function<void(const QString&)> inform;
    std::function<QString(const QString& start)> chooseOpenFile;
    std::function<QString(const QString& suggested)> chooseSaveFile;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString text(int line) const;
    Tex::DecodeOptions decodeOptions() const;
    Tex::SaveOptions saveOptions() const;
    void showFile(const Tex::Picture& picture);
    void DrawLabelsOfFile();
    void DrawLabelsOfMipMap(int level);
    void showReadout(int x, int y);
    void slideTick();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void chooseColour(QToolButton* button, QColor* colour);

    QString applicationFolder_;
    Tex::Picture actual_;
    int shownLevel_ = 0;
    Tex::Jitter jitter_ = Tex::defaultJitter();

    PictureView* view_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QRadioButton* showOnly_ = nullptr;
    QRadioButton* automatic_ = nullptr;
    QComboBox* toFormat_ = nullptr;
    QComboBox* texType_ = nullptr;
    QComboBox* mipMaps_ = nullptr;
    QCheckBox* alphaColor_ = nullptr;
    QCheckBox* addC_ = nullptr;
    QCheckBox* readAlpha_ = nullptr;
    QCheckBox* stretched_ = nullptr;
    QCheckBox* draw_ = nullptr;
    QCheckBox* effects_ = nullptr;
    QComboBox* effect_ = nullptr;
    QSpinBox* brushSize_ = nullptr;
    QToolButton* alphaColorButton_ = nullptr;
    QToolButton* readAlphaButton_ = nullptr;
    QToolButton* drawColorButton_ = nullptr;
    QColor alphaColour_ = QColor(255, 0, 255);
    QColor readAlphaColour_ = QColor(255, 0, 255);
    QColor drawColour_ = QColor(0, 0, 0);
    QPushButton* export_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QLabel* mipMapsLabel_ = nullptr;
    QLabel* readout_ = nullptr;
    QWidget* levelPanel_ = nullptr;
    QToolButton* levelSlide_ = nullptr;
    QList<QToolButton*> levelButtons_;
    QTimer slideTimer_;
    int slideDirection_ = 0;  // +1 opening, -1 closing, 0 resting
    QTimer slideStay_;
    QFrame* conversionPanel_ = nullptr;
    QLabel* conversionLabel_ = nullptr;
    QLabel* failureNote_ = nullptr;
    QProgressBar* conversionProgress_ = nullptr;
};

using TForm29 = TexConverterWindow;
