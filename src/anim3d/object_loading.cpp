/*
 * Loads an object for a script and, when the lookup asks for it, turns a failed load into one
 * warning. LoadObjectFor builds an Object3D from the given name and runs its Load. On a nonzero
 * code that the sandbox did not cause, ExplainFailure prints a diagnostic. FailureMessage picks
 * its wording by code: ENOENT says where the name was looked for, and other open errors give the
 * system's text. kReadFailed reopens the file so that ExamineObjectFile can say what is wrong
 * inside it. BesideScriptNote adds a hint when the missing file exists in the script's folder.
 */
#include "anim3d/object_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "anim3d/object3d.h"
#include "anim3d/object_fault.h"
#include "base/diagnostic.h"
#include "base/script_files.h"

namespace vortan {

namespace {

// An empty name is not relative here, so it gets no folder note and no beside-script hint.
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
  // The file is opened again after Load refused it. If the examination now finds nothing wrong
  // (kNone), the contents changed between the two reads.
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

// Where the name was looked for, for a relative name; an absolute name says it itself.
std::string FolderNote(const std::string& fileName) {
  if (!IsRelative(fileName)) return "";
  std::string folder = ScriptCurrentDirectory();
  if (folder.empty()) folder = "the current directory (removed)";
  return " in " + folder;
}

std::string FailureMessage(const Object3D& object, int16_t code, const std::string& fileName) {
  const std::string name = Quoted(fileName);
  // ENOENT gets its own wording without the system text, since "no object file" already says it.
  if (code == ENOENT) return "load3dObject: no object file " + name + FolderNote(fileName);
  const std::string where = FolderNote(fileName);
  if (code != kReadFailed) {
    return "load3dObject: cannot open " + name + where + ": " + std::strerror(code);
  }
  // Only kReadFailed reaches here: the file opened but its contents were refused, so the file is
  // examined for the reason.
  return "load3dObject: " + name + where + " " + ContentFault(object.fileName);
}

// A missing relative name that lies beside a script started from elsewhere: the usual slip of
// running "vortan examples/cube.anx" from another folder.
std::vector<std::string> BesideScriptNote(const ObjectLookup& lookup, int16_t code,
                                          const std::string& fileName) {
  if (code != ENOENT || !IsRelative(fileName) || lookup.scriptFolder.empty()) return {};
  std::error_code error;
  // The error_code form keeps a permission or path error from throwing, and any such error counts
  // as no file there.
  if (!std::filesystem::is_regular_file(lookup.scriptFolder + "/" + fileName, error)) return {};
  return {"a file of that name lies beside the script: run it from its folder (cd " +
          lookup.scriptFolder + ")"};
}

void ExplainFailure(const ObjectLookup& lookup, const Object3D& object, int16_t code,
                    const std::string& fileName, int line) {
  Diagnostic d;
  d.file = lookup.scriptName;
  d.line = line;
  d.severity = Severity::kWarning;
  d.message = FailureMessage(object, code, fileName);
  d.notes = BesideScriptNote(lookup, code, fileName);
  PrintDiagnostic(d);
}

int SandboxRefusals() {
  const Sandbox* sandbox = InstalledSandbox();
  return sandbox == nullptr ? 0 : sandbox->Refusals();
}

}  // namespace

std::string ScriptFolderElsewhere(const std::string& scriptFileName) {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::absolute(scriptFileName, error).lexically_normal().parent_path();
  if (error || folder.empty()) return "";
  // Comparing with equivalent rather than by text means that a link to the current directory, or
  // another spelling of it, gives no hint.
  if (std::filesystem::equivalent(folder, std::filesystem::current_path(error), error)) return "";
  return error ? "" : folder.string();
}

std::unique_ptr<Object3D> LoadObjectFor(const ObjectLookup& lookup, const std::string& fileName,
                                        int colour, int line) {
  // The refusal count is sampled before Load, so a change afterwards shows that the sandbox
  // refused this very load.
  const int refusalsBefore = SandboxRefusals();
  auto object = std::make_unique<Object3D>(fileName, colour);
  const int16_t code = object->Load();
  if (code == 0) return object;
  // A refusal of the sandbox has had its line already.
  const bool refused = SandboxRefusals() != refusalsBefore;
  if (lookup.explainFailures && !refused) ExplainFailure(lookup, *object, code, fileName, line);
  // The object is dropped on any failure, and the script sees only the null result whether or not
  // a warning was printed.
  return nullptr;
}

}  // namespace vortan
