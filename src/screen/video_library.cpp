#include "screen/video_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace vortan {

namespace {

// The run-time names of the libraries whose headers the program was built with: their
// major version fixes the layout of the structures the recorder fills in.
struct LibraryName {
  const char* stem;  // "avcodec"
  int major;
};
constexpr LibraryName kAvutil{"avutil", LIBAVUTIL_VERSION_MAJOR};
constexpr LibraryName kAvcodec{"avcodec", LIBAVCODEC_VERSION_MAJOR};
constexpr LibraryName kAvformat{"avformat", LIBAVFORMAT_VERSION_MAJOR};

std::string SonameOf(const LibraryName& library) {
  return "lib" + std::string(library.stem) + ".so." + std::to_string(library.major);
}

// Debian names a library's package after its soname: libavcodec59.
std::string PackageOf(const LibraryName& library) {
  return "lib" + std::string(library.stem) + std::to_string(library.major);
}

std::string PathOf(const LibraryName& library) {
  const char* folder = std::getenv("VORTAN_VIDEO_LIBRARY_DIR");
  if (folder == nullptr || folder[0] == '\0') return SonameOf(library);
  return std::string(folder) + "/" + SonameOf(library);
}

template <class Function>
bool Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

struct Loaded {
  VideoLibrary video{};
  bool ok = false;
  std::string why;
};

// Opens one library; on failure says which, and what to install.
void* Open(const LibraryName& library, std::string& why) {
  void* handle = dlopen(PathOf(library).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    why = "video needs FFmpeg's " + SonameOf(library) + ", which could not be loaded (install " +
          PackageOf(library) + ")";
  }
  return handle;
}

// The libraries stay loaded to the end of the run, as linked ones would.
Loaded Load() {
  Loaded loaded;
  void* avutil = Open(kAvutil, loaded.why);
  void* avcodec = avutil ? Open(kAvcodec, loaded.why) : nullptr;
  void* avformat = avcodec ? Open(kAvformat, loaded.why) : nullptr;
  if (avformat == nullptr) return loaded;
  std::string missing;
  VideoLibrary& video = loaded.video;
#define VORTAN_VIDEO_BIND(handle, name) \
  if (!Bind(handle, #name, video.name) && missing.empty()) missing = #name;
#define VORTAN_BIND_AVUTIL(name) VORTAN_VIDEO_BIND(avutil, name)
#define VORTAN_BIND_AVCODEC(name) VORTAN_VIDEO_BIND(avcodec, name)
#define VORTAN_BIND_AVFORMAT(name) VORTAN_VIDEO_BIND(avformat, name)
  VORTAN_AVUTIL_FUNCTIONS(VORTAN_BIND_AVUTIL)
  VORTAN_AVCODEC_FUNCTIONS(VORTAN_BIND_AVCODEC)
  VORTAN_AVFORMAT_FUNCTIONS(VORTAN_BIND_AVFORMAT)
#undef VORTAN_BIND_AVFORMAT
#undef VORTAN_BIND_AVCODEC
#undef VORTAN_BIND_AVUTIL
#undef VORTAN_VIDEO_BIND
  loaded.ok = missing.empty();
  if (!loaded.ok) loaded.why = "FFmpeg's libraries lack the function " + missing;
  return loaded;
}

}  // namespace

const VideoLibrary* VideoLibrary::Get(std::string& why) {
  static const Loaded loaded = Load();
  if (!loaded.ok) why = loaded.why;
  return loaded.ok ? &loaded.video : nullptr;
}

}  // namespace vortan
