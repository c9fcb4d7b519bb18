// What the graphics module needs from a drawing device: BGI-style start-up with a result
// code, the screen extents, a colour and clipped lines, plus the hooks a window needs to
// stay responsive while a script runs.
#pragma once

#include <optional>
#include <string>

namespace vortan {

class Framebuffer;

// Result code of a successful Initialise; any other code is an error for ErrorMessage.
inline constexpr int kGraphicsOk = 0;

class DrawingDevice {
 public:
  virtual ~DrawingDevice() = default;

  // Switches the device on: the picture is cleared and the colour is the highest one.
  virtual int Initialise() = 0;
  virtual std::string ErrorMessage(int code) const = 0;

  virtual int MaxX() const = 0;
  virtual int MaxY() const = 0;

  // Clears the picture, makes the highest colour current and forgets keys not yet read,
  // for a new run on a device that stays on (a window stays open).
  virtual void Restart() = 0;

  // Harmless when the device is not active; the picture stays readable afterwards.
  virtual void Close() = 0;

  // Both do nothing while the device is not active.
  virtual void SetColour(int colour) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;

  // The picture as drawn so far; it outlives Close.
  virtual const Framebuffer& Pixels() const = 0;

  // True while a window shows the picture.
  virtual bool HasWindow() const { return false; }

  // Shows the picture now.
  virtual void Present() {}

  // The window's title; nothing without a window.
  virtual void SetTitle(const std::string& /*title*/) {}

  // Handles pending window events and shows the picture when a frame is due. Returns false
  // once the user has closed the window or another program has destroyed it.
  virtual bool Pump() { return true; }

  // Shows the picture and waits for a key press in the window or for the window to be
  // closed; keys pressed earlier and not read are dropped. Returns false at once when there
  // is no window to wait in.
  virtual bool WaitKey() { return false; }

  // Keys pressed in the window and not yet read, as base/keyboard.h describes them.
  virtual bool KeyWaiting() const { return false; }
  // The next key, waiting for one; nothing when the window was closed (or there is none).
  virtual std::optional<char> ReadKey() { return std::nullopt; }
};

}  // namespace vortan
