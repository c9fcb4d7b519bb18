#include "interp/near_names.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "interp/interpreter.h"

namespace vortan {

namespace {
constexpr int kMaxLengthDifference = 2;
constexpr int kMostEdits = 2;

// Two edits turn too many short words into one another (COUNT and ROUND).
int AllowedEdits(std::string_view word) { return std::clamp(static_cast<int>(word.size()) / 3, 1, kMostEdits); }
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

std::optional<std::string> ClosestName(std::string_view word, std::span<const std::string> candidates) {
  const std::string upperWord = UpperName(word);
  int best = AllowedEdits(word) + 1;
  std::optional<std::string> closest;
  bool tied = false;
  for (const std::string& candidate : candidates) {
    const int lengthDifference = static_cast<int>(candidate.size()) - static_cast<int>(word.size());
    if (std::abs(lengthDifference) > kMaxLengthDifference) continue;
    const std::string upperCandidate = UpperName(candidate);
    if (upperCandidate == upperWord) return std::nullopt;  // the word is known after all
    const int distance = EditDistance(upperWord, upperCandidate);
    if (distance < best) {
      best = distance;
      closest = candidate;
      tied = false;
    } else if (distance == best && closest && UpperName(*closest) != upperCandidate) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return closest;
}

}  // namespace vortan
