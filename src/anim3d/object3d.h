// A wire-frame object: points in 3-D space, edges between them, a placement (a Transform3D
// and a pivot position) and a cache of the points' screen positions. It is read from and
// written to an ".M3D" file: a headerless sequence of 6-byte reals holding the point count,
// x, y, z of every point, the edge count and the two point numbers of every edge.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "anim3d/projection.h"
#include "anim3d/transform.h"

namespace vortan {

struct Edge3D {
  int16_t from = 0;  // point numbers, 1 to the point count
  int16_t to = 0;
};

// I/O result codes of Load and Save besides the open error's own code.
inline constexpr int16_t kReadFailed = 100;   // file ended early or holds bad counts or edges
inline constexpr int16_t kWriteFailed = 101;  // write error or a value the file cannot hold

// Most points and edges one object may have.
inline constexpr int kMaxObjectItems = 255;

class Object3D {
 public:
  // Identity placement and no points; the file is read only by Load.
  Object3D(std::string_view fileName, int colour);
  virtual ~Object3D();

  virtual void Show();
  virtual void Hide();
  virtual void Draw();
  virtual void Project();
  virtual void MoveAlong(uint8_t axis, double distance);
  virtual void MoveBy(int16_t dx, int16_t dy, int16_t dz);
  virtual void ScaleAlong(uint8_t axis, double factor);
  virtual void Scale(double sx, double sy, double sz);
  virtual void RotateAbout(uint8_t axis, double degrees);
  virtual void MoveTo(double x, double y, double z);
  virtual void Apply();
  virtual void Centre();
  virtual void Reset();
  virtual int16_t Load();
  virtual int16_t Save();
  virtual int16_t WriteData(std::FILE* file);
  virtual int16_t ReadData(std::FILE* file);

  Transform3D transform;
  std::string fileName;  // exactly as given, up to 255 characters; no extension is added
  uint16_t colour;
  Point3D position;  // the pivot of rotation and scaling, in world coordinates
  bool projected = false;
  // Numbered from 1: entry 0 is a placeholder so that an edge's point numbers index directly.
  std::vector<Point3D> points;
  std::vector<Edge3D> edges;
  std::vector<ScreenPoint> screenPoints;
  int16_t edgeCount = 0;
  int16_t pointCount = 0;
};

}  // namespace vortan
