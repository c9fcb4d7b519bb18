// A coordinate read from one word of a text input; a word that is no number, or one the
// object file cannot hold, refuses the file at that line.
#pragma once

#include <string>

#include "m3d/failure.h"
#include "m3d/real_text.h"

namespace vortan::m3d {

inline double ReadCoordinate(const std::string& path, int line, const std::string& word) {
  double value = 0;
  switch (ParseStorableReal(word, value)) {
    case NumberText::kGood:
      return value;
    case NumberText::kOutOfRange:
      FailAtLine(path, line, word + " is outside the range of the file's numbers");
    case NumberText::kNotANumber:
      break;
  }
  FailAtLine(path, line, "'" + word + "' is not a number");
}

}  // namespace vortan::m3d
