#include "anim3d/object_fault.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "anim3d/object3d.h"
#include "base/float48.h"

namespace vortan {

namespace {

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

// Object files are binary: their records hold bytes of every value. A start of nothing but
// printable characters and line ends is text.
bool StartsLikeText(std::FILE* file) {
  unsigned char start[kTextProbeSize];
  const std::size_t count = std::fread(start, 1, sizeof start, file);
  std::rewind(file);
  if (count == 0) return false;
  return std::all_of(start, start + count, [](unsigned char c) {
    return (c >= ' ' && c < 0x7F) || c == '\n' || c == '\r' || c == '\t';
  });
}

// ReadData stops at the first record it cannot use, so where it left the file tells which
// record that was: one that did not arrive whole, or the last one read when its value was
// refused.
ObjectFileExamination ExamineRecords(std::FILE* file, const RealWriter& writeReal) {
  Object3D scratch("", 0);
  if (scratch.ReadData(file) == 0) return {};
  const int readError = errno;
  if (std::ferror(file)) {
    return {ObjectFileFault::kReadError, std::string("cannot read: ") + std::strerror(readError)};
  }
  const long position = std::ftell(file);
  const bool endedEarly = std::feof(file) || position % kRecordSize != 0;
  const long record = position / kRecordSize + (endedEarly ? 1 : 0);
  const long pointCount = record > 1 ? static_cast<long>(std::trunc(RecordValue(file, 1))) : 0;
  const std::string what =
      "record " + std::to_string(record) + " (" + RecordRole(record, pointCount) + ")";
  if (endedEarly) {
    return {ObjectFileFault::kEndsEarly,
            what + (position % kRecordSize != 0 ? " is cut short" : " is missing") +
                ": the file ends early"};
  }
  return {ObjectFileFault::kBadValue, what + " holds " + writeReal(RecordValue(file, record)) +
                                          ", which is not " + AllowedRange(record, pointCount)};
}

}  // namespace

ObjectFileExamination ExamineObjectFile(std::FILE* file, const RealWriter& writeReal) {
  std::rewind(file);
  if (StartsLikeText(file)) {
    return {ObjectFileFault::kTextFile, "this is a text file, not an object file"};
  }
  return ExamineRecords(file, writeReal);
}

}  // namespace vortan
