#include "anim3d/object3d.h"

#include <cerrno>
#include <cmath>

#include "base/float48.h"
#include "base/script_files.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

constexpr size_t kMaxFileName = 255;
constexpr int16_t kFileNotFound = 2;
constexpr size_t kRecordSize = sizeof(Float48);

// The code of a failed open or close, as the system reported it.
int16_t ErrnoCode(int16_t fallback) {
  return errno > 0 && errno <= INT16_MAX ? static_cast<int16_t>(errno) : fallback;
}

// Reads one 6-byte real; false at the end of the file or on a read error.
bool ReadReal(std::FILE* file, double& value) {
  Float48 record;
  if (std::fread(record.bytes, kRecordSize, 1, file) != 1) return false;
  value = record.ToDouble();
  return true;
}

// Counts and point numbers are stored as reals and cut toward zero. The file is not trusted,
// so a value outside low..high is refused before anything is sized or indexed by it.
bool ReadWhole(std::FILE* file, int low, int high, int16_t& value) {
  double raw = 0;
  if (!ReadReal(file, raw)) return false;
  const double whole = std::trunc(raw);
  if (!(whole >= low && whole <= high)) return false;
  value = static_cast<int16_t>(whole);
  return true;
}

bool ReadPoint(std::FILE* file, Point3D& p) {
  return ReadReal(file, p.x) && ReadReal(file, p.y) && ReadReal(file, p.z);
}

bool AppendRecord(std::vector<Float48>& records, double value) {
  Float48 record;
  if (!Float48::TryFromDouble(value, record)) return false;
  records.push_back(record);
  return true;
}

}  // namespace

Object3D::Object3D(std::string_view name, int colourNumber)
    : fileName(name.substr(0, kMaxFileName)), colour(static_cast<uint16_t>(colourNumber)) {
  points.reserve(20);
  edges.reserve(50);
  screenPoints.reserve(20);
}

Object3D::~Object3D() = default;

void Object3D::Show() {
  SetColor(colour);
  Draw();
}

void Object3D::Hide() {
  SetColor(0);
  Draw();
}

// Uses the cached screen points whenever they are there, even when the projection mode has
// changed since: drawing twice without a placement change in between must hit the very same
// pixels, or erasing by drawing in colour 0 would leave debris.
void Object3D::Draw() {
  if (pointCount == 0 || edgeCount == 0) return;
  if (!projected) Project();
  for (int j = 1; j <= edgeCount; ++j) {
    const ScreenPoint& a = screenPoints[edges[j].from];
    const ScreenPoint& b = screenPoints[edges[j].to];
    Line(a.x, a.y, b.x, b.y);
  }
}

void Object3D::Project() {
  for (int i = 1; i <= pointCount; ++i) {
    screenPoints[i] = ToScreen(transform.TransformPoint(points[i]));
  }
  projected = true;
}

void Object3D::MoveAlong(uint8_t axis, double distance) {
  switch (axis) {
    case 0:
      transform.TranslateX(distance);
      position.x += distance;
      break;
    case 1:
      transform.TranslateY(distance);
      position.y += distance;
      break;
    case 2:
      transform.TranslateZ(distance);
      position.z += distance;
      break;
    default:
      break;
  }
  projected = false;
}

void Object3D::MoveBy(int16_t dx, int16_t dy, int16_t dz) {
  transform.Translate(dx, dy, dz);
  position.x += dx;
  position.y += dy;
  position.z += dz;
  projected = false;
}

void Object3D::ScaleAlong(uint8_t axis, double factor) {
  transform.Translate(-position.x, -position.y, -position.z);
  switch (axis) {
    case 0: transform.ScaleX(factor); break;
    case 1: transform.ScaleY(factor); break;
    case 2: transform.ScaleZ(factor); break;
    default: break;
  }
  transform.Translate(position.x, position.y, position.z);
  projected = false;
}

void Object3D::Scale(double sx, double sy, double sz) {
  transform.Translate(-position.x, -position.y, -position.z);
  transform.Scale(sx, sy, sz);
  transform.Translate(position.x, position.y, position.z);
  projected = false;
}

void Object3D::RotateAbout(uint8_t axis, double degrees) {
  transform.Translate(-position.x, -position.y, -position.z);
  switch (axis) {
    case 0: transform.RotateX(degrees); break;
    case 1: transform.RotateY(degrees); break;
    case 2: transform.RotateZ(degrees); break;
    default: break;
  }
  transform.Translate(position.x, position.y, position.z);
  projected = false;
}

// Moves by whole units only, so the object keeps its position on the whole-number grid it
// was loaded on.
void Object3D::MoveTo(double x, double y, double z) {
  MoveBy(RoundToInt16(x - position.x), RoundToInt16(y - position.y),
         RoundToInt16(z - position.z));
}

void Object3D::Apply() {
  MoveTo(0, 0, 0);
  for (int i = 1; i <= pointCount; ++i) points[i] = transform.TransformPoint(points[i]);
  projected = false;
  transform.Reset();
  position = {};
}

// An object without points has no centre; its position stays where it is.
void Object3D::Centre() {
  if (pointCount == 0) return;
  Point3D sum;
  for (int i = 1; i <= pointCount; ++i) {
    const Point3D p = transform.TransformPoint(points[i]);
    sum.x += p.x;
    sum.y += p.y;
    sum.z += p.z;
  }
  position = {sum.x / pointCount, sum.y / pointCount, sum.z / pointCount};
}

void Object3D::Reset() {
  transform.Reset();
  projected = false;
}

int16_t Object3D::Load() {
  // A name with a NUL in it names no file (the system would see only its first part).
  if (fileName.find('\0') != std::string::npos) return kFileNotFound;
  std::FILE* file = OpenScriptFile(fileName, "rb", SandboxOperation::kLoadObject);
  if (file == nullptr) return ErrnoCode(kFileNotFound);
  const int16_t code = ReadData(file);
  std::fclose(file);
  if (code == 0) {
    Centre();
    projected = false;
  }
  return code;
}

int16_t Object3D::Save() {
  if (fileName.find('\0') != std::string::npos) return kFileNotFound;
  std::FILE* file = OpenScriptFile(fileName, "wb", SandboxOperation::kSaveObject);
  if (file == nullptr) return ErrnoCode(kWriteFailed);
  int16_t code = WriteData(file);
  if (std::fclose(file) != 0 && code == 0) code = kWriteFailed;
  return code;
}

// Everything is converted before the first byte is written, so a coordinate the file format
// cannot hold fails the save without a half-written record list.
int16_t Object3D::WriteData(std::FILE* file) {
  std::vector<Float48> records;
  bool ok = AppendRecord(records, pointCount);
  for (int i = 1; ok && i <= pointCount; ++i) {
    ok = AppendRecord(records, points[i].x) && AppendRecord(records, points[i].y) &&
         AppendRecord(records, points[i].z);
  }
  ok = ok && AppendRecord(records, edgeCount);
  for (int j = 1; ok && j <= edgeCount; ++j) {
    ok = AppendRecord(records, edges[j].from) && AppendRecord(records, edges[j].to);
  }
  if (!ok) return kWriteFailed;
  if (std::fwrite(records.data(), kRecordSize, records.size(), file) != records.size()) {
    return kWriteFailed;
  }
  return 0;
}

// Reads into fresh lists and keeps them only when the whole file was good, so a refused file
// leaves the object as it was. A file without points is refused: it has nothing to draw and
// no centre.
int16_t Object3D::ReadData(std::FILE* file) {
  int16_t newPointCount = 0;
  int16_t newEdgeCount = 0;
  std::vector<Point3D> newPoints(1);
  std::vector<Edge3D> newEdges(1);
  if (!ReadWhole(file, 1, kMaxObjectItems, newPointCount)) return kReadFailed;
  for (int i = 1; i <= newPointCount; ++i) {
    Point3D p;
    if (!ReadPoint(file, p)) return kReadFailed;
    newPoints.push_back(p);
  }
  if (!ReadWhole(file, 0, kMaxObjectItems, newEdgeCount)) return kReadFailed;
  for (int j = 1; j <= newEdgeCount; ++j) {
    Edge3D e;
    if (!ReadWhole(file, 1, newPointCount, e.from) || !ReadWhole(file, 1, newPointCount, e.to)) {
      return kReadFailed;
    }
    newEdges.push_back(e);
  }
  points = std::move(newPoints);
  edges = std::move(newEdges);
  screenPoints.assign(points.size(), ScreenPoint{});
  pointCount = newPointCount;
  edgeCount = newEdgeCount;
  return 0;
}

}  // namespace vortan
