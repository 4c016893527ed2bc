#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include <functional>

// The converter's pixel effects and its square brush.
namespace Tex {

enum class Effect {
    InvertColors,
    KillRed,
    KillGreen,
    KillBlue,
    MaximizeRed,
    MaximizeGreen,
    MaximizeBlue,
    BlackAndWhite,
    LightenABit,
    DarkenABit,
    IncreaseRed,
    IncreaseGreen,
    IncreaseBlue,
    DecreaseRed,
    DecreaseGreen,
    DecreaseBlue,
    ChangeColorsRandomlyABit,
};

// The captions of the effect list, in the order of Effect.
QString effectName(Effect effect);
bool effectFromName(const QString& name, Effect* effect);

// A random whole number from -3 to 3 for the random effect; tests pass a fixed one.
using Jitter = std::function<int()>;
Jitter defaultJitter();

// ChangeMyColor: the effect on one pixel's red, green and blue; alpha stays.
QRgb ChangeMyColor(QRgb pixel, Effect effect, const Jitter& jitter = defaultJitter());
// "Apply": every pixel of the picture.
void applyEffect(QImage& picture, Effect effect, const Jitter& jitter = defaultJitter());
// The brush: a square of `size` pixels centred on (x, y), clipped to the picture, painted with a colour
// or an effect.
void paintSquare(QImage& picture, int x, int y, int size, QRgb colour);
void paintSquare(QImage& picture, int x, int y, int size, Effect effect, const Jitter& jitter = defaultJitter());

}  // namespace Tex
