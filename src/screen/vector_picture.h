// The screen as vectors, for --snapshot FILE.svg: every line drawn in a colour, in drawing
// order, reduced to the parts of it that still show.
//
// The bookkeeping is exact to the pixel: each pixel remembers which line set it last, and
// each line which of its pixels it still owns. A later line over a pixel takes it, and a
// line in the background colour 0 takes it for the background; a line left with no pixel is
// dropped, and one left with some is split into the runs of neighbouring pixels it still
// owns. So the vectors cover exactly the pixels of the screen, each in the colour the screen
// shows, and nothing an eraser removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vortan {

// The first and the last pixel of a run of a line's pixels that still show.
struct PixelRun {
  int x1, y1, x2, y2;
  bool operator==(const PixelRun&) const = default;
};

// One line that still shows: its palette index and its showing runs, in the line's order.
struct VisibleLine {
  uint8_t index;
  std::vector<PixelRun> runs;
  bool operator==(const VisibleLine&) const = default;
};

class VectorPicture {
 public:
  VectorPicture(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // A line as the screen draws it (both ends included, clipped), in palette index `index`.
  void Draw(int x1, int y1, int x2, int y2, uint8_t index);
  // Everything goes: the screen is the background again.
  void Clear();

  // The lines that still show, in the order they were drawn.
  std::vector<VisibleLine> VisibleLines() const;

 private:
  struct Segment {
    int x1, y1, x2, y2;
    uint8_t index;
    std::vector<bool> showing;  // per pixel of the line, in the rasterizer's order
    std::size_t showingCount;
  };

  std::size_t PixelAt(int x, int y) const;
  void Release(std::size_t pixel);
  void DropHiddenSegments();

  int width_;
  int height_;
  std::vector<Segment> segments_;  // in drawing order; hidden ones until the next clean-up
  std::vector<uint32_t> owner_;    // per pixel: 1 + the segment that shows there, 0: none
  std::vector<uint32_t> step_;     // per pixel: which of its segment's pixels it is
  std::size_t hidden_ = 0;         // segments with no pixel left
};

}  // namespace vortan
