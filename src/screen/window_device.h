// A device that shows the picture in a desktop window (SDL2). It draws exactly like the
// off-screen device and only copies the finished framebuffer to the window, scaled by a
// whole factor so that every pixel stays a sharp square.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "screen/offscreen_device.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace vortan {

struct SdlLibrary;

class WindowDevice : public OffscreenDevice {
 public:
  // scale 0 picks the largest whole factor that fits the desktop; fps caps how often the
  // picture is shown while drawing goes on (0: every time it is asked).
  WindowDevice(int width, int height, int scale, int fps);
  ~WindowDevice() override;

  WindowDevice(const WindowDevice&) = delete;
  WindowDevice& operator=(const WindowDevice&) = delete;

  int Initialise() override;
  // The windowing system's own description of what went wrong.
  std::string ErrorMessage(int code) const override;

  void Restart() override;
  void Close() override;
  void Line(int x1, int y1, int x2, int y2) override;

  bool HasWindow() const override { return window_ != nullptr; }
  void Present() override;
  void SetTitle(const std::string& title) override;
  bool Pump() override;
  bool WaitKey() override;
  bool KeyWaiting() const override { return !keys_.empty(); }
  std::optional<char> ReadKey() override;

 private:
  int Fail(int code);
  int ChooseScale() const;
  int OpenWindow();
  void DestroyWindow();
  // Shuts SDL down; the window is destroyed first.
  void QuitSdl();
  // Returns true when the event asks to close the window.
  bool Handle(const SDL_Event& event);
  void UploadPicture();
  void NoteKeys(const std::string& characters);
  // Waits a little for events and handles them; false when the window is to close.
  bool WaitForEvents();

  int scale_;
  uint32_t frameIntervalMs_;
  uint64_t nextFrameMs_ = 0;
  bool videoOn_ = false;
  bool dirty_ = false;
  std::string error_;
  const SdlLibrary* sdl_ = nullptr;  // loaded when the window is first opened
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::deque<char> keys_;  // pressed and not yet read
};

}  // namespace vortan
