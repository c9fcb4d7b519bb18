#include "screen/sdl_library.h"

#include <dlfcn.h>

namespace vortan {

namespace {

// The run-time name of SDL 2 on Linux, whatever its minor version.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

template <class Function>
bool Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

bool BindAll(void* handle, SdlLibrary& sdl) {
  bool all = true;
#define VORTAN_SDL_BIND(name) all = Bind(handle, "SDL_" #name, sdl.name) && all;
  VORTAN_SDL_FUNCTIONS(VORTAN_SDL_BIND)
#undef VORTAN_SDL_BIND
  return all;
}

struct Loaded {
  SdlLibrary sdl{};
  bool ok = false;
  std::string why;
};

// The library stays loaded to the end of the run, as a linked one would.
Loaded Load() {
  Loaded loaded;
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    loaded.why = std::string("The window library could not be loaded: ") + (reason ? reason : kLibraryName);
    return loaded;
  }
  loaded.ok = BindAll(handle, loaded.sdl);
  if (!loaded.ok) loaded.why = std::string("The window library lacks a function: ") + kLibraryName;
  return loaded;
}

}  // namespace

const SdlLibrary* SdlLibrary::Get(std::string& why) {
  static const Loaded loaded = Load();
  if (!loaded.ok) why = loaded.why;
  return loaded.ok ? &loaded.sdl : nullptr;
}

}  // namespace vortan
