/*
 * Tells whether two names denote one file: existing files are compared by device and inode, names
 * not yet created by their resolved absolute path.
 */
#include "app/same_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace vortan {

namespace {

// The absolute name with every link and "." or ".." in its existing part resolved.
std::filesystem::path ResolvedName(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  // On an error the lexically normalised absolute name is used instead, so "a/../b" and "b" still
  // compare equal.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool NameTheSameFile(const std::string& first, const std::string& second) {
  struct stat a {};
  struct stat b {};
  const bool firstExists = stat(first.c_str(), &a) == 0;
  const bool secondExists = stat(second.c_str(), &b) == 0;
  if (firstExists && secondExists) return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  // An existing file and a missing one can never be the same file.
  if (firstExists || secondExists) return false;
  return ResolvedName(first) == ResolvedName(second);
}

}  // namespace vortan
