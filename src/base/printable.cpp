/*
 * Escapes control bytes one at a time: Printable scans the text, tries the two-byte C1 form before
 * the single-byte C0 test, and appends every other byte unchanged.
 */
#include "base/printable.h"

namespace vortan {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;
// U+0080 to U+009F (CSI among them) are the bytes 0xc2 0x80 to 0xc2 0x9f in UTF-8.
constexpr unsigned char kC1Lead = 0xc2;
constexpr unsigned char kC1First = 0x80;
constexpr unsigned char kC1Last = 0x9f;

bool IsC0Control(unsigned char code, Tabs tabs) {
  // A tab is escaped only under Tabs::kEscaped; with kKept it is copied as a tab.
  if (code == '\t') return tabs == Tabs::kEscaped;
  return code < kFirstPrintable || code == kDelete;
}

bool StartsC1Control(std::string_view text, std::size_t at) {
  // A lone 0xc2 as the last byte is no C1 control and is copied as it is.
  if (static_cast<unsigned char>(text[at]) != kC1Lead || at + 1 >= text.size()) return false;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  return next >= kC1First && next <= kC1Last;
}

// Two lowercase hex digits, high nibble first: 0x1b gives \x1b.
void AppendEscaped(std::string& shown, unsigned char code) {
  static constexpr char kHex[] = "0123456789abcdef";
  shown += "\\x";
  shown += kHex[code >> 4];
  shown += kHex[code & 0xf];
}

}  // namespace

std::string Printable(std::string_view text, Tabs tabs) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    if (StartsC1Control(text, i)) {
      AppendEscaped(shown, code);
      // Consumes the second byte too, so 0xc2 0x9b becomes \xc2\x9b.
      AppendEscaped(shown, static_cast<unsigned char>(text[++i]));
    } else if (IsC0Control(code, tabs)) {
      AppendEscaped(shown, code);
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace vortan
