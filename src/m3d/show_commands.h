// The commands that read an object file and show it as text: "info", "dump" and "to-obj".
#pragma once

#include <string>

namespace vortan::m3d {

// Counts, extent and centre on standard output.
void InfoCommand(const std::string& objectPath);
// The text form that "pack" reads, on standard output.
void DumpCommand(const std::string& objectPath);
// The object as a Wavefront OBJ file of vertices and two-point lines.
void ToObjCommand(const std::string& objectPath, const std::string& objPath);

}  // namespace vortan::m3d
