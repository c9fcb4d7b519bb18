// Recordings: every completed frame of the screen streamed into a file whose name says its
// format (recording_formats.h).
#pragma once

#include <memory>
#include <string>

#include "screen/frame_recorder.h"
#include "screen/snapshot.h"

namespace vortan {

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

  std::unique_ptr<FrameRecorder> recorder_;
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
