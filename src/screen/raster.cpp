#include "screen/raster.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vortan {

namespace {

// A line seen along its major axis (the one it advances on at every pixel): `major`
// runs from major1 up to major2, `minor` from minor1 to minor2 in either direction.
struct AxisLine {
  int64_t major1, minor1, major2, minor2;
  int64_t majorLimit, minorLimit;  // the framebuffer's extent along each axis
  bool xMajor;
};

AxisLine ToAxisLine(const Framebuffer& fb, int x1, int y1, int x2, int y2) {
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  AxisLine line = xMajor ? AxisLine{x1, y1, x2, y2, fb.Width(), fb.Height(), true}
                         : AxisLine{y1, x1, y2, x2, fb.Height(), fb.Width(), false};
  // Walking always from the smaller major end makes the pixels independent of direction.
  if (line.major1 > line.major2) {
    std::swap(line.major1, line.major2);
    std::swap(line.minor1, line.minor2);
  }
  return line;
}

void DrawAxisLine(Framebuffer& fb, const AxisLine& line, uint8_t index) {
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
        fb.Set(static_cast<int>(major), static_cast<int>(minor), index);
      } else {
        fb.Set(static_cast<int>(minor), static_cast<int>(major), index);
      }
    }
    remainder += 2 * minorLen;
    if (remainder >= denominator && denominator != 0) {
      ++offset;
      remainder -= denominator;
    }
  }
}

}  // namespace

void DrawLine(Framebuffer& fb, int x1, int y1, int x2, int y2, int colour) {
  DrawAxisLine(fb, ToAxisLine(fb, x1, y1, x2, y2), PaletteIndex(colour));
}

}  // namespace vortan
