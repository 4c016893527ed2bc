/*
 * Drives the TEX converter window as a user would, on an offscreen Qt platform. The fixture builds
 * the window over a temporary app folder with English captions, and replaces its error,
 * information and yes/no dialogs with lambdas that record their text. Tests write TEX bytes by
 * hand with texBytes, or pictures with Qt, and open them through the window. They then read
 * widgets by object name and inspect the shown picture. The recorded questions and the answer
 * field let tests check when the window asks before opening or replacing, and what it tells the
 * user.
 */
#include "gamedata/tex/TexConverterWindow.h"

#include "VdfsTestArchive.h"
#include "core/Language.h"
#include "gamedata/tex/TexFile.h"
#include "settings/Captions.h"
#include "settings/LanguageFiles.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

QApplication& app()
{
    // Falls back to the offscreen platform when none is set, so the tests need no display; an
    // existing setting is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // argc and argv are static because QApplication keeps references to them for its whole life.
    static int argc = 1;
    static char name[] = "tex_window_tests";
    static char* argv[] = {name, nullptr};
    // Creates the application only once; later fixtures reuse it.
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    // Appends v as four little-endian bytes, e.g. 8 as 08 00 00 00.
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A TEX file as the game's tools write it: header, then the levels as given (smallest first).
QByteArray texBytes(quint32 format, quint32 w, quint32 h, quint32 mipMaps, const QByteArray& levels)
{
    // After the four-byte magic come eight 32-bit values: a zero, the format, width, height, the
    // level count, width and height again, and a fixed constant; the levels follow unchanged.
    QByteArray out("ZTEX");
    for (quint32 v : {0u, format, w, h, mipMaps, w, h, 0xFF808080u})
        putU32(out, v);
    return out + levels;
}

class TexConverterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before any widget is made.
        app();
        ASSERT_TRUE(dir.isValid());
        appFolder = dir.filePath(QStringLiteral("app")) + u'/';
        ASSERT_TRUE(QDir().mkpath(appFolder + QStringLiteral("data")));
        // Loads the English lines from the data folder; a fatal load error stops the test.
        const LanguageFiles::Loaded loaded =
            LanguageFiles::load(QStringLiteral(MERVALIND_DATA_FOLDER "/"), LanguageFiles::kEnglish, {});
        ASSERT_TRUE(loaded.fatal.isEmpty()) << loaded.fatal.toStdString();
        language.setLines(loaded.lines);
        store = std::make_unique<SettingsStore>(appFolder, TVersion{4, 9, 0});
        store->SETTINGS.SETTINGSSAVED = false;
        window = std::make_unique<TexConverterWindow>(*store, captions, language, appFolder);
        // Each dialog hook is replaced by a lambda that records its text; askYesNo returns the
        // answer field, so a test sets answer before the call that asks.
        window->showError = [this](const QString& t) { errors << t; };
        window->inform = [this](const QString& t) { notes << t; };
        window->askYesNo = [this](const QString& q) {
            questions << q;
            return answer;
        };
        window->show();
        // Waiting for exposure makes the isVisible checks on child widgets meaningful.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // The QFile closes when it goes out of scope, so the bytes are on disk before the path is
        // used.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    template <typename T>
    T* child(const char* name) const
    {
        // Widgets are found by object name; a missing one fails the test here and comes back null.
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }

    // Members are destroyed in reverse order: the window goes before the store it was given by
    // reference, and the temporary folder is removed last.
    QTemporaryDir dir;
    QString appFolder;
    LanguageText language;
    CaptionRegistry captions;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TexConverterWindow> window;
    QStringList errors, notes, questions;
    // What the recorded askYesNo returns; true unless a test changes it.
    bool answer = true;
};

TEST_F(TexConverterWindowTest, ATexShowsItsLevelsAndLabels)
{
    // An 8 x 8 DXT1 texture with two levels: 8 bytes for 4 x 4, then 32 bytes for 8 x 8.
    const QString path = write("WALL-C.TEX", texBytes(10, 8, 8, 2, QByteArray(8, '\x11') + QByteArray(32, '\x22')));
    ASSERT_TRUE(window->OpenPicture(path));
    EXPECT_EQ(label("fileLabel"), QStringLiteral("File: WALL-C.TEX"));
    EXPECT_EQ(label("typeLabel"), QStringLiteral("Type: TEX (f10)"));
    EXPECT_EQ(label("widthLabel"), QStringLiteral("Width: 8"));
    // The number in brackets follows the shown level's data size: 32 bytes for 8 x 8, then 8 for 4
    // x 4 after level2 is clicked.
    EXPECT_EQ(label("mipMapsLabel"), QStringLiteral("MipMaps: 2 (32)"));
    EXPECT_TRUE(child<QToolButton>("level2")->isEnabled());
    // Only two levels exist, so the third button is disabled.
    EXPECT_FALSE(child<QToolButton>("level3")->isEnabled());
    QTest::mouseClick(child<QToolButton>("level2"), Qt::LeftButton);
    // Level 2 is the 4 x 4 level.
    EXPECT_EQ(window->shownPicture().size(), QSize(4, 4));
    EXPECT_EQ(label("widthLabel"), QStringLiteral("Width: 4"));
    EXPECT_EQ(label("mipMapsLabel"), QStringLiteral("MipMaps: 2 (8)"));
}

TEST_F(TexConverterWindowTest, MipMapsZeroIsReadAsOneLevel)
{
    // Format 8 (R5G6B5), 4 x 4, all white.
    const QString path = write("ONE.TEX", texBytes(8, 4, 4, 0, QByteArray(32, '\xFF')));
    // The header says 0 levels, yet the 32 bytes, 16 pixels at 2 bytes each, are read as one
    // level.
    ASSERT_TRUE(window->OpenPicture(path));
    EXPECT_EQ(label("mipMapsLabel"), QStringLiteral("MipMaps: 1 (32)"));
    // 0xFFFF in R5G6B5 gives full white.
    EXPECT_EQ(window->shownPicture().pixel(3, 3), qRgb(255, 255, 255));
}

TEST_F(TexConverterWindowTest, FormatSevenWithAlphaZeroShowsBlackWithReadAlpha)
{
    // A1R5G5B5: the first pixel is red without its alpha bit, the rest opaque red.
    QByteArray level;
    for (int i = 0; i < 16; ++i) {
        // 0x8000 is the alpha bit and 31 << 10 the full five-bit red field: 0xFC00 for opaque red,
        // 0x7C00 for the first pixel.
        const quint16 v = quint16((i == 0 ? 0 : 0x8000) | (31 << 10));
        // Low byte first, as little-endian.
        level.append(char(v & 0xFF)).append(char(v >> 8));
    }
    const QString path = write("GLASS.TEX", texBytes(7, 4, 4, 1, level));
    // The picture is opened again under each setting: with alpha read, the first pixel, alpha bit
    // clear, shows black; without, it shows red.
    for (bool readAlpha : {true, false}) {
        SCOPED_TRACE(readAlpha);
        child<QCheckBox>("readAlpha")->setChecked(readAlpha);
        ASSERT_TRUE(window->OpenPicture(path));
        const QRgb first = window->shownPicture().pixel(0, 0);
        EXPECT_EQ(qRed(first), readAlpha ? 0 : 255);
        EXPECT_EQ(qRed(window->shownPicture().pixel(1, 0)), 255);
    }
}

TEST_F(TexConverterWindowTest, EffectsKeepChannelsWithinRangeAndTheBrushIsClippedAtTheEdge)
{
    const QString path = dir.filePath("P.png");
    // The channels sit near both ends of the range, so steps of 4 hit the clamps.
    ASSERT_TRUE(filled(8, 8, qRgb(252, 3, 128)).save(path));
    ASSERT_TRUE(window->OpenPicture(path));
    QComboBox* effect = child<QComboBox>("effect");
    const struct {
        const char* effect;
        QRgb expected;
    } rows[] = {
        {"Lighten A Bit", qRgb(255, 7, 132)},
        {"Darken A Bit", qRgb(251, 3, 128)},
        {"Decrease Green", qRgb(251, 0, 128)},
        {"Increase Red", qRgb(255, 0, 128)},
    };
    // Effects build on each other: (252, 3, 128) lightens to 255 (held), 7, 132, then darkens to
    // 251, 3, 128; green 3 - 4 stops at 0 and red 251 + 4 = 255.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.effect);
        effect->setCurrentText(QString::fromLatin1(row.effect));
        window->applyEffect();
        // Only the colour bits are compared; alpha is masked off.
        EXPECT_EQ(window->shownPicture().pixel(5, 5) & 0xFFFFFF, row.expected & 0xFFFFFF);
    }

    // The brush at a corner paints only what lies inside the picture.
    child<QCheckBox>("draw")->setChecked(true);
    // Size 5 at (0, 0) spans -2 to 2, clipped to 0 to 2, so (2, 2) is painted black while row and
    // column 3 are left alone.
    child<QSpinBox>("brushSize")->setValue(5);
    const QRgb before = window->shownPicture().pixel(3, 3);
    window->paintAt(0, 0);
    EXPECT_EQ(window->shownPicture().pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(window->shownPicture().pixel(2, 2) & 0xFFFFFF, 0u);
    EXPECT_EQ(window->shownPicture().pixel(3, 3), before);
    EXPECT_EQ(window->shownPicture().pixel(0, 3), before);
    // "Draw" and "Effects" exclude each other.
    child<QCheckBox>("effects")->setChecked(true);
    // Checking effects clears draw.
    EXPECT_FALSE(child<QCheckBox>("draw")->isChecked());
}

TEST_F(TexConverterWindowTest, ExportWritesTexExBesideTheProgram)
{
    const QString path = write("E.TEX", texBytes(8, 4, 4, 1, QByteArray(32, '\x07')));
    ASSERT_TRUE(window->OpenPicture(path));
    // The export button stays hidden until the text view is opened.
    EXPECT_FALSE(child<QWidget>("exportButton")->isVisible());
    QTest::mouseClick(child<QWidget>("textButton"), Qt::LeftButton);
    EXPECT_TRUE(child<QWidget>("exportButton")->isVisible());
    QTest::mouseClick(child<QWidget>("exportButton"), Qt::LeftButton);
    // The user is told once, through inform.
    EXPECT_EQ(notes, QStringList{"TexEx.txt saved."});
    QFile out(appFolder + QStringLiteral("TexEx.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Splitting at LF leaves each CR on its line and an empty last item after the final line
    // break.
    const QList<QByteArray> lines = out.readAll().split('\n');
    QByteArray data;
    for (int i = 0; i < 32; ++i)
        data += "7 ";
    // The file path is written with native separators, and 32 bytes of 7 give 32 entries of "7 ".
    const QList<QByteArray> expected = {"\r",
                                        "\r",
                                        "File: " + QDir::toNativeSeparators(path).toUtf8() + "\r",
                                        "TEX Format: 8\r",
                                        "MipMapCount: 1\r",
                                        "Width: 4\r",
                                        "Height: 4\r",
                                        "\r",
                                        "\r",
                                        "MipMap 1:\r",
                                        "Width: 4\r",
                                        "Height: 4\r",
                                        "Data Length: 32 bytes\r",
                                        "\r",
                                        "Data:\r",
                                        data + "\r",
                                        "\r",
                                        ""};
    EXPECT_EQ(lines, expected);
}

TEST_F(TexConverterWindowTest, AutomaticConversionNamesRefusedPicturesAndGoesOn)
{
    const QString tga = dir.filePath("X.tga");
    // X.tga is written with Tex::SavePicture, WIDE is 250 wide and so not a multiple of 4, and
    // BROKEN.png holds only text.
    ASSERT_TRUE(Tex::SavePicture(filled(8, 8, qRgb(10, 20, 30)), tga).ok());
    ASSERT_TRUE(filled(250, 256, qRgb(1, 2, 3)).save(dir.filePath("WIDE.png")));
    const QString broken = write("BROKEN.png", "not a picture");
    child<QRadioButton>("automaticConversion")->setChecked(true);
    child<QComboBox>("toFormat")->setCurrentText(QStringLiteral(".TEX"));
    // The TEX type choice is enabled once .TEX is the target.
    EXPECT_TRUE(child<QComboBox>("texType")->isEnabled());
    // Dropping converts at once, with no question, since X-C.TEX does not exist yet.
    window->dropFiles({tga, dir.filePath("WIDE.png"), broken});

    EXPECT_TRUE(QFile::exists(dir.filePath("X-C.TEX")));
    EXPECT_FALSE(QFile::exists(dir.filePath("WIDE-C.TEX")));
    const QString note = label("failureNote");
    // The note names the size failure first, then lists the unreadable file under Not converted.
    EXPECT_TRUE(note.startsWith(QStringLiteral("Width and height must be multiples of 4! (WIDE.png).")))
        << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("Not converted:"))) << note.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("BROKEN.png"))) << note.toStdString();
    // The count is 1, followed by the elapsed time.
    EXPECT_TRUE(label("conversionLabel").startsWith(QStringLiteral("Files converted: 1 (0 min ")))
        << label("conversionLabel").toStdString();
    EXPECT_TRUE(questions.isEmpty());

    // Again: X-C.TEX exists now, and the user is asked once before it is replaced.
    answer = false;
    window->dropFiles({tga});
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(label("failureNote").contains(QStringLiteral("exists, not replaced")));
}

TEST_F(TexConverterWindowTest, APictureInsideAnArchiveIsShownWithoutWritingAFile)
{
    const QByteArray tex = texBytes(8, 4, 4, 1, QByteArray(32, '\xFF'));
    const QString archive =
        write("a.vdf", VdfsTest::build({{"README.TXT", 0, "hello"}, {"STONE-C.TEX", VdfsTest::Last, tex}}));
    const QStringList before = QDir(appFolder).entryList(QDir::Files);
    // The same offset that the converter's archive test uses for the last entry.
    ASSERT_TRUE(window->OpenPictureFromOffset(archive, "STONE-C.TEX", quint32(tex.size()), 296 + 2 * 80 + 5));
    EXPECT_EQ(label("typeLabel"), QStringLiteral("Type: TEX (f8)"));
    // Comparing the app folder before and after shows no file was added there.
    EXPECT_EQ(QDir(appFolder).entryList(QDir::Files), before);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TexConverterWindowTest, AnUnknownExtensionIsOpenedOnlyAfterTheQuestion)
{
    const QString path = dir.filePath("picture.odd");
    // PNG data saved under an extension the window does not know.
    ASSERT_TRUE(filled(4, 4, qRgb(0, 0, 255)).save(path, "PNG"));
    answer = false;
    // Answering no to the question cancels the open.
    EXPECT_FALSE(window->OpenPicture(path));
    EXPECT_EQ(questions.size(), 1);
    answer = true;
    EXPECT_TRUE(window->OpenPicture(path));
    // After yes it opens as an ordinary picture.
    EXPECT_EQ(label("typeLabel"), QStringLiteral("Type: Picture"));
}

}  // namespace
