// Numbers as the object tool reads and writes them in text: reals are written in the fewest
// digits that read back to the very same 6-byte real, so a dump packs back to identical bytes.
#pragma once

#include <string>
#include <string_view>

namespace vortan::m3d {

enum class NumberText { kGood, kNotANumber, kOutOfRange };

// A real that the file format can hold. A whole word must be the number; a magnitude too
// small for a double is zero, as it would be in the file's own format.
NumberText ParseStorableReal(std::string_view word, double& value);

// A whole number, with an optional sign; the whole word must be the number.
bool ParseWhole(std::string_view word, long& value);

// The shortest text that reads back to the 6-byte real nearest to value. A value beyond the
// format's range (never one read from a file) is written with all a double's digits.
std::string FormatReal(double value);

}  // namespace vortan::m3d
