#include "interp/near_names.h"

#include <algorithm>
#include <optional>
#include <string>

#include "interp/interpreter.h"

namespace vortan {

namespace {
constexpr int kMostEdits = 3;
constexpr size_t kShortestBeginning = 4;

// Two edits turn too many short words into one another (COUNT and ROUND).
int AllowedEdits(std::string_view word) { return std::clamp(static_cast<int>(word.size()) / 3, 1, kMostEdits); }

// Letters left out are the commonest slip of a hurried typist (WRTLN for WRITELN).
bool LeavesOutLetters(std::string_view word, std::string_view name) {
  if (word.size() >= name.size() || name.size() - word.size() > word.size() / 2) return false;
  size_t at = 0;
  for (char c : name) {
    if (at < word.size() && word[at] == c) ++at;
  }
  return at == word.size();
}

// Names are shortened by leaving their vowels out (RND for RANDOM, CNT for COUNT).
bool ShortensWithoutVowels(std::string_view word, std::string_view name) {
  if (word.size() < 3 || word.size() >= name.size()) return false;
  std::string consonants;
  for (char c : name) {
    if (std::string_view("AEIOU").find(c) == std::string_view::npos) consonants += c;
  }
  return word[0] == name[0] && consonants.starts_with(word);
}

bool Begins(std::string_view word, std::string_view name) {
  return word.size() >= kShortestBeginning && name.size() > word.size() && name.substr(0, word.size()) == word;
}

// How far name is from word, when it is close enough to be what was meant. Every name of one
// letter is one edit from any other, so such a word is too short to guess from.
// A word of two letters has one letter of its own left after any other edit (DO and TO), so
// only its two letters swapped are taken for a slip.
std::optional<int> Closeness(std::string_view word, std::string_view name) {
  if (word.size() < 2) return std::nullopt;
  const int distance = EditDistance(word, name);
  if (word.size() == 2) {
    if (name.size() == 2 && word[0] == name[1] && word[1] == name[0]) return distance;
    return std::nullopt;
  }
  if (distance <= AllowedEdits(word)) return distance;
  // Shortened names rank together after the near ones, so that every reading is listed.
  if (LeavesOutLetters(word, name) || Begins(word, name) || ShortensWithoutVowels(word, name))
    return AllowedEdits(word) + 1;
  return std::nullopt;
}
}  // namespace

int EditDistance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
  for (size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
  for (size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const int replace = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

std::vector<std::string> NearestNames(std::string_view word, std::span<const std::string> candidates) {
  const std::string upperWord = UpperName(word);
  std::vector<std::string> nearest;
  std::vector<std::string> nearestUpper;
  int best = 0;
  for (const std::string& candidate : candidates) {
    const std::string upperCandidate = UpperName(candidate);
    if (upperCandidate == upperWord) return {};  // the word is known after all
    const std::optional<int> closeness = Closeness(upperWord, upperCandidate);
    if (!closeness || (!nearest.empty() && *closeness > best)) continue;
    if (nearest.empty() || *closeness < best) {
      nearest.clear();
      nearestUpper.clear();
      best = *closeness;
    }
    if (std::find(nearestUpper.begin(), nearestUpper.end(), upperCandidate) != nearestUpper.end()) continue;
    nearest.push_back(candidate);
    nearestUpper.push_back(upperCandidate);
  }
  return nearest;
}

std::string AlternativesText(std::span<const std::string> names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace vortan
