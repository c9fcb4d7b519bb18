/*
 * Loads the SDL 2 shared library once, on the first call of SdlLibrary::Get, and fills SdlLibrary
 * with pointers to the functions the program uses. Load opens the library with dlopen, and BindAll
 * looks up each function by name. The outcome, success or the reason for failure, is kept in a
 * function-local static, so later calls neither retry nor reload.
 */
#include "anim3d/sdl_library.h"

#include <dlfcn.h>

namespace vortan {

namespace {

// The run-time name of SDL 2 on Linux, whatever its minor version.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

template <class Function>
bool Bind(void* handle, const char* name, Function& function) {
  // dlsym returns a plain pointer; casting it to the member's declared type lets each call go
  // through with SDL's own signature.
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

bool BindAll(void* handle, SdlLibrary& sdl) {
  // The chain stops at the first name the library lacks, which leaves the later pointers unset. ok
  // is then false, and none of the pointers is handed out.
  return Bind(handle, "SDL_SetHint", sdl.SetHint) && Bind(handle, "SDL_InitSubSystem", sdl.InitSubSystem) &&
         Bind(handle, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
         Bind(handle, "SDL_GetCurrentVideoDriver", sdl.GetCurrentVideoDriver) &&
         Bind(handle, "SDL_GetError", sdl.GetError) && Bind(handle, "SDL_GetTicks64", sdl.GetTicks64) &&
         Bind(handle, "SDL_GetDisplayUsableBounds", sdl.GetDisplayUsableBounds) &&
         Bind(handle, "SDL_CreateWindow", sdl.CreateWindow) && Bind(handle, "SDL_DestroyWindow", sdl.DestroyWindow) &&
         Bind(handle, "SDL_CreateRenderer", sdl.CreateRenderer) &&
         Bind(handle, "SDL_DestroyRenderer", sdl.DestroyRenderer) &&
         Bind(handle, "SDL_CreateTexture", sdl.CreateTexture) && Bind(handle, "SDL_DestroyTexture", sdl.DestroyTexture) &&
         Bind(handle, "SDL_LockTexture", sdl.LockTexture) && Bind(handle, "SDL_UnlockTexture", sdl.UnlockTexture) &&
         Bind(handle, "SDL_RenderClear", sdl.RenderClear) && Bind(handle, "SDL_RenderCopy", sdl.RenderCopy) &&
         Bind(handle, "SDL_RenderPresent", sdl.RenderPresent) && Bind(handle, "SDL_PollEvent", sdl.PollEvent) &&
         Bind(handle, "SDL_WaitEventTimeout", sdl.WaitEventTimeout);
}

struct Loaded {
  SdlLibrary sdl{};
  bool ok = false;
  std::string why;
};

// The library stays loaded to the end of the run, as a linked one would.
Loaded Load() {
  Loaded loaded;
  // RTLD_NOW resolves every symbol at once, so a library that lacks one fails here rather than at
  // a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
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
  // why is written only on failure; on success the caller's string is left as it was.
  if (!loaded.ok) why = loaded.why;
  return loaded.ok ? &loaded.sdl : nullptr;
}

}  // namespace vortan
