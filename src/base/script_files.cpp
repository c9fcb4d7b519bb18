#include "base/script_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/waits.h"

namespace vortan {

namespace {

constexpr mode_t kNewDirectoryMode = 0777;

std::unique_ptr<Sandbox>& Installed() {
  static std::unique_ptr<Sandbox> sandbox;
  return sandbox;
}

// The system sees a name only up to its first NUL character; the sandbox judges that name.
std::string SystemName(const std::string& name) { return std::string(name.c_str()); }

int ErrorOf(int system_result) { return system_result == 0 ? 0 : errno; }

}  // namespace

void InstallSandbox(std::unique_ptr<Sandbox> sandbox) { Installed() = std::move(sandbox); }

Sandbox* InstalledSandbox() { return Installed().get(); }

namespace {
std::function<void(const std::string&)>& ObjectLoadObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}

// The name is taken from the script's current directory at the time of the load.
void TellObjectLoaded(const std::string& systemName) {
  const auto& observer = ObjectLoadObserver();
  if (!observer) return;
  if (!systemName.empty() && systemName.front() == '/') return observer(systemName);
  observer(ScriptCurrentDirectory() + "/" + systemName);
}

std::FILE* OpenFileOfScript(const std::string& name, const char* fopen_mode,
                            SandboxOperation operation) {
  if (Sandbox* sandbox = InstalledSandbox()) {
    return sandbox->OpenFile(SystemName(name), fopen_mode, operation);
  }
  // A FIFO that never gets its other end must not keep a stop signal from ending the run.
  if (std::string_view(fopen_mode) == "r") return OpenForReading(name.c_str());
  return OpenForWriting(name.c_str(), fopen_mode);
}
}  // namespace

void ObserveObjectLoads(std::function<void(const std::string& path)> observer) {
  ObjectLoadObserver() = std::move(observer);
}

std::FILE* OpenScriptFile(const std::string& name, const char* fopen_mode,
                          SandboxOperation operation) {
  std::FILE* file = OpenFileOfScript(name, fopen_mode, operation);
  // A missing object file is told as well: it may be put back.
  const int openError = errno;
  if (operation == SandboxOperation::kLoadObject && (file != nullptr || openError == ENOENT)) {
    TellObjectLoaded(SystemName(name));
  }
  errno = openError;
  return file;
}

int ChangeScriptDirectory(const std::string& path) {
  if (Sandbox* sandbox = InstalledSandbox()) return sandbox->ChangeDirectory(SystemName(path));
  return ErrorOf(::chdir(path.c_str()));
}

int MakeScriptDirectory(const std::string& path) {
  if (Sandbox* sandbox = InstalledSandbox()) return sandbox->MakeDirectory(SystemName(path));
  return ErrorOf(::mkdir(path.c_str(), kNewDirectoryMode));
}

int RemoveScriptDirectory(const std::string& path) {
  if (Sandbox* sandbox = InstalledSandbox()) return sandbox->RemoveDirectory(SystemName(path));
  return ErrorOf(::rmdir(path.c_str()));
}

bool IsScriptDirectory(const std::string& path) {
  if (Sandbox* sandbox = InstalledSandbox()) return sandbox->IsDirectory(SystemName(path));
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ScriptCurrentDirectory() {
  if (Sandbox* sandbox = InstalledSandbox()) return sandbox->CurrentDirectory();
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::string() : current.string();
}

}  // namespace vortan
