// A coordinate read from one word of a text input; a word that is no number, or one the
// object file cannot hold, refuses the file at that line.
#pragma once

#include <string>

namespace vortan::m3d {

double ReadCoordinate(const std::string& path, int line, const std::string& word);

}  // namespace vortan::m3d
