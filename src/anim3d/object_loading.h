// load3dObject reads the file by the name the script gave, so a relative name is found in the
// script's current directory, as a later save writes it. What this adds is for people: why a
// load failed, and, when a missing file lies beside a script that was started from another
// folder, where to run it from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vortan {

class Object3D;

struct ObjectLookup {
  // The script's folder as an absolute path when it is not where the program started; empty:
  // no hint about it is given.
  std::string scriptFolder;
  // A failed load gets one warning on standard error; the script sees the same result.
  bool explainFailures = false;
  std::string scriptName;  // as the user named it, for the warning's place
};

// The script's folder for ObjectLookup::scriptFolder: empty when it is the current directory.
std::string ScriptFolderElsewhere(const std::string& scriptFileName);

// The loaded object, or nullptr (explained on standard error when the lookup says so).
std::unique_ptr<Object3D> LoadObjectFor(const ObjectLookup& lookup, const std::string& fileName,
                                        int colour, int line);

}  // namespace vortan
