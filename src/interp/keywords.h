#pragma once

#include "tables/records.h"

namespace vortan {

// Enters the reserved words with their token codes into "CMD".
void RegisterKeywords(KeywordTable& table);

}  // namespace vortan
