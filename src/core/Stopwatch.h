#pragma once

#include <QElapsedTimer>

// Whole-second stopwatch used for the timing lines of long operations.
class Stopwatch {
public:
    struct Elapsed {
        qint64 minutes = 0;
        qint64 seconds = 0;  // remaining seconds, 0..59
    };

    void MeasureStart();
    Elapsed MeasureEnd() const;

private:
    QElapsedTimer timer_;
};

Stopwatch::Elapsed SplitSeconds(qint64 totalSeconds);
