// Recordings as videos that browsers play: H.264 in MP4 or VP9 in WebM, encoded with
// FFmpeg's libraries (loaded when the first video is asked for, video_library.h). The frames
// keep the GIF's times: each lasts the frame delay, identical frames in a row are one frame
// that lasts as long as they do together (the frames have their own times, not a fixed
// rate), and the last frame is held for its time as well. The video is twice the screen's
// size across and down (yuv_picture.h says why).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/pending_file.h"
#include "screen/frame_recorder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace vortan {

struct VideoLibrary;

enum class VideoCodec { kH264, kVp9 };

class VideoRecorder : public FrameRecorder {
 public:
  VideoRecorder(int width, int height, int delayCentiseconds, VideoCodec codec);
  ~VideoRecorder() override;

  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Fails without touching any file when FFmpeg's libraries or the encoder are missing.
  bool Open(const std::string& fileName) override;
  bool AddFrame(const uint8_t* pixels) override;
  bool Close() override;
  void Discard() override;
  const std::string& Error() const override { return error_; }

 private:
  bool Fail(const std::string& why);
  bool FailWith(int errorCode);
  bool OpenEncoder();
  bool OpenContainer();
  bool EncodeHeldFrame();
  bool WritePackets();
  bool FinishFile();
  void Release();

  int width_;
  int height_;
  int frameWidth_;  // the video's size
  int frameHeight_;
  int delay_;
  VideoCodec codec_;
  const VideoLibrary* av_ = nullptr;
  std::unique_ptr<PendingFile> file_;
  AVFormatContext* container_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool fileOpen_ = false;  // the container's own writer is open on the file
  std::vector<uint8_t> held_;          // the frame held back until it is known how long it lasts
  int64_t heldStart_ = 0;              // in centiseconds
  int64_t heldLength_ = 0;             // 0: no frame held
  std::map<int64_t, int64_t> length_;  // the lengths of frames in the encoder, by start
  std::string error_;
};

}  // namespace vortan
