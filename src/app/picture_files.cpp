/*
 * Settles where the pictures are written and clears leftovers beside them. AnchorPictureFiles
 * reads the current directory, so it must run before the script can change it, and
 * RemoveLeftoverPictures uses the paths it sets.
 */
#include "app/picture_files.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "base/pending_file.h"

namespace vortan {

namespace {

std::string FromCurrentDirectory(const std::string& name) {
  // An empty name (no picture) and an absolute name come back unchanged; when current_path fails,
  // "out.png" also stays "out.png".
  if (name.empty() || name.front() == '/') return name;
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? name : (here / name).string();
}

}  // namespace

void AnchorPictureFiles(RunOptions& options) {
  options.snapshotPath = FromCurrentDirectory(options.snapshotFile);
  options.recordPath = FromCurrentDirectory(options.recordFile);
}

void RemoveLeftoverPictures(const RunOptions& options, const timespec& startedAt) {
  for (const std::string* path : {&options.snapshotPath, &options.recordPath}) {
    if (!path->empty()) PendingFile::RemoveLeftovers(*path, startedAt);
  }
}

}  // namespace vortan
