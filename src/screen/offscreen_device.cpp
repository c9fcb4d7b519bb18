/*
 * Keeps the picture in a framebuffer and draws lines into it through the shared rasterizer, but
 * only while active: Initialise clears it and activates it, and Close stops drawing while leaving
 * the pixels readable.
 */
#include "screen/offscreen_device.h"

#include "screen/raster.h"

namespace vortan {

OffscreenDevice::OffscreenDevice(int width, int height) : pixels_(width, height) {}

int OffscreenDevice::Initialise() {
  pixels_.Clear();
  colour_ = kHighestColour;
  active_ = true;
  return kGraphicsOk;
}

void OffscreenDevice::Restart() {
  pixels_.Clear();
  colour_ = kHighestColour;
}

std::string OffscreenDevice::ErrorMessage(int code) const {
  return code == kGraphicsOk ? "No error" : "Graphics error " + std::to_string(code);
}

void OffscreenDevice::SetColour(int colour) {
  if (active_) colour_ = colour;
}

void OffscreenDevice::Line(int x1, int y1, int x2, int y2) {
  if (active_) DrawLine(pixels_, x1, y1, x2, y2, colour_);
}

}  // namespace vortan
