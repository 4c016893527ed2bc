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

// The "Style" list: 0 changes nothing, 1 is the two "Default" buttons, 2 to 8 are fixed schemes.
constexpr int kStyleCount = 9;
QString styleCaption(int style);
// The scheme of a style; `frameColor` and `desktopColor` stand for the system colours style 8 uses.
std::optional<EditorScheme> stylePreset(int style, TColor frameColor = 0x00000000, TColor desktopColor = 0x00000000);
// The upper and the lower "Default" button.
void defaultEnvironment(EditorScheme& scheme);
void defaultHighlights(EditorScheme& scheme);
