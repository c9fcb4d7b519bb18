#include "screen/snapshot.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/exit.h"
#include "base/pending_file.h"
#include "screen/framebuffer.h"
#include "screen/graphics.h"
#include "screen/recording_formats.h"
#include "screen/screen_vectors.h"
#include "screen/svg_file.h"

namespace vortan {

namespace {

std::array<uint8_t, 3 * kPaletteSize> PaletteAsRgb() {
  std::array<uint8_t, 3 * kPaletteSize> rgb{};
  for (int i = 0; i < kPaletteSize; ++i) {
    rgb[3 * i] = kDefaultPalette[i].r;
    rgb[3 * i + 1] = kDefaultPalette[i].g;
    rgb[3 * i + 2] = kDefaultPalette[i].b;
  }
  return rgb;
}

// libpng names a failed write "Write Error"; the system's reason tells the user more.
std::string FailureReason(std::FILE* file, int savedErrno, const char* libraryMessage) {
  if (std::ferror(file) && savedErrno != 0) return std::strerror(savedErrno);
  return libraryMessage;
}

}  // namespace

// The file is opened here rather than by libpng, which would remove the path it was given
// after a failure, and that path may be a device such as /dev/full. The picture is written
// under a temporary name and takes its own only when it is complete.
bool WritePng(const std::string& fileName, const uint8_t* pixels, int width, int height,
              std::string& reason) {
  PendingFile file(fileName);
  if (!file.Open()) {
    reason = file.Error();
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;  // 16 entries make a 4-bit palette image
  image.colormap_entries = kPaletteSize;
  static const std::array<uint8_t, 3 * kPaletteSize> palette = PaletteAsRgb();
  errno = 0;
  const bool written =
      png_image_write_to_stdio(&image, file.Stream(), 0, pixels, width, palette.data());
  const int savedErrno = errno;
  if (!written) {
    reason = FailureReason(file.Stream(), savedErrno, image.message);
    png_image_free(&image);
    return false;  // the unfinished file goes with `file`
  }
  if (!file.Commit()) {
    reason = file.Error();
    return false;
  }
  return true;
}

ScreenSnapshot::ScreenSnapshot(std::string fileName, WriteFailure onFailure)
    : fileName_(std::move(fileName)), onFailure_(std::move(onFailure)) {
  std::string why;
  if (SnapshotFormatOf(fileName_, why) == SnapshotFormat::kSvg) {
    vectors_ = std::make_unique<ScreenVectors>();
  }
}

ScreenSnapshot::~ScreenSnapshot() = default;

void ScreenSnapshot::Write() const {
  std::string reason;
  bool written = true;
  if (vectors_) {
    written = WriteSvg(fileName_, vectors_->Picture(), reason);
  } else if (const uint8_t* pixels = ScreenPixels(); pixels != nullptr) {
    written = WritePng(fileName_, pixels, ScreenMaxX + 1, ScreenMaxY + 1, reason);
  }
  if (!written) onFailure_(reason);
}

void SnapshotAtExit(const std::string& fileName, PictureWanted wanted, WriteFailure onFailure) {
  auto snapshot = std::make_shared<ScreenSnapshot>(fileName, std::move(onFailure));
  AddExitHook([snapshot, wanted = std::move(wanted)] {
    if (wanted()) snapshot->Write();
  });
}

}  // namespace vortan
