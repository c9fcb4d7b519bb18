/*
 * Decides what a snapshot or recording is from the extension of its file name, and expands
 * counters such as %04d into frame names. MakeRecorder builds the recorder that fits the name, and
 * a GIF recorder for any name that RecordingFormatOf rejects.
 */
#include "screen/recording_formats.h"

#include <algorithm>
#include <cctype>

#include "screen/gif_recorder.h"
#include "screen/png_sequence.h"
#include "screen/video_recorder.h"

namespace vortan {

namespace {

// The extension of the file name (from its last dot, in lower case), or "".
std::string ExtensionOf(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t slash = name.find_last_of('/');
  // A dot before the last slash belongs to a directory, so "runs.d/out" has no extension. The
  // extension keeps its dot, as in ".gif".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = name.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::optional<SnapshotFormat> SnapshotFormatOf(const std::string& name, std::string& why) {
  const std::string extension = ExtensionOf(name);
  if (extension == ".png") return SnapshotFormat::kPng;
  if (extension == ".svg") return SnapshotFormat::kSvg;
  why = "the name must end in .png or .svg";
  return std::nullopt;
}

std::optional<RecordingFormat> RecordingFormatOf(const std::string& name, std::string& why) {
  const std::string extension = ExtensionOf(name);
  if (extension == ".gif") return RecordingFormat::kGif;
  if (extension == ".mp4") return RecordingFormat::kMp4;
  if (extension == ".webm") return RecordingFormat::kWebm;
  if (extension == ".png") {
    // A .png name is a recording only with a counter; without one it can still be a snapshot.
    if (FrameNames::Of(name)) return RecordingFormat::kPngSequence;
    why = "a recording into PNG files needs a frame counter such as %04d in the file name";
    return std::nullopt;
  }
  why = "the name must end in .gif, .mp4, .webm or .png";
  return std::nullopt;
}

std::optional<FrameNames> FrameNames::Of(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t percent = name.find('%', base);
  // Only the last path component is searched, and it must hold exactly one %: "a%d%d.png" is
  // refused.
  if (percent == std::string::npos || name.find('%', percent + 1) != std::string::npos) {
    return std::nullopt;
  }
  std::size_t at = percent + 1;
  int width = 0;
  // Only %d, or %0Nd with a single digit N, is accepted: "%04d" gives width 4. "%4d" and "%012d"
  // are refused, because the character after the digit must be d.
  if (at < name.size() && name[at] == '0') {
    ++at;
    if (at >= name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return std::nullopt;
    width = name[at++] - '0';
  }
  if (at >= name.size() || name[at] != 'd') return std::nullopt;
  FrameNames names;
  names.before_ = name.substr(0, percent);
  names.width_ = width;
  names.after_ = name.substr(at + 1);
  return names;
}

std::string FrameNames::NameOf(int number) const {
  std::string digits = std::to_string(number);
  // Numbers longer than the width are kept whole: width 4 gives 0007 for 7 and 12345 for 12345.
  if (static_cast<int>(digits.size()) < width_) {
    digits.insert(0, static_cast<std::size_t>(width_) - digits.size(), '0');
  }
  return before_ + digits + after_;
}

std::unique_ptr<FrameRecorder> MakeRecorder(const std::string& fileName, int width, int height,
                                            int fps) {
  std::string why;
  // Every format gets the same delay from fps, except the PNG sequence, which takes none.
  const int delay = FrameDelayCentiseconds(fps);
  switch (RecordingFormatOf(fileName, why).value_or(RecordingFormat::kGif)) {
    case RecordingFormat::kMp4:
      return std::make_unique<VideoRecorder>(width, height, delay, VideoCodec::kH264);
    case RecordingFormat::kWebm:
      return std::make_unique<VideoRecorder>(width, height, delay, VideoCodec::kVp9);
    case RecordingFormat::kPngSequence:
      return std::make_unique<PngSequence>(width, height);
    case RecordingFormat::kGif:
      break;
  }
  return std::make_unique<GifRecorder>(width, height, delay);
}

}  // namespace vortan
