// Recordings as animated, looping GIFs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/pending_file.h"
#include "screen/frame_recorder.h"

struct GifFileType;

namespace vortan {

// Where a recorder's bytes go, and why writing them failed (errno; 0 while all is well).
struct GifOutput {
  std::FILE* file = nullptr;
  int errorNumber = 0;
};

// Writes frames to a GIF as they come. A frame is held back until the next one shows whether
// it lasts longer (identical frames become one frame with a longer delay); every frame after
// the first holds only the rectangle in which it differs from the one before. So memory does
// not grow with the number of frames: one held-back picture is all that is kept. The file is
// written under a temporary name and takes its own name only when Close completes it.
class GifRecorder : public FrameRecorder {
 public:
  GifRecorder(int width, int height, int delayCentiseconds);
  ~GifRecorder() override;

  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Open also writes the header.
  bool Open(const std::string& fileName) override;
  bool AddFrame(const uint8_t* pixels) override;
  bool Close() override;
  void Discard() override;
  const std::string& Error() const override { return error_; }

 private:
  struct Area {
    int left, top, width, height;
  };

  bool Fail(int gifError);
  bool WriteHeader();
  bool WriteHeldFrame();
  Area ChangedArea(const uint8_t* pixels) const;
  void Hold(const uint8_t* pixels, const Area& area);

  int width_;
  int height_;
  int delay_;
  std::unique_ptr<PendingFile> file_;
  GifOutput output_;
  GifFileType* gif_ = nullptr;
  std::string error_;
  std::vector<uint8_t> held_;  // the held-back frame, or the last one written
  Area heldArea_{};            // where the held-back frame differs from the one before it
  int heldDelay_ = 0;          // 0: no frame held back
};

}  // namespace vortan
