/*
 * Wraps Object3D's Load and Save with file-name checks and messages that name the fault. It fills
 * an object's point and edge lists in the numbering from 1 that the object expects. NewObject,
 * SetShape and SaveObjectFile are used in that order by the import and pack commands.
 * LoadObjectFile pairs NewObject with Load.
 */
#include "m3d/object_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "anim3d/object_fault.h"
#include "m3d/failure.h"
#include "m3d/real_text.h"

namespace vortan::m3d {

namespace {

// Object3D keeps at most this much of a file name; a longer one would name another file.
constexpr size_t kMaxFileName = 255;

// Reopens the file and examines it separately to name the fault. A file that examines without
// fault still reports Load's result code.
std::string DescribeLoadFailure(const std::string& path, int16_t code) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::string("cannot open: ") + std::strerror(errno);
  const ObjectFileExamination examination = ExamineObjectFile(file, FormatReal);
  std::fclose(file);
  switch (examination.fault) {
    case ObjectFileFault::kNone:
      return "cannot be read (I/O result " + std::to_string(code) + ")";
    case ObjectFileFault::kTextFile:
      // A text file gets a hint naming both import commands, with the path filled in.
      return examination.detail + "; make an object file of it with 'm3d pack " + path +
             " NAME.M3D' (text form) or 'm3d from-obj " + path + " NAME.M3D' (Wavefront .obj)";
    default:
      return examination.detail;
  }
}

}  // namespace

std::unique_ptr<Object3D> NewObject(const std::string& path) {
  if (path.size() > kMaxFileName) {
    FailInFile(path, "file name longer than " + std::to_string(kMaxFileName) + " characters");
  }
  return std::make_unique<Object3D>(path, 0);
}

std::unique_ptr<Object3D> LoadObjectFile(const std::string& path) {
  std::unique_ptr<Object3D> object = NewObject(path);
  const int16_t code = object->Load();
  if (code != 0) FailInFile(path, DescribeLoadFailure(path, code));
  return object;
}

void SetShape(Object3D& object, const std::vector<Point3D>& points,
              const std::vector<Edge3D>& edges) {
  // Slot 0 of each list holds a default entry, so the given items land at 1 onward. Three points
  // give a list of size 4 and pointCount 3.
  object.points.assign(1, Point3D{});
  object.points.insert(object.points.end(), points.begin(), points.end());
  object.edges.assign(1, Edge3D{});
  object.edges.insert(object.edges.end(), edges.begin(), edges.end());
  // Screen points are sized to the points list, slot 0 included. projected is cleared so the new
  // shape is projected afresh.
  object.screenPoints.assign(object.points.size(), ScreenPoint{});
  object.pointCount = static_cast<int16_t>(points.size());
  object.edgeCount = static_cast<int16_t>(edges.size());
  object.projected = false;
}

std::string TooBigHint() {
  const std::string most = std::to_string(kMaxObjectItems);
  return "; split the mesh into parts of at most " + most + " points and " + most +
         " edges, one object file each, or simplify it";
}

void SaveObjectFile(Object3D& object) {
  const int16_t code = object.Save();
  if (code == 0) return;
  if (code == kWriteFailed) FailInFile(object.fileName, "cannot write the object file");
  // Any other nonzero code is read as an errno value.
  FailInFile(object.fileName, std::string("cannot create: ") + std::strerror(code));
}

}  // namespace vortan::m3d
