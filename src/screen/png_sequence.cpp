/*
 * Writes each completed frame as a PNG file of its own, named from the frame counter, and keeps a
 * copy of the last frame written so that a repeat is skipped. A write failure drops the names,
 * after which AddFrame fails every time and Close returns false.
 */
#include "screen/png_sequence.h"

#include <algorithm>

#include "screen/snapshot.h"

namespace vortan {

PngSequence::PngSequence(int width, int height)
    : width_(width),
      height_(height),
      last_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

bool PngSequence::Open(const std::string& fileName) {
  names_ = FrameNames::Of(fileName);
  if (!names_) error_ = "the name holds no frame counter such as %04d";
  return names_.has_value();
}

bool PngSequence::AddFrame(const uint8_t* pixels) {
  if (!names_) return false;
  // The first frame is always written, since last_ holds no frame yet.
  if (written_ > 0 && std::equal(last_.begin(), last_.end(), pixels)) return true;
  const std::string name = names_->NameOf(written_ + 1);
  if (!WritePng(name, pixels, width_, height_, error_)) {
    error_ = "frame " + std::to_string(written_ + 1) + ": " + error_;
    names_.reset();
    return false;
  }
  ++written_;
  std::copy(pixels, pixels + last_.size(), last_.begin());
  return true;
}

bool PngSequence::Close() {
  const bool open = names_.has_value();
  names_.reset();
  return open;
}

void PngSequence::Discard() { names_.reset(); }

}  // namespace vortan
