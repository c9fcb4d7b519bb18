#include "anim3d/object_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "anim3d/object3d.h"
#include "anim3d/object_fault.h"
#include "base/diagnostic.h"
#include "base/script_files.h"

namespace vortan {

namespace {

bool IsRelative(std::string_view name) { return !name.empty() && name.front() != '/'; }

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Plain digits are enough to show which value a count record held.
std::string WriteReal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.11g", value);
  return text;
}

// A file that opened but did not load: what is wrong inside it.
std::string ContentFault(const std::string& path) {
  std::FILE* file = OpenScriptFile(path, "rb", SandboxOperation::kLoadObject);
  if (file == nullptr) return std::string("cannot be opened: ") + std::strerror(errno);
  const ObjectFileExamination examination = ExamineObjectFile(file, WriteReal);
  std::fclose(file);
  switch (examination.fault) {
    case ObjectFileFault::kNone:
      return "changed while it was read";
    case ObjectFileFault::kTextFile:
      return "is a text file, not an object file; the m3d tool makes one of it ('m3d pack' "
             "for its text form, 'm3d from-obj' for a Wavefront .obj)";
    default:
      return "is not an object file: " + examination.detail;
  }
}

// Where the attempts looked, for a relative name; an absolute name says it itself. A name
// missing from the current directory was looked for in the script's folder as well; any other
// failure is told of the place the last attempt reached.
std::string FolderNote(const std::string& fileName, const std::string& secondFolder,
                       bool bothPlaces) {
  if (!IsRelative(fileName)) return "";
  if (!secondFolder.empty() && !bothPlaces) return " in the script's folder " + secondFolder;
  std::string folder = ScriptCurrentDirectory();
  if (folder.empty()) folder = "the current directory (removed)";
  if (secondFolder.empty()) return " in " + folder;
  return " in " + folder + " or in the script's folder " + secondFolder;
}

std::string FailureMessage(const ObjectLookup& lookup, const Object3D& object, int16_t code,
                           const std::string& fileName, bool triedSecond) {
  const std::string second = triedSecond ? lookup.scriptFolder : "";
  const std::string name = Quoted(fileName);
  if (code == ENOENT) {
    return "load3dObject: no object file " + name + FolderNote(fileName, second, true);
  }
  const std::string where = FolderNote(fileName, second, false);
  if (code != kReadFailed) {
    return "load3dObject: cannot open " + name + where + ": " + std::strerror(code);
  }
  return "load3dObject: " + name + where + " " + ContentFault(object.fileName);
}

void ExplainFailure(const ObjectLookup& lookup, const Object3D& object, int16_t code,
                    const std::string& fileName, bool triedSecond, int line) {
  Diagnostic d;
  d.file = lookup.scriptName;
  d.line = line;
  d.severity = Severity::kWarning;
  d.message = FailureMessage(lookup, object, code, fileName, triedSecond);
  PrintDiagnostic(d);
}

int SandboxRefusals() {
  const Sandbox* sandbox = InstalledSandbox();
  return sandbox == nullptr ? 0 : sandbox->Refusals();
}

}  // namespace

std::string SecondObjectFolder(const std::string& scriptFileName) {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::absolute(scriptFileName, error).lexically_normal().parent_path();
  if (error || folder.empty()) return "";
  if (std::filesystem::equivalent(folder, std::filesystem::current_path(error), error)) return "";
  return error ? "" : folder.string();
}

std::unique_ptr<Object3D> LoadObjectFor(const ObjectLookup& lookup, const std::string& fileName,
                                        int colour, int line) {
  const int refusalsBefore = SandboxRefusals();
  auto object = std::make_unique<Object3D>(fileName, colour);
  int16_t code = object->Load();
  const bool trySecond = code == ENOENT && IsRelative(object->fileName) &&
                         !lookup.scriptFolder.empty() && InstalledSandbox() == nullptr;
  if (trySecond) {
    object = std::make_unique<Object3D>(lookup.scriptFolder + "/" + object->fileName, colour);
    code = object->Load();
  }
  if (code == 0) return object;
  // A refusal of the sandbox has had its line already.
  const bool refused = SandboxRefusals() != refusalsBefore;
  if (lookup.explainFailures && !refused) ExplainFailure(lookup, *object, code, fileName, trySecond, line);
  return nullptr;
}

}  // namespace vortan
