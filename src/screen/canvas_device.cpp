#include "screen/canvas_device.h"

#include <emscripten.h>

#include <cstdint>

#include "screen/framebuffer.h"

// The worker that runs the program defines Module.showPicture: it copies the indices out of
// the program's memory and posts them to the page.
EM_JS(void, vortan_show_picture, (const uint8_t* pixels, int width, int height), {
  Module.showPicture(HEAPU8.subarray(pixels, pixels + width * height), width, height);
});

namespace vortan {

namespace {
constexpr double kMillisecondsPerSecond = 1000.0;
}  // namespace

CanvasDevice::CanvasDevice(int width, int height, int /*scale*/, int refreshFps)
    : OffscreenDevice(width, height),
      refreshIntervalMs_(refreshFps > 0 ? kMillisecondsPerSecond / refreshFps : 0.0) {}

int CanvasDevice::Initialise() {
  const int code = OffscreenDevice::Initialise();
  dirty_ = true;  // the cleared screen replaces whatever the page showed before
  return code;
}

void CanvasDevice::Line(int x1, int y1, int x2, int y2) {
  if (Active()) dirty_ = true;
  OffscreenDevice::Line(x1, y1, x2, y2);
}

void CanvasDevice::Present() {
  const Framebuffer& picture = Pixels();
  vortan_show_picture(picture.Data(), picture.Width(), picture.Height());
  dirty_ = false;
}

bool CanvasDevice::Pump() {
  if (!dirty_) return true;
  const double now = emscripten_get_now();
  if (now < nextRefreshMs_) return true;
  nextRefreshMs_ = now + refreshIntervalMs_;
  Present();
  return true;
}

}  // namespace vortan
