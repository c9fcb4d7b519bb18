// While a debug adapter runs a script, standard output carries the protocol: the script's
// console (descriptors 1 and 2) is led into pipes instead, and what comes out of them is
// handed on, piece by piece, as output for the client ("stdout" or "stderr").
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace vortan {

class ConsoleCapture {
 public:
  using Sink = std::function<void(std::string_view category, const std::string& text)>;
  // Redirects descriptors 1 and 2; the sink is called on the capture's own threads.
  explicit ConsoleCapture(Sink sink);
  ~ConsoleCapture() { Finish(); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  // Descriptors 1 and 2 go to /dev/null, and everything written before has been handed on.
  void Finish();

 private:
  std::thread StartPump(int descriptor, std::string_view category);

  Sink sink_;
  std::thread out_;
  std::thread err_;
};

// How much of text ends in whole UTF-8 characters: a character cut by the end of a read is
// kept for the next piece.
size_t WholeCharacters(std::string_view text);

}  // namespace vortan
