// FFmpeg's libraries are loaded the first time a video is recorded, not when the program
// starts: a run that records no video neither needs them installed nor waits for them.
// Only their headers are needed to build.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include <string>

namespace vortan {

// The functions the video recorder uses, each listed once under its library.
#define VORTAN_AVUTIL_FUNCTIONS(X) \
  X(av_frame_alloc) X(av_frame_free) X(av_frame_get_buffer) X(av_frame_make_writable) \
  X(av_strerror) X(av_dict_set) X(av_dict_free) X(av_log_set_level)
#define VORTAN_AVCODEC_FUNCTIONS(X) \
  X(avcodec_find_encoder_by_name) X(avcodec_alloc_context3) X(avcodec_open2) \
  X(avcodec_free_context) X(avcodec_send_frame) X(avcodec_receive_packet) \
  X(avcodec_parameters_from_context) X(av_packet_alloc) X(av_packet_free) \
  X(av_packet_unref) X(av_packet_rescale_ts)
#define VORTAN_AVFORMAT_FUNCTIONS(X) \
  X(avformat_alloc_output_context2) X(avformat_new_stream) X(avio_open) X(avio_closep) \
  X(avformat_write_header) X(av_interleaved_write_frame) X(av_write_trailer) \
  X(avformat_free_context)

struct VideoLibrary {
#define VORTAN_VIDEO_POINTER(name) decltype(&::name) name = nullptr;
  VORTAN_AVUTIL_FUNCTIONS(VORTAN_VIDEO_POINTER)
  VORTAN_AVCODEC_FUNCTIONS(VORTAN_VIDEO_POINTER)
  VORTAN_AVFORMAT_FUNCTIONS(VORTAN_VIDEO_POINTER)
#undef VORTAN_VIDEO_POINTER

  // The libraries, loaded on the first call; nullptr when one cannot be, with a sentence in
  // why that names the library, and the Debian package that brings it.
  // VORTAN_VIDEO_LIBRARY_DIR, when set, is the one folder the libraries are looked for in
  // (the tests point it at a folder without them).
  static const VideoLibrary* Get(std::string& why);
};

}  // namespace vortan
