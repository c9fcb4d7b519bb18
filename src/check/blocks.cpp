#include <optional>

#include "check/rules.h"
#include "interp/block_keywords.h"
#include "interp/tokens.h"

namespace vortan {

namespace {

struct OpenBlock {
  BlockKind kind;
  const CheckToken* opener;
};

// The blocks of one routine body, opened and closed as its keywords come.
class BlockTracker {
 public:
  BlockTracker(const ScriptText& script, std::vector<Diagnostic>& findings, std::vector<BlockSpan>* spans)
      : script_(script), findings_(findings), spans_(spans) {}

  void Take(const CheckToken& t) {
    if (const auto kind = BlockOpenedBy(t.code)) {
      stack_.push_back({*kind, &t});
    } else if (t.code == kTokCase || t.code == kTokElse) {
      TakeBranch(t);
    } else if (const auto closed = BlockClosedBy(t.code); closed && *closed != BlockKind::kDeclaration) {
      // A lone ENDCASE before ENDSWITCH ends the branches of a SWITCH without ELSE.
      if (*closed == BlockKind::kCase && Top(BlockKind::kSwitch)) return;
      Close(*closed, t);
    }
  }

  // At the routine's end every block still open is reported.
  void Finish() {
    while (!stack_.empty()) ReportOpen();
  }

 private:
  bool Top(BlockKind kind) const { return !stack_.empty() && stack_.back().kind == kind; }

  // CASE opens a branch of the SWITCH it stands in; so does ELSE there, while ELSE in an IF
  // belongs to the IF.
  void TakeBranch(const CheckToken& t) {
    if (Top(BlockKind::kSwitch)) {
      stack_.push_back({BlockKind::kCase, &t});
    } else if (t.code == kTokCase || !Top(BlockKind::kIf)) {
      findings_.push_back(Finding(script_, t.line, t.column,
                                  t.code == kTokCase ? "CASE outside a SWITCH" : "ELSE without an IF or a SWITCH"));
    }
  }

  void Close(BlockKind kind, const CheckToken& t) {
    size_t depth = stack_.size();
    while (depth > 0 && stack_[depth - 1].kind != kind) --depth;
    if (depth == 0) {
      findings_.push_back(Finding(script_, t.line, t.column,
                                  std::string(ClosingWords(kind)) + " without an open " + OpeningWords(kind)));
      return;
    }
    while (stack_.size() > depth) ReportOpen();
    if (spans_ != nullptr) spans_->push_back({stack_.back().opener->line, t.line});
    stack_.pop_back();
  }

  void ReportOpen() {
    const OpenBlock& open = stack_.back();
    const std::string opener = OpeningWords(open.kind);
    findings_.push_back(Finding(script_, open.opener->line, open.opener->column,
                                opener + " is not closed by " + ClosingWords(open.kind),
                                {"the " + opener + " opened here: " + PlaceOf(script_, open.opener->line)}));
    stack_.pop_back();
  }

  const ScriptText& script_;
  std::vector<Diagnostic>& findings_;
  std::vector<BlockSpan>* spans_;
  std::vector<OpenBlock> stack_;
};

}  // namespace

void CheckBlocks(const CheckInput& input, std::vector<Diagnostic>& findings, std::vector<BlockSpan>* spans) {
  const ScriptText& script = input.script;
  BlockTracker tracker(script, findings, spans);
  for (size_t i = 0; i < script.tokens.size(); ++i) {
    const CheckToken& t = script.tokens[i];
    if (t.routine < 0 || input.declarations.naming[i]) continue;
    tracker.Take(t);
    const bool lastOfRoutine = i + 1 == script.tokens.size() || script.tokens[i + 1].routine != t.routine;
    if (lastOfRoutine) tracker.Finish();
  }
}

}  // namespace vortan
