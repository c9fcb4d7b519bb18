/*
 * Turns ParseStorableReal's three outcomes into a value or a refusal at the line. FailAtLine never
 * returns, so the out-of-range case cannot fall into the next one.
 */
#include "m3d/coordinate_word.h"

#include "m3d/failure.h"
#include "m3d/real_text.h"

namespace vortan::m3d {

double ReadCoordinate(const std::string& path, int line, const std::string& word) {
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
