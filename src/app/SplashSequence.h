#pragma once

// The splash window's timeline, one step per 40 ms tick, free of widgets so it can be checked alone.
struct SplashSequence {
    static constexpr int kIntervalMs = 40;
    static constexpr int kShowMainAt = 30;
    static constexpr int kEnd = 50;

    int progress = 0;  // P, 0..50
    int alpha = 0;     // splash opacity 0..255

    struct Tick {
        bool showMainWindow = false;  // run the main window's first showing now
        bool finished = false;        // hide the splash and fade the main window in
    };

    Tick tick()
    {
        Tick t;
        const int p = progress;
        if (p <= 19)
            alpha += 12;
        else if (p >= 21 && p <= 29)
            alpha = 255;
        else if (p == kShowMainAt)
            t.showMainWindow = true;
        else if (p >= 31 && p <= kEnd)
            alpha -= 12;
        if (alpha < 0)
            alpha = 0;
        if (alpha > 255)
            alpha = 255;
        ++progress;
        t.finished = progress >= kEnd;
        return t;
    }
};

// The main window's fade-in after the splash: +12 per tick until it passes 230, then fully opaque.
struct FadeIn {
    int alpha = 0;
    bool tick()
    {
        alpha += 12;
        if (alpha > 230) {
            alpha = 255;
            return true;
        }
        return false;
    }
};
