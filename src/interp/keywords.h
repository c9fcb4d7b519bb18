#pragma once

#include <cstdint>
#include <string_view>

#include "tables/records.h"

namespace vortan {

// Enters the reserved words with their token codes into "CMD".
void RegisterKeywords(KeywordTable& table);

// The token code of an upper-cased word that is a keyword, compared as "CMD" compares
// (on its first 20 characters); kTokUnknown for any other word.
int16_t KeywordCode(std::string_view upperWord);

}  // namespace vortan
