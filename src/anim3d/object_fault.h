// Why an object file was refused, in words: the interpreter's explanation of a failed
// load and the object tool's refusal share this reading, so they always agree with Load.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vortan {

enum class ObjectFileFault {
  kNone,       // the file reads as a good object after all
  kTextFile,   // printable text: the text form or a mesh that was never packed
  kReadError,  // the system could not read it (a directory, an I/O error)
  kEndsEarly,  // a record the counts call for is missing or cut short
  kBadValue,   // a count or point number outside what the file may hold
};

struct ObjectFileExamination {
  ObjectFileFault fault = ObjectFileFault::kNone;
  std::string detail;  // "record 7 (z of point 2) is cut short: the file ends early"
};

// How a record's value is written in the detail ("holds 300").
using RealWriter = std::function<std::string(double)>;

// Reads an open object file from its start; leaves the reading position anywhere.
ObjectFileExamination ExamineObjectFile(std::FILE* file, const RealWriter& writeReal);

}  // namespace vortan
