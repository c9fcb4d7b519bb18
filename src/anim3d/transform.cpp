/*
 * Implements the placement matrix: each operation changes the 4-by-3 matrix m in place, and
 * TransformPoint applies it to a row vector. Scaling multiplies a column, and rotation mixes two
 * columns in every row, the translation row included, which makes both act about the world origin.
 * Translation only adds to row 3.
 */
#include "anim3d/transform.h"

#include <cmath>

namespace vortan {

int16_t RoundToInt16(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // A value beyond the 16-bit range, including an infinity, is clamped rather than cast. For
  // example, 40000.4 rounds to 40000 and gives 32767.
  if (rounded <= INT16_MIN) return INT16_MIN;
  if (rounded >= INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(rounded);
}

void Transform3D::Reset() { *this = Transform3D{}; }

void Transform3D::Translate(double dx, double dy, double dz) {
  m[3][0] += dx;
  m[3][1] += dy;
  m[3][2] += dz;
}

void Transform3D::TranslateX(double d) { m[3][0] += d; }
void Transform3D::TranslateY(double d) { m[3][1] += d; }
void Transform3D::TranslateZ(double d) { m[3][2] += d; }

void Transform3D::ScaleColumn(int column, double s) {
  for (auto& row : m) row[column] *= s;
}

void Transform3D::Scale(double sx, double sy, double sz) {
  ScaleColumn(0, sx);
  ScaleColumn(1, sy);
  ScaleColumn(2, sz);
}

void Transform3D::ScaleX(double s) { ScaleColumn(0, s); }
void Transform3D::ScaleY(double s) { ScaleColumn(1, s); }
void Transform3D::ScaleZ(double s) { ScaleColumn(2, s); }

void Transform3D::RotateColumns(int first, int second, double degrees) {
  const double theta = (degrees / 180) * kPi;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  for (auto& row : m) {
    const double a = row[first];
    const double b = row[second];
    // Each row's pair in these columns turns as a 2-D vector. With 90 degrees, c is about 0 and s
    // about 1, so a row holding (1, 0) there becomes about (0, 1).
    row[first] = a * c - b * s;
    row[second] = a * s + b * c;
  }
}

// Right-handed: about x turns y toward z, about y turns z toward x, about z turns x toward y.
void Transform3D::RotateX(double degrees) { RotateColumns(1, 2, degrees); }
void Transform3D::RotateY(double degrees) { RotateColumns(2, 0, degrees); }
void Transform3D::RotateZ(double degrees) { RotateColumns(0, 1, degrees); }

Point3D Transform3D::TransformPoint(const Point3D& p) const {
  return {((p.x * m[0][0] + p.y * m[1][0]) + p.z * m[2][0]) + m[3][0],
          ((p.x * m[0][1] + p.y * m[1][1]) + p.z * m[2][1]) + m[3][1],
          ((p.x * m[0][2] + p.y * m[1][2]) + p.z * m[2][2]) + m[3][2]};
}

}  // namespace vortan
