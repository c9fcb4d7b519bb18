// What every recording format does with the frames of a run: the GIF, the videos and the
// PNG sequence share this, and recording_formats.h picks one by the file's name.
#pragma once

#include <cstdint>
#include <string>

namespace vortan {

// The delay of one frame in centiseconds: 100 / fps rounded, and at least 2, since many
// viewers play shorter delays slowly; as fast as possible (fps 0) is 2 as well. Every format
// keeps this time: a frame lasts this long, and identical frames in a row make one frame
// that lasts as long as they do together.
int FrameDelayCentiseconds(int fps);

class FrameRecorder {
 public:
  virtual ~FrameRecorder() = default;

  // Each returns false on failure, after which the recorder does nothing more; Error() says
  // why, and a file of that name stays as it was. Open creates the (temporary) file.
  virtual bool Open(const std::string& fileName) = 0;
  // pixels: width x height palette indices, row by row.
  virtual bool AddFrame(const uint8_t* pixels) = 0;
  // Writes what is held back and the end of the file, closes it and gives it its name.
  virtual bool Close() = 0;
  // Drops the recording: the temporary file is removed, a file of that name stays as it was.
  virtual void Discard() = 0;

  virtual const std::string& Error() const = 0;
};

}  // namespace vortan
