#include "screen/frame_recorder.h"

#include <algorithm>

namespace vortan {

namespace {

constexpr int kShortestDelay = 2;

}  // namespace

int FrameDelayCentiseconds(int fps) {
  if (fps <= 0) return kShortestDelay;
  const int rounded = (200 + fps) / (2 * fps);  // 100 / fps, halves rounded up
  return std::max(rounded, kShortestDelay);
}

}  // namespace vortan
