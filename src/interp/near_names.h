// Suggestions for a misspelt name: the known names nearest to it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vortan {

// Edits (insert, delete, replace one character, or swap two neighbours) that turn a into b;
// letter case counts.
int EditDistance(std::string_view a, std::string_view b);

// The candidates nearest to word, compared without regard to letter case, among those close
// enough to be what was meant: a few edits away (one for every three letters of the word, at
// least one and at most three), the name with some of its letters left out (at most half as
// many as the word has), or a name the word of four letters or more begins. Ties are all
// given, in the candidates' order. A word that is one of the candidates, or of one letter,
// gets none.
std::vector<std::string> NearestNames(std::string_view word, std::span<const std::string> candidates);

// "SQR", "SQR or SQRT", "A, B or C".
std::string AlternativesText(std::span<const std::string> names);

}  // namespace vortan
