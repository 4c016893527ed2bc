/*
 * Exercises the picture converter end to end in temporary folders. Each test writes pictures with
 * SavePicture and reads them back with OpenPicture or convertFiles, then checks pixels, TEX
 * headers, output names and batch reports. Test pictures come from small generators: checker gives
 * block-aligned squares and gradientPicture gives smooth ramps, while psnr measures how far a DXT
 * round trip strays from libsquish. The last two tests call the effect functions directly on
 * single pixels and small images, with a fixed jitter so that random changes are predictable.
 */
#include "VdfsTestArchive.h"
#include "gamedata/tex/Targa.h"
#include "gamedata/tex/TexConverter.h"
#include "gamedata/tex/TexEffects.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numeric>

#include <squish.h>

#include <cmath>
#include <vector>

using namespace Tex;

namespace {

// Alternates black and white in 4 x 4 squares aligned to multiples of four; e.g. pixel (5, 1)
// gives 5/4 + 1/4 = 1, odd, so white. Each DXT 4 x 4 block is then a single colour, which lets the
// DXT1 round trip below compare equal.
QImage checker(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

}  // namespace

TEST(TexConverter, TexNamesGetMinusCBeforeTheExtension)
{
    // The -C goes before the last extension of the file name; a dot in a folder name, as in b.c,
    // is not taken as an extension, so there the suffix is appended at the end.
    EXPECT_EQ(texOutputPath("/a/b/WALL.TEX", true), QString("/a/b/WALL-C.TEX"));
    EXPECT_EQ(texOutputPath("/a/b.c/WALL", true), QString("/a/b.c/WALL-C"));
    // With the flag false the path comes back unchanged.
    EXPECT_EQ(texOutputPath("/a/b/WALL.TEX", false), QString("/a/b/WALL.TEX"));
}

TEST(TexConverter, ConvertsBetweenEveryFormatByExtension)
{
    QTemporaryDir dir;
    const QImage source = checker(16, 8);
    SaveOptions options;
    options.addC = true;
    // addC is set for the TGA save too, yet only the TEX name gets the suffix, as the later
    // OpenPicture of X.tga and the check on X-C.TEX show.
    auto tga = SavePicture(source, dir.filePath("X.tga"), options);
    ASSERT_TRUE(tga.ok()) << tga.error.toStdString();

    // X.tga converted to TEX with "Add -C" is written as X-C.TEX.
    auto opened = OpenPicture(dir.filePath("X.tga"));
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.value.FILETYPE, FileType::Picture);
    // The returned value is the path actually written, which differs from the requested one when
    // the suffix is added.
    auto tex = SavePicture(opened.value.image, dir.filePath("X.TEX"), options);
    ASSERT_TRUE(tex.ok()) << tex.error.toStdString();
    EXPECT_EQ(tex.value, dir.filePath("X-C.TEX"));

    auto back = OpenPicture(tex.value);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.value.FILETYPE, FileType::Tex);
    ASSERT_TRUE(back.value.tex.has_value());
    // With no format chosen in the options the TEX is written as DXT1.
    EXPECT_EQ(back.value.tex->header.INFO.FORMAT, quint32(ZTEXFMT_DXT1));
    // The checker survives DXT1 unchanged, so the decoded picture equals the source once both are
    // in ARGB32.
    EXPECT_EQ(back.value.image, source.convertToFormat(QImage::Format_ARGB32));

    // Lossless formats must give back the exact checker; the comparison is made in RGB32, the
    // source's own format.
    for (const char* ext : {".png", ".bmp", ".tga"}) {
        const QString path = dir.filePath(QString("Y") + ext);
        ASSERT_TRUE(SavePicture(back.value.image, path).ok()) << ext;
        auto again = OpenPicture(path);
        ASSERT_TRUE(again.ok()) << ext << ": " << again.error.toStdString();
        EXPECT_EQ(again.value.image.convertToFormat(QImage::Format_RGB32), source) << ext;
    }
    // JPEG is lossy, so only the size is checked.
    auto jpg = SavePicture(back.value.image, dir.filePath("Y.jpg"));
    ASSERT_TRUE(jpg.ok()) << jpg.error.toStdString();
    auto jpgBack = OpenPicture(dir.filePath("Y.jpg"));
    ASSERT_TRUE(jpgBack.ok()) << jpgBack.error.toStdString();
    EXPECT_EQ(jpgBack.value.image.size(), source.size());

    // An extension with no known writer makes the save fail.
    EXPECT_FALSE(SavePicture(source, dir.filePath("Z.xyz")).ok());
}

namespace {

// Peak signal-to-noise ratio of the colour channels of `b` against `a`, in dB.
double psnr(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    }
    // Mean squared error over the three channels of every pixel; identical pictures give 0 here
    // and an infinite result below, and b must be at least as large as a.
    const double mse = sum / (3.0 * a.width() * a.height());
    // E.g. an error of 65.025 gives 10 * log10(65025 / 65.025) = 10 * log10(1000) = 30 dB.
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Smooth ramps in three directions with a little texture on top: what DXT end-point choice is judged on.
QImage gradientPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Red follows x, green follows y and blue follows x + y with its low three bits flipped by (x
    // * y) & 7, since ^ binds after the division; at (63, 63) of a 64 x 64 picture blue is 255 ^ 1
    // = 254. w and h must both exceed 1 or the ramps divide by zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2) ^ ((x * y) & 7)));
    return image;
}

}  // namespace

TEST(TexConverter, BestQualityMatchesLibsquishFromPngToPng)
{
    QTemporaryDir dir;
    // 64 x 64 is a whole number of 4 x 4 blocks, 256 in all.
    const QImage source = gradientPicture(64, 64);
    ASSERT_TRUE(SavePicture(source, dir.filePath("ramp.png")).ok());
    auto png = OpenPicture(dir.filePath("ramp.png"));
    ASSERT_TRUE(png.ok());

    // libsquish alone, over the whole picture.
    std::vector<squish::u8> rgba;
    // Packs the source as RGBA bytes with opaque alpha, the layout libsquish reads.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int v : {qRed(source.pixel(x, y)), qGreen(source.pixel(x, y)), qBlue(source.pixel(x, y)), 255})
                rgba.push_back(squish::u8(v));
    // Cluster fit is libsquish's higher-quality DXT1 end-point search, the reference that Best is
    // measured against.
    const int flags = squish::kDxt1 | squish::kColourClusterFit;
    // DXT1 needs 8 bytes per 4 x 4 block: 256 blocks make 2048 bytes here.
    std::vector<squish::u8> blocks(size_t(squish::GetStorageRequirements(64, 64, flags)));
    squish::CompressImage(rgba.data(), 64, 64, blocks.data(), flags);
    std::vector<squish::u8> back(rgba.size());
    squish::DecompressImage(back.data(), 64, 64, blocks.data(), flags);
    QImage squishPicture(64, 64, QImage::Format_RGB32);
    // Index i is row-major: i % 64 is x and i / 64 is y, with four bytes per pixel.
    for (int i = 0; i < 64 * 64; ++i)
        squishPicture.setPixel(i % 64, i / 64, qRgb(back[4 * i], back[4 * i + 1], back[4 * i + 2]));
    const double squishPsnr = psnr(source, squishPicture);

    double fastPsnr = 0, bestPsnr = 0;
    // Each quality goes PNG to TEX to PNG; PNG is lossless, so the measured loss comes from the
    // DXT encoding alone.
    for (Quality quality : {Quality::Fast, Quality::Best}) {
        SaveOptions options;
        // addC is off so the files stay best.tex and fast.tex for the OpenPicture that follows.
        options.addC = false;
        options.tex.quality = quality;
        const QString name = quality == Quality::Best ? "best" : "fast";
        ASSERT_TRUE(SavePicture(png.value.image, dir.filePath(name + ".tex"), options).ok());
        auto tex = OpenPicture(dir.filePath(name + ".tex"));
        ASSERT_TRUE(tex.ok()) << tex.error.toStdString();
        ASSERT_TRUE(SavePicture(tex.value.image, dir.filePath(name + ".png")).ok());
        auto again = OpenPicture(dir.filePath(name + ".png"));
        ASSERT_TRUE(again.ok());
        (quality == Quality::Best ? bestPsnr : fastPsnr) = psnr(source, again.value.image);
    }
    // Best must land within 1 dB of libsquish and beat Fast; the fast figure is printed on
    // failure.
    EXPECT_NEAR(bestPsnr, squishPsnr, 1.0) << "fast " << fastPsnr;
    EXPECT_GT(bestPsnr, fastPsnr);
}

TEST(TexConverter, ATransparentPngKeepsItsAlphaInTheFormatsThatCarryIt)
{
    QTemporaryDir dir;
    // Only the top row is fully transparent; every other pixel has the same colour but is opaque.
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(qRgba(200, 100, 50, 255));
    for (int x = 0; x < 8; ++x)
        image.setPixel(x, 0, qRgba(200, 100, 50, 0));
    ASSERT_TRUE(SavePicture(image, dir.filePath("leaf.png")).ok());
    auto png = OpenPicture(dir.filePath("leaf.png"));
    ASSERT_TRUE(png.ok());
    // All three formats store alpha; rows 0 and 1 share one 4 x 4 block, so DXT3 must keep alpha
    // per pixel within a block.
    for (TTexFormat format : {ZTEXFMT_A8B8G8R8, ZTEXFMT_A4R4G4B4, ZTEXFMT_DXT3}) {
        SaveOptions options;
        options.tex.format = format;
        auto written = SavePicture(png.value.image, dir.filePath("leaf.tex"), options);
        ASSERT_TRUE(written.ok()) << written.error.toStdString();
        auto tex = OpenPicture(written.value);
        ASSERT_TRUE(tex.ok());
        // Column 3 of the top row must stay transparent and the pixel below it opaque.
        EXPECT_EQ(qAlpha(tex.value.image.pixel(3, 0)), 0) << int(format);
        EXPECT_EQ(qAlpha(tex.value.image.pixel(3, 1)), 255) << int(format);
    }
}

TEST(TexConverter, BatchConversionNamesPicturesThatAreNotMultiplesOfFour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SavePicture(checker(8, 8), dir.filePath("GOOD.png")).ok());
    // 250 is not a multiple of 4, so WIDE.png is refused.
    ASSERT_TRUE(SavePicture(checker(250, 256), dir.filePath("WIDE.png")).ok());
    ASSERT_TRUE(SavePicture(checker(4, 4), dir.filePath("SMALL.bmp")).ok());
    QFile broken(dir.filePath("BROKEN.tga"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // BROKEN.tga has a picture extension but no picture data.
    broken.write("not a picture");
    broken.close();

    SaveOptions options;
    // Nine levels are asked for, yet the 4 x 4 SMALL picture ends with one level, as checked at
    // the end.
    options.tex.mipMaps = 9;
    std::vector<int> done;
    const QStringList files = {dir.filePath("GOOD.png"), dir.filePath("WIDE.png"), dir.filePath("BROKEN.tga"),
                               dir.filePath("SMALL.bmp")};
    const BatchReport report =
        convertFiles(files, ".TEX", options, [&](int d, int total, QStringView) { done.push_back(d * 10 + total); });
    EXPECT_EQ(report.converted, 2);
    // Both WIDE and BROKEN fail, but failureNote names only the picture refused for its size.
    EXPECT_EQ(report.failures.size(), 2);
    EXPECT_EQ(report.failureNote, QString("WIDE.png"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("GOOD-C.TEX")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("SMALL-C.TEX")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("WIDE-C.TEX")));
    // Total is 4 every time and done runs 0 through 4: one call before the first file and one
    // after each file.
    EXPECT_EQ(done, (std::vector<int>{4, 14, 24, 34, 44}));
    auto small = OpenPicture(dir.filePath("SMALL-C.TEX"));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.value.tex->levels.size(), 1u);
}

TEST(TexConverter, BatchNeverConvertsAPictureOntoItselfNorOverTheSource)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SavePicture(checker(8, 8), dir.filePath("X.tga")).ok());
    ASSERT_TRUE(SavePicture(checker(8, 8), dir.filePath("Y.png")).ok());
    ASSERT_TRUE(SavePicture(checker(8, 8), dir.filePath("Z.TEX"), SaveOptions{{}, true}).ok());  // Z-C.TEX
    QFile pngBefore(dir.filePath("Y.png"));
    ASSERT_TRUE(pngBefore.open(QIODevice::ReadOnly));
    const QByteArray png = pngBefore.readAll();
    pngBefore.close();

    // Each row converts one file alone; an empty target means the batch must refuse it as a
    // conversion onto itself.
    const struct {
        const char* source;
        const char* toExt;
        const char* target;  // empty: nothing is written
    } rows[] = {
        {"X.tga", ".TEX", "X-C.TEX"}, {"Y.png", ".PNG", ""},          {"Y.png", ".png", ""},
        {"Z-C.TEX", ".TEX", ""},      {"Z-C.TEX", ".TGA", "Z-C.TGA"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.source) + " -> " + row.toExt);
        // Default options add -C only for a TEX target here: X.tga becomes X-C.TEX, while Z-C.TEX
        // to .TGA keeps its name.
        const BatchReport report = convertFiles({dir.filePath(row.source)}, row.toExt, SaveOptions{});
        // A first character other than NUL means a target is named.
        if (*row.target) {
            EXPECT_EQ(report.written, QStringList{dir.filePath(row.target)});
            EXPECT_TRUE(report.failures.isEmpty());
        } else {
            // Y.png is refused for .PNG as well as for .png, so the extension check ignores case;
            // Z-C.TEX to .TEX is refused rather than written as Z-C-C.TEX.
            EXPECT_EQ(report.converted, 0);
            ASSERT_EQ(report.failures.size(), 1);
            EXPECT_TRUE(report.failures[0].contains("not converted onto itself"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Z-C-C.TEX")));
    QFile pngAfter(dir.filePath("Y.png"));
    ASSERT_TRUE(pngAfter.open(QIODevice::ReadOnly));
    // The refused conversions left the source bytes untouched.
    EXPECT_EQ(pngAfter.readAll(), png);

    // Without replacing, a target that exists stays as it is and is named.
    const QDateTime stamp = QFileInfo(dir.filePath("X-C.TEX")).lastModified();
    BatchOptions keep;
    keep.replaceExisting = false;
    const BatchReport kept =
        convertFiles({dir.filePath("X.tga"), dir.filePath("Y.png")}, ".TEX", SaveOptions{}, {}, keep);
    // The existing target is reported in exists and skipped, while the new Y-C.TEX is written.
    EXPECT_EQ(kept.exists, QStringList{dir.filePath("X-C.TEX")});
    EXPECT_EQ(kept.written, QStringList{dir.filePath("Y-C.TEX")});
    EXPECT_EQ(QFileInfo(dir.filePath("X-C.TEX")).lastModified(), stamp);
}

TEST(TexConverter, BatchOfManyFilesOnSeveralThreadsKeepsTheReportInFileOrder)
{
    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < 24; ++i) {
        // Two-digit numbers keep name order equal to numeric order, which the checks on
        // picturesOfFolder and on the report's order rely on.
        const QString name = dir.filePath(QStringLiteral("P%1.png").arg(i, 2, 10, QLatin1Char('0')));
        // Every fifth picture cannot become a TEX.
        ASSERT_TRUE(SavePicture(i % 5 == 0 ? checker(6, 8) : checker(16, 16), name).ok());
        files << name;
    }
    // picturesOfFolder must list the folder's pictures sorted by name.
    EXPECT_EQ(picturesOfFolder(dir.path()), files);
    BatchOptions batch;
    // The batch runs on four threads, yet the report and the progress calls must still come out in
    // file order.
    batch.threads = 4;
    std::vector<int> done;
    const BatchReport report = convertFiles(
        files, ".TEX", SaveOptions{}, [&](int d, int, QStringView) { done.push_back(d); }, batch);
    // 24 files less the five refused leave 19.
    EXPECT_EQ(report.converted, 19);
    EXPECT_EQ(report.failureNote, QString("P00.png,P05.png,P10.png,P15.png,P20.png"));
    ASSERT_EQ(report.written.size(), 19);
    EXPECT_EQ(report.written.first(), dir.filePath("P01-C.TEX"));
    EXPECT_EQ(report.written.last(), dir.filePath("P23-C.TEX"));
    // Progress must run from 0 to 24, once each and in order: 25 calls for 24 files.
    std::vector<int> expected(25);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(done, expected);
}

TEST(TexConverter, OpensAPictureStoredInsideAnArchive)
{
    QTemporaryDir dir;
    // Targa::write builds the TGA bytes in memory, so the archive holds a real picture.
    const QByteArray tga = Targa::write(checker(4, 4));
    const QByteArray archive = VdfsTest::build({{"README.TXT", 0, "hello"}, {"WALL.TGA", VdfsTest::Last, tga}});
    QFile f(dir.filePath("a.vdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(archive);
    f.close();
    // Offset at which this test expects WALL.TGA's bytes to start inside the archive built above.
    const quint32 offset = quint32(296 + 2 * 80 + 5);
    auto pic = OpenPictureFromOffset(dir.filePath("a.vdf"), "WALL.TGA", quint32(tga.size()), offset);
    ASSERT_TRUE(pic.ok()) << pic.error.toStdString();
    EXPECT_EQ(pic.value.image, checker(4, 4));
    // A size reaching past the end of the archive makes the open fail.
    EXPECT_FALSE(OpenPictureFromOffset(dir.filePath("a.vdf"), "WALL.TGA", 0xFFFFFFFF, offset).ok());
}

TEST(TexConverter, ExportListsHeaderAndEveryByteOfEachLevel)
{
    TexFile tex;
    tex.header.INFO = {ZTEXFMT_R5G6B5, 2, 2, 2, 2, 2, 0};
    // Levels are listed in the order given; the second one holds the bytes 0 and 9.
    tex.levels = {{2, 2, QByteArray("\x01\x02\x03\x04\x05\x06\x07\xFF", 8)}, {1, 1, QByteArray("\x00\x09", 2)}};
    // Lines end in CRLF and levels are numbered from 1. Each byte is printed as an unsigned
    // decimal followed by a space, so 0xFF shows as 255, and the format line shows 8, the value of
    // ZTEXFMT_R5G6B5.
    const QByteArray expected =
        "\r\n\r\nFile: C:\\T.TEX\r\nTEX Format: 8\r\nMipMapCount: 2\r\nWidth: 2\r\nHeight: 2\r\n\r\n\r\n"
        "MipMap 1:\r\nWidth: 2\r\nHeight: 2\r\nData Length: 8 bytes\r\n\r\nData:\r\n1 2 3 4 5 6 7 255 \r\n\r\n"
        "MipMap 2:\r\nWidth: 1\r\nHeight: 1\r\nData Length: 2 bytes\r\n\r\nData:\r\n0 9 \r\n\r\n";
    EXPECT_EQ(texExport(tex, "C:\\T.TEX"), expected);
}

TEST(TexEffects, EachEffectChangesThePixelAsListed)
{
    struct Case {
        Effect effect;
        QRgb in, out;
    };
    // Every channel is distinct and alpha is 77, so each case shows which channel moved and that
    // alpha is kept.
    const QRgb p = qRgba(100, 251, 3, 77);
    // Invert gives 255 - 100 = 155, and black and white uses the mean, (100 + 251 + 3) / 3 = 118.
    // Lighten, darken and the single-channel steps move by 4 and clamp, so 251 + 4 stops at 255
    // and 3 - 4 at 0.
    const Case cases[] = {
        {Effect::InvertColors, p, qRgba(155, 4, 252, 77)},
        {Effect::KillRed, p, qRgba(0, 251, 3, 77)},
        {Effect::KillGreen, p, qRgba(100, 0, 3, 77)},
        {Effect::KillBlue, p, qRgba(100, 251, 0, 77)},
        {Effect::MaximizeRed, p, qRgba(255, 251, 3, 77)},
        {Effect::MaximizeGreen, p, qRgba(100, 255, 3, 77)},
        {Effect::MaximizeBlue, p, qRgba(100, 251, 255, 77)},
        {Effect::BlackAndWhite, p, qRgba(118, 118, 118, 77)},
        {Effect::LightenABit, p, qRgba(104, 255, 7, 77)},
        {Effect::LightenABit, qRgb(250, 250, 250), qRgb(254, 254, 254)},
        {Effect::DarkenABit, p, qRgba(96, 247, 0, 77)},
        {Effect::DarkenABit, qRgb(5, 5, 5), qRgb(1, 1, 1)},
        {Effect::IncreaseRed, p, qRgba(104, 251, 3, 77)},
        {Effect::IncreaseGreen, p, qRgba(100, 255, 3, 77)},
        {Effect::IncreaseBlue, p, qRgba(100, 251, 7, 77)},
        {Effect::DecreaseRed, p, qRgba(96, 251, 3, 77)},
        {Effect::DecreaseGreen, p, qRgba(100, 247, 3, 77)},
        {Effect::DecreaseBlue, p, qRgba(100, 251, 0, 77)},
        {Effect::ChangeColorsRandomlyABit, qRgb(254, 1, 100), qRgb(255, 0, 103)},
    };
    // The jitter alternates +3 and -3, starting with +3: for (254, 1, 100) red gets +3 and is held
    // at 255, green gets -3 and is held at 0, and blue gets +3 to reach 103.
    const Jitter plusMinus = [n = 0]() mutable { return (n++ % 2) ? -3 : 3; };
    for (const Case& c : cases) {
        Jitter j = plusMinus;
        EXPECT_EQ(ChangeMyColor(c.in, c.effect, j), c.out) << effectName(c.effect).toStdString();
    }
    Effect e;
    // The lowercase spelling is matched to MaximizeBlue.
    ASSERT_TRUE(effectFromName("maximaze blue", &e));
    EXPECT_EQ(e, Effect::MaximizeBlue);
}

TEST(TexEffects, TheBrushPaintsAClippedSquare)
{
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    paintSquare(image, 0, 0, 3, qRgb(255, 0, 0));  // from -1 to 1: clipped to 0..1
    int painted = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            painted += image.pixel(x, y) == qRgb(255, 0, 0);
    // The clipped square leaves 2 x 2 = 4 painted pixels.
    EXPECT_EQ(painted, 4);
    paintSquare(image, 4, 4, 4, Effect::InvertColors);  // from 2 to 5
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
    // (1, 5) lies left of the square and stays black.
    EXPECT_EQ(image.pixel(1, 5), qRgb(0, 0, 0));
    // KillGreen acts on the whole picture: inverted white becomes magenta, and the red corner,
    // outside the inverted square, has no green to lose.
    applyEffect(image, Effect::KillGreen);
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}
