// A sandbox keeps a script's file and directory work inside one directory, its root: names
// are taken from the script's own current directory inside the root, and an absolute name,
// ".." past the root or a symbolic link leading out is refused with one line on standard
// error ("vortan: sandbox: refused rewrite of '../x': outside /root"). A refusal looks to the
// script like a failure for lack of permission (EACCES). Only regular files are opened: a
// device node or a FIFO inside the root is refused as well. A hard link inside the root to a
// file outside looks like any file of the root and is opened; only who made it can tell.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/beneath.h"

namespace vortan {

// What the script asked for; named in the line that reports a refusal.
enum class SandboxOperation {
  kReset,
  kRewrite,
  kAppend,
  kLoadObject,
  kSaveObject,
  kChangeDirectory,
  kMakeDirectory,
  kRemoveDirectory,
};

class Sandbox {
 public:
  // Makes directory the root. The script's current directory starts at the process's current
  // directory when that lies inside the root, else at the root. The method defaults to the
  // kernel's when it offers one. On failure: nullptr, with the system's error code in error.
  static std::unique_ptr<Sandbox> Open(const std::string& directory, int& error,
                                       std::optional<BeneathMethod> method = std::nullopt);

  // A stream as fopen gives it, for the modes "r", "w" and "r+" (with or without "b");
  // nullptr with errno set when the open fails or is refused. Only regular files are
  // opened: a device, a FIFO or a socket is refused, a directory fails with EISDIR.
  std::FILE* OpenFile(const std::string& name, const char* fopen_mode, SandboxOperation operation);

  // Each returns 0 or the system's error code (EACCES when refused). They act on the
  // script's current directory, never on the process's.
  int ChangeDirectory(const std::string& path);
  int MakeDirectory(const std::string& path);
  int RemoveDirectory(const std::string& path);

  // Whether path names a directory inside the root; never reports a refusal.
  bool IsDirectory(const std::string& path) const;

  // The full path of the script's current directory; empty when it has been removed.
  std::string CurrentDirectory() const;
  const std::string& Root() const { return root_path_; }
  BeneathMethod Method() const { return method_; }
  // How many refusals have been reported so far: a caller that explains its own failures
  // leaves out those the sandbox has already explained.
  int Refusals() const { return refusals_; }

 private:
  Sandbox(FileDescriptor root, std::string root_path, BeneathMethod method);

  std::string Joined(const std::string& name) const;
  BeneathOpen OpenJoined(const std::string& name, int flags) const;
  int Refuse(SandboxOperation operation, const std::string& name, Refusal why) const;
  std::FILE* Refused(SandboxOperation operation, const std::string& name, Refusal why) const;
  std::FILE* FailedOrRefused(SandboxOperation operation, const std::string& name,
                             int unfit) const;
  std::optional<std::string> RelativeToRoot(const std::string& real_path) const;
  std::optional<std::string> PlaceOf(int dir_fd, const std::string& joined) const;
  bool Reaches(const std::string& relative, int dir_fd) const;
  int ActOnLastComponent(SandboxOperation operation, const std::string& path,
                         int (*action)(int dir_fd, const char* name));

  FileDescriptor root_;
  std::string root_path_;  // the root's real path
  BeneathMethod method_;
  std::string current_;  // relative to the root, "" at the root; no ".", ".." or links in it
  mutable int refusals_ = 0;
};

}  // namespace vortan
