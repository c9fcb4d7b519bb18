// Palette pictures as the planes of a 4:2:0 video frame (Y at full size, Cb and Cr at half
// size in both directions), with BT.601 limited-range colours: what H.264 and VP9 encode and
// what browsers play without a colour tag. Each screen pixel becomes a square of 2 x 2 frame
// pixels, which is exactly the area one chroma sample covers: so every pixel keeps its own
// colour, where 4:2:0 at the screen's size would blend the colours of neighbouring pixels
// and wash out lines one pixel wide. Converted here straight from the 16 palette colours, so
// no scaling library is needed.
#pragma once

#include <cstdint>

namespace vortan {

// Frame pixels per screen pixel, across and down.
inline constexpr int kVideoPixelSize = 2;

struct YuvPlanes {
  uint8_t* y;
  uint8_t* cb;
  uint8_t* cr;
  int yStride, cbStride, crStride;  // bytes from one row to the next
};

// pixels: width x height palette indices; the planes hold a frame of kVideoPixelSize times
// that size.
void PaletteToYuv420(const uint8_t* pixels, int width, int height, const YuvPlanes& planes);

}  // namespace vortan
