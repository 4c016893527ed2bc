#pragma once

// The User panel's moving parts, without widgets: the banners that scroll across it and the shape that
// changes on a hovered picture button.
namespace UserPanel {

// One tick of a banner: one pixel to the right (back in from the left, minus its width, once it has passed
// the right edge) or to the left (back in at the right edge once it has left on the left side). A stopped
// banner stays.
int bannerStep(int x, int width, int panelWidth, bool toTheRight, bool stopped);

// One tick of the hover shape: the counter runs 1, 2 … 8, 0, 1 …; the shape is the counter minus one, and
// counter 0 gives the last shape.
struct ShapeStep {
    int counter;
    int shape;  // 0 … kShapes - 1
};
constexpr int kShapes = 9;
ShapeStep shapeStep(int counter);

}  // namespace UserPanel
