// Straight lines on a framebuffer. Every device draws through this one rasterizer, so a
// picture has the same pixels whether it is shown in a window or kept off-screen; the vector
// picture of --snapshot FILE.svg walks the same pixels to know which lines still show.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "screen/framebuffer.h"

namespace vortan {

// Draws the line from (x1, y1) to (x2, y2), both ends included, in palette colour `colour`
// (wrapped into the palette), clipped to the framebuffer. A line and its reverse cover the
// same pixels. The cost is bounded by the framebuffer's size, however far outside the ends lie.
void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour);

namespace raster_detail {

// A line seen along its major axis (the one it advances on at every pixel): `major`
// runs from major1 up to major2, `minor` from minor1 to minor2 in either direction.
struct AxisLine {
  int64_t major1, minor1, major2, minor2;
  int64_t majorLimit, minorLimit;  // the picture's extent along each axis
  bool xMajor;
};

AxisLine ToAxisLine(int width, int height, int x1, int y1, int x2, int y2);

}  // namespace raster_detail

// Calls visit(x, y) for every pixel of the line inside a width x height picture, in the
// order DrawLine sets them (from the end with the smaller major coordinate).
template <class Visit>
void VisitLinePixels(int width, int height, int x1, int y1, int x2, int y2, Visit&& visit) {
  const raster_detail::AxisLine line = raster_detail::ToAxisLine(width, height, x1, y1, x2, y2);
  const int64_t first = std::max<int64_t>(line.major1, 0);
  const int64_t last = std::min<int64_t>(line.major2, line.majorLimit - 1);
  if (first > last) return;

  const int64_t majorLen = line.major2 - line.major1;
  const int64_t minorDiff = line.minor2 - line.minor1;
  const int64_t minorLen = minorDiff < 0 ? -minorDiff : minorDiff;
  const int64_t minorStep = minorDiff < 0 ? -1 : 1;

  // The minor offset at major step i is floor((2*i*minorLen + majorLen) / (2*majorLen)),
  // i.e. the exact offset rounded half up. Starting at the first visible step directly
  // (instead of walking there) keeps far-off ends cheap; the wide product cannot overflow.
  const int64_t denominator = 2 * majorLen;
  int64_t offset = 0;
  int64_t remainder = 0;
  if (denominator != 0) {
    const __int128 start = static_cast<__int128>(2 * (first - line.major1)) * minorLen + majorLen;
    offset = static_cast<int64_t>(start / denominator);
    remainder = static_cast<int64_t>(start % denominator);
  }

  for (int64_t major = first; major <= last; ++major) {
    const int64_t minor = line.minor1 + minorStep * offset;
    if (minor >= 0 && minor < line.minorLimit) {
      if (line.xMajor) {
        visit(static_cast<int>(major), static_cast<int>(minor));
      } else {
        visit(static_cast<int>(minor), static_cast<int>(major));
      }
    }
    remainder += 2 * minorLen;
    if (remainder >= denominator && denominator != 0) {
      ++offset;
      remainder -= denominator;
    }
  }
}

}  // namespace vortan
