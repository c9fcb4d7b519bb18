// Reads statements into plain statements, from the remembered tokens and shapes alone: no
// reading position moves and nothing is evaluated. Every block must end exactly where the
// walker's own skips end it (an IF skips to the first ELSE or ENDIF that is not inside a
// nested IF, even one that belongs to a SWITCH), or the body is not plain.
#include "compile/plain_region.h"
#include "compile/plain_statements.h"
#include "interp/compiled_path_access.h"
#include "interp/skip_sets.h"

namespace vortan {

namespace {

class PlainReader {
 public:
  PlainReader(ScriptInterpreter& interp, PlainScope& scope) : interp_(interp), scope_(scope) {}

  // Statements from `at` up to the first token in `ends` (left in `end`); `;` is an empty
  // statement. Any other keyword that ends a block is where the walker would do something
  // else than run on, so it makes the body not plain.
  bool Block(Lexeme* at, const TokenSet& ends, PlainBlock& out, Lexeme*& end) {
    for (;;) {
      if (!at) return false;
      if (at->code == kTokSemicolon) {
        at = After(*at);
        continue;
      }
      if (ends.Has(at->code)) {
        end = at;
        return true;
      }
      Lexeme* next = nullptr;
      auto statement = Statement(*at, next);
      if (!statement) return false;
      out.push_back(std::move(statement));
      at = next;
    }
  }

 private:
  std::unique_ptr<PlainStatement> Statement(Lexeme& first, Lexeme*& next) {
    switch (first.code) {
      case kTokUnknown: return Assignment(first, next);
      case kTokIf: return If(first, next);
      case kTokFor: return For(first, next);
      case kTokWhile: return While(first, next);
      case kTokSwitch: return Switch(first, next);
      default: return nullptr;
    }
  }

  // variable := value, or, in a function's body, its name := value for its result.
  std::unique_ptr<PlainStatement> Assignment(Lexeme& target, Lexeme*& next) {
    Slot* slot = NumericVariable(target);
    const int16_t resultType = slot || target.code != kTokUnknown ? int16_t{kNone} : scope_.ResultNamedBy(target);
    Slot* text = slot || resultType != kNone || target.code != kTokUnknown ? nullptr : scope_.TextSlotOf(target);
    if (!slot && resultType == kNone && !text) return nullptr;
    Lexeme* assign = After(target);
    if (!assign || assign->code != kTokAssign) return nullptr;
    const ErrorSite evaluate = Site(target, assign->endLine);
    if (text) {
      const ExpressionTree* value = scope_.TextValue(interp_, *assign, next);
      return value ? MakePlainTextAssignment(*text, *value->text, evaluate) : nullptr;
    }
    ErrorSite store;
    const ExpressionTree* value = Value(target, *assign, next, store);
    if (!value) return nullptr;
    return slot ? MakePlainAssignment(*slot, *value, evaluate, store)
                : MakePlainResult(resultType, *value, evaluate, store);
  }

  // The numeric value after ":=": by its shape, or read with the routines it calls. A value
  // that calls routines leaves the place a failing store reports to its calls (no statement
  // in `store`).
  const ExpressionTree* Value(const Lexeme& target, const Lexeme& assign, Lexeme*& next, ErrorSite& store) {
    const NumericShape* value = ShapeAfter(assign);
    if (const ExpressionTree* tree = value ? Tree(*value) : nullptr) {
      next = value->after;
      store = Site(target, value->endLine);
      return tree;
    }
    store = ErrorSite{};
    return scope_.ValueWithCalls(interp_, assign, next);
  }

  std::unique_ptr<PlainStatement> If(Lexeme& first, Lexeme*& next) {
    Lexeme* at = nullptr;
    const ExpressionTree* tree = Condition(first, at);
    if (!tree) return nullptr;
    if (at && at->code == kTokThen) at = After(*at);
    if (at && at->code == kTokBegin) at = After(*at);
    PlainBlock whenTrue, otherwise;
    Lexeme* end = nullptr;
    if (!Block(at, TokenSet{kTokElse, kTokEndif}, whenTrue, end) || !SkipEndsAt(at, kSkipToElseOrEndif, end))
      return nullptr;
    if (end->code == kTokElse) {
      Lexeme* elseEnd = nullptr;
      if (!Block(After(*end), TokenSet{kTokEndif}, otherwise, elseEnd) ||
          !SkipEndsAt(After(*end), kSkipToEndif, elseEnd))
        return nullptr;
      end = elseEnd;
    }
    next = After(*end);
    return MakePlainIf(*tree, Site(first, first.endLine), std::move(whenTrue), std::move(otherwise));
  }

  std::unique_ptr<PlainStatement> For(Lexeme& first, Lexeme*& next) {
    PlainForHeader h{};
    Lexeme* control = After(first);
    if (!control || !(h.control = NumericVariable(*control))) return nullptr;
    Lexeme* assign = After(*control);
    if (!assign || assign->code != kTokAssign) return nullptr;
    const NumericShape* start = ShapeAfter(*assign);
    if (!start || !(h.start = Tree(*start))) return nullptr;
    Lexeme* direction = start->after;
    if (!direction || (direction->code != kTokTo && direction->code != kTokDownto)) return nullptr;
    h.fixedStep = direction->code == kTokTo ? 1.0 : -1.0;
    const NumericShape* limit = ShapeAfter(*direction);
    if (!limit || !(h.limit = Tree(*limit))) return nullptr;
    h.startEvaluate = Site(first, assign->endLine);
    h.startStore = Site(first, start->endLine);
    h.limitEvaluate = Site(first, direction->endLine);
    h.limitStore = h.stepStore = Site(first, limit->endLine);
    Lexeme* body = limit->after;
    if (body && body->code == kTokStep) {
      const NumericShape* step = ShapeAfter(*body);
      if (!step || !(h.step = Tree(*step))) return nullptr;
      h.stepEvaluate = Site(first, body->endLine);
      h.stepStore = Site(first, step->endLine);
      body = step->after;
    }
    PlainBlock block;
    Lexeme* end = nullptr;
    if (!Block(body, TokenSet{kTokEndfor}, block, end) || !SkipEndsAt(body, kSkipFor, end)) return nullptr;
    h.endfor = Site(*end, end->endLine);
    next = After(*end);
    return MakePlainFor(h, std::move(block));
  }

  std::unique_ptr<PlainStatement> While(Lexeme& first, Lexeme*& next) {
    Lexeme* body = nullptr;
    const ExpressionTree* tree = Condition(first, body);
    if (!tree) return nullptr;
    PlainBlock block;
    Lexeme* end = nullptr;
    if (!Block(body, TokenSet{kTokWend}, block, end) || !SkipEndsAt(body, kSkipWhile, end)) return nullptr;
    next = After(*end);
    return MakePlainWhile(*tree, Site(first, first.endLine), Site(*end, first.endLine), std::move(block));
  }

  std::unique_ptr<PlainStatement> Switch(Lexeme& first, Lexeme*& next) {
    const NumericShape* selector = ShapeAfter(first);
    const ExpressionTree* tree = selector ? Tree(*selector) : nullptr;
    if (!tree) return nullptr;
    Lexeme* at = selector->after;
    if (at && at->code == kTokOf) at = After(*at);
    std::vector<PlainBranch> branches;
    std::vector<Lexeme*> branchEnds;
    while (at && at->code != kTokEndswitch) {
      PlainBranch branch{at->code == kTokElse, 0, {}};
      Lexeme* body = nullptr;
      if (branch.otherwise) {
        body = After(*at);
      } else if (at->code != kTokCase || !(body = CaseValue(*at, branch.value))) {
        return nullptr;
      }
      Lexeme* end = nullptr;
      if (!Block(body, TokenSet{kTokEndcase}, branch.body, end)) return nullptr;
      // A CASE that does not match is skipped to its ENDCASE.
      if (!branch.otherwise && !SkipEndsAt(body, kSkipCase, end)) return nullptr;
      branches.push_back(std::move(branch));
      branchEnds.push_back(end);
      at = After(*end);
    }
    if (!at) return nullptr;
    // After the branch that ran, the walker skips to ENDSWITCH unless it follows at once.
    for (Lexeme* end : branchEnds) {
      Lexeme* after = After(*end);
      if (after != at && !SkipEndsAt(after, kSkipSwitch, at)) return nullptr;
    }
    next = After(*at);
    return MakePlainSwitch(*tree, Site(first, first.endLine), std::move(branches), *at);
  }

  // The condition after IF or WHILE.
  const ExpressionTree* Condition(const Lexeme& keyword, Lexeme*& after) {
    const NumericShape* shape = nullptr;
    return scope_.ConditionAt(interp_, keyword.endLine, keyword.endPos, after, shape);
  }

  // A CASE value that is a plain number, signed or not, followed by ":"; the body's first
  // token, or none.
  Lexeme* CaseValue(const Lexeme& caseWord, double& value) {
    const NumericShape* shape = ShapeAfter(caseWord);
    if (!shape || !shape->constant || shape->steps.empty() || shape->steps[0].kind != NumericStep::kConstant)
      return nullptr;
    double v = shape->steps[0].value;
    if (shape->steps.size() == 2 && shape->steps[1].kind == NumericStep::kNegate) {
      v = v != 0 ? -v : v;
    } else if (shape->steps.size() != 1) {
      return nullptr;
    }
    Float48 rounded;
    if (!Float48::TryFromDouble(v, rounded)) return nullptr;
    value = rounded.ToDouble();
    Lexeme* colon = shape->after;
    return colon && colon->code == kTokColon ? After(*colon) : nullptr;
  }

  // The slot of a word that names a numeric variable.
  Slot* NumericVariable(Lexeme& word) { return word.code == kTokUnknown ? scope_.SlotOf(word) : nullptr; }

  const ExpressionTree* Tree(const NumericShape& shape) { return scope_.TreeOf(interp_, shape); }

  // Where SkipBlock, started with the reading position at `from`, would stop.
  bool SkipEndsAt(Lexeme* from, const SkipSets& sets, const Lexeme* expected) {
    return from && CompiledPathAccess::SkipEndFrom(interp_, *from, sets) == expected;
  }

  // The shape of the expression after this token. One the walker has not read yet (a branch
  // not taken so far) is read now: the tables are what they will be while the region runs,
  // and what a shape remembers holds whenever its words classify as it expects. (Conditions
  // are read the same way, by PlainScope::ConditionAt.)
  const NumericShape* ShapeAfter(const Lexeme& before) {
    Lexeme* start = After(before);
    return start ? CompiledPathAccess::ShapeAt(interp_, *start, before.endLine, before.endPos, false) : nullptr;
  }
  Lexeme* After(const Lexeme& lexeme) { return CompiledPathAccess::LexemeAt(interp_, lexeme.endLine, lexeme.endPos); }
  static ErrorSite Site(const Lexeme& statement, int line) { return ErrorSite{&statement, line}; }

  ScriptInterpreter& interp_;
  PlainScope& scope_;
};

}  // namespace

bool ReadPlainBlock(ScriptInterpreter& interp, PlainScope& scope, Lexeme& first, const TokenSet& ends,
                    PlainBlock& block, Lexeme*& end) {
  return PlainReader(interp, scope).Block(&first, ends, block, end);
}

}  // namespace vortan
