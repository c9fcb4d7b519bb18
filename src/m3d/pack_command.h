// "pack": the tool's text form (as "dump" writes it) back into an object file:
//   points N        N from 1 to 255
//   x y z           N lines, reals the file format can hold
//   edges M         M from 0 to 255
//   from to         M lines, point numbers 1 to N
#pragma once

#include <string>

namespace vortan::m3d {

void PackCommand(const std::string& textPath, const std::string& objectPath);

}  // namespace vortan::m3d
