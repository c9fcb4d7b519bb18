// The graphics module: the only code that talks to a drawing device. It switches the
// display into graphics mode at start-up, keeps the screen extents the projection scales
// to, makes sure graphics is closed however the program ends, and sees where the frames of
// an animation end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vortan {

// Largest x and y pixel coordinate, read once after a successful start-up.
extern int16_t ScreenMaxX;
extern int16_t ScreenMaxY;

enum class DeviceChoice { kAuto, kOffscreen, kWindow };

struct GraphicsSettings {
  DeviceChoice device = DeviceChoice::kAuto;  // kAuto: a window when a display is available
  int width = 640;
  int height = 480;
  int scale = 0;  // window zoom; 0 picks the largest whole factor that fits the desktop
  int fps = 60;   // frame pacing in the window; 0 = as fast as possible
  // Off-screen too (fps given on the command line): a run nobody watches is not paced
  // otherwise, so that tests and recordings take no longer than the drawing.
  bool paceOffscreen = false;

  bool operator==(const GraphicsSettings&) const = default;
};

// Picks and initialises the device, installs the exit hook that closes graphics, and reads
// ScreenMaxX/ScreenMaxY. On failure writes "Graphics error: " and the device's message and
// ends the program with exit code 1. A later call replaces the device with a new one.
void GraphicsStartup(const GraphicsSettings& settings = {});

// Closes graphics; harmless when graphics is not active. The picture stays readable.
void CloseGraph();

// The two drawing operations of the 3-D subsystem.
void SetColor(int colour);
void Line(int x1, int y1, int x2, int y2);

// Called now and then while a script runs, so that a window keeps responding.
void GraphicsIdle();

// True while a window shows the screen.
bool WindowIsOpen();

// With a window open: waits for a key press in it or for it to be closed and returns true.
// Without a window: returns false at once.
bool WindowWaitKey();

// Keys pressed in the window (see base/keyboard.h), while one is open. WindowKeyWaiting
// never waits; WindowReadKey waits for a key, and when the window is closed meanwhile it
// ends the run as closing it always does.
bool WindowKeyWaiting();
char WindowReadKey();

// A new run on the same screen (--watch): the picture is cleared, the colour is the highest
// again, frames start afresh and keys not yet read are forgotten; a window stays open.
void RestartGraphics();

// The window's title names what runs in it: "NAME - Vortan", and while the final key wait
// lasts "NAME - Press a key". Kept for a window that a later start-up opens.
void SetScriptTitle(const std::string& scriptName);
void ShowKeyWaitTitle();
// The window's title as given (--watch says in it how the last run ended).
void ShowWindowTitle(const std::string& title);

// The pixels of the screen as palette indices, row by row (for snapshots and tests).
const uint8_t* ScreenPixels();

// Frames. A script animates by erasing what it drew (drawing it again in the background
// colour 0) and drawing the new picture, so a frame is complete when lines start being
// drawn in colour 0 after lines in another colour have been drawn, and at the end of the
// run. Colour numbers that wrap around the palette onto 0 erase as well. In a window each
// completed frame is shown, at most `fps` of them a second; off-screen frames keep that pace
// too when it was asked for (paceOffscreen, PaceFramesOffscreen).

// From now on completed frames are paced off-screen as they are in the window: the script
// reads keys from a terminal, so someone is there, and its frames keep to time.
void PaceFramesOffscreen();

// Called with each completed frame on the screen (read it through ScreenPixels). One
// observer at a time; an empty function removes it.
void SetFrameObserver(std::function<void()> observer);

// Sees every line drawn on the screen, with the palette index it was drawn in, and every
// clearing of the screen (a new run under --watch, a new start-up).
class DrawingObserver {
 public:
  virtual ~DrawingObserver() = default;
  virtual void LineDrawn(int x1, int y1, int x2, int y2, uint8_t index) = 0;
  virtual void ScreenCleared() = 0;
};

// One observer at a time; nullptr removes it. The observer outlives its registration.
void SetDrawingObserver(DrawingObserver* observer);

// The end of the run completes the frame in progress: one with lines drawn since the last
// completed frame, or the first frame when none has been completed yet. Does nothing when
// called again.
void CompleteLastFrame();

}  // namespace vortan
