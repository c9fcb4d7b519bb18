#include "screen/canvas_device.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "base/named_keys.h"
#include "screen/framebuffer.h"

// The worker that runs the program defines Module.showPicture: it copies the indices out of
// the program's memory and posts them to the page.
EM_JS(void, vortan_show_picture, (const uint8_t* pixels, int width, int height), {
  Module.showPicture(HEAPU8.subarray(pixels, pixels + width * height), width, height);
});

// The worker defines Module.takeKey where the page hands keys over during the run: it gives
// the next key event's name and whether Ctrl was held, waiting for one if asked to. The name
// goes into the buffer; the result is 1 with Ctrl, 0 without, -1 when there is no key.
EM_JS(int, vortan_take_page_key, (char* buffer, int size, int wait), {
  const key = Module.takeKey ? Module.takeKey(wait !== 0) : null;
  if (!key) return -1;
  const bytes = new TextEncoder().encode(key.name);
  const length = bytes.length < size ? bytes.length : 0;  // no key has so long a name
  HEAPU8.set(bytes.subarray(0, length), buffer);
  HEAPU8[buffer + length] = 0;
  return key.ctrl ? 1 : 0;
});

EM_JS(int, vortan_page_keys_live, (), { return Module.takeKey ? 1 : 0; });

namespace vortan {

namespace {
constexpr double kMillisecondsPerSecond = 1000.0;
// Keys beyond these, not yet read by the script, are dropped, as in the window.
constexpr size_t kMostKeysHeld = 64;
// Longer than any key name, with its terminating zero.
constexpr int kKeyNameRoom = 64;
constexpr int kNoKey = -1;
constexpr int kWithCtrl = 1;
}  // namespace

bool PageKeysLive() { return vortan_page_keys_live() != 0; }

CanvasDevice::CanvasDevice(int width, int height, int /*scale*/, int refreshFps)
    : OffscreenDevice(width, height),
      refreshIntervalMs_(refreshFps > 0 ? kMillisecondsPerSecond / refreshFps : 0.0) {}

int CanvasDevice::Initialise() {
  const int code = OffscreenDevice::Initialise();
  dirty_ = true;  // the cleared screen replaces whatever the page showed before
  return code;
}

void CanvasDevice::Restart() {
  OffscreenDevice::Restart();
  keys_.clear();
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
  TakePageKeys(false);
  if (!dirty_) return true;
  const double now = emscripten_get_now();
  if (now < nextRefreshMs_) return true;
  nextRefreshMs_ = now + refreshIntervalMs_;
  Present();
  return true;
}

std::optional<char> CanvasDevice::ReadKey() {
  if (keys_.empty()) {
    if (!PageKeysLive()) return std::nullopt;
    Present();  // the picture the script drew is seen while it waits
    TakePageKeys(true);
  }
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}

void CanvasDevice::TakePageKeys(bool wait) {
  char name[kKeyNameRoom];
  for (;;) {
    const int taken = vortan_take_page_key(name, kKeyNameRoom, wait && keys_.empty() ? 1 : 0);
    if (taken == kNoKey) return;
    const std::string characters = CharactersOfWebKey(name, taken == kWithCtrl);
    if (keys_.size() + characters.size() <= kMostKeysHeld) {
      keys_.insert(keys_.end(), characters.begin(), characters.end());
    }
  }
}

}  // namespace vortan
