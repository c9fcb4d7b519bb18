// Where load3dObject finds an object file and, for people, why it did not. A relative name is
// looked for in the script's current directory; when the script was named from another folder
// and the name is not there, in the script's own folder too, so that "vortan examples/cube.anx"
// finds the objects beside the script. A script started in its own folder sees only its current
// directory, as always, and the sandbox keeps its own rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vortan {

class Object3D;

struct ObjectLookup {
  // The script's folder as an absolute path when it is not where the program started; empty:
  // no second place is tried.
  std::string scriptFolder;
  // A failed load gets one warning on standard error; the script sees the same result.
  bool explainFailures = false;
  std::string scriptName;  // as the user named it, for the warning's place
};

// The script's folder for ObjectLookup::scriptFolder: empty when it is the current directory.
std::string SecondObjectFolder(const std::string& scriptFileName);

// The loaded object, or nullptr (explained on standard error when the lookup says so).
std::unique_ptr<Object3D> LoadObjectFor(const ObjectLookup& lookup, const std::string& fileName,
                                        int colour, int line);

}  // namespace vortan
