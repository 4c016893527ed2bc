#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The look of the editors as one value: what the Editor Settings window edits, its style presets and the
// 11-line text it exports and imports.
struct EditorScheme {
    TColor background = 0x002F2F2F;
    TColor text = 0x00FFFFFF;
    QString fontName = QStringLiteral("DejaVu Sans Mono");
    QString fontSize = QStringLiteral("10");  // kept as typed; empty keeps the stored size
    THight hight;

    static EditorScheme fromSettings(const TSettings& s);
    // "Use": writes the scheme into the settings (an empty font name or size keeps the stored one). A size
    // that is not a whole number stops after the colours and the font name: false, and the highlight colours
    // are left as they were.
    bool applyTo(TSettings& s) const;

    // Background, text, font name, font size, then the seven highlight colours, one per line.
    QString exportText() const;
    // Reads the 11 lines of an exported text in order. It stops at a missing line or a colour it cannot
    // read, returning that line's number (1-based); what was read before stays. 0 when all went in.
    int importText(const QString& text);
};

// The contrast of two colours (BBGGRR) as the ratio of their relative luminances, from 1 (the same) to 21
// (black on white).
double contrastRatio(TColor a, TColor b);
// The smallest contrast any colour of a style keeps against its background: below it a kind of token would
// be as good as invisible.
constexpr double kMinimumContrast = 1.5;

// The "Style" list: 0 changes nothing, 1 is the two "Default" buttons, 2 to 8 are fixed schemes.
constexpr int kStyleCount = 9;
QString styleCaption(int style);
// The scheme of a style; `frameColor` and `desktopColor` stand for the system colours style 8 uses. A system
// colour that would be unreadable on the style's background (the light desktop colour of many themes on its
// white) gives way to black or white, whichever reads better.
std::optional<EditorScheme> stylePreset(int style, TColor frameColor = 0x00000000, TColor desktopColor = 0x00000000);
// The upper and the lower "Default" button.
void defaultEnvironment(EditorScheme& scheme);
void defaultHighlights(EditorScheme& scheme);
