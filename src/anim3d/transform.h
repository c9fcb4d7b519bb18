// The placement matrix of a 3-D object: a 4-by-3 matrix that maps object coordinates to
// world coordinates. A point is the row vector (x, y, z, 1) times the matrix, so row 3 is the
// translation. Every operation applies after the placement already held, in world
// coordinates; scaling and rotation act on the translation row too, so they work about the
// world origin and the world axes.
#pragma once

#include <cstdint>

namespace vortan {

struct Point3D {
  double x = 0;
  double y = 0;
  double z = 0;
};

// pi and 180/pi as the 6-byte real format holds them: the angles of the object files' own
// arithmetic, so turned objects land where that arithmetic puts them.
inline constexpr double kPi = 0x1.921fb54442p+1;                // 3.1415926535883...
inline constexpr double kDegreesPerRadian = 0x1.ca5dc1a63cp+5;  // 57.29577951307874

// Nearest whole number, halves away from zero, clamped to the 16-bit signed range; a NaN
// (a point pushed to infinity and back) gives 0.
int16_t RoundToInt16(double value);

class Transform3D {
 public:
  // m[row][column]: rows 0 to 2 the linear part, row 3 the translation.
  double m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

  void Reset();  // back to the identity placement
  void Translate(double dx, double dy, double dz);
  void TranslateX(double d);
  void TranslateY(double d);
  void TranslateZ(double d);
  void Scale(double sx, double sy, double sz);
  void ScaleX(double s);
  void ScaleY(double s);
  void ScaleZ(double s);
  void RotateX(double degrees);
  void RotateY(double degrees);
  void RotateZ(double degrees);
  Point3D TransformPoint(const Point3D& p) const;

 private:
  void ScaleColumn(int column, double s);
  // Turns the first column toward the second, in every row.
  void RotateColumns(int first, int second, double degrees);
};

}  // namespace vortan
