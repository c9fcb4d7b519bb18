#include "format/script_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/pending_file.h"

namespace vortan {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool Failed(std::string& reason) {
  reason = std::strerror(errno);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& reason) {
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
  if (!in) return Failed(reason);
  contents.clear();
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) contents.append(buffer, got);
  if (std::ferror(in.get())) return Failed(reason);
  return true;
}

// A pending file keeps the permissions of the file it replaces and follows a symbolic link to
// the file it leads to; a failed write shows in the commit.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string& reason) {
  PendingFile file(path);
  if (file.Open()) {
    std::fwrite(contents.data(), 1, contents.size(), file.Stream());
    if (file.Commit()) return true;
  }
  reason = file.Error();
  return false;
}

}  // namespace vortan
