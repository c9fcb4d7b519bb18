/*
 * Mirrors every line drawn on the screen, and every clear, into a screen-sized vector picture
 * while it is registered as the drawing observer.
 */
#include "screen/screen_vectors.h"

namespace vortan {

ScreenVectors::ScreenVectors() : picture_(ScreenMaxX + 1, ScreenMaxY + 1) {
  SetDrawingObserver(this);
}

ScreenVectors::~ScreenVectors() { SetDrawingObserver(nullptr); }

void ScreenVectors::LineDrawn(int x1, int y1, int x2, int y2, uint8_t index) {
  picture_.Draw(x1, y1, x2, y2, index);
}

void ScreenVectors::ScreenCleared() { picture_.Clear(); }

}  // namespace vortan
