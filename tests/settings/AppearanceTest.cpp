/*
 * Tests the editor colour schemes and the side panel's layout helpers. Numbered style presets are
 * checked against the stored defaults, for contrast against their own background, and for a text
 * export that imports back unchanged. importText and applyTo both stop at the first bad value and
 * keep what they had already set, and the tests check how far each gets. The layout part maps
 * width choices to pixels and steps a SlideOut through opening, holding and closing by calling
 * tick until its state changes.
 */
#include "settings/EditorScheme.h"
#include "settings/Layout.h"

#include <gtest/gtest.h>

TEST(EditorScheme, StyleOneIsTheDefaultsWithItsOwnNumberAndObjectColours)
{
    TSettings s;
    const auto style = stylePreset(1);
    ASSERT_TRUE(style);
    ASSERT_TRUE(style->applyTo(s));
    EXPECT_EQ(s.HIGHT.NUMBERS, 0x0000DBDBu);
    EXPECT_EQ(s.HIGHT.OBJECTS, 0x00019693u);
    EXPECT_EQ(s.COLORBACKGROUND, 0x002F2F2Fu);
    EXPECT_EQ(s.FONTNAME, "DejaVu Sans Mono");
    // Style 1 is rebuilt by hand from odd starting values; the exports only match if
    // defaultEnvironment and defaultHighlights overwrite both of these fields.
    EditorScheme both;
    both.background = 1;
    both.hight.KEYWORDS = 2;
    defaultEnvironment(both);
    defaultHighlights(both);
    EXPECT_EQ(both.exportText(), style->exportText());
    // 0 and 9 lie just outside the valid range 1..8, so both give an empty result.
    EXPECT_FALSE(stylePreset(0));
    EXPECT_FALSE(stylePreset(9));
    EXPECT_EQ(styleCaption(8), "8 - White Storm");
    const auto storm = stylePreset(8, 0x00123456, 0x00654321);
    EXPECT_EQ(storm->text, 0x00123456u);
    EXPECT_EQ(storm->hight.KEYWORDS, 0x00654321u);
    EXPECT_EQ(storm->fontName, "Courier New");
}

// No kind of token may vanish into the background in any style: every colour keeps a contrast of 1.5:1, with the
// system colours of a light and of a dark desktop theme; the style list's "0" is the scheme as it stands, the
// default one.
TEST(EditorScheme, EveryTokenColourIsReadableInEveryStyle)
{
    // Each theme pairs a desktop text colour with a window colour, covering dark on light, light
    // on dark and a near-grey pair.
    struct Theme {
        const char* name;
        TColor windowText, window;
    } themes[] = {
        {"light", 0x00000000, 0x00EFEFEF}, {"dark", 0x00FFFFFF, 0x00303030}, {"grey", 0x00202020, 0x00F0F0F0}};
    for (const Theme& theme : themes) {
        for (int style = 0; style < kStyleCount; ++style) {
            // Style 0 is a default-constructed scheme, so the desktop colours only reach presets 1
            // and up.
            const EditorScheme s = style == 0 ? EditorScheme{} : *stylePreset(style, theme.windowText, theme.window);
            const struct {
                const char* kind;
                TColor colour;
            } tokens[] = {{"text", s.text},
                          {"comments", s.hight.COMMENTS},
                          {"constants", s.hight.CONSTANTS},
                          {"keywords", s.hight.KEYWORDS},
                          {"numbers", s.hight.NUMBERS},
                          {"objects", s.hight.OBJECTS},
                          {"strings", s.hight.STRINGS},
                          {"symbols", s.hight.SYMBOLS}};
            // Each token colour is measured against the scheme's own background, and a failure
            // names the theme, the style and the token.
            for (const auto& t : tokens)
                EXPECT_GE(contrastRatio(t.colour, s.background), kMinimumContrast)
                    << theme.name << " style " << style << " " << t.kind;
        }
    }
    // The ratio runs from 1, for a colour on itself, to 21, for black on white.
    EXPECT_DOUBLE_EQ(contrastRatio(0x00000000, 0x00FFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0x00123456, 0x00123456), 1.0);
    // The fixed colours stay as they are where they read: White Storm's comments and numbers.
    const auto storm = stylePreset(8, 0x00000000, 0x00EFEFEF);
    EXPECT_EQ(storm->hight.COMMENTS, 0x00008000u);
    EXPECT_EQ(storm->hight.NUMBERS, 0x00808000u);
    EXPECT_EQ(storm->hight.KEYWORDS, 0x00000000u);  // the light desktop colour gave way
}

TEST(EditorScheme, ExportThenImportChangesNothing)
{
    for (int style = 1; style < kStyleCount; ++style) {
        // Each preset is exported, imported into a fresh scheme and exported again; importText
        // returns 0 when every line was read.
        const EditorScheme original = *stylePreset(style, 0x00A0A0A0, 0x00303030);
        EditorScheme copy;
        EXPECT_EQ(copy.importText(original.exportText()), 0);
        EXPECT_EQ(copy.exportText(), original.exportText()) << style;
    }
    // Export joins its 11 lines with CR LF, in the order importText reads them: background, text,
    // font name, font size, then the highlight colours.
    const QStringList lines = stylePreset(2)->exportText().split("\r\n");
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "$002D2015");
    EXPECT_EQ(lines[1], "$00FDFFFF");
    EXPECT_EQ(lines[3], "10");
}

TEST(EditorScheme, ImportStopsAtTheFirstBadLineKeepingWhatCameBefore)
{
    EditorScheme s;
    EXPECT_EQ(s.importText("clRed\nclBlue\nMono\n12\nclLime\nnot a colour\nclRed"), 6);
    EXPECT_EQ(s.background, 0x000000FFu);
    EXPECT_EQ(s.text, 0x00FF0000u);
    EXPECT_EQ(s.fontSize, "12");
    EXPECT_EQ(s.hight.COMMENTS, 0x0000FF00u);
    EXPECT_EQ(s.hight.CONSTANTS, THight{}.CONSTANTS);
    EditorScheme t;
    // A text that ends early fails at the first missing line, so a single line returns 2.
    EXPECT_EQ(t.importText("clRed"), 2);
}

TEST(EditorScheme, UseKeepsTheStoredSizeWhenTheBoxIsEmptyAndStopsOnABadSize)
{
    TSettings s;
    s.FONTSIZE = 14;
    // The scheme is copied from the stored settings; clearing its size and name then checks that
    // applyTo treats an empty box as "keep the stored value".
    EditorScheme e = EditorScheme::fromSettings(s);
    e.fontSize.clear();
    e.fontName.clear();
    e.background = 0x00010203;
    ASSERT_TRUE(e.applyTo(s));
    EXPECT_EQ(s.FONTSIZE, 14);
    EXPECT_EQ(s.FONTNAME, "DejaVu Sans Mono");
    e.fontSize = "big";
    e.hight.KEYWORDS = 0x00ABCDEF;
    e.text = 0x00111111;
    // A size that is not a number makes applyTo return false part way through: fields before the
    // size are already written into the settings, and fields after it are not.
    EXPECT_FALSE(e.applyTo(s));
    EXPECT_EQ(s.COLORTEXT, 0x00111111u);       // read before the size
    EXPECT_NE(s.HIGHT.KEYWORDS, 0x00ABCDEFu);  // not reached
}

TEST(Layout, WidthChoices)
{
    // Choices 0 to 3 map to fixed widths, and any other choice, negative ones included, falls back
    // to the width of choice 0.
    const std::pair<int, int> rows[] = {{0, 200}, {1, 240}, {2, 285}, {3, 320}, {7, 200}, {-1, 200}};
    for (auto [choice, px] : rows)
        EXPECT_EQ(panelWidthFor(choice), px) << choice;
    EXPECT_EQ(panelWidthChoice(285), 2);
}

TEST(Layout, SlideOutOpensHoldsAndCloses)
{
    // The panel opens to a width of 167 and holds for 4000; tag is -1 while opening, 0 while open
    // and 1 while closing, as the checks below trace.
    SlideOut p{167, 4000};
    p.hover();
    int ticks = 0;
    while (p.tag == -1) {
        p.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 78);  // (167 - 11) / 2 steps of two pixels
    EXPECT_EQ(p.width, 167);
    EXPECT_EQ(p.interval, 4000);
    p.hover();  // already open: nothing restarts
    EXPECT_EQ(p.tag, 0);
    // Once the hold has passed, the interval drops to 10 for the closing steps.
    p.tick();  // the hold time passed
    EXPECT_EQ(p.tag, 1);
    EXPECT_EQ(p.interval, 10);
    // running clears only once the width is back at kCollapsed.
    while (p.running)
        p.tick();
    EXPECT_EQ(p.width, SlideOut::kCollapsed);
}
