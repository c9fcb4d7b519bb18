// The one place where a picture file's name chooses its format, by its extension in any
// letter case: --snapshot writes .png or .svg; --record writes .gif, .mp4 (H.264), .webm
// (VP9) or, for a name with a frame counter such as frame%04d.png, one PNG per frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "screen/frame_recorder.h"

namespace vortan {

enum class SnapshotFormat { kPng, kSvg };
enum class RecordingFormat { kGif, kMp4, kWebm, kPngSequence };

// The format the name asks for; nothing when it asks for none, with why in `why` (for
// "vortan: cannot write NAME: ..."). A name refused here may still be written as a device
// (/dev/null), in the first format of each list.
std::optional<SnapshotFormat> SnapshotFormatOf(const std::string& name, std::string& why);
std::optional<RecordingFormat> RecordingFormatOf(const std::string& name, std::string& why);

// A PNG sequence's names: the counter %0Nd (or %d) in the file name, numbered from 1.
class FrameNames {
 public:
  // Nothing unless the last part of the name holds exactly one counter and no other '%'.
  static std::optional<FrameNames> Of(const std::string& name);
  std::string NameOf(int number) const;

 private:
  std::string before_;
  int width_ = 0;  // digits at least, padded with zeros
  std::string after_;
};

// The recorder for fileName's format, for frames of width x height pixels at fps.
std::unique_ptr<FrameRecorder> MakeRecorder(const std::string& fileName, int width, int height,
                                            int fps);

}  // namespace vortan
