// Watches the files a run read (the script and the .M3D files it loaded) with inotify. While
// signalling is on (it starts off), a change raises the restart signal of base/exit, so that
// the run in progress ends wherever it is, waits included.
#pragma once

#include <chrono>
#include <functional>
#include <set>
#include <string>

namespace vortan {

class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // False when inotify cannot be used (the reason is in errno).
  bool Usable() const { return descriptor_ >= 0; }

  // Watches the file; one that does not exist yet is watched for in its directory.
  void Add(const std::string& path);

  void SignalChanges(bool on);

  // Reads what has come so far; true when it touched a watched file. Never waits.
  bool TakeChanges();

  // Waits until a watched file changes, then as AwaitQuiet. Signalling must be off. A stop
  // signal ends the run. idle runs every little while meanwhile (to keep a window alive).
  void AwaitChange(const std::function<void()>& idle);

  // Waits until changes have stopped for a moment: an editor saves in several steps.
  void AwaitQuiet();

 private:
  // Waits for changes up to the time given; true when one touched a watched file.
  bool ChangeWithin(std::chrono::milliseconds limit);

  int descriptor_ = -1;
  std::set<std::string> awaitedNames_;  // files watched for in their directories
};

}  // namespace vortan
