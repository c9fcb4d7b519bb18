#include "screen/yuv_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "screen/framebuffer.h"

namespace vortan {

namespace {

// A video sample: luma and the two chroma values, 0 to 255 each.
struct Sample {
  int y, cb, cr;
};

// ITU-R BT.601 with the limited range (Y 16 to 235, Cb and Cr 16 to 240).
Sample ToSample(const Rgb& c) {
  const double r = c.r / 255.0;
  const double g = c.g / 255.0;
  const double b = c.b / 255.0;
  return {static_cast<int>(std::lround(16 + 65.481 * r + 128.553 * g + 24.966 * b)),
          static_cast<int>(std::lround(128 - 37.797 * r - 74.203 * g + 112.0 * b)),
          static_cast<int>(std::lround(128 + 112.0 * r - 93.786 * g - 18.214 * b))};
}

// What a player shows for a sample, each channel cut to 0 to 255.
std::array<double, 3> Decoded(int y, int cb, int cr) {
  const double luma = 1.164383 * (y - 16);
  const auto cut = [](double v) { return std::clamp(std::round(v), 0.0, 255.0); };
  return {cut(luma + 1.596027 * (cr - 128)),
          cut(luma - 0.391762 * (cb - 128) - 0.812968 * (cr - 128)),
          cut(luma + 2.017232 * (cb - 128))};
}

// For a pixel of palette colour `pixel` in a 2 x 2 block whose chroma is that of palette
// colour `chroma`: the luma that shows it best, and the squared error left.
struct Fit {
  uint8_t y;
  double error;
};

Fit BestLuma(const Rgb& target, const Sample& chroma) {
  Fit best{0, 1e30};
  for (int y = 0; y < 256; ++y) {
    const std::array<double, 3> shown = Decoded(y, chroma.cb, chroma.cr);
    const double dr = shown[0] - target.r;
    const double dg = shown[1] - target.g;
    const double db = shown[2] - target.b;
    const double error = dr * dr + dg * dg + db * db;
    if (error < best.error) best = {static_cast<uint8_t>(y), error};
  }
  return best;
}

// A block's chroma is taken between the chroma of two of its colours, a and b: at the
// steps 0 to kBlendSteps from a to b.
constexpr int kBlendSteps = 4;

struct Tables {
  // [a][b][step]: the chroma; [a][b][step][pixel]: how a pixel's colour is best shown by it.
  std::array<std::array<std::array<Sample, kBlendSteps + 1>, kPaletteSize>, kPaletteSize> chroma{};
  std::array<std::array<std::array<std::array<Fit, kPaletteSize>, kBlendSteps + 1>, kPaletteSize>,
             kPaletteSize>
      fit{};
};

int Blend(int from, int to, int step) {
  return static_cast<int>(std::lround(from + (to - from) * static_cast<double>(step) / kBlendSteps));
}

std::unique_ptr<Tables> MakeTables() {
  auto t = std::make_unique<Tables>();
  std::array<Sample, kPaletteSize> own{};
  for (int i = 0; i < kPaletteSize; ++i) own[i] = ToSample(kDefaultPalette[i]);
  for (int a = 0; a < kPaletteSize; ++a) {
    for (int b = 0; b < kPaletteSize; ++b) {
      for (int step = 0; step <= kBlendSteps; ++step) {
        const Sample chroma{0, Blend(own[a].cb, own[b].cb, step), Blend(own[a].cr, own[b].cr, step)};
        t->chroma[a][b][step] = chroma;
        for (int p = 0; p < kPaletteSize; ++p) {
          t->fit[a][b][step][p] = BestLuma(kDefaultPalette[p], chroma);
        }
      }
    }
  }
  return t;
}

const Tables& PaletteTables() {
  static const std::unique_ptr<Tables> tables = MakeTables();
  return *tables;
}

// The chroma of a block of four pixels that leaves the least error: a, b and the step.
struct Choice {
  int a = 0, b = 0, step = 0;
};

Choice BestChroma(const Tables& tables, const int (&block)[4]) {
  int colours[4];
  int count = 0;
  for (const int p : block) {
    if (std::find(colours, colours + count, p) == colours + count) colours[count++] = p;
  }
  Choice best{colours[0], colours[0], 0};
  if (count == 1) return best;  // one colour: its own chroma
  double least = 1e30;
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      for (int step = 0; step <= kBlendSteps; ++step) {
        double error = 0;
        for (const int p : block) error += tables.fit[colours[i]][colours[j]][step][p].error;
        if (error < least) {
          least = error;
          best = {colours[i], colours[j], step};
        }
      }
    }
  }
  return best;
}

}  // namespace

// A 2 x 2 block shares one chroma. Lines one pixel wide on a plain background would lose
// their colour to the mean chroma of the block, so the block takes the chroma, between those
// of two of its own colours, that leaves the least error, and each pixel the luma that shows
// its colour best under that chroma (a background pixel under a line's chroma goes below the
// nominal black, which players cut back to black).
void PaletteToYuv420(const uint8_t* pixels, int width, int height, int frameWidth,
                     int frameHeight, const YuvPlanes& planes) {
  const Tables& tables = PaletteTables();
  const auto colourAt = [&](int x, int y) -> int {
    if (x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y) * width + x] % kPaletteSize;
  };
  for (int by = 0; by < frameHeight / 2; ++by) {
    for (int bx = 0; bx < frameWidth / 2; ++bx) {
      const int block[4] = {colourAt(2 * bx, 2 * by), colourAt(2 * bx + 1, 2 * by),
                            colourAt(2 * bx, 2 * by + 1), colourAt(2 * bx + 1, 2 * by + 1)};
      const Choice c = BestChroma(tables, block);
      const Sample& chroma = tables.chroma[c.a][c.b][c.step];
      planes.cb[by * planes.cbStride + bx] = static_cast<uint8_t>(chroma.cb);
      planes.cr[by * planes.crStride + bx] = static_cast<uint8_t>(chroma.cr);
      for (int i = 0; i < 4; ++i) {
        const int x = 2 * bx + i % 2;
        const int y = 2 * by + i / 2;
        planes.y[y * planes.yStride + x] = tables.fit[c.a][c.b][c.step][block[i]].y;
      }
    }
  }
}

}  // namespace vortan
