#include "debug/line_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#ifdef VORTAN_HAVE_READLINE
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace vortan {

LineInput::LineInput(std::string prompt) : prompt_(std::move(prompt)) {
#ifdef VORTAN_HAVE_READLINE
  editing_ = isatty(STDIN_FILENO) != 0;
  if (editing_) {
    rl_instream = stdin;
    rl_outstream = stderr;
    rl_variable_bind("enable-bracketed-paste", "off");
  }
#endif
}

std::optional<std::string> LineInput::Next() {
#ifdef VORTAN_HAVE_READLINE
  if (editing_) {
    char* typed = readline(prompt_.c_str());
    if (!typed) return std::nullopt;
    std::string line(typed);
    std::free(typed);
    if (!line.empty()) add_history(line.c_str());
    return line;
  }
#endif
  std::fputs(prompt_.c_str(), stderr);
  std::fflush(stderr);
  std::string line;
  for (int c = std::getchar(); c != '\n'; c = std::getchar()) {
    if (c == EOF) {
      if (line.empty()) return std::nullopt;
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

}  // namespace vortan
