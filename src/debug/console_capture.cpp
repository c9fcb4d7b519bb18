/*
 * Leads descriptors 1 and 2 into pipes and runs one reader thread per pipe, which hands the
 * captured text to the sink in pieces that end on whole UTF-8 characters. Finish points both
 * descriptors at /dev/null, which closes the last write end of each pipe, so each reader sees end
 * of file, passes on what it still holds and can be joined.
 */
#include "debug/console_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vortan {

namespace {
constexpr size_t kPieceSize = 4096;
}  // namespace

size_t WholeCharacters(std::string_view text) {
  const size_t size = text.size();
  for (size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto c = static_cast<unsigned char>(text[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    // A lead byte gives the character's length: a three-byte lead found two bytes from the end
    // gives length 3 > back 2, so those two bytes are held back.
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  // Reached only when the last three bytes are all continuation bytes, or a shorter text holds
  // nothing else; then everything is passed on.
  return size;
}

ConsoleCapture::ConsoleCapture(Sink sink) : sink_(std::move(sink)) {
  // Flushing first sends stdio text that is still buffered to the old destinations before the
  // descriptors change.
  std::fflush(stdout);
  std::fflush(stderr);
  out_ = StartPump(STDOUT_FILENO, "stdout");
  err_ = StartPump(STDERR_FILENO, "stderr");
}

std::thread ConsoleCapture::StartPump(int descriptor, std::string_view category) {
  int ends[2];
  // When pipe fails, the thread stays unjoinable and the descriptor is left as it was.
  if (pipe(ends) != 0) return {};
  dup2(ends[1], descriptor);
  close(ends[1]);
  return std::thread([this, reader = ends[0], category] {
    std::string pending;
    char piece[kPieceSize];
    for (;;) {
      const ssize_t got = read(reader, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      pending.append(piece, static_cast<size_t>(got));
      const size_t whole = WholeCharacters(pending);
      if (whole == 0) continue;
      sink_(category, pending.substr(0, whole));
      pending.erase(0, whole);
    }
    if (!pending.empty()) sink_(category, pending);
    close(reader);
  });
}

void ConsoleCapture::Finish() {
  if (!out_.joinable() && !err_.joinable()) return;
  std::fflush(stdout);
  std::fflush(stderr);
  const int nowhere = open("/dev/null", O_WRONLY);
  dup2(nowhere, STDOUT_FILENO);
  dup2(nowhere, STDERR_FILENO);
  close(nowhere);
  if (out_.joinable()) out_.join();
  if (err_.joinable()) err_.join();
}

}  // namespace vortan
