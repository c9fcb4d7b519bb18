#include "screen/graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "base/exit.h"
#include "base/waits.h"
#include "screen/device.h"
#include "screen/frame_pacer.h"
#include "screen/framebuffer.h"
#include "screen/offscreen_device.h"

// In the browser the page's canvas is the window.
#ifdef __EMSCRIPTEN__
#include "screen/canvas_device.h"
#else
#include "screen/window_device.h"
#endif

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

// How often the window shows the picture of a script that does not (or not yet) complete
// frames, and at most how often it shows frames that are not paced.
constexpr int kWindowRefreshFps = 60;
constexpr auto kRefreshInterval = std::chrono::milliseconds(1000 / kWindowRefreshFps);

// While frames complete at least this often, the window shows each one whole at its end
// and shows nothing in between, which would be a half-erased picture.
constexpr auto kFramesFlowing = std::chrono::milliseconds(100);

#ifdef __EMSCRIPTEN__
using ShownDevice = CanvasDevice;
// The browser's clock is a call out of WebAssembly that costs far more than drawing a line.
constexpr int kLinesPerClockReading = 256;
#else
using ShownDevice = WindowDevice;
#endif

// The device stays after CloseGraph so that the last picture can still be read.
std::unique_ptr<DrawingDevice> device;
// Kept apart from the device so that the drawing calls cost one test each.
bool active = false;
bool windowOpen = false;

// Where the animation stands; see Line.
struct FrameState {
  bool erasing = false;         // the drawing colour is the background
  bool drewInColour = false;    // lines in another colour since the last completed frame
  bool drewSinceFrame = false;  // any line since the last completed frame
  bool anyFrame = false;        // a frame has been completed
};
FrameState frames;
std::function<void()> frameObserver;
DrawingObserver* drawingObserver = nullptr;
// The palette index lines are drawn in; a device starts in its highest colour.
uint8_t drawingIndex = kPaletteSize - 1;

void ClearedScreen() {
  drawingIndex = kPaletteSize - 1;
  if (drawingObserver != nullptr) drawingObserver->ScreenCleared();
}

struct FramePacing {
  PacingClock::duration interval{};  // zero: frames are not paced
  PacingClock::time_point due{};
  PacingClock::time_point lastFrame{};
  PacingClock::time_point lastShown{};
  int linesUnclocked = 0;
  bool offscreen = false;  // frames are paced without a window as well
};
FramePacing pacing;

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

// The script the window shows, named in its title once it is known.
std::string titleName;

std::string TitleWith(const char* state) {
  return titleName.empty() ? std::string(state) : titleName + " - " + state;
}

// A display was named but no window opened on it: the user expected to see the animation,
// so the run says why it does not and that it goes on off-screen. A second start-up (option
// files that change the settings) does not say it again.
bool fallbackReported = false;

void ReportFallbackToOffscreen(int code) {
  if (fallbackReported) return;
  fallbackReported = true;
  std::fprintf(stderr,
               "vortan: no window could be opened on the display (%s); drawing off-screen\n",
               device->ErrorMessage(code).c_str());
}

// Returns the result code of the device's initialisation.
int StartDevice(std::unique_ptr<DrawingDevice> candidate) {
  device = std::move(candidate);
  return device->Initialise();
}

void PumpWindowEvents() {
  if (!device->Pump()) Terminate(kClosedByUserExitCode);
}

void KeepWindowResponsive() {
#ifdef __EMSCRIPTEN__
  // A page has no events to wait on: the clock is read for one line in kLinesPerClockReading.
  if (++pacing.linesUnclocked < kLinesPerClockReading) return;
  pacing.linesUnclocked = 0;
#endif
  if (frames.anyFrame && PacingClock::now() - pacing.lastFrame < kFramesFlowing) return;
  PumpWindowEvents();
}

// A paced frame waits for its due time (a stop signal ends the wait and the run).
void AwaitFrameTime() {
  if (pacing.interval <= PacingClock::duration::zero()) return;
  const FrameSchedule schedule = ScheduleFrame(pacing.due, PacingClock::now(), pacing.interval);
  SleepUntil(schedule.showAt);
  pacing.due = schedule.nextDue;
}

// Showing a frame costs far more than drawing one, so frames are shown no more often than a
// screen refreshes; one that is not shown is gone by the time the next one would be.
void ShowFrameInWindow() {
  AwaitFrameTime();
  const PacingClock::time_point now = PacingClock::now();
  pacing.lastFrame = now;
  if (now - pacing.lastShown < kRefreshInterval) return;
  // What the script wrote about this frame appears with it, not a buffer later.
  std::fflush(stdout);
  device->Present();
  pacing.lastShown = now;
  PumpWindowEvents();  // after Present, so that it finds nothing left to show
}

void EndFrame() {
  frames.drewInColour = false;
  frames.drewSinceFrame = false;
  frames.anyFrame = true;
  if (frameObserver) frameObserver();
}

// Off-screen what the script wrote about a frame is what shows it.
void KeepOffscreenPace() {
  AwaitFrameTime();
  std::fflush(stdout);
}

void CompleteFrame() {
  EndFrame();
  if (windowOpen) {
    ShowFrameInWindow();
  } else if (pacing.offscreen) {
    KeepOffscreenPace();
  }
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
    code = StartDevice(
        std::make_unique<ShownDevice>(width, height, settings.scale, kWindowRefreshFps));
    if (code != kGraphicsOk && settings.device == DeviceChoice::kWindow) {
      ReportStartupFailure(code);
    }
    if (code != kGraphicsOk) ReportFallbackToOffscreen(code);
  }
  if (!tryWindow || code != kGraphicsOk) {
    code = StartDevice(std::make_unique<OffscreenDevice>(width, height));
    if (code != kGraphicsOk) ReportStartupFailure(code);
  }
  active = true;
  windowOpen = device->HasWindow();
  device->SetTitle(TitleWith("Vortan"));
  ScreenMaxX = static_cast<int16_t>(device->MaxX());
  ScreenMaxY = static_cast<int16_t>(device->MaxY());
  frames = FrameState{};
  ClearedScreen();
  // The first frame starts the beat, however soon after start-up it comes (a clock whose
  // origin is the start of the process, as the browser's is, would otherwise count it late).
  const PacingClock::duration interval = PacingInterval(settings.fps);
  pacing = FramePacing{interval, PacingClock::now() - interval};
  pacing.offscreen = settings.paceOffscreen;
}

void CloseGraph() {
  active = false;
  windowOpen = false;
  if (device) device->Close();
}

void SetColor(int colour) {
  if (!active) return;
  device->SetColour(colour);
  drawingIndex = PaletteIndex(colour);
  frames.erasing = drawingIndex == 0;
}

// The first line in the background colour after lines in other colours is where the
// script starts erasing the picture it has just finished: a frame is complete.
void Line(int x1, int y1, int x2, int y2) {
  if (!active) return;
  if (frames.erasing) {
    if (frames.drewInColour) CompleteFrame();
  } else {
    frames.drewInColour = true;
  }
  frames.drewSinceFrame = true;
  device->Line(x1, y1, x2, y2);
  if (drawingObserver != nullptr) drawingObserver->LineDrawn(x1, y1, x2, y2, drawingIndex);
  if (windowOpen) KeepWindowResponsive();
}

void GraphicsIdle() {
  if (windowOpen) KeepWindowResponsive();
}

void SetScriptTitle(const std::string& scriptName) {
  titleName = scriptName;
  if (device) device->SetTitle(TitleWith("Vortan"));
}

void ShowWindowTitle(const std::string& title) {
  if (windowOpen) device->SetTitle(title);
}

void RestartGraphics() {
  if (!active) return;
  device->Restart();
  frames = FrameState{};
  ClearedScreen();
  pacing.due = PacingClock::time_point{};
  device->SetTitle(TitleWith("Vortan"));
}

void ShowKeyWaitTitle() {
  if (windowOpen) device->SetTitle(TitleWith("Press a key"));
}

bool WindowIsOpen() { return windowOpen; }

bool WindowWaitKey() { return windowOpen && device->WaitKey(); }

bool WindowKeyWaiting() {
  if (!windowOpen) return false;
  PumpWindowEvents();
  return device->KeyWaiting();
}

char WindowReadKey() {
  if (!windowOpen) return '\0';
  std::fflush(stdout);  // what the script wrote is seen while it waits for the key
  const std::optional<char> key = device->ReadKey();
  if (!key) Terminate(kClosedByUserExitCode);
  return *key;
}

const uint8_t* ScreenPixels() { return device ? device->Pixels().Data() : nullptr; }

void PaceFramesOffscreen() { pacing.offscreen = true; }

void SetFrameObserver(std::function<void()> observer) { frameObserver = std::move(observer); }

void SetDrawingObserver(DrawingObserver* observer) { drawingObserver = observer; }

// Nothing is paced after the run: the window shows the last picture while it waits for the
// key, and the program may be on its way out already.
void CompleteLastFrame() {
  if (!device) return;
  if (frames.drewSinceFrame || !frames.anyFrame) EndFrame();
}

}  // namespace vortan
