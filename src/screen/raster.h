// Straight lines on a framebuffer. Every device draws through this one rasterizer, so a
// picture has the same pixels whether it is shown in a window or kept off-screen.
#pragma once

#include "screen/framebuffer.h"

namespace vortan {

// Draws the line from (x1, y1) to (x2, y2), both ends included, in palette colour `colour`
// (wrapped into the palette), clipped to the framebuffer. A line and its reverse cover the
// same pixels. The cost is bounded by the framebuffer's size, however far outside the ends lie.
void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour);

}  // namespace vortan
