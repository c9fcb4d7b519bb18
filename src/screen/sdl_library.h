// The SDL2 library is loaded the first time a window is wanted, not when the program starts:
// it brings in dozens of other libraries (sound, X11, Wayland, D-Bus), and a run that draws
// off-screen or not at all should not wait for them.
#pragma once

#include <SDL.h>

#include <string>

// Declared by SDL_syswm.h, which would bring the X11 headers into every file that includes this
// one; only the X11 watch (x11_watch.cpp) needs the structure's fields.
struct SDL_SysWMinfo;
extern "C" SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

namespace vortan {

// The SDL functions the window uses, each listed once: X(name) stands for SDL_name.
#define VORTAN_SDL_FUNCTIONS(X)                                                                  \
  X(SetHint) X(InitSubSystem) X(Quit) X(GetCurrentVideoDriver) X(GetError) X(GetTicks64) \
  X(GetDisplayUsableBounds) X(CreateWindow) X(DestroyWindow) X(CreateRenderer) X(DestroyRenderer) \
  X(CreateTexture) X(DestroyTexture) X(LockTexture) X(UnlockTexture) X(RenderClear) X(RenderCopy) \
  X(RenderPresent) X(PollEvent) X(WaitEventTimeout) X(EventState) X(GetWindowWMInfo) \
  X(SetWindowTitle)

struct SdlLibrary {
#define VORTAN_SDL_POINTER(name) decltype(&SDL_##name) name = nullptr;
  VORTAN_SDL_FUNCTIONS(VORTAN_SDL_POINTER)
#undef VORTAN_SDL_POINTER

  // The library, loaded on the first call; nullptr when it cannot be, with the reason in why.
  static const SdlLibrary* Get(std::string& why);
};

}  // namespace vortan
