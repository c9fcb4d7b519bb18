// Snapshots: the screen written to a picture file, a 16-colour indexed PNG, or for a name
// ending in .svg the lines that show as vectors (svg_file.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vortan {

// Receives the reason why a picture file could not be written.
using WriteFailure = std::function<void(const std::string& reason)>;

// Asked when the program ends: whether the run got far enough for its picture to be written.
// When not, the picture is not written and a file of its name stays as it was.
using PictureWanted = std::function<bool()>;

// Writes width x height palette indices (row by row, each below 16) as an indexed PNG with
// the 16-colour palette. The file takes its name only when it is complete. On failure
// returns false and sets reason, and a file of that name stays as it was.
bool WritePng(const std::string& fileName, const uint8_t* pixels, int width, int height,
              std::string& reason);

class ScreenVectors;

// The screen of one run, to be written when the run has ended. A PNG is taken from the
// pixels then; an SVG needs the lines, which are followed from the construction on.
class ScreenSnapshot {
 public:
  ScreenSnapshot(std::string fileName, WriteFailure onFailure);
  ~ScreenSnapshot();
  ScreenSnapshot(const ScreenSnapshot&) = delete;
  ScreenSnapshot& operator=(const ScreenSnapshot&) = delete;

  // Writes the screen as it is now into the file; a failure goes to onFailure.
  void Write() const;

 private:
  std::string fileName_;
  WriteFailure onFailure_;
  std::unique_ptr<ScreenVectors> vectors_;  // only for an SVG
};

// When the program ends, however it ends, and `wanted` says so then, writes the screen as it
// is then into fileName. Graphics may be closed by then: the picture stays readable.
void SnapshotAtExit(const std::string& fileName, PictureWanted wanted, WriteFailure onFailure);

}  // namespace vortan
