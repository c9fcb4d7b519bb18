// The projection of world points to screen pixels: a parallel oblique view (the default) or a
// simple perspective view. Both map the world box from -500 to 500 onto the screen with the
// world origin at the screen centre, scaled to ScreenMaxX and ScreenMaxY.
#pragma once

#include <cstdint>

#include "anim3d/transform.h"

namespace vortan {

// A pixel position; (0, 0) is the top-left corner.
struct ScreenPoint {
  int16_t x = 0;
  int16_t y = 0;
};

// Switched only by the script command "setPerspective"; false at start.
extern bool PerspectiveOn;

// The directions of the world x and y axes in the parallel view, in degrees.
inline constexpr int16_t ViewAngleA = 45;
inline constexpr int16_t ViewAngleB = 45;

// Sine and cosine of the view angles, fixed by InitProjection.
extern double CosA;
extern double SinA;
extern double CosB;
extern double SinB;

// Computes the view-angle constants; runs once at start-up, before the graphics start-up.
void InitProjection();

// The pixel of a world point under the current PerspectiveOn. Points far outside the screen
// are clamped to the 16-bit range.
ScreenPoint ToScreen(double x, double y, double z);
inline ScreenPoint ToScreen(const Point3D& p) { return ToScreen(p.x, p.y, p.z); }

}  // namespace vortan
