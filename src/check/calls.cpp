#include <filesystem>

#include "check/rules.h"
#include "check/value_kinds.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

// An argument begins with one of these, so their number bounds the arguments from above;
// arguments may be parted by commas or by nothing, so the commas bound them from below.
bool CanStartArgument(int16_t code) {
  switch (code) {
    case kTokString: case kTokReal: case kTokIntegerLit: case kTokUnknown: case kTokLParen:
    case kTokNot: case kTokTrue: case kTokFalse: case kTokNil: case kTokMinus: case kTokPlus: return true;
    default: return false;
  }
}

struct ArgumentList {
  size_t open = 0;   // the "("
  size_t close = 0;  // the matching ")"
  int least = 0;
  int most = 0;
  std::vector<size_t> starts;  // the first token after "(" and after each comma of its level
};

std::optional<ArgumentList> ReadArguments(const std::vector<CheckToken>& tokens, size_t open) {
  ArgumentList list;
  list.open = open;
  list.starts.push_back(open + 1);
  int depth = 0;
  int commas = 0;
  for (size_t i = open + 1; i < tokens.size() && tokens[i].routine == tokens[open].routine; ++i) {
    const int16_t code = tokens[i].code;
    if (depth == 0 && code == kTokRParen) {
      list.close = i;
      list.least = i == open + 1 ? 0 : commas + 1;
      return list;
    }
    if (depth == 0 && code == kTokComma) {
      ++commas;
      list.starts.push_back(i + 1);
    }
    if (depth == 0 && CanStartArgument(code)) ++list.most;
    if (code == kTokLParen) ++depth;
    if (code == kTokRParen) --depth;
  }
  return std::nullopt;
}

std::string Arguments(int count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); }

class CallChecker {
 public:
  CallChecker(const CheckInput& input, std::vector<Diagnostic>& findings) : in_(input), findings_(findings) {
    for (const CheckToken& t : input.script.tokens) {
      if (t.code == kTokUnknown && t.text == "CHDIR") movesFolder_ = true;
    }
  }

  void Check(size_t i) {
    const auto& tokens = in_.script.tokens;
    const CheckToken& call = tokens[i];
    const std::optional<Arity> arity = in_.catalogue.ArityOf(SignificantName(call.text));
    if (!arity) return;
    const bool follows = i + 1 < tokens.size() && tokens[i + 1].routine == call.routine;
    const int16_t next = follows ? tokens[i + 1].code : static_cast<int16_t>(kTokEnd);
    if (next == kTokAssign) return;  // a function's result, or a statement that fails anyway
    if (!arity->givesValue && i > 0 && tokens[i - 1].code == kTokAssign) {
      Report(call, *arity, std::string(call.text) + " gives no value to assign: it is a procedure");
      return;
    }
    if (arity->most == 0) {
      if (next == kTokLParen) Report(call, *arity, std::string(call.text) + " takes no arguments; the '(' after it is not read");
      return;
    }
    if (next != kTokLParen) {
      Report(call, *arity, std::string(call.text) + " takes " + Arguments(arity->least) + " in parentheses");
      return;
    }
    const std::optional<ArgumentList> list = ReadArguments(tokens, i + 1);
    if (!list) return;
    if (list->most < arity->least) {
      Report(call, *arity, std::string(call.text) + " takes " + Arguments(arity->least) + ", this call gives " +
                               (list->least == list->most ? std::to_string(list->most) : "fewer"));
    } else if (list->least > arity->most) {
      Report(call, *arity, std::string(call.text) + " takes " + Arguments(arity->most) + ", this call gives " +
                               (list->least == list->most ? std::to_string(list->least) : "more"));
    } else if (call.text == "LOAD3DOBJECT") {
      CheckObjectFile(*list);
    } else {
      CheckLiteralArguments(call, *arity, *list);
    }
  }

 private:
  void Report(const CheckToken& call, const Arity& arity, std::string message) {
    std::vector<std::string> notes;
    if (arity.headerLine > 0) notes.push_back("its header: " + PlaceOf(in_.script, arity.headerLine));
    findings_.push_back(Finding(in_.script, call.line, call.column, std::move(message), notes));
  }

  // An argument that is one literal of the kind its parameter cannot take ("area('x', 2)"
  // for a REAL parameter), when every argument is parted from the next by a comma.
  void CheckLiteralArguments(const CheckToken& call, const Arity& arity, const ArgumentList& list) {
    const auto& tokens = in_.script.tokens;
    if (arity.params.empty() || list.starts.size() != arity.params.size() || list.least != list.most) return;
    for (size_t k = 0; k < arity.params.size(); ++k) {
      const size_t start = list.starts[k];
      const int16_t after = tokens[start + 1].code;
      if (start + 1 > list.close || (after != kTokComma && after != kTokRParen)) continue;
      const auto given = KindOfLiteral(tokens[start].code);
      const auto wanted = KindOfType(tokens[arity.params[k] + 2].code);
      if (!given || !wanted || *given == *wanted) continue;
      const CheckToken& param = tokens[arity.params[k]];
      Report(tokens[start], arity, "argument " + std::to_string(k + 1) + " of " + std::string(call.text) + " is " +
                                       KindWords(*given) + "; its parameter " + std::string(param.text) + " takes " +
                                       KindWords(*wanted));
    }
  }

  // The run looks for a relative name in its current directory, which the check cannot know,
  // and then in the script's folder; so a name found in neither is missing. A script that
  // changes its directory is not judged.
  void CheckObjectFile(const ArgumentList& list) {
    const auto& tokens = in_.script.tokens;
    if (movesFolder_ || list.starts.size() < 2) return;
    const size_t name = list.starts[1];
    if (name + 1 >= list.close + 1 || tokens[name].code != kTokString) return;
    const int16_t after = tokens[name + 1].code;
    if (after != kTokComma && after != kTokRParen) return;
    const std::filesystem::path file(tokens[name].text);
    std::error_code error;
    if (file.empty() || std::filesystem::exists(file, error)) return;
    const std::filesystem::path folder = std::filesystem::path(in_.script.file).parent_path();
    if (file.is_relative() && std::filesystem::exists(folder / file, error)) return;
    findings_.push_back(Finding(in_.script, tokens[name].line, tokens[name].column,
                                "the object file '" + std::string(tokens[name].text) + "' is not there",
                                {"looked for in the current directory and in the script's folder"}));
  }

  const CheckInput& in_;
  std::vector<Diagnostic>& findings_;
  bool movesFolder_ = false;
};

}  // namespace

void CheckCalls(const CheckInput& input, std::vector<Diagnostic>& findings) {
  CallChecker checker(input, findings);
  for (size_t i = 0; i < input.script.tokens.size(); ++i) {
    if (input.script.tokens[i].code == kTokUnknown && !input.declarations.naming[i]) checker.Check(i);
  }
}

}  // namespace vortan
