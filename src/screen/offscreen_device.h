// A device that draws into memory only: used where there is no display (tests, servers)
// and as the drawing half of the window device.
#pragma once

#include "screen/device.h"
#include "screen/framebuffer.h"

namespace vortan {

class OffscreenDevice : public DrawingDevice {
 public:
  OffscreenDevice(int width, int height);

  // Never fails.
  int Initialise() override;
  std::string ErrorMessage(int code) const override;

  int MaxX() const override { return pixels_.Width() - 1; }
  int MaxY() const override { return pixels_.Height() - 1; }

  void Restart() override;
  void Close() override { active_ = false; }
  void SetColour(int colour) override;
  void Line(int x1, int y1, int x2, int y2) override;

  const Framebuffer& Pixels() const override { return pixels_; }

 protected:
  bool Active() const { return active_; }

 private:
  static constexpr int kHighestColour = kPaletteSize - 1;

  Framebuffer pixels_;
  int colour_ = kHighestColour;
  bool active_ = false;
};

}  // namespace vortan
