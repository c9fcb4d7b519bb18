#include "anim3d/graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "anim3d/device.h"
#include "anim3d/framebuffer.h"
#include "anim3d/offscreen_device.h"
#include "anim3d/window_device.h"
#include "base/exit.h"

namespace vortan {

int16_t ScreenMaxX = 0;
int16_t ScreenMaxY = 0;

namespace {

// Closing the window while a script runs is the user breaking the run off, just like an
// interrupt from the keyboard, so it ends with the code shells give to Ctrl-C (128 + SIGINT)
// rather than with the code of a run that finished.
constexpr int kClosedByUserExitCode = 130;

// Screen coordinates are 16-bit, so larger screens cannot be addressed.
constexpr int kLargestExtent = 32767;

// The device stays after CloseGraph so that the last picture can still be read.
std::unique_ptr<DrawingDevice> device;
// Kept apart from the device so that the frequent idle calls cost one test without a window.
bool windowOpen = false;

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

[[noreturn]] void ReportStartupFailure(int code) {
  std::fputs(("Graphics error: " + device->ErrorMessage(code) + "\n").c_str(), stdout);
  std::fflush(stdout);
  Terminate(1);
}

// Returns the result code of the device's initialisation.
int StartDevice(std::unique_ptr<DrawingDevice> candidate) {
  device = std::move(candidate);
  return device->Initialise();
}

void KeepWindowResponsive() {
  if (!device->Pump()) Terminate(kClosedByUserExitCode);
}

}  // namespace

void GraphicsStartup(const GraphicsSettings& settings) {
  AddExitHook([] { CloseGraph(); });
  CloseGraph();  // a second start-up replaces the first device

  const int width = std::clamp(settings.width, 1, kLargestExtent);
  const int height = std::clamp(settings.height, 1, kLargestExtent);
  const bool tryWindow = settings.device == DeviceChoice::kWindow ||
                         (settings.device == DeviceChoice::kAuto && DisplayAvailable());
  int code = kGraphicsOk;
  if (tryWindow) {
    code = StartDevice(std::make_unique<WindowDevice>(width, height, settings.scale, settings.fps));
    if (code != kGraphicsOk && settings.device == DeviceChoice::kWindow) {
      ReportStartupFailure(code);
    }
  }
  if (!tryWindow || code != kGraphicsOk) {
    code = StartDevice(std::make_unique<OffscreenDevice>(width, height));
    if (code != kGraphicsOk) ReportStartupFailure(code);
  }
  windowOpen = device->HasWindow();
  ScreenMaxX = static_cast<int16_t>(device->MaxX());
  ScreenMaxY = static_cast<int16_t>(device->MaxY());
}

void CloseGraph() {
  windowOpen = false;
  if (device) device->Close();
}

void SetColor(int colour) {
  if (device) device->SetColour(colour);
}

void Line(int x1, int y1, int x2, int y2) {
  if (!device) return;
  device->Line(x1, y1, x2, y2);
  if (windowOpen) KeepWindowResponsive();
}

void GraphicsIdle() {
  if (windowOpen) KeepWindowResponsive();
}

bool WindowWaitKey() { return windowOpen && device->WaitKey(); }

const uint8_t* ScreenPixels() { return device ? device->Pixels().Data() : nullptr; }

}  // namespace vortan
