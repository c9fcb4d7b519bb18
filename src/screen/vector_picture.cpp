/*
 * Tracks which drawn line owns each pixel so that only the parts still showing survive. owner_
 * gives each pixel 1 plus its segment's position, and step_ gives its place in that segment's
 * pixels. Draw hands each pixel to the new segment, releasing the previous owner's claim. Segments
 * left with nothing are counted in hidden_ until DropHiddenSegments compacts the list.
 * VisibleLines walks each segment's pixels again to rebuild its runs.
 */
#include "screen/vector_picture.h"

#include <algorithm>

#include "screen/raster.h"

namespace vortan {

namespace {

// Hidden segments are cleaned up once there are this many and they are most of the list,
// so memory follows what shows, and the clean-up's pass over the pixels is paid rarely.
constexpr std::size_t kHiddenBeforeCleanUp = 4096;

}  // namespace

// Sizes below 1 become 1, so a 0 x 0 picture still gets one pixel.
VectorPicture::VectorPicture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      owner_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      step_(owner_.size(), 0) {}

// Row-major order, computed in size_t so large pictures cannot overflow int.
std::size_t VectorPicture::PixelAt(int x, int y) const {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(x);
}

// Owner 0 means background, so there is nothing to release; otherwise the segment loses this
// pixel, and at zero pixels it counts as hidden and frees its flags.
void VectorPicture::Release(std::size_t pixel) {
  const uint32_t owner = owner_[pixel];
  if (owner == 0) return;
  Segment& segment = segments_[owner - 1];
  segment.showing[step_[pixel]] = false;
  if (--segment.showingCount == 0) {
    ++hidden_;
    segment.showing = {};
  }
  owner_[pixel] = 0;
}

void VectorPicture::Draw(int x1, int y1, int x2, int y2, uint8_t index) {
  if (index == 0) {
    VisitLinePixels(width_, height_, x1, y1, x2, y2,
                    [this](int x, int y) { Release(PixelAt(x, y)); });
    return;
  }
  // The segment is pushed first, so id is its 1-based position, matching owner_'s encoding.
  segments_.push_back({x1, y1, x2, y2, index, {}, 0});
  const auto id = static_cast<uint32_t>(segments_.size());
  VisitLinePixels(width_, height_, x1, y1, x2, y2, [this, id](int x, int y) {
    const std::size_t pixel = PixelAt(x, y);
    Release(pixel);
    Segment& segment = segments_[id - 1];
    owner_[pixel] = id;
    step_[pixel] = static_cast<uint32_t>(segment.showing.size());
    segment.showing.push_back(true);
    ++segment.showingCount;
  });
  // A fully clipped line never claimed a pixel and was never counted in hidden_, so it is simply
  // popped.
  if (segments_.back().showingCount == 0) {
    segments_.pop_back();  // wholly off the screen
  } else if (hidden_ >= kHiddenBeforeCleanUp && 2 * hidden_ > segments_.size()) {
    DropHiddenSegments();
  }
}

void VectorPicture::DropHiddenSegments() {
  // Indexed by old owner value; entry 0 stays 0, so background pixels stay background.
  std::vector<uint32_t> newId(segments_.size() + 1, 0);
  std::vector<Segment> kept;
  kept.reserve(segments_.size() - hidden_);
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i].showingCount == 0) continue;
    kept.push_back(std::move(segments_[i]));
    newId[i + 1] = static_cast<uint32_t>(kept.size());
  }
  for (uint32_t& owner : owner_) owner = newId[owner];
  segments_ = std::move(kept);
  hidden_ = 0;
}

// step_ is left alone because it is read only for pixels that have an owner.
void VectorPicture::Clear() {
  segments_.clear();
  std::fill(owner_.begin(), owner_.end(), 0);
  hidden_ = 0;
}

std::vector<VisibleLine> VectorPicture::VisibleLines() const {
  std::vector<VisibleLine> lines;
  for (const Segment& segment : segments_) {
    if (segment.showingCount == 0) continue;
    VisibleLine line{segment.index, {}};
    std::size_t step = 0;
    bool inRun = false;
    // Steps line up with showing because the pixels are visited in the same order as in Draw; for
    // example, true, true, false, true gives two runs.
    VisitLinePixels(width_, height_, segment.x1, segment.y1, segment.x2, segment.y2,
                    [&](int x, int y) {
                      const bool shows = segment.showing[step++];
                      if (shows && inRun) {
                        line.runs.back().x2 = x;
                        line.runs.back().y2 = y;
                      } else if (shows) {
                        line.runs.push_back({x, y, x, y});
                      }
                      inRun = shows;
                    });
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace vortan
