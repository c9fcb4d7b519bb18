/*
 * Reads debugger command lines either through readline, resolved at run time with dlopen and
 * dlsym, or by reading characters from standard input up to a newline. The constructor decides
 * once which path Next takes: editing is used only when standard input is a terminal and every
 * readline symbol resolved.
 */
#include "debug/line_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#ifdef VORTAN_HAVE_READLINE
#include <dlfcn.h>
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace vortan {

#ifdef VORTAN_HAVE_READLINE
namespace {

// GNU readline is loaded when the terminal debugger first reads a line, so that no other run
// carries it (its headers come from the build); without the library, plain lines are read.
struct Readline {
  decltype(&::readline) read = nullptr;
  decltype(&::add_history) remember = nullptr;
  decltype(&::rl_variable_bind) bind = nullptr;
  FILE** in = nullptr;
  FILE** out = nullptr;

  // The function-local static loads the library at most once per process; a missing library or any
  // missing symbol yields null, and the caller then reads plain lines.
  static const Readline* Load() {
    static const Readline loaded = [] {
      Readline r;
      void* library = dlopen("libreadline.so.8", RTLD_NOW | RTLD_LOCAL);
      if (!library) return r;
      r.read = reinterpret_cast<decltype(r.read)>(dlsym(library, "readline"));
      r.remember = reinterpret_cast<decltype(r.remember)>(dlsym(library, "add_history"));
      r.bind = reinterpret_cast<decltype(r.bind)>(dlsym(library, "rl_variable_bind"));
      r.in = static_cast<FILE**>(dlsym(library, "rl_instream"));
      r.out = static_cast<FILE**>(dlsym(library, "rl_outstream"));
      return r;
    }();
    const bool complete = loaded.read && loaded.remember && loaded.bind && loaded.in && loaded.out;
    return complete ? &loaded : nullptr;
  }
};

}  // namespace
#endif

LineInput::LineInput(std::string prompt) : prompt_(std::move(prompt)) {
#ifdef VORTAN_HAVE_READLINE
  if (isatty(STDIN_FILENO) == 0) return;
  if (const Readline* r = Readline::Load()) {
    editing_ = true;
    *r->in = stdin;
    *r->out = stderr;
    r->bind("enable-bracketed-paste", "off");
  }
#endif
}

std::optional<std::string> LineInput::Next() {
#ifdef VORTAN_HAVE_READLINE
  if (editing_) {
    // This is the same cached object found in the constructor, which is not null because editing_
    // was set only then.
    const Readline* r = Readline::Load();
    char* typed = r->read(prompt_.c_str());
    if (!typed) return std::nullopt;
    std::string line(typed);
    // readline hands over a heap buffer, so it is freed once copied.
    std::free(typed);
    // Empty lines are not added to the history.
    if (!line.empty()) r->remember(line.c_str());
    return line;
  }
#endif
  std::fputs(prompt_.c_str(), stderr);
  std::fflush(stderr);
  std::string line;
  // A last line with no newline is still returned; end of input with nothing read means no more
  // lines. A trailing carriage return is kept.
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
