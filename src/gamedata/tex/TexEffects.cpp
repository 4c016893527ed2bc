/*
 * Pixel effects and the square brush. ChangeMyColor maps one pixel's red, green and blue by an
 * Effect. forSquare walks a clipped square of a 32-bit picture. applyEffect and both paintSquare
 * overloads convert the picture to ARGB32 when needed, then run forSquare with ChangeMyColor or a
 * fixed colour. The random effect takes its offsets from a Jitter, so tests can pass a fixed one.
 */
#include "gamedata/tex/TexEffects.h"

#include <QRandomGenerator>

#include <algorithm>

namespace Tex {

namespace {

// Indexed by int(Effect), so the order must match the enum. effectFromName compares against these
// same strings, so changing a caption changes which names it accepts.
const char* const names[] = {"Invert Colors",
                             "Kill Red",
                             "Kill Green",
                             "Kill Blue",
                             "Maximize Red",
                             "Maximize Green",
                             "Maximaze Blue",
                             "Black n' White",
                             "Lighten A Bit",
                             "Darken A Bit",
                             "Increase Red",
                             "Increase Green",
                             "Increase Blue",
                             "Decrease Red",
                             "Decrease Green",
                             "Decrease Blue",
                             "Change Colors Randomly A Bit"};

// Raises a channel by 4 and saturates: 250 gives 254, and 251 or above gives 255.
int up(int c)
{
    return c > 250 ? 255 : c + 4;
}
// Lowers a channel by 4 and floors at 0: 5 gives 1, and 4 or below gives 0.
int down(int c)
{
    return c < 5 ? 0 : c - 4;
}

// Calls f on each pixel of a size x size square whose left and top edges are x - size/2 and y -
// size/2, clipped to the picture. Size 4 at x 10 covers columns 8..11, size 3 covers 9..11, and
// size 0 or an empty picture touches nothing. Reading scan lines as QRgb needs a 32-bit format, so
// every caller converts first.
template <typename F>
void forSquare(QImage& picture, int x, int y, int size, F f)
{
    const int x0 = std::max(0, x - size / 2), x1 = std::min(picture.width() - 1, x - size / 2 + size - 1);
    const int y0 = std::max(0, y - size / 2), y1 = std::min(picture.height() - 1, y - size / 2 + size - 1);
    for (int py = y0; py <= y1; ++py) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(py));
        for (int px = x0; px <= x1; ++px)
            line[px] = f(line[px]);
    }
}

}  // namespace

QString effectName(Effect effect)
{
    return QString::fromLatin1(names[int(effect)]);
}

// Case-insensitive match against the captions; the first match wins, and when nothing matches
// *effect is left unchanged.
bool effectFromName(const QString& name, Effect* effect)
{
    for (int i = 0; i < int(std::size(names)); ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            *effect = Effect(i);
            return true;
        }
    }
    return false;
}

Jitter defaultJitter()
{
    // bounded(7) yields 0..6, so the offset runs from -3 to 3.
    return [] { return int(QRandomGenerator::global()->bounded(7)) - 3; };
}

QRgb ChangeMyColor(QRgb pixel, Effect effect, const Jitter& jitter)
{
    int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    switch (effect) {
    case Effect::InvertColors:
        r = 255 - r;
        g = 255 - g;
        b = 255 - b;
        break;
    case Effect::KillRed: r = 0; break;
    case Effect::KillGreen: g = 0; break;
    case Effect::KillBlue: b = 0; break;
    case Effect::MaximizeRed: r = 255; break;
    case Effect::MaximizeGreen: g = 255; break;
    case Effect::MaximizeBlue: b = 255; break;
    // Integer mean of the three channels: (10, 20, 31) becomes 20 in each.
    case Effect::BlackAndWhite: r = g = b = (r + g + b) / 3; break;
    case Effect::LightenABit:
        r = up(r);
        g = up(g);
        b = up(b);
        break;
    case Effect::DarkenABit:
        r = down(r);
        g = down(g);
        b = down(b);
        break;
    case Effect::IncreaseRed: r = up(r); break;
    case Effect::IncreaseGreen: g = up(g); break;
    case Effect::IncreaseBlue: b = up(b); break;
    case Effect::DecreaseRed: r = down(r); break;
    case Effect::DecreaseGreen: g = down(g); break;
    case Effect::DecreaseBlue: b = down(b); break;
    case Effect::ChangeColorsRandomlyABit:
        // Each channel draws its own jitter value and is clamped, so 254 plus 3 stays 255.
        r = std::clamp(r + jitter(), 0, 255);
        g = std::clamp(g + jitter(), 0, 255);
        b = std::clamp(b + jitter(), 0, 255);
        break;
    }
    return qRgba(r, g, b, qAlpha(pixel));
}

void applyEffect(QImage& picture, Effect effect, const Jitter& jitter)
{
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    // The square is centred on the middle with side 2 * max(w, h) + 2, so clipping makes it the
    // whole picture. For 10 x 6, x 5 and size 22 give columns 0..9 and rows 0..5.
    forSquare(picture, picture.width() / 2, picture.height() / 2, std::max(picture.width(), picture.height()) * 2 + 2,
              [&](QRgb c) { return ChangeMyColor(c, effect, jitter); });
}

void paintSquare(QImage& picture, int x, int y, int size, QRgb colour)
{
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    forSquare(picture, x, y, size, [colour](QRgb) { return colour; });
}

void paintSquare(QImage& picture, int x, int y, int size, Effect effect, const Jitter& jitter)
{
    if (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    forSquare(picture, x, y, size, [&](QRgb c) { return ChangeMyColor(c, effect, jitter); });
}

}  // namespace Tex
