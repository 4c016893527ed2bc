/*
 * Tick arithmetic for the User panel's banners and hover shape; it keeps no state, since the
 * window holds positions and counters.
 */
#include "online/UserPanel.h"

namespace UserPanel {

int bannerStep(int x, int width, int panelWidth, bool toTheRight, bool stopped)
{
    if (stopped)
        return x;
    if (toTheRight) {
        ++x;
        return x > panelWidth ? -width : x;
    }
    --x;
    return x + width < 0 ? panelWidth : x;
}

ShapeStep shapeStep(int counter)
{
    const int next = (counter + 1) % kShapes;
    return {next, next == 0 ? kShapes - 1 : next - 1};
}

}  // namespace UserPanel
