/*
 * Ties a format recorder to the screen's frame observer and ends it through an exit hook. Frames
 * reach AddFrame as they complete. Finish then closes the recorder, discards it, or, after a
 * failure, only detaches it.
 */
#include "screen/recorder.h"

#include <utility>

#include "base/exit.h"
#include "screen/graphics.h"
#include "screen/recording_formats.h"

namespace vortan {

ScreenRecording::ScreenRecording(const std::string& fileName, int fps, WriteFailure onFailure)
    : recorder_(MakeRecorder(fileName, ScreenMaxX + 1, ScreenMaxY + 1, fps)),
      onFailure_(std::move(onFailure)) {
  if (!recorder_->Open(fileName)) {
    Stop();
    return;
  }
  SetFrameObserver([this] {
    if (!stopped_ && !recorder_->AddFrame(ScreenPixels())) Stop();
  });
}

ScreenRecording::~ScreenRecording() {
  if (!finished_) Finish(false);
}

void ScreenRecording::Stop() {
  stopped_ = true;
  onFailure_(recorder_->Error());
}

void ScreenRecording::Finish(bool keep) {
  finished_ = true;
  // A recording stopped by a failure is never kept: the frame in progress is not completed, the
  // observer is removed, and nothing is closed or discarded.
  keep = keep && !stopped_;
  if (keep) CompleteLastFrame();
  SetFrameObserver({});
  if (stopped_) return;
  if (!keep) return recorder_->Discard();
  if (!recorder_->Close()) Stop();
}

void RecordScreen(const std::string& fileName, int fps, PictureWanted wanted,
                  WriteFailure onFailure) {
  auto recording = std::make_shared<ScreenRecording>(fileName, fps, std::move(onFailure));
  AddExitHook([recording, wanted = std::move(wanted)] { recording->Finish(wanted()); });
}

}  // namespace vortan
