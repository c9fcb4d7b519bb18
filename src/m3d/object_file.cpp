#include "m3d/object_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/float48.h"
#include "m3d/failure.h"
#include "m3d/real_text.h"

namespace vortan::m3d {

namespace {

// Object3D keeps at most this much of a file name; a longer one would name another file.
constexpr size_t kMaxFileName = 255;

constexpr long kRecordSize = sizeof(Float48);

// How much of a file is looked at to tell text from an object file.
constexpr std::size_t kTextProbeSize = 64;

// What record number `record` (from 1) of an object file holds.
std::string RecordRole(long record, long pointCount) {
  if (record == 1) return "point count";
  const long edgeCountRecord = 2 + 3 * pointCount;
  if (record < edgeCountRecord) {
    const long offset = record - 2;
    const char* axis = offset % 3 == 0 ? "x" : offset % 3 == 1 ? "y" : "z";
    return std::string(axis) + " of point " + std::to_string(offset / 3 + 1);
  }
  if (record == edgeCountRecord) return "edge count";
  const long offset = record - edgeCountRecord - 1;
  return std::string(offset % 2 == 0 ? "first" : "second") + " end of edge " +
         std::to_string(offset / 2 + 1);
}

// The whole numbers a count or point-number record may hold once cut toward zero.
std::string AllowedRange(long record, long pointCount) {
  if (record == 1) return "1 to " + std::to_string(kMaxObjectItems);
  if (record == 2 + 3 * pointCount) return "0 to " + std::to_string(kMaxObjectItems);
  return "1 to " + std::to_string(pointCount);
}

double RecordValue(std::FILE* file, long record) {
  Float48 value;
  if (std::fseek(file, (record - 1) * kRecordSize, SEEK_SET) != 0 ||
      std::fread(value.bytes, sizeof value.bytes, 1, file) != 1) {
    return 0;
  }
  return value.ToDouble();
}

// ReadData stops at the first record it cannot use, so where it left the file tells which
// record that was: one that did not arrive whole, or the last one read when its value was
// refused. Empty when the file reads well after all.
std::string DescribeReadFault(std::FILE* file) {
  Object3D scratch("", 0);
  if (scratch.ReadData(file) == 0) return "";
  const int readError = errno;
  if (std::ferror(file)) return std::string("cannot read: ") + std::strerror(readError);
  const long position = std::ftell(file);
  const bool endedEarly = std::feof(file) || position % kRecordSize != 0;
  const long record = position / kRecordSize + (endedEarly ? 1 : 0);
  const long pointCount = record > 1 ? static_cast<long>(std::trunc(RecordValue(file, 1))) : 0;
  const std::string what =
      "record " + std::to_string(record) + " (" + RecordRole(record, pointCount) + ")";
  if (endedEarly) {
    return what + (position % kRecordSize != 0 ? " is cut short" : " is missing") +
           ": the file ends early";
  }
  return what + " holds " + FormatReal(RecordValue(file, record)) + ", which is not " +
         AllowedRange(record, pointCount);
}

// Object files are binary: their records hold bytes of every value. A start of nothing but
// printable characters and line ends is text, most likely the text form or a mesh that has
// not been packed yet.
bool StartsLikeText(std::FILE* file) {
  unsigned char start[kTextProbeSize];
  const std::size_t count = std::fread(start, 1, sizeof start, file);
  std::rewind(file);
  if (count == 0) return false;
  return std::all_of(start, start + count, [](unsigned char c) {
    return (c >= ' ' && c < 0x7F) || c == '\n' || c == '\r' || c == '\t';
  });
}

std::string DescribeLoadFailure(const std::string& path, int16_t code) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::string("cannot open: ") + std::strerror(errno);
  if (StartsLikeText(file)) {
    std::fclose(file);
    return "this is a text file, not an object file; make an object file of it with "
           "'m3d pack " + path + " NAME.M3D' (text form) or 'm3d from-obj " + path +
           " NAME.M3D' (Wavefront .obj)";
  }
  const std::string fault = DescribeReadFault(file);
  std::fclose(file);
  return fault.empty() ? "cannot be read (I/O result " + std::to_string(code) + ")" : fault;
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
  object.points.assign(1, Point3D{});
  object.points.insert(object.points.end(), points.begin(), points.end());
  object.edges.assign(1, Edge3D{});
  object.edges.insert(object.edges.end(), edges.begin(), edges.end());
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
  FailInFile(object.fileName, std::string("cannot create: ") + std::strerror(code));
}

}  // namespace vortan::m3d
