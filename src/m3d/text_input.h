// The text inputs of the object tool (its own text form and OBJ files) read as numbered lines
// of words. Blank lines and lines starting with '#' carry nothing and are left out; the line
// numbers stay those of the file so that messages point at the right place.
#pragma once

#include <string>
#include <vector>

namespace vortan::m3d {

struct TextLine {
  int number = 0;
  std::vector<std::string> words;
};

struct TextInput {
  std::string path;
  std::vector<TextLine> lines;  // only the lines that carry something
  int lastLine = 0;             // the number of the file's last line
};

// A file that cannot be opened or read refuses the run.
TextInput ReadTextInput(const std::string& path);

}  // namespace vortan::m3d
