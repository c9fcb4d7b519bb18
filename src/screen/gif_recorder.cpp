/*
 * Records frames as an animated GIF through giflib, into a pending file that gets its name only
 * when Close succeeds. Each frame is held back rather than written at once. A following identical
 * frame only lengthens the held frame's delay. A different one causes the held frame to be written
 * with its full delay and only the rectangle where it changed from the frame before it. Any
 * failure goes through Fail, which keeps the first reason and discards the file; afterwards gif_
 * is null, so AddFrame and Close return false.
 */
#include "screen/gif_recorder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "screen/framebuffer.h"

namespace vortan {

namespace {

constexpr int kLongestDelay = 65535;  // the delay field of a frame has 16 bits
constexpr int kColourResolution = 8;  // bits per primary colour in the palette
// The loop block's data: sub-block 1 with a loop count of 0, meaning repeat without end.
constexpr GifByteType kLoopForever[] = {1, 0, 0};

// giflib writes through this, so that the system's reason for a failed write is kept.
int WriteToFile(GifFileType* gif, const GifByteType* data, int length) {
  auto* output = static_cast<GifOutput*>(gif->UserData);
  const std::size_t written = std::fwrite(data, 1, static_cast<std::size_t>(length), output->file);
  if (written != static_cast<std::size_t>(length) && output->errorNumber == 0) {
    // Only the first failure's errno is kept. EIO is used when fwrite left errno at 0, so a short
    // write always records some error.
    output->errorNumber = errno != 0 ? errno : EIO;
  }
  return static_cast<int>(written);
}

std::array<GifColorType, kPaletteSize> GifPalette() {
  std::array<GifColorType, kPaletteSize> colours{};
  for (int i = 0; i < kPaletteSize; ++i) {
    colours[i] = {kDefaultPalette[i].r, kDefaultPalette[i].g, kDefaultPalette[i].b};
  }
  return colours;
}

}  // namespace

GifRecorder::GifRecorder(int width, int height, int delayCentiseconds)
    : width_(width),
      height_(height),
      delay_(std::clamp(delayCentiseconds, 1, kLongestDelay)),
      held_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

GifRecorder::~GifRecorder() { Discard(); }

void GifRecorder::Discard() {
  int ignored = 0;
  // Also runs from the destructor and after Fail or Close, when gif_ and file_ may already be
  // null, so every step checks or merely resets.
  if (gif_ != nullptr) EGifCloseFile(gif_, &ignored);  // leaves the stream to its owner
  gif_ = nullptr;
  output_.file = nullptr;
  file_.reset();  // removes the unfinished file
}

bool GifRecorder::Fail(int gifError) {
  // Only the first reason is kept, so a later failure cannot hide the cause.
  if (error_.empty()) {
    const char* text = GifErrorString(gifError);
    // A system error recorded by WriteToFile is preferred to giflib's text; an unknown code falls
    // back to its number.
    error_ = output_.errorNumber != 0 ? std::strerror(output_.errorNumber)
             : text != nullptr        ? text
                                      : "GIF error " + std::to_string(gifError);
  }
  Discard();
  return false;
}

bool GifRecorder::Open(const std::string& fileName) {
  file_ = std::make_unique<PendingFile>(fileName);
  if (!file_->Open()) {
    error_ = file_->Error();
    file_.reset();
    return false;
  }
  output_.file = file_->Stream();
  int code = E_GIF_SUCCEEDED;
  gif_ = EGifOpen(&output_, WriteToFile, &code);
  if (gif_ == nullptr) return Fail(code);
  return WriteHeader();
}

bool GifRecorder::WriteHeader() {
  EGifSetGifVersion(gif_, true);  // frame delays and looping need GIF89a
  // Built once and shared by every recorder, since the palette never changes.
  static const std::array<GifColorType, kPaletteSize> palette = GifPalette();
  ColorMapObject* colourMap = GifMakeMapObject(kPaletteSize, palette.data());
  if (colourMap == nullptr) return Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  const int status = EGifPutScreenDesc(gif_, width_, height_, kColourResolution, 0, colourMap);
  // The map is freed before the status is checked, so both paths free it.
  GifFreeMapObject(colourMap);
  if (status == GIF_ERROR) return Fail(gif_->Error);
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  return true;
}

bool GifRecorder::WriteHeldFrame() {
  // No disposal: each frame stays on screen, so a later frame with a smaller area draws over it
  // and the rest stays visible.
  const GraphicsControlBlock control{DISPOSE_DO_NOT, false, heldDelay_, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR)
    return Fail(gif_->Error);
  const Area& area = heldArea_;
  // No local colour map is given, so the image uses the global 16-colour palette.
  if (EGifPutImageDesc(gif_, area.left, area.top, area.width, area.height, false, nullptr) ==
      GIF_ERROR)
    return Fail(gif_->Error);
  for (int y = area.top; y < area.top + area.height; ++y) {
    // Rows of held_ are width_ apart, so each row of the area starts at left within its full-width
    // row.
    GifPixelType* row = held_.data() + static_cast<std::size_t>(y) * width_ + area.left;
    if (EGifPutLine(gif_, row, area.width) == GIF_ERROR) return Fail(gif_->Error);
  }
  return true;
}

// The smallest rectangle outside which pixels equal the held-back frame; empty (width 0)
// when the two frames are identical.
GifRecorder::Area GifRecorder::ChangedArea(const uint8_t* pixels) const {
  const std::size_t rowBytes = static_cast<std::size_t>(width_);
  const auto rowDiffers = [&](int y) {
    const std::size_t offset = static_cast<std::size_t>(y) * rowBytes;
    return std::memcmp(held_.data() + offset, pixels + offset, rowBytes) != 0;
  };
  int top = 0;
  while (top < height_ && !rowDiffers(top)) ++top;
  if (top == height_) return {0, 0, 0, 0};
  int bottom = height_ - 1;
  while (!rowDiffers(bottom)) --bottom;
  int left = width_;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* before = held_.data() + static_cast<std::size_t>(y) * rowBytes;
    const uint8_t* now = pixels + static_cast<std::size_t>(y) * rowBytes;
    // Each row only checks columns still outside the bounds found so far, since x < left and x >
    // right. For example, width 10 with a change at x 3 in one row and x 7 in another gives left 3
    // and right 7, so the width is 5.
    for (int x = 0; x < left; ++x) {
      if (before[x] != now[x]) left = x;
    }
    for (int x = width_ - 1; x > right; --x) {
      if (before[x] != now[x]) right = x;
    }
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// Outside the area the new frame equals the held one, so only the area is copied.
void GifRecorder::Hold(const uint8_t* pixels, const Area& area) {
  for (int y = area.top; y < area.top + area.height; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_ + area.left;
    std::memcpy(held_.data() + offset, pixels + offset, static_cast<std::size_t>(area.width));
  }
  heldArea_ = area;
  heldDelay_ = delay_;
}

bool GifRecorder::AddFrame(const uint8_t* pixels) {
  if (gif_ == nullptr) return false;
  if (heldDelay_ == 0) {
    // The first frame has nothing to compare with and is held whole; heldDelay_ at 0 marks that
    // nothing is held yet.
    Hold(pixels, {0, 0, width_, height_});
    return true;
  }
  Area changed = ChangedArea(pixels);
  if (changed.width == 0) {
    // Identical frames merge into one: with a delay of 5, three equal frames make one held frame
    // of 15.
    if (heldDelay_ + delay_ <= kLongestDelay) {
      heldDelay_ += delay_;
      return true;
    }
    // The held frame cannot last any longer: the same picture goes on as a frame of its own.
    changed = {0, 0, 1, 1};
  }
  // The held frame is written only now, when its full delay is known.
  if (!WriteHeldFrame()) return false;
  Hold(pixels, changed);
  return true;
}

bool GifRecorder::Close() {
  if (gif_ == nullptr) return false;
  // A frame still held is written out; with no frames at all, the file has only its header.
  if (heldDelay_ != 0 && !WriteHeldFrame()) return false;
  int code = E_GIF_SUCCEEDED;
  const int status = EGifCloseFile(gif_, &code);  // frees gif_ whatever the status
  gif_ = nullptr;
  // A write that failed earlier is caught through errorNumber even when the close itself reported
  // success.
  if (status == GIF_ERROR || output_.errorNumber != 0) return Fail(code);
  output_.file = nullptr;
  const bool committed = file_->Commit();
  if (!committed) error_ = file_->Error();
  file_.reset();
  return committed;
}

}  // namespace vortan
