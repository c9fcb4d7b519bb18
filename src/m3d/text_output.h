// Writing the tool's text: to standard output or to a file, with every write checked, since a
// full disk must not pass for success.
#pragma once

#include <string>

#include "anim3d/transform.h"

namespace vortan::m3d {

// x, y and z in the fewest digits that read back to the same 6-byte reals.
std::string PointText(const Point3D& p);

void WriteStandardOutput(const std::string& text);
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace vortan::m3d
