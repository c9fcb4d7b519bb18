// The word reader shared by the tokenizer and the loader.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vortan {

class CharSet {
 public:
  constexpr CharSet(std::string_view members) {
    for (char c : members) bits_[static_cast<unsigned char>(c)] = true;
  }
  constexpr bool Has(char c) const { return bits_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> bits_{};
};

inline constexpr CharSet kBlanks{" \t"};
inline constexpr CharSet kWordStops{" \t()*+,-/:;[]"};
inline constexpr CharSet kNameStops{" \t(:;"};

// Skips blanks from pos (1-based), then collects characters up to the first one in stops;
// pos ends on the first character not taken. A word that ends in byte 255 gives that byte
// back, so that it starts the next word.
std::string ReadWord(std::string_view text, int& pos, bool upcase, const CharSet& stops);

}  // namespace vortan
