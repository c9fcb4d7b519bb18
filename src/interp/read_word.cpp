/*
 * Reads one word at a 1-based position: blanks are skipped, then characters up to a stop; the
 * position is left on the stop.
 */
#include "interp/read_word.h"

#include "interp/interpreter.h"

namespace vortan {

std::string ReadWord(std::string_view text, int& pos, bool upcase, const CharSet& stops) {
  const int length = static_cast<int>(text.size());
  while (pos <= length && kBlanks.Has(text[pos - 1])) ++pos;
  int start = pos;
  while (pos <= length && !stops.Has(text[pos - 1])) ++pos;
  std::string word(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(pos - start)));
  if (upcase) word = UpperName(word);
  // A trailing byte 255 is dropped and pos steps back onto it, so the next read starts there; a
  // word of that byte alone is kept.
  if (word.size() > 1 && static_cast<unsigned char>(word.back()) == 255) {
    word.pop_back();
    --pos;
  }
  return word;
}

}  // namespace vortan
