/*
 * Measures whole seconds between MeasureStart and MeasureEnd, as minutes and seconds.
 */
#include "core/Stopwatch.h"

void Stopwatch::MeasureStart()
{
    timer_.start();
}

Stopwatch::Elapsed Stopwatch::MeasureEnd() const
{
    return SplitSeconds(timer_.isValid() ? timer_.elapsed() / 1000 : 0);
}

Stopwatch::Elapsed SplitSeconds(qint64 totalSeconds)
{
    if (totalSeconds < 0)
        totalSeconds = 0;
    // 125 seconds give 2 and 5.
    return {totalSeconds / 60, totalSeconds % 60};
}
