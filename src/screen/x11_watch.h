// What the X server says about the window, heard past SDL. Xlib reports a request that failed
// (for instance on a window that another program destroyed) to an error handler, and a broken
// connection (the server gone, or this client killed) to an I/O error handler. Its default
// handlers print a report and exit(), which skips the program's own end and then blocks in the
// window's teardown on the dead connection. The handlers here turn a failed request on the
// window into "the window is gone", and a broken connection into the program's exit path.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

namespace vortan {

struct SdlLibrary;

// A lost display ends the session the program showed its pictures in, as a hang-up ends a
// terminal session, so the run ends with the code of SIGHUP (128 + 1). It is not the failed
// start-up of exit code 1: the script was running and was cut off from outside.
inline constexpr int kDisplayLostExitCode = 129;

// Loads the X11 client library, when it is installed, and puts the handlers in place once.
// Runs before SDL opens its display: SDL keeps the handler it finds, passes every error on to
// it, and puts it back when it closes the display.
void WatchX11Connection();

// Watches the window when SDL shows it through X11 (with another windowing system nothing is
// watched): from now on its destruction from outside comes as SDL_SYSWMEVENT events, which
// NoteX11Event reads. Stop once SDL has closed the display.
void WatchX11Window(const SdlLibrary& sdl, SDL_Window* window);
void StopWatchingX11Window();

// Notes the window gone when the message reports its destruction.
void NoteX11Event(const SDL_SysWMmsg& message);

// True once the watched window has been destroyed by another program.
bool X11WindowGone();

// True once the connection to the X server is broken: nothing may be sent over it any more.
bool X11ConnectionLost();

}  // namespace vortan
