// Recordings as one PNG file per frame (--record frame%04d.png): frame0001.png, frame0002.png
// and on, exactly the frames of the GIF; a frame identical to the one before is not written
// again. Each file is a picture of its own, written whole under a temporary name as its frame
// completes, so the files written before a failure or a dropped run stay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/frame_recorder.h"
#include "screen/recording_formats.h"

namespace vortan {

class PngSequence : public FrameRecorder {
 public:
  PngSequence(int width, int height);

  bool Open(const std::string& fileName) override;
  bool AddFrame(const uint8_t* pixels) override;
  bool Close() override;
  void Discard() override;
  const std::string& Error() const override { return error_; }

 private:
  int width_;
  int height_;
  std::optional<FrameNames> names_;  // none until opened, and after a failure
  int written_ = 0;
  std::vector<uint8_t> last_;  // the last frame written
  std::string error_;
};

}  // namespace vortan
