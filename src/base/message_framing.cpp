/*
 * Reads framed messages by pulling header lines one byte at a time up to an empty line, keeping
 * the Content-Length found there, then reading exactly that many body bytes. Next loops over
 * header blocks, passing over any without a usable length, and gives nothing once the input ends.
 * WriteMessage emits the header, the body and a flush in one call.
 */
#include "base/message_framing.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace vortan {

namespace {

constexpr std::string_view kLengthHeader = "content-length:";
constexpr long kNoLength = -1;
// A body larger than this is no message of an editor; it is refused as an endless header.
constexpr long kLargestBody = 64L * 1024 * 1024;

// Only the text side is lowered, so prefix must already be all lowercase.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// from_chars stops at the first non-digit without failing, so "Content-Length: 12abc" gives 12; a
// negative, unparsable or over-64 MiB value gives kNoLength.
long LengthIn(std::string_view line) {
  std::string_view value = line.substr(kLengthHeader.size());
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  long length = kNoLength;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
  if (error != std::errc() || length < 0 || length > kLargestBody) return kNoLength;
  return length;
}

}  // namespace

// A line ends at LF; the CR before it is dropped.
std::optional<std::string> MessageReader::ReadHeaderLine() {
  std::string line;
  for (int c = std::getc(in_); c != '\n'; c = std::getc(in_)) {
    if (c == EOF) return std::nullopt;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<long> MessageReader::ReadHeaders() {
  long length = kNoLength;
  for (;;) {
    const std::optional<std::string> line = ReadHeaderLine();
    if (!line) return std::nullopt;
    if (line->empty()) return length;
    // A later Content-Length line overrides an earlier one, and an unusable one resets the length
    // to kNoLength.
    if (StartsWithIgnoringCase(*line, kLengthHeader)) length = LengthIn(*line);
  }
}

std::optional<std::string> MessageReader::Next() {
  for (;;) {
    const std::optional<long> length = ReadHeaders();
    if (!length) return std::nullopt;
    if (*length == kNoLength) continue;
    std::string body(static_cast<size_t>(*length), '\0');
    // A short read means the input ended inside the body; the partial message is dropped rather
    // than returned.
    if (std::fread(body.data(), 1, body.size(), in_) != body.size()) return std::nullopt;
    return body;
  }
}

void WriteMessage(std::FILE* out, const std::string& body) {
  std::fprintf(out, "Content-Length: %zu\r\n\r\n", body.size());
  std::fwrite(body.data(), 1, body.size(), out);
  std::fflush(out);
}

}  // namespace vortan
