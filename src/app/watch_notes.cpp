/*
 * Writes the one-line notes that --watch puts on standard error before and after each run, stamped
 * with the time of day or with how long the run took.
 */
#include "app/watch_notes.h"

#include <cstdio>
#include <ctime>

#include "base/exit.h"

namespace vortan {

namespace {

// The local time of day as HH:MM:SS.
std::string ClockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[16];
  // localtime_r failing, or strftime returning 0 because the text did not fit, gives the
  // placeholder instead of a half-written time.
  if (localtime_r(&now, &local) == nullptr ||
      std::strftime(text, sizeof text, "%H:%M:%S", &local) == 0) {
    return "--:--:--";
  }
  return text;
}

double Seconds(std::chrono::steady_clock::duration taken) {
  // Converts the clock's ticks to fractional seconds: 1500 ms becomes 1.5, which %.2f prints as
  // 1.50.
  return std::chrono::duration<double>(taken).count();
}

}  // namespace

void NoteRunStarts(int run, const std::string& changedFile) {
  // An empty name means no particular file is known, so a general phrase stands in the note.
  const std::string what = changedFile.empty() ? "a watched file" : changedFile;
  std::fflush(stdout);
  std::fprintf(stderr, "vortan: %s %s changed; run %d\n", ClockTime().c_str(), what.c_str(), run);
}

void NoteRunEnded(int run, int code, std::chrono::steady_clock::duration taken) {
  std::fflush(stdout);
  if (code == kRestartRunCode) {
    std::fprintf(stderr, "vortan: run %d was cut short by a change after %.2f s\n", run,
                 Seconds(taken));
  } else {
    std::fprintf(stderr, "vortan: run %d ended with exit code %d after %.2f s\n", run, code,
                 Seconds(taken));
  }
}

}  // namespace vortan
