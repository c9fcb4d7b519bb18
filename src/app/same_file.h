// Whether two file names stand for one file, so that a picture is never written over the
// script it shows.
#pragma once

#include <string>

namespace vortan {

// True when both names exist and are the same file (the same device and inode: hard and
// symbolic links and other spellings of one path included), or when neither exists and both
// resolve to the same absolute name.
bool NameTheSameFile(const std::string& first, const std::string& second);

}  // namespace vortan
