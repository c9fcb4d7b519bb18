// Watches the files a run read (the script and the .M3D files it loaded) with inotify. Each
// file is watched itself (through its links) and by its name in its folder, and so is every
// symbolic link on the way to it: a file written in place, touched, replaced, removed, put
// back or created, and a link re-pointed or replaced, all count as changes. Events for other
// names in those folders do not. A thread of the watch's own reads the events; while
// signalling is on (it starts off), a change raises the restart signal of base/exit, so that
// the run in progress ends wherever it is, waits included.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace vortan {

class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // False when inotify cannot be used (the reason is in errno).
  bool Usable() const { return inotify_ >= 0; }

  // Watches the file, which need not exist yet; shownName is what TakeChange gives for it.
  void Add(const std::string& path, const std::string& shownName);

  void SignalChanges(bool on);

  // The shown name of the first file that changed since the last call, empty when none has.
  // Never waits.
  std::string TakeChange();

  // Waits until a watched file changes, then as AwaitQuiet; returns the changed file's shown
  // name. Signalling must be off. A stop signal ends the run. idle runs every little while
  // meanwhile (to keep a window alive).
  std::string AwaitChange(const std::function<void()>& idle);

  // Waits until changes have stopped for a moment: an editor saves in several steps.
  void AwaitQuiet();

 private:
  // What one inotify watch stands for: a file itself (name empty), or a name in a folder.
  struct Watched {
    std::string name;
    std::string shownName;
  };

  void WatchFile(const std::string& path, const std::string& shownName);
  void WatchName(const std::string& path, const std::string& shownName);
  void Remember(int watch, const Watched& watched);

  // The reading thread: passes each change on until the stop pipe is written to.
  void ForwardChanges();
  void ReadEvents();
  void NoteChange(const std::string& shownName);

  // Waits for changes up to the time given; the first one's shown name, empty when none.
  std::string ChangeWithin(std::chrono::milliseconds limit);

  int inotify_ = -1;
  int changedRead_ = -1;   // a byte comes for each change (the waits watch it)
  int changedWrite_ = -1;
  int stopRead_ = -1;      // written to when the watch ends
  int stopWrite_ = -1;
  std::thread reader_;

  std::mutex mutex_;  // guards what follows
  std::multimap<int, Watched> watches_;
  std::string firstChange_;
  bool signalling_ = false;
};

}  // namespace vortan
