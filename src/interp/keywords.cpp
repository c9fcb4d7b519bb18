/*
 * Holds the reserved words with their token codes, enters them into the keyword table and maps an
 * upper-cased word to its code by a linear search of the same list. Several spellings share one
 * code: ENDPROC, ENDFUNC and ENDROUTINE all give kTokEndProc, WEND and ENDWHILE give kTokWend, and
 * VAR gives the same code as LOCAL.
 */
#include "interp/keywords.h"

#include "interp/tokens.h"

namespace vortan {

namespace {
struct Keyword {
  const char* word;
  int16_t code;
};

// In registration order.
constexpr Keyword kKeywords[] = {
    {"IF", kTokIf},           {"ELSE", kTokElse},           {"WRITE", kTokWrite},
    {"WRITELN", kTokWriteln}, {"BEGIN", kTokBegin},         {"FOR", kTokFor},
    {"WHILE", kTokWhile},     {"ENDIF", kTokEndif},         {"ENDPROC", kTokEndProc},
    {"ENDFUNC", kTokEndProc}, {"ENDROUTINE", kTokEndProc},  {"WEND", kTokWend},
    {"ENDWHILE", kTokWend},   {"POWER", kTokPower},         {"PROCEDURE", kTokProcedure},
    {"FUNCTION", kTokFunction}, {"ROUTINE", kTokProcedure}, {"LONGINT", kTokLongint},
    {"INTEGER", kTokInteger}, {"BYTE", kTokByte},           {"REAL", kTokRealType},
    {"WORD", kTokWord},       {"ARRAY", kTokArray},         {"GLOBAL", kTokGlobal},
    {"LOCAL", kTokLocal},     {"VAR", kTokLocal},           {"ENDVAR", kTokEndvar},
    {"STRING", kTokStringType}, {"PCHAR", kTokPChar},       {"RETURN", kTokReturn},
    {"BOOLEAN", kTokBoolean}, {"AND", kTokAnd},             {"NOT", kTokNot},
    {"OR", kTokOr},           {"XOR", kTokXor},             {"TRUE", kTokTrue},
    {"FALSE", kTokFalse},     {"TO", kTokTo},               {"DOWNTO", kTokDownto},
    {"STEP", kTokStep},       {"ENDFOR", kTokEndfor},       {"REPEAT", kTokRepeat},
    {"UNTIL", kTokUntil},     {"READ", kTokRead},           {"READLN", kTokReadln},
    {"TEXT", kTokText},       {"CONTINUE", kTokContinue},   {"CASE", kTokCase},
    {"OF", kTokOf},           {"ENDCASE", kTokEndcase},     {"ENDSWITCH", kTokEndswitch},
    {"SWITCH", kTokSwitch},   {"CHAR", kTokChar},           {"THEN", kTokThen},
    {"POINTER", kTokPointer}, {"NIL", kTokNil},             {"EXTERNAL", kTokExternal},
    {"MODULE", kTokModule},   {"PASCAL", kTokPascal},       {"CDECL", kTokCdecl},
};
}  // namespace

void RegisterKeywords(KeywordTable& table) {
  for (const Keyword& k : kKeywords) {
    // The code is placed in the table's current buffer before the word is stored.
    table.current.tokenCode = k.code;
    table.StoreKeyword(k.word);
  }
}

int16_t KeywordCode(std::string_view upperWord) {
  // Only the first 20 characters are compared, and no keyword is longer than 10, so a word of more
  // than 20 characters never matches.
  const std::string_view compared = upperWord.substr(0, 20);
  for (const Keyword& k : kKeywords) {
    if (compared == k.word) return k.code;
  }
  // Any other word, and empty text, gives kTokUnknown.
  return kTokUnknown;
}

}  // namespace vortan
