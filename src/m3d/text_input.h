// The text inputs of the object tool (its own text form and OBJ files) read as numbered lines
// of words. Blank lines and lines starting with '#' carry nothing and are left out; the line
// numbers stay those of the file so that messages point at the right place.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "m3d/failure.h"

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

namespace detail {

inline std::string ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) FailInFile(path, std::string("cannot open: ") + std::strerror(errno));
  std::string content;
  char buffer[8192];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) FailInFile(path, std::string("cannot read: ") + std::strerror(error));
  return content;
}

// Tabs, carriage returns (of DOS line ends) and the like separate words as spaces do.
inline std::vector<std::string> SplitWords(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\v\f";
  std::vector<std::string> words;
  size_t start = line.find_first_not_of(kSpace);
  while (start != std::string_view::npos) {
    const size_t end = line.find_first_of(kSpace, start);
    words.emplace_back(line.substr(start, end - start));
    start = end == std::string_view::npos ? end : line.find_first_not_of(kSpace, end);
  }
  return words;
}

}  // namespace detail

inline TextInput ReadTextInput(const std::string& path) {
  const std::string content = detail::ReadWholeFile(path);
  TextInput input{path, {}, 0};
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    ++input.lastLine;
    std::vector<std::string> words =
        detail::SplitWords(std::string_view(content).substr(start, end - start));
    if (!words.empty() && words[0][0] != '#') {
      input.lines.push_back({input.lastLine, std::move(words)});
    }
    start = end + 1;
  }
  return input;
}

}  // namespace vortan::m3d
