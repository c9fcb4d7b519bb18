#include "anim3d/projection.h"

#include <cmath>

#include "screen/graphics.h"

namespace vortan {

bool PerspectiveOn = false;
double CosA = 0;
double SinA = 0;
double CosB = 0;
double SinB = 0;

namespace {

// Half the width of the world box that spans the screen.
constexpr double kHalfWorld = 500;
constexpr double kWorld = 1000;

ScreenPoint ParallelView(double x, double y, double z, double w, double h) {
  return {RoundToInt16((((x * CosA) + kHalfWorld) - y * CosB) * (w / kWorld)),
          RoundToInt16((((kHalfWorld - z) + x * SinA) + y * SinB) * (h / kWorld))};
}

// The scale factor d / 500 is 1 in the plane z = 0 and shrinks to 0 at z = -500, so that
// everything at or behind that plane collapses onto the screen centre.
ScreenPoint PerspectiveView(double x, double y, double z, double w, double h) {
  double d = z + kHalfWorld;
  if (d < 0) d = 0;
  return {RoundToInt16((((x * d) / kHalfWorld) + kHalfWorld) * (w / kWorld)),
          RoundToInt16((kHalfWorld - ((y * d) / kHalfWorld)) * (h / kWorld))};
}

}  // namespace

void InitProjection() {
  CosA = std::cos(ViewAngleA / kDegreesPerRadian);
  SinA = std::sin(ViewAngleA / kDegreesPerRadian);
  CosB = std::cos(ViewAngleB / kDegreesPerRadian);
  SinB = std::sin(ViewAngleB / kDegreesPerRadian);
}

ScreenPoint ToScreen(double x, double y, double z) {
  const double w = ScreenMaxX;
  const double h = ScreenMaxY;
  return PerspectiveOn ? PerspectiveView(x, y, z, w, h) : ParallelView(x, y, z, w, h);
}

}  // namespace vortan
