/*
 * Reads a whole text file into memory, cuts it at each newline into lines, and cuts each line into
 * words. Every line counts towards lastLine. Only lines that have words and whose first word does
 * not start with '#' are kept, each with its number in the file. A failure to open or read ends
 * the run through FailInFile.
 */
#include "m3d/text_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "m3d/failure.h"

namespace vortan::m3d {

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) FailInFile(path, std::string("cannot open: ") + std::strerror(errno));
  std::string content;
  char buffer[8192];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // errno is saved before fclose, which could change it.
  const int error = errno;
  std::fclose(file);
  if (failed) FailInFile(path, std::string("cannot read: ") + std::strerror(error));
  return content;
}

// Tabs, carriage returns (of DOS line ends) and the like separate words as spaces do.
std::vector<std::string> SplitWords(std::string_view line) {
  constexpr std::string_view kSpace = " \t\r\v\f";
  std::vector<std::string> words;
  size_t start = line.find_first_not_of(kSpace);
  while (start != std::string_view::npos) {
    const size_t end = line.find_first_of(kSpace, start);
    words.emplace_back(line.substr(start, end - start));
    // When the last word runs to the end of the line, end is npos and the loop stops.
    start = end == std::string_view::npos ? end : line.find_first_not_of(kSpace, end);
  }
  return words;
}

}  // namespace

TextInput ReadTextInput(const std::string& path) {
  const std::string content = ReadWholeFile(path);
  TextInput input{path, {}, 0};
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // A last line without a newline still counts. A final newline adds no empty line, since start
    // then equals the size.
    if (end == std::string::npos) end = content.size();
    ++input.lastLine;
    std::vector<std::string> words =
        SplitWords(std::string_view(content).substr(start, end - start));
    // words[0] is never empty, so its first character can be tested; a '#' only counts at the
    // start of the first word.
    if (!words.empty() && words[0][0] != '#') {
      input.lines.push_back({input.lastLine, std::move(words)});
    }
    start = end + 1;
  }
  return input;
}

}  // namespace vortan::m3d
