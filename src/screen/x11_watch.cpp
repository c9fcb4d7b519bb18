#include "screen/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include "base/exit.h"
#include "screen/sdl_library.h"

namespace vortan {

namespace {

// The run-time name of the X11 client library; SDL loads the same one, so both share its
// handlers.
constexpr const char* kX11LibraryName = "libX11.so.6";

// Xlib calls the handlers on whichever thread made the request, so the state is atomic.
struct WatchState {
  std::atomic<unsigned long> window{0};  // X window id; 0 while none is watched
  std::atomic<bool> windowGone{false};
  std::atomic<bool> connectionLost{false};
  std::atomic<bool> otherErrorReported{false};
};
WatchState state;

bool IsAboutWatchedWindow(const XErrorEvent& error) {
  const unsigned long window = state.window;
  return window != 0 && error.resourceid == window &&
         (error.error_code == BadWindow || error.error_code == BadDrawable);
}

// Returning from the handler lets Xlib go on with the next request. A failed request that is
// not about a destroyed window is reported once and otherwise left to SDL, which checks what
// it needs; after the window has gone its teardown fails in many ways that are all expected.
int NoteRequestError(Display*, XErrorEvent* error) {
  if (IsAboutWatchedWindow(*error)) {
    state.windowGone = true;
  } else if (!state.windowGone && !state.otherErrorReported.exchange(true)) {
    std::fprintf(stderr, "vortan: the display refused a request (X error %d, request %d)\n",
                 static_cast<int>(error->error_code), static_cast<int>(error->request_code));
  }
  return 0;
}

// Xlib ends the process if this handler returns, and the connection cannot be used any more,
// so the program ends from here: the exit hooks close graphics without the display (see
// X11ConnectionLost), write the pictures, close the script's files and flush the console.
int EndOnLostConnection(Display*) {
  state.connectionLost = true;
  std::fputs("vortan: lost the connection to the display\n", stderr);
  TerminateFromCallback(kDisplayLostExitCode);
}

bool InstallHandlers() {
  void* library = dlopen(kX11LibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;  // no X11 here, so nothing to watch
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
  auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "XSetErrorHandler"));
  auto setIOErrorHandler =
      reinterpret_cast<SetIOErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
  if (setErrorHandler == nullptr || setIOErrorHandler == nullptr) return false;
  setErrorHandler(NoteRequestError);
  setIOErrorHandler(EndOnLostConnection);
  return true;
}

}  // namespace

void WatchX11Connection() {
  // The library stays loaded and the handlers stay in place to the end of the run.
  [[maybe_unused]] static const bool installed = InstallHandlers();
}

void WatchX11Window(const SdlLibrary& sdl, SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl.GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  state.windowGone = false;
  state.window = static_cast<unsigned long>(info.info.x11.window);
  sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void StopWatchingX11Window() {
  state.window = 0;
  state.windowGone = false;
}

void NoteX11Event(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  const unsigned long window = state.window;
  if (window != 0 && event.type == DestroyNotify && event.xdestroywindow.window == window) {
    state.windowGone = true;
  }
}

bool X11WindowGone() { return state.windowGone; }

bool X11ConnectionLost() { return state.connectionLost; }

}  // namespace vortan
