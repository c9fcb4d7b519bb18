// Recordings: every completed frame of the screen streamed into an animated, looping GIF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/pending_file.h"
#include "screen/snapshot.h"

struct GifFileType;

namespace vortan {

// The delay of one frame in centiseconds: 100 / fps rounded, and at least 2, since many
// viewers play shorter delays slowly; as fast as possible (fps 0) is 2 as well.
int FrameDelayCentiseconds(int fps);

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
class GifRecorder {
 public:
  GifRecorder(int width, int height, int delayCentiseconds);
  ~GifRecorder();

  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Each returns false on failure, after which the recorder does nothing more; Error() says
  // why, and a file of that name stays as it was. Open creates the temporary file and writes
  // the header.
  bool Open(const std::string& fileName);
  // pixels: width x height palette indices, row by row.
  bool AddFrame(const uint8_t* pixels);
  // Writes the held-back frame and the end of the file, closes it and gives it its name.
  bool Close();
  // Drops the recording: the temporary file is removed, a file of that name stays as it was.
  void Discard();

  const std::string& Error() const { return error_; }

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

// Records every completed frame of the screen from its construction until Finish, with the
// frame delay that fps gives. The first failure goes to onFailure, and the recording stops
// there. One at a time: it is the screen's frame observer.
class ScreenRecording {
 public:
  ScreenRecording(const std::string& fileName, int fps, WriteFailure onFailure);
  ~ScreenRecording();  // drops a recording that was not finished
  ScreenRecording(const ScreenRecording&) = delete;
  ScreenRecording& operator=(const ScreenRecording&) = delete;

  // keep: the frame in progress becomes the last one and the finished file takes the name
  // fileName; otherwise the recording is dropped and a file of that name stays as it was.
  void Finish(bool keep);

 private:
  void Stop();

  GifRecorder recorder_;
  WriteFailure onFailure_;
  bool stopped_ = false;
  bool finished_ = false;
};

// Records every completed frame of the screen from now on, with the frame delay that fps
// gives. When the program ends, however it ends, and `wanted` says so then, the frame in
// progress becomes the last one and the finished file takes the name fileName; otherwise
// the recording is dropped. The first failure goes to onFailure, and the recording stops
// there.
void RecordScreen(const std::string& fileName, int fps, PictureWanted wanted,
                  WriteFailure onFailure);

}  // namespace vortan
