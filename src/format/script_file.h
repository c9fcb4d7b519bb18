// Reading a script file whole, and replacing it without ever leaving it half written.
#pragma once

#include <string>
#include <string_view>

namespace vortan {

// False with the system's reason when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& reason);

// Writes the new contents under a temporary name in the file's folder, with the file's
// permissions, and renames it over the file (over the file a symbolic link leads to). False
// with the system's reason when that fails; the file is then as it was.
bool ReplaceFile(const std::string& path, std::string_view contents, std::string& reason);

}  // namespace vortan
