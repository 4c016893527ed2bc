#pragma once

#include "settings/Settings.h"

// The width choices of the side panels: 0 = 200, 1 = 240, 2 = 285, 3 = 320 pixels; anything else is 200.
int panelWidthFor(int choice);
int panelWidthChoice(int pixels);

// A panel that slides open while the mouse is over its "<" button: every tick of its timer moves it two
// pixels; opened it is held, then it closes again.
struct SlideOut {
    static constexpr int kCollapsed = 11;
    static constexpr int kStepMs = 10;

    int openWidth;  // W
    int holdMs;     // H
    int width = kCollapsed;
    int tag = 0;  // -1 opening, 0 held open, 1 closing
    bool running = false;
    int interval = kStepMs;

    // The mouse moved over the "<" button: only a collapsed panel starts to open.
    void hover()
    {
        if (width != kCollapsed)
            return;
        interval = kStepMs;
        tag = -1;
        running = true;
    }
    void tick()
    {
        if (!running)
            return;
        if (tag == -1) {
            width += 2;
            if (width >= openWidth) {
                width = openWidth;
                tag = 0;
                interval = holdMs;
            }
        } else if (tag == 0) {
            tag = 1;
            interval = kStepMs;
        } else {
            width -= 2;
            if (width <= kCollapsed) {
                width = kCollapsed;
                running = false;
            }
        }
    }
};
