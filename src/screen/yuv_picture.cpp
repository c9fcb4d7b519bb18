/*
 * Converts a picture of palette indices to 4:2:0 planes through a table of BT.601 samples, one per
 * palette colour, computed once. Each screen pixel's luma fills a 2 x 2 block, and its chroma
 * fills one sample.
 */
#include "screen/yuv_picture.h"

#include <array>
#include <cmath>

#include "screen/framebuffer.h"

namespace vortan {

namespace {

struct Sample {
  uint8_t y, cb, cr;
};

// The formulas below give 16 to 240 at most, so the cast cannot wrap.
uint8_t Rounded(double value) { return static_cast<uint8_t>(std::lround(value)); }

// ITU-R BT.601 with the limited range (Y 16 to 235, Cb and Cr 16 to 240).
Sample ToSample(const Rgb& c) {
  const double r = c.r / 255.0;
  const double g = c.g / 255.0;
  const double b = c.b / 255.0;
  // White (255, 255, 255) gives Y 16 + 65.481 + 128.553 + 24.966 = 235, and Cb and Cr 128.
  return {Rounded(16 + 65.481 * r + 128.553 * g + 24.966 * b),
          Rounded(128 - 37.797 * r - 74.203 * g + 112.0 * b),
          Rounded(128 + 112.0 * r - 93.786 * g - 18.214 * b)};
}

const std::array<Sample, kPaletteSize>& PaletteSamples() {
  // Built on the first call; the static's initialisation runs only once, even with several
  // threads.
  static const std::array<Sample, kPaletteSize> samples = [] {
    std::array<Sample, kPaletteSize> table{};
    for (int i = 0; i < kPaletteSize; ++i) table[i] = ToSample(kDefaultPalette[i]);
    return table;
  }();
  return samples;
}

}  // namespace

void PaletteToYuv420(const uint8_t* pixels, int width, int height, const YuvPlanes& planes) {
  static_assert(kVideoPixelSize == 2, "one chroma sample per screen pixel");
  const std::array<Sample, kPaletteSize>& samples = PaletteSamples();
  for (int y = 0; y < height; ++y) {
    // Screen row y fills frame rows 2y and 2y + 1, while chroma row y stays y because chroma is
    // half height.
    uint8_t* luma0 = planes.y + static_cast<std::ptrdiff_t>(2 * y) * planes.yStride;
    uint8_t* luma1 = luma0 + planes.yStride;
    uint8_t* cb = planes.cb + static_cast<std::ptrdiff_t>(y) * planes.cbStride;
    uint8_t* cr = planes.cr + static_cast<std::ptrdiff_t>(y) * planes.crStride;
    for (int x = 0; x < width; ++x) {
      // The modulo keeps any byte inside the table.
      const Sample& s = samples[pixels[static_cast<std::size_t>(y) * width + x] % kPaletteSize];
      luma0[2 * x] = luma0[2 * x + 1] = luma1[2 * x] = luma1[2 * x + 1] = s.y;
      cb[x] = s.cb;
      cr[x] = s.cr;
    }
  }
}

}  // namespace vortan
