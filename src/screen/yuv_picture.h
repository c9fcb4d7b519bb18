// Palette pictures as the planes of a 4:2:0 video frame (Y at full size, Cb and Cr at half
// size in both directions), with BT.601 limited-range colours: what H.264 and VP9 encode and
// what browsers play without a colour tag. Converted here straight from the 16 palette
// colours, so no scaling library is needed.
#pragma once

#include <cstdint>

namespace vortan {

struct YuvPlanes {
  uint8_t* y;
  uint8_t* cb;
  uint8_t* cr;
  int yStride, cbStride, crStride;  // bytes from one row to the next
};

// The frame's width and height are even, and at least those of the picture; the pixels
// beyond the picture (an odd width or height is padded by one) are the background colour.
void PaletteToYuv420(const uint8_t* pixels, int width, int height, int frameWidth,
                     int frameHeight, const YuvPlanes& planes);

}  // namespace vortan
