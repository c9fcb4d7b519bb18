// A device that shows the picture on a web page's canvas (the browser build). It draws
// exactly like the off-screen device; showing hands a copy of the palette indices to the
// page, which paints them with the palette and zooms them to fit. Keys pressed in the page
// reach it as a window's keys do, where the page can hand them over during the run.
#pragma once

#include <deque>
#include <optional>

#include "screen/offscreen_device.h"

namespace vortan {

// Whether keys pressed in the page reach the run while it runs (the worker shares memory
// with the page; web/src/key_ring.js). Without that the canvas has no keys.
bool PageKeysLive();

class CanvasDevice : public OffscreenDevice {
 public:
  // Takes the window device's settings. The page chooses the zoom, and the graphics module
  // paces the frames, so neither needs keeping here.
  CanvasDevice(int width, int height, int scale, int fps);

  int Initialise() override;
  void Restart() override;
  void Line(int x1, int y1, int x2, int y2) override;

  bool HasWindow() const override { return Active(); }
  void Present() override;
  // Takes the keys pressed in the page, and shows a picture that grows without completing
  // frames, at most a refresh's worth of times a second. The page has no close button inside
  // the run: its Stop ends the worker instead.
  bool Pump() override;

  bool KeyWaiting() const override { return !keys_.empty(); }
  // Waits without using the processor; nothing at once where the page's keys are not live.
  std::optional<char> ReadKey() override;

 private:
  // Moves the keys pressed in the page so far into keys_; with `wait`, first waits until a
  // key that gives characters has been pressed.
  void TakePageKeys(bool wait);

  double refreshIntervalMs_;
  double nextRefreshMs_ = 0;
  bool dirty_ = false;
  std::deque<char> keys_;  // pressed and not yet read
};

}  // namespace vortan
