#include "screen/window_device.h"

#include "base/exit.h"
#include "screen/sdl_library.h"
#include "screen/window_keys.h"
#include "screen/x11_watch.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace vortan {

namespace {

enum WindowError {
  kVideoUnavailable = -1,
  kNoWindow = -2,
  kNoRenderer = -3,
  kNoTexture = -4,
};

// Waiting for a key wakes up now and then even without events, so that a lost wake-up can
// never hang the program and a stop signal (Ctrl-C, SIGTERM) ends the wait within this time.
constexpr int kWaitSliceMs = 100;

// Like a PC's keyboard buffer, keys that the script does not read pile up only so far; a
// key pressed when it is full is lost.
constexpr size_t kMostKeysHeld = 64;

uint32_t FrameInterval(int fps) {
  // Rounded up, so that the picture is never shown more often than fps times a second.
  return fps > 0 ? static_cast<uint32_t>((1000 + fps - 1) / fps) : 0;
}

std::array<uint32_t, kPaletteSize> PaletteAsArgb() {
  std::array<uint32_t, kPaletteSize> argb{};
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb& c = kDefaultPalette[i];
    argb[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
  }
  return argb;
}

// Only the windowing systems the environment names a display for are tried, so that an
// unreachable display fails quickly and quietly instead of probing every other backend.
// SDL_VIDEODRIVER set by the user still takes precedence over this default.
std::string DriversForNamedDisplays() {
  std::string drivers;
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
  };
  if (named("DISPLAY")) drivers = "x11";
  if (named("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

// SDL falls back on drivers that show nothing when no display answers; a window there could
// never be seen nor receive the key the program waits for.
bool IsInvisibleDriver(const char* name) {
  if (name == nullptr) return true;
  for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
    if (strcasecmp(name, invisible) == 0) return true;
  }
  return false;
}

bool IsCloseRequest(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

bool IsExposure(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                           event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

}  // namespace

WindowDevice::WindowDevice(int width, int height, int scale, int fps)
    : OffscreenDevice(width, height), scale_(scale), frameIntervalMs_(FrameInterval(fps)) {}

WindowDevice::~WindowDevice() { Close(); }

int WindowDevice::Initialise() {
  Close();
  sdl_ = SdlLibrary::Get(error_);
  if (sdl_ == nullptr) return kVideoUnavailable;
  // The program ends through its own exit path on Ctrl-C; SDL must not turn it into an event.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl_->SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  const std::string drivers = DriversForNamedDisplays();
  if (!drivers.empty()) sdl_->SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  WatchX11Connection();
  if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(kVideoUnavailable);
  videoOn_ = true;
  if (IsInvisibleDriver(sdl_->GetCurrentVideoDriver())) {
    Fail(kVideoUnavailable);
    error_ = "No display to open a window on";
    return kVideoUnavailable;
  }
  const int code = OpenWindow();
  if (code != kGraphicsOk) return Fail(code);
  WatchX11Window(*sdl_, window_);
  OffscreenDevice::Initialise();
  Present();
  nextFrameMs_ = sdl_->GetTicks64() + frameIntervalMs_;
  return kGraphicsOk;
}

int WindowDevice::Fail(int code) {
  error_ = sdl_->GetError();
  DestroyWindow();
  QuitSdl();
  return code;
}

std::string WindowDevice::ErrorMessage(int code) const {
  if (code == kGraphicsOk) return "No error";
  return error_.empty() ? OffscreenDevice::ErrorMessage(code) : error_;
}

int WindowDevice::ChooseScale() const {
  if (scale_ > 0) return scale_;
  SDL_Rect usable;
  if (sdl_->GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int fitsX = usable.w / Pixels().Width();
  const int fitsY = usable.h / Pixels().Height();
  return std::max(1, std::min(fitsX, fitsY));
}

int WindowDevice::OpenWindow() {
  const int width = Pixels().Width();
  const int height = Pixels().Height();
  const int scale = ChooseScale();
  window_ = sdl_->CreateWindow("Vortan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width * scale, height * scale, SDL_WINDOW_SHOWN);
  if (window_ == nullptr) return kNoWindow;
  renderer_ = sdl_->CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return kNoRenderer;
  texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (texture_ == nullptr) return kNoTexture;
  return kGraphicsOk;
}

void WindowDevice::DestroyWindow() {
  if (texture_ != nullptr) sdl_->DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_->DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl_->DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

// SDL is shut down as a whole, not just its video part: it keeps its last error message in
// storage of the calling thread that only a full shutdown releases, and the program's thread
// ends before the process does. A failed start-up leaves such a message too.
void WindowDevice::QuitSdl() {
  sdl_->Quit();
  videoOn_ = false;
  StopWatchingX11Window();
}

// Over a broken connection SDL would wait for ever for answers that never come, so the window
// is then given up without a word to the display.
void WindowDevice::Close() {
  if (X11ConnectionLost()) {
    window_ = nullptr;
    renderer_ = nullptr;
    texture_ = nullptr;
    videoOn_ = false;
  }
  if (videoOn_) {
    Present();
    DestroyWindow();
    QuitSdl();
  }
  OffscreenDevice::Close();
}

void WindowDevice::Restart() {
  OffscreenDevice::Restart();
  keys_.clear();
  Present();
}

void WindowDevice::Line(int x1, int y1, int x2, int y2) {
  if (Active()) dirty_ = true;
  OffscreenDevice::Line(x1, y1, x2, y2);
}

void WindowDevice::UploadPicture() {
  static const std::array<uint32_t, kPaletteSize> argb = PaletteAsArgb();
  void* target = nullptr;
  int pitch = 0;
  if (sdl_->LockTexture(texture_, nullptr, &target, &pitch) != 0) return;
  const Framebuffer& picture = Pixels();
  const uint8_t* source = picture.Data();
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target) + y * pitch);
    for (int x = 0; x < picture.Width(); ++x) row[x] = argb[*source++ & (kPaletteSize - 1)];
  }
  sdl_->UnlockTexture(texture_);
}

void WindowDevice::Present() {
  if (window_ == nullptr || X11WindowGone()) return;
  UploadPicture();
  sdl_->RenderClear(renderer_);
  sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
  sdl_->RenderPresent(renderer_);
  dirty_ = false;
}

void WindowDevice::SetTitle(const std::string& title) {
  if (window_ == nullptr || X11WindowGone()) return;
  sdl_->SetWindowTitle(window_, title.c_str());
}

void WindowDevice::NoteKeys(const std::string& characters) {
  if (keys_.size() + characters.size() > kMostKeysHeld) return;
  keys_.insert(keys_.end(), characters.begin(), characters.end());
}

bool WindowDevice::Handle(const SDL_Event& event) {
  if (IsExposure(event)) dirty_ = true;
  if (event.type == SDL_KEYDOWN) {
    NoteKeys(CharactersOfKeyPress(event.key.keysym.sym, event.key.keysym.mod));
  }
  if (event.type == SDL_TEXTINPUT) NoteKeys(CharactersOfText(event.text.text));
  if (event.type == SDL_SYSWMEVENT) NoteX11Event(*event.syswm.msg);
  return IsCloseRequest(event) || X11WindowGone();
}

// A window destroyed by another program counts as closed by the user.
bool WindowDevice::Pump() {
  if (window_ == nullptr) return true;
  if (X11WindowGone()) return false;
  const uint64_t now = sdl_->GetTicks64();
  if (now < nextFrameMs_) return true;
  nextFrameMs_ = now + frameIntervalMs_;
  bool closeRequested = false;
  SDL_Event event;
  while (sdl_->PollEvent(&event)) closeRequested = Handle(event) || closeRequested;
  if (dirty_) Present();
  return !closeRequested && !X11WindowGone();
}

bool WindowDevice::WaitKey() {
  if (window_ == nullptr) return false;
  Present();
  // The last picture stays until a key is pressed once it is shown: keys pressed while the
  // script ran and not read by it do not count.
  keys_.clear();
  SDL_Event event;
  for (;;) {
    PollStopSignals();
    if (X11WindowGone()) return true;
    if (sdl_->WaitEventTimeout(&event, kWaitSliceMs) == 0) continue;
    if (event.type == SDL_KEYDOWN || Handle(event)) return true;
    if (dirty_) Present();
  }
}

bool WindowDevice::WaitForEvents() {
  PollStopSignals();
  if (X11WindowGone()) return false;
  SDL_Event event;
  if (sdl_->WaitEventTimeout(&event, kWaitSliceMs) == 0) return true;
  bool closeRequested = Handle(event);
  while (sdl_->PollEvent(&event)) closeRequested = Handle(event) || closeRequested;
  if (dirty_) Present();
  return !closeRequested && !X11WindowGone();
}

// The picture is shown while the script waits, so that what it drew before is seen.
std::optional<char> WindowDevice::ReadKey() {
  if (window_ == nullptr) return std::nullopt;
  if (keys_.empty()) Present();
  while (keys_.empty()) {
    if (!WaitForEvents()) return std::nullopt;
  }
  const char key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace vortan
