/*
 * Finds a script's declared variables in two passes over its tokens and marks in naming the tokens
 * that name or type something, so the block and call checks skip them. The first pass reads each
 * routine's header at the routine's first token and declares its parameters as locals of that
 * routine. The second pass reads GLOBAL and LOCAL blocks and line labels, and skips tokens the
 * first pass marked. A keyword used as a name is recorded as a fault, not as a declaration.
 */
#include "check/declarations.h"

#include <cctype>

#include "interp/tokens.h"

namespace vortan {

namespace {

class DeclarationReader {
 public:
  DeclarationReader(const ScriptText& script, Declarations& out) : script_(script), out_(out) {}

  void Read() {
    const auto& tokens = script_.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
      // A token whose routine differs from the one before it is that routine's first, where its
      // header starts; tokens outside any routine (-1) have no header.
      if (tokens[i].routine >= 0 && (i == 0 || tokens[i - 1].routine != tokens[i].routine)) ReadHeader(i);
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
      if (out_.naming[i]) continue;
      const CheckToken& t = tokens[i];
      if (t.code == kTokGlobal || t.code == kTokLocal) {
        // A LOCAL block outside every routine is declared global, since no routine can hold it;
        // the returned ENDVAR index lets the loop go on after the block.
        i = ReadBlock(i, t.code == kTokGlobal || t.routine < 0);
      } else if (IsLabel(i)) {
        out_.naming[i] = true;
      }
    }
  }

 private:
  bool Follows(size_t i, int16_t code) const {
    const auto& tokens = script_.tokens;
    return i + 1 < tokens.size() && tokens[i + 1].routine == tokens[i].routine && tokens[i + 1].code == code;
  }

  // A first word of two or more characters ending in ":" labels its line.
  bool IsLabel(size_t i) const {
    const CheckToken& t = script_.tokens[i];
    if (t.code != kTokUnknown || !Follows(i, kTokColon)) return false;
    const std::string& line = script_.lines[static_cast<size_t>(t.line)];
    const size_t start = line.find_first_not_of(" \t");
    // column is 1-based, so the name must be the line's first non-blank word and be followed
    // directly by ':' with no space between.
    return start != std::string::npos && static_cast<int>(start) + 1 == t.column &&
           start + t.text.size() < line.size() && line[start + t.text.size()] == ':';
  }

  // "VAR step : INTEGER": a keyword read where a name is declared.
  bool IsKeywordNamed(size_t i, const char* what) {
    const CheckToken& t = script_.tokens[i];
    // Only a token the scanner recognised (not kTokUnknown) that starts with a letter is taken for
    // a keyword; punctuation such as '(' returns false without a fault.
    if (t.code == kTokUnknown || t.text.empty() || !std::isalpha(static_cast<unsigned char>(t.text[0]))) return false;
    out_.faults.push_back(Finding(script_, t.line, t.column, "'" + std::string(t.text) + "' is a keyword and cannot name " + what));
    return true;
  }

  void Declare(int routine, bool global, size_t token) {
    const std::string name = SignificantName(script_.tokens[token].text);
    (global ? out_.globals : out_.locals[static_cast<size_t>(routine)]).insert(name);
    const auto& tokens = script_.tokens;  // "name : type": the name is followed by ":"
    // When the name is its routine's last token there is no type token, and the name's own index
    // is recorded as the type's place; a global is recorded with routine -1.
    const bool typed = token + 2 < tokens.size() && tokens[token + 2].routine == tokens[token].routine;
    const size_t type = typed ? token + 2 : token;
    out_.places.push_back({name, global ? -1 : routine, token, type});
  }

  // Marks the header's tokens and declares its parameters.
  void ReadHeader(size_t i) {
    const auto& tokens = script_.tokens;
    const int routine = tokens[i].routine;
    auto inRoutine = [&](size_t k) { return k < tokens.size() && tokens[k].routine == routine; };
    while (inRoutine(i) && tokens[i].code != kTokProcedure && tokens[i].code != kTokFunction) out_.naming[i++] = true;
    if (inRoutine(i + 1)) {
      out_.routineNames[static_cast<size_t>(routine)] = i + 1;
      // A name on a later line than its keyword is not judged as a keyword.
      if (tokens[i + 1].line == tokens[i].line) IsKeywordNamed(i + 1, "a routine");
    }
    for (int k = 0; k < 2 && inRoutine(i); ++k) out_.naming[i++] = true;  // the keyword and the name
    if (inRoutine(i) && tokens[i].code == kTokLParen) {
      // Every token in the parentheses is marked, but only one followed by ':' is declared, so in
      // "a, b : INTEGER" only b becomes a parameter.
      for (; inRoutine(i) && tokens[i].code != kTokRParen; ++i) {
        out_.naming[i] = true;
        if (!Follows(i, kTokColon)) continue;
        if (tokens[i].code == kTokUnknown) {
          Declare(routine, false, i);
        } else {
          IsKeywordNamed(i, "a parameter");
        }
      }
      if (inRoutine(i)) out_.naming[i++] = true;
    }
    if (inRoutine(i) && tokens[i].code == kTokColon) {  // a function's result type
      out_.naming[i++] = true;
      if (inRoutine(i)) out_.naming[i++] = true;
    }
    if (inRoutine(i) && tokens[i].code == kTokSemicolon) out_.naming[i++] = true;
    // MODULE and the token after it also belong to the header.
    if (inRoutine(i) && tokens[i].code == kTokModule) {
      for (int k = 0; k < 2 && inRoutine(i); ++k) out_.naming[i++] = true;
    }
  }

  // Entries "name : type [= value] [;]" up to ENDVAR; returns the ENDVAR (or the last token).
  size_t ReadBlock(size_t i, bool global) {
    const auto& tokens = script_.tokens;
    const int routine = tokens[i].routine;
    // A block that fails at its first name is marked whole as naming and declares nothing.
    if (StartsWithoutColon(i)) return SkipBlock(i);
    for (++i; i < tokens.size() && tokens[i].routine == routine; ++i) {
      if (tokens[i].code == kTokEndvar) return i;
      if (!Follows(i, kTokColon)) continue;
      if (tokens[i].code == kTokUnknown) {
        out_.naming[i] = true;
        Declare(routine, global, i);
      } else {
        IsKeywordNamed(i, "a variable");
      }
    }
    // Without ENDVAR the block runs to its routine's last token, which is returned so the outer
    // loop goes on with the next routine.
    return i - 1;
  }

  // A block whose first name is not followed by ":" (often prose that a line beginning with
  // "var" turned into a declaration) fails there; what follows is not judged.
  bool StartsWithoutColon(size_t i) {
    const auto& tokens = script_.tokens;
    const size_t name = i + 1;
    if (name >= tokens.size() || tokens[name].routine != tokens[i].routine) return false;
    if (tokens[name].code != kTokUnknown || Follows(name, kTokColon)) return false;
    out_.faults.push_back(Finding(script_, tokens[name].line, tokens[name].column,
                                  "the declaration of " + std::string(tokens[name].text) + " has no ':' and type after the name"));
    return true;
  }

  size_t SkipBlock(size_t i) {
    const auto& tokens = script_.tokens;
    const int routine = tokens[i].routine;
    for (; i < tokens.size() && tokens[i].routine == routine; ++i) {
      out_.naming[i] = true;
      if (tokens[i].code == kTokEndvar) return i;
    }
    return i - 1;
  }

  const ScriptText& script_;
  Declarations& out_;
};

}  // namespace

Declarations FindDeclarations(const ScriptText& script) {
  Declarations declarations;
  // Sized before reading, because the reader indexes locals and routineNames by routine and naming
  // by token; kNoToken stays for a routine whose header has no name token.
  declarations.locals.resize(script.routines.size());
  declarations.naming.assign(script.tokens.size(), false);
  declarations.routineNames.assign(script.routines.size(), kNoToken);
  DeclarationReader(script, declarations).Read();
  return declarations;
}

bool IsVisibleVariable(const Declarations& declarations, int routine, const std::string& name) {
  // Globals are looked up first; code outside every routine (routine < 0) sees only globals.
  if (declarations.globals.contains(name)) return true;
  return routine >= 0 && declarations.locals[static_cast<size_t>(routine)].contains(name);
}

}  // namespace vortan
