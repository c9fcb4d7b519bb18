// A file written under a temporary name beside its target and renamed onto the target only
// once it is complete, so that the target holds either its old content or the whole new
// file, never a part of it. A run that is killed leaves its temporary file behind; the next
// run for the same target removes it (RemoveLeftovers).
#pragma once

#include <ctime>
#include <cstdio>
#include <string>

namespace vortan {

class PendingFile {
 public:
  explicit PendingFile(std::string target);
  ~PendingFile();  // discards what was not committed

  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Creates the temporary file in the target's folder (the same file system, so that the
  // rename is atomic). A target that exists and is no regular file (a device such as
  // /dev/null, a pipe) cannot be replaced by a rename and is opened and written directly.
  // Returns false on failure; Error() says why.
  bool Open();

  // Where the content goes; null unless open.
  std::FILE* Stream() const { return stream_; }

  // The name of the file being written, for a library that writes it by name itself (it
  // must not truncate what was written through Stream): the temporary file, or the target
  // when that is written directly (a device).
  const std::string& NameBeingWritten() const { return temporary_.empty() ? target_ : temporary_; }
  bool WritesDirectly() const { return temporary_.empty(); }

  // Flushes, closes and renames the temporary file onto the target. On failure the
  // temporary file is removed and the target left as it was; returns false.
  bool Commit();

  // Closes and removes the temporary file; the target stays as it was.
  void Discard();

  const std::string& Error() const { return error_; }

  // Removes what a run that was killed left of a file pending for this target: files of the
  // temporary names Open gives (".NAME.XXXXXX" beside the target), the run's own, last
  // changed before startedAt, and not held by a run still writing them (an open pending
  // file holds a lock on its temporary file). Nothing else is touched.
  static void RemoveLeftovers(const std::string& target, const timespec& startedAt);

 private:
  bool Fail(int errorNumber);

  std::string target_;
  std::string temporary_;  // empty when the target itself is written
  std::FILE* stream_ = nullptr;
  std::string error_;
};

}  // namespace vortan
