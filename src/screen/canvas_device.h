// A device that shows the picture on a web page's canvas (the browser build). It draws
// exactly like the off-screen device; showing hands a copy of the palette indices to the
// page, which paints them with the palette and zooms them to fit.
#pragma once

#include "screen/offscreen_device.h"

namespace vortan {

class CanvasDevice : public OffscreenDevice {
 public:
  // Takes the window device's settings. The page chooses the zoom, and the graphics module
  // paces the frames, so neither needs keeping here.
  CanvasDevice(int width, int height, int scale, int fps);

  int Initialise() override;
  void Line(int x1, int y1, int x2, int y2) override;

  bool HasWindow() const override { return Active(); }
  void Present() override;
  // Shows a picture that grows without completing frames, at most a refresh's worth of times
  // a second. The page has no close button inside the run: its Stop ends the worker instead.
  bool Pump() override;

 private:
  double refreshIntervalMs_;
  double nextRefreshMs_ = 0;
  bool dirty_ = false;
};

}  // namespace vortan
