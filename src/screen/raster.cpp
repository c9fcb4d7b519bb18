/*
 * Turns a line into its major-axis form for VisitLinePixels, and draws it by setting each visited
 * pixel to the wrapped palette index.
 */
#include "screen/raster.h"

namespace vortan {

namespace raster_detail {

AxisLine ToAxisLine(int width, int height, int x1, int y1, int x2, int y2) {
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  // Ties go to x, so a 45-degree line such as (0,0) to (3,3) walks along x. The int64 differences
  // keep x2 - x1 from overflowing int.
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  AxisLine line = xMajor ? AxisLine{x1, y1, x2, y2, width, height, true}
                         : AxisLine{y1, x1, y2, x2, height, width, false};
  // Walking always from the smaller major end makes the pixels independent of direction.
  if (line.major1 > line.major2) {
    std::swap(line.major1, line.major2);
    std::swap(line.minor1, line.minor2);
  }
  return line;
}

}  // namespace raster_detail

void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  const uint8_t index = PaletteIndex(colour);
  VisitLinePixels(fb.Width(), fb.Height(), x1, y1, x2, y2,
                  [&fb, index](int x, int y) { fb.Set(x, y, index); });
}

}  // namespace vortan
