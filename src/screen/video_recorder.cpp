#include "screen/video_recorder.h"

#include <algorithm>

#include "screen/video_library.h"
#include "screen/yuv_picture.h"

namespace vortan {

namespace {

// Times are counted in centiseconds, the unit of the frame delay.
constexpr AVRational kCentiseconds{1, 100};

struct CodecChoice {
  const char* encoder;  // FFmpeg's name for it
  const char* what;     // for the message when it is missing
  const char* container;
  // Quality over speed where the two part: thin lines on a plain background compress well
  // and suffer from coarse quantising.
  std::vector<std::pair<const char*, const char*>> options;
};

const CodecChoice& ChoiceOf(VideoCodec codec) {
  static const CodecChoice h264{
      "libx264", "H.264 encoder libx264", "mp4",
      {{"preset", "fast"}, {"tune", "animation"}, {"crf", "26"}, {"profile", "high"}}};
  static const CodecChoice vp9{
      "libvpx-vp9", "VP9 encoder libvpx-vp9", "webm",
      {{"crf", "34"}, {"b", "0"}, {"deadline", "good"}, {"cpu-used", "5"}, {"row-mt", "1"}}};
  return codec == VideoCodec::kH264 ? h264 : vp9;
}

}  // namespace

VideoRecorder::VideoRecorder(int width, int height, int delayCentiseconds, VideoCodec codec)
    : width_(width),
      height_(height),
      frameWidth_(width * kVideoPixelSize),
      frameHeight_(height * kVideoPixelSize),
      delay_(std::max(delayCentiseconds, 1)),
      codec_(codec),
      held_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

VideoRecorder::~VideoRecorder() { Discard(); }

void VideoRecorder::Release() {
  if (av_ == nullptr) return;
  if (fileOpen_ && container_ != nullptr) av_->avio_closep(&container_->pb);
  fileOpen_ = false;
  if (container_ != nullptr) av_->avformat_free_context(container_);
  container_ = nullptr;
  stream_ = nullptr;
  av_->avcodec_free_context(&encoder_);
  av_->av_frame_free(&frame_);
  av_->av_packet_free(&packet_);
}

void VideoRecorder::Discard() {
  Release();
  file_.reset();  // removes the unfinished file
}

bool VideoRecorder::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  Discard();
  return false;
}

bool VideoRecorder::FailWith(int errorCode) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_->av_strerror(errorCode, text, sizeof text);
  return Fail(text);
}

bool VideoRecorder::Open(const std::string& fileName) {
  std::string why;
  av_ = VideoLibrary::Get(why);
  if (av_ == nullptr) return Fail(why);
  av_->av_log_set_level(AV_LOG_QUIET);  // failures are reported as the program's own lines
  if (!OpenEncoder()) return false;
  file_ = std::make_unique<PendingFile>(fileName);
  if (!file_->Open()) return Fail(file_->Error());
  return OpenContainer();
}

bool VideoRecorder::OpenEncoder() {
  const CodecChoice& choice = ChoiceOf(codec_);
  const AVCodec* codec = av_->avcodec_find_encoder_by_name(choice.encoder);
  if (codec == nullptr) return Fail(std::string("FFmpeg's libavcodec has no ") + choice.what);
  encoder_ = av_->avcodec_alloc_context3(codec);
  frame_ = av_->av_frame_alloc();
  packet_ = av_->av_packet_alloc();
  if (encoder_ == nullptr || frame_ == nullptr || packet_ == nullptr) return FailWith(AVERROR(ENOMEM));
  encoder_->width = frameWidth_;
  encoder_->height = frameHeight_;
  encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
  encoder_->time_base = kCentiseconds;
  encoder_->framerate = {100, delay_};
  encoder_->color_range = AVCOL_RANGE_MPEG;
  encoder_->colorspace = AVCOL_SPC_SMPTE170M;
  encoder_->color_primaries = AVCOL_PRI_SMPTE170M;
  encoder_->color_trc = AVCOL_TRC_SMPTE170M;
  encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // both containers keep it in their header
  AVDictionary* options = nullptr;
  for (const auto& [key, value] : choice.options) av_->av_dict_set(&options, key, value, 0);
  const int opened = av_->avcodec_open2(encoder_, codec, &options);
  av_->av_dict_free(&options);
  if (opened < 0) return FailWith(opened);
  frame_->format = encoder_->pix_fmt;
  frame_->width = frameWidth_;
  frame_->height = frameHeight_;
  const int buffered = av_->av_frame_get_buffer(frame_, 0);
  return buffered >= 0 || FailWith(buffered);
}

// The container's writer opens the pending file by name ("file:" keeps a name with a colon
// from being taken for another protocol); an MP4 written to a regular file has its index
// moved to the front at the end, so that a browser can start playing while it loads.
bool VideoRecorder::OpenContainer() {
  const std::string url = "file:" + file_->NameBeingWritten();
  const CodecChoice& choice = ChoiceOf(codec_);
  int code = av_->avformat_alloc_output_context2(&container_, nullptr, choice.container, url.c_str());
  if (code < 0) return FailWith(code);
  stream_ = av_->avformat_new_stream(container_, nullptr);
  if (stream_ == nullptr) return FailWith(AVERROR(ENOMEM));
  stream_->time_base = kCentiseconds;
  code = av_->avcodec_parameters_from_context(stream_->codecpar, encoder_);
  if (code < 0) return FailWith(code);
  code = av_->avio_open(&container_->pb, url.c_str(), AVIO_FLAG_WRITE);
  if (code < 0) return FailWith(code);
  fileOpen_ = true;
  AVDictionary* options = nullptr;
  if (codec_ == VideoCodec::kH264 && !file_->WritesDirectly()) {
    av_->av_dict_set(&options, "movflags", "+faststart", 0);
  }
  code = av_->avformat_write_header(container_, &options);
  av_->av_dict_free(&options);
  return code >= 0 || FailWith(code);
}

bool VideoRecorder::EncodeHeldFrame() {
  const int writable = av_->av_frame_make_writable(frame_);
  if (writable < 0) return FailWith(writable);
  PaletteToYuv420(held_.data(), width_, height_,
                  {frame_->data[0], frame_->data[1], frame_->data[2], frame_->linesize[0],
                   frame_->linesize[1], frame_->linesize[2]});
  frame_->pts = heldStart_;
  length_[heldStart_] = heldLength_;
  const int sent = av_->avcodec_send_frame(encoder_, frame_);
  return sent >= 0 ? WritePackets() : FailWith(sent);
}

// Every packet the encoder has ready goes into the file, with its frame's length (the
// encoder may hand frames out in another order than they went in).
bool VideoRecorder::WritePackets() {
  for (;;) {
    const int received = av_->avcodec_receive_packet(encoder_, packet_);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return FailWith(received);
    const auto length = length_.find(packet_->pts);
    if (length != length_.end()) {
      packet_->duration = length->second;
      length_.erase(length);
    }
    av_->av_packet_rescale_ts(packet_, kCentiseconds, stream_->time_base);
    packet_->stream_index = stream_->index;
    const int written = av_->av_interleaved_write_frame(container_, packet_);
    av_->av_packet_unref(packet_);
    if (written < 0) return FailWith(written);
  }
}

bool VideoRecorder::AddFrame(const uint8_t* pixels) {
  if (container_ == nullptr) return false;
  if (heldLength_ > 0 && std::equal(held_.begin(), held_.end(), pixels)) {
    heldLength_ += delay_;
    return true;
  }
  if (heldLength_ > 0 && !EncodeHeldFrame()) return false;
  heldStart_ += heldLength_;
  heldLength_ = delay_;
  std::copy(pixels, pixels + held_.size(), held_.begin());
  return true;
}

bool VideoRecorder::FinishFile() {
  int code = av_->av_write_trailer(container_);
  if (code < 0) return FailWith(code);
  code = av_->avio_closep(&container_->pb);
  fileOpen_ = false;
  return code >= 0 || FailWith(code);
}

bool VideoRecorder::Close() {
  if (container_ == nullptr) return false;
  if (heldLength_ > 0 && !EncodeHeldFrame()) return false;
  const int drained = av_->avcodec_send_frame(encoder_, nullptr);  // no more frames
  if (drained < 0) return FailWith(drained);
  if (!WritePackets() || !FinishFile()) return false;
  Release();
  const bool committed = file_->Commit();
  if (!committed) error_ = file_->Error();
  file_.reset();
  return committed;
}

}  // namespace vortan
