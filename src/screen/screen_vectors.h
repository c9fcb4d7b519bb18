// The lines drawn on the screen followed as vectors, for --snapshot FILE.svg.
#pragma once

#include "screen/graphics.h"
#include "screen/vector_picture.h"

namespace vortan {

// From its construction on, every line drawn on the screen goes into a vector picture of the
// screen's size, and a cleared screen clears it. One at a time: it is the screen's drawing
// observer until it is destroyed.
class ScreenVectors : public DrawingObserver {
 public:
  ScreenVectors();
  ~ScreenVectors() override;
  ScreenVectors(const ScreenVectors&) = delete;
  ScreenVectors& operator=(const ScreenVectors&) = delete;

  void LineDrawn(int x1, int y1, int x2, int y2, uint8_t index) override;
  void ScreenCleared() override;

  const VectorPicture& Picture() const { return picture_; }

 private:
  VectorPicture picture_;
};

}  // namespace vortan
