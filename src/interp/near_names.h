// Suggestions for a misspelt name: the one known name that is a small edit away from it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vortan {

// Edits (insert, delete, replace one character, or swap two neighbours) that turn a into b;
// letter case counts.
int EditDistance(std::string_view a, std::string_view b);

// The candidate nearest to word, compared without regard to letter case, when exactly one is
// nearest and it is close enough to be what was meant: an edit for every three letters, at
// least one and at most two, and a length differing by at most two. A word that is one of
// the candidates gets no suggestion.
std::optional<std::string> ClosestName(std::string_view word, std::span<const std::string> candidates);

}  // namespace vortan
