// The files of --snapshot and --record, settled before the script runs.
#pragma once

#include <ctime>

#include "app/long_options.h"

namespace vortan {

// A picture's name was given on the command line, so a relative one is taken from the
// directory the program started in, wherever the script's chdir moves later: sets
// snapshotPath and recordPath, absolute unless the current directory cannot be told.
void AnchorPictureFiles(RunOptions& options);

// Removes the temporary files a killed run left beside the pictures, those last changed
// before startedAt (the start of this run) and no longer being written.
void RemoveLeftoverPictures(const RunOptions& options, const timespec& startedAt);

}  // namespace vortan
