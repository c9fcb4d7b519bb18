// The framing of language-server and debug-adapter messages on a byte stream: a header block
// of lines ending in CR LF ("Content-Length: N" among them), an empty line, then N bytes of JSON.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace vortan {

class MessageReader {
 public:
  explicit MessageReader(std::FILE* in) : in_(in) {}

  // The next message's body; nothing at the end of the input (or one cut short). A header
  // block without a usable Content-Length is passed over.
  std::optional<std::string> Next();

 private:
  // The length the header block names; -1 when it names none, nothing at the end.
  std::optional<long> ReadHeaders();
  std::optional<std::string> ReadHeaderLine();

  std::FILE* in_;
};

// Writes one message with its header and flushes the stream.
void WriteMessage(std::FILE* out, const std::string& body);

}  // namespace vortan
