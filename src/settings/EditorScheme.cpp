/*
 * Turns the editor look into one value and back: fromSettings and applyTo copy it between the
 * settings record and an EditorScheme, exportText and importText carry it as eleven lines of text,
 * and stylePreset builds one from the kPresets table. Colours in a preset that stand for system
 * colours are swapped for the colours passed in, and contrastRatio decides whether those stay or
 * give way to black or white. The two default functions copy halves of style 1 into an existing
 * scheme.
 */
#include "settings/EditorScheme.h"

#include <algorithm>
#include <cmath>

namespace {

// Colours below are written BBGGRR, as the settings file stores them.
struct Preset {
    const char* caption;
    TColor background, text;
    const char* font;
    TColor comments, constants, keywords, numbers, objects, strings, symbols;
};

constexpr TColor kFrame = 0xFF000001;    // stands for the system colour of window frames
constexpr TColor kDesktop = 0xFF000002;  // stands for the system colour of the desktop

// Indexed by style number, so entry k is the k-th entry of the Style list; entry 0 only supplies a
// caption, since stylePreset refuses style 0.
constexpr Preset kPresets[kStyleCount] = {
    {"0 - none", 0, 0, "", 0, 0, 0, 0, 0, 0, 0},
    {"1 - Default Standard Mervalind", 0x2F2F2F, 0xFFFFFF, "DejaVu Sans Mono", 0x2974CF, 0x266B77, 0x1B8F3A, 0x00DBDB,
     0x019693, 0x2974CF, 0x23E2D5},
    {"2 - Dark Blue Depth", 0x2D2015, 0xFDFFFF, "DejaVu Sans Mono", 0x0048DF, 0x367C75, 0x1D8F3D, 0x00DFDF, 0x01817D,
     0x015CCD, 0x23E2D5},
    {"3 - Blue At Night", 0x070707, 0xFDFFFF, "DejaVu Sans Mono", 0xC0B4BA, 0x02A8B0, 0xE8ED07, 0xC700DD, 0xA87E02,
     0x15ACB9, 0xFABE0C},
    {"4 - Hell On Earth", 0x110D09, 0xF9FFFF, "DejaVu Sans Mono", 0xD96CA8, 0xAE9104, 0x6502EA, 0x5BFFFF, 0x04C66A,
     0x05A05F, 0xAD71C1},
    {"5 - Long Fields of Grain", 0x2D2D2D, 0x66FFFF, "DejaVu Sans Mono", 0xC7C77E, 0xE0BA05, 0xC9EAED, 0xF4F863,
     0xC59F89, 0xB862D5, 0x39F9F4},
    {"6 - Basic Elements", 0x3F2403, 0xFFFFFF, "DejaVu Sans Mono", 0xF4A964, 0xC6A404, 0x479ECD, 0x74F169, 0xD1B5A3,
     0x6DFEF7, 0x8AA3EC},
    {"7 - Old Classical", 0x812803, 0x11F9FF, "DejaVu Sans Mono", 0xA9ADAF, 0xBCBFC2, 0xFAFDFE, 0xFE34E4, 0x22FFFF,
     0x04BB16, 0xE6EBFB},
    {"8 - White Storm", 0xFFFFFF, kFrame, "Courier New", 0x008000, 0x366738, kDesktop, 0x808000, kFrame, 0x008080,
     0x008080},
};

}  // namespace

EditorScheme EditorScheme::fromSettings(const TSettings& s)
{
    EditorScheme e;
    e.background = s.COLORBACKGROUND;
    e.text = s.COLORTEXT;
    e.fontName = s.FONTNAME;
    // The size is held as text so the window can show what was typed; coming from the settings it
    // is always a plain number such as "10".
    e.fontSize = QString::number(s.FONTSIZE);
    e.hight = s.HIGHT;
    return e;
}

bool EditorScheme::applyTo(TSettings& s) const
{
    s.COLORBACKGROUND = background;
    s.COLORTEXT = text;
    if (!fontName.isEmpty())
        s.FONTNAME = fontName;
    if (!fontSize.isEmpty()) {
        bool ok = false;
        // Surrounding spaces are allowed: " 12 " stores 12, while "0", "-3" or "12pt" return
        // false.
        const int size = fontSize.trimmed().toInt(&ok);
        if (!ok || size <= 0)
            return false;
        s.FONTSIZE = size;
    }
    s.HIGHT = hight;
    return true;
}

QString EditorScheme::exportText() const
{
    const QStringList lines{colorToString(background),
                            colorToString(text),
                            fontName,
                            fontSize,
                            colorToString(hight.COMMENTS),
                            colorToString(hight.CONSTANTS),
                            colorToString(hight.KEYWORDS),
                            colorToString(hight.NUMBERS),
                            colorToString(hight.OBJECTS),
                            colorToString(hight.STRINGS),
                            colorToString(hight.SYMBOLS)};
    // CR LF goes between lines and none after the last, so eleven lines come out; importText
    // accepts bare LF as well.
    return lines.join(QStringLiteral("\r\n"));
}

int EditorScheme::importText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = t.split(u'\n');
    auto color = [&](int i, TColor& field) {
        TColor c = 0;
        // A missing line or an unreadable colour fails without touching the field.
        if (i >= lines.size() || !colorFromString(lines[i].trimmed(), c))
            return false;
        field = c;
        return true;
    };
    if (!color(0, background))
        return 1;
    if (!color(1, this->text))
        return 2;
    if (lines.size() <= 3)
        return int(lines.size()) + 1;
    fontName = lines[2];
    fontSize = lines[3];
    TColor* hs[] = {&hight.COMMENTS, &hight.CONSTANTS, &hight.KEYWORDS, &hight.NUMBERS,
                    &hight.OBJECTS,  &hight.STRINGS,   &hight.SYMBOLS};
    for (int i = 0; i < 7; ++i)
        if (!color(4 + i, *hs[i]))
            return 5 + i;
    return 0;
}

double contrastRatio(TColor a, TColor b)
{
    const auto luminance = [](TColor c) {
        const auto channel = [](unsigned v) {
            const double x = v / 255.0;
            // The sRGB conversion of one channel to linear light, as the relative-luminance
            // formula uses it.
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        // The low byte is red in BBGGRR, so it takes the red weight 0.2126 and the high byte the
        // blue weight.
        return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) + 0.0722 * channel((c >> 16) & 0xFF);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 added to both keeps black from dividing by zero: black against white gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString styleCaption(int style)
{
    return (style >= 0 && style < kStyleCount) ? QString::fromLatin1(kPresets[style].caption) : QString();
}

std::optional<EditorScheme> stylePreset(int style, TColor frameColor, TColor desktopColor)
{
    if (style <= 0 || style >= kStyleCount)
        return std::nullopt;
    const Preset& p = kPresets[style];
    // The background itself is never contrast-checked; only the other colours are measured against
    // it.
    const TColor background = p.background == kFrame     ? frameColor
                              : p.background == kDesktop ? desktopColor
                                                         : p.background;
    auto resolve = [&](TColor c) {
        if (c != kFrame && c != kDesktop)
            return c;
        const TColor system = c == kFrame ? frameColor : desktopColor;
        if (contrastRatio(system, background) >= kMinimumContrast)
            return system;
        // Picks whichever of black and white reads better: on a white background black gives 21
        // and white 1, so black.
        return contrastRatio(0x00000000, background) >= contrastRatio(0x00FFFFFF, background) ? TColor(0x00000000)
                                                                                              : TColor(0x00FFFFFF);
    };
    EditorScheme e;
    e.background = background;
    e.text = resolve(p.text);
    e.fontName = QString::fromLatin1(p.font);
    e.fontSize = QStringLiteral("10");
    e.hight = {resolve(p.comments), resolve(p.constants), resolve(p.keywords), resolve(p.numbers),
               resolve(p.objects),  resolve(p.strings),   resolve(p.symbols)};
    return e;
}

void defaultEnvironment(EditorScheme& scheme)
{
    // Style 1 is always in range, so the optional always holds a value.
    const EditorScheme d = *stylePreset(1);
    scheme.background = d.background;
    scheme.text = d.text;
    scheme.fontName = d.fontName;
    scheme.fontSize = d.fontSize;
}

// Only the seven highlight colours; background, text and font stay as they are.
void defaultHighlights(EditorScheme& scheme)
{
    scheme.hight = stylePreset(1)->hight;
}
