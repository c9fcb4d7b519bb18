// The picture every drawing device draws into: one palette index per pixel, row by row,
// and the palette those indices stand for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vortan {

struct Rgb {
  uint8_t r, g, b;
};

inline constexpr int kPaletteSize = 16;

// The default 16-colour palette of EGA and VGA class displays.
extern const std::array<Rgb, kPaletteSize> kDefaultPalette;

// Colour numbers outside the palette wrap around it, so any number draws something.
inline uint8_t PaletteIndex(int colour) { return static_cast<uint8_t>(colour & (kPaletteSize - 1)); }

class Framebuffer {
 public:
  // Every pixel starts as the background colour 0.
  Framebuffer(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Callers keep (x, y) inside the buffer.
  uint8_t At(int x, int y) const { return pixels_[Offset(x, y)]; }
  void Set(int x, int y, uint8_t index) { pixels_[Offset(x, y)] = index; }

  void Clear();
  const uint8_t* Data() const { return pixels_.data(); }

 private:
  std::size_t Offset(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace vortan
