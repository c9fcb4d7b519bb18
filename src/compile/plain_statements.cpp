/*
 * Builds the runnable objects for a region's plain statements, handed to callers as PlainStatement
 * pointers by the Make functions. Each object keeps references to slots, trees and lexemes built
 * elsewhere, so those must outlive it. Every Run first ticks the run's statement count, then names
 * an ErrorSite with run.At before each step that can fail, and only then evaluates or stores. If,
 * Switch and the loops run their nested PlainBlocks through RunBlock. FOR and WHILE hand their
 * repeated rounds to RunCountedRounds and RunWhileRounds, which the header also offers to other
 * code.
 */
#include "compile/plain_statements.h"

#include "command/contract.h"
#include "interp/compiled_path_access.h"

namespace vortan {

namespace {

// A value to store, evaluated where the walker evaluates it; then the place a failing store
// reports (none named: the place the evaluation left).
double ValueToStore(RegionRun& run, const ExpressionTree& value, const ErrorSite& evaluate, const ErrorSite& store) {
  // Ticking before evaluating means the statement is counted even when its evaluation raises an
  // error.
  run.Tick();
  run.At(evaluate);
  const double v = value.Evaluate();
  if (store.statement) run.At(store);
  return v;
}

// kType is the target's type, fixed for each instance, so Run hands Assign a constant instead of
// reading target.type on every run.
template <int16_t kType>
class Assignment : public PlainStatement {
 public:
  Assignment(Slot& target, const ExpressionTree& value, ErrorSite evaluate, ErrorSite store)
      : target_(target), value_(value), evaluate_(evaluate), store_(store) {}

  // The value is fully evaluated before Assign touches the slot, and the site left by ValueToStore
  // is the one a failing store reports.
  void Run(RegionRun& run) const override { target_.Assign(kType, ValueToStore(run, value_, evaluate_, store_)); }

 private:
  Slot& target_;
  const ExpressionTree& value_;
  ErrorSite evaluate_, store_;
};

// The text is built first, then stored: the expression may read the variable it is stored in.
class TextAssignment : public PlainStatement {
 public:
  TextAssignment(Slot& target, const TextExpression& value, ErrorSite evaluate)
      : target_(target), value_(value), evaluate_(evaluate) {}

  void Run(RegionRun& run) const override {
    run.Tick();
    run.At(evaluate_);
    // The storage is taken as a PString<255>, so the caller must pass a slot that holds a STRING;
    // evaluate_ is the only site named, for building and storing alike.
    value_.StoreInto(*static_cast<PString<255>*>(target_.storage));
  }

 private:
  Slot& target_;
  const TextExpression& value_;
  ErrorSite evaluate_;
};

// The value goes to the result slot of the function's type, converted as a store of that
// type converts it.
class Result : public PlainStatement {
 public:
  Result(int16_t type, const ExpressionTree& value, ErrorSite evaluate, ErrorSite store)
      : type_(type), value_(value), evaluate_(evaluate), store_(store) {}

  void Run(RegionRun& run) const override {
    const double v = ValueToStore(run, value_, evaluate_, store_);
    // Each case writes its own member of ResultArea; any type not listed, LONGINT included, takes
    // the LONGINT store.
    switch (type_) {
      case kReal: ResultArea.real = Float48::FromDouble(v); break;
      case kInteger: StoreNumber(kInteger, &ResultArea.integer, v); break;
      case kWord: StoreNumber(kWord, &ResultArea.word, v); break;
      case kByte: StoreNumber(kByte, &ResultArea.byte, v); break;
      default: StoreNumber(kLongint, &ResultArea.longint, v); break;
    }
  }

 private:
  int16_t type_;
  const ExpressionTree& value_;
  ErrorSite evaluate_, store_;
};

class If : public PlainStatement {
 public:
  If(const ExpressionTree& condition, ErrorSite site, PlainBlock whenTrue, PlainBlock otherwise)
      : condition_(condition), site_(site), whenTrue_(std::move(whenTrue)), otherwise_(std::move(otherwise)) {}

  void Run(RegionRun& run) const override {
    run.Tick();
    run.At(site_);
    // Any nonzero value counts as true, a negative or fractional one included: a condition of 0.5
    // runs whenTrue_.
    RunBlock(condition_.Evaluate() != 0 ? whenTrue_ : otherwise_, run);
  }

 private:
  const ExpressionTree& condition_;
  ErrorSite site_;
  PlainBlock whenTrue_, otherwise_;
};

class For : public PlainStatement {
 public:
  For(const PlainForHeader& header, PlainBlock body) : h_(header), body_(std::move(body)) {}

  // The start is stored before the limit and the step are evaluated; both are kept as REAL.
  void Run(RegionRun& run) const override {
    run.Tick();
    // h_.control is a pointer in the header and must be set by the builder.
    Slot& control = *h_.control;
    run.At(h_.startEvaluate);
    const double start = h_.start->Evaluate();
    run.At(h_.startStore);
    // Because the start is stored here, a limit or step expression that reads the control variable
    // sees the new start.
    control.Assign(start);
    run.At(h_.limitEvaluate);
    const double limitValue = h_.limit->Evaluate();
    run.At(h_.limitStore);
    const double limit = Float48::FromDouble(limitValue).ToDouble();
    double stepValue = h_.fixedStep;
    if (h_.step) {
      run.At(h_.stepEvaluate);
      stepValue = h_.step->Evaluate();
    }
    // stepStore is named whether or not a STEP expression exists, because the conversion below
    // runs in both cases.
    run.At(h_.stepStore);
    const double step = Float48::FromDouble(stepValue).ToDouble();
    // The first test happens inside RunCountedRounds, so a limit already passed runs no round:
    // start 5, limit 3, step 1 fails 5 <= 3 and the body is skipped.
    RunCountedRounds(run, control, limit, step, body_, h_.endfor);
  }

 private:
  PlainForHeader h_;
  PlainBlock body_;
};

class While : public PlainStatement {
 public:
  While(const ExpressionTree& condition, ErrorSite first, ErrorSite again, PlainBlock body)
      : condition_(condition), first_(first), again_(again), body_(std::move(body)) {}

  // After WEND the condition is evaluated again with WEND as the statement being run.
  void Run(RegionRun& run) const override {
    run.Tick();
    // first_ covers only the first test; after each round RunWhileRounds names again_ before
    // testing once more.
    run.At(first_);
    RunWhileRounds(run, condition_, body_, again_);
  }

 private:
  const ExpressionTree& condition_;
  ErrorSite first_, again_;
  PlainBlock body_;
};

class Switch : public PlainStatement {
 public:
  Switch(const ExpressionTree& selector, ErrorSite site, std::vector<PlainBranch> branches, Lexeme& endswitch)
      : selector_(selector), site_(site), branches_(std::move(branches)), endswitch_(endswitch) {}

  void Run(RegionRun& run) const override {
    run.Tick();
    run.At(site_);
    // Rounding the selector like the stored CASE values makes the equality test compare REAL with
    // REAL.
    const double selector = RoundToFloat48(selector_.Evaluate());
    for (const PlainBranch& branch : branches_) {
      // Branches are tried in order and the first match wins; an ELSE branch is taken as soon as
      // it is reached, so any CASE listed after it is never tested.
      if (branch.otherwise || branch.value == selector) {
        RunBlock(branch.body, run);
        return;
      }
    }
    // NoBranch never returns, so falling off the list always ends in the raised error.
    NoBranch(run.interp);
  }

 private:
  // With no branch taken the walker looks for another CASE and reads ENDSWITCH instead.
  [[noreturn]] void NoBranch(ScriptInterpreter& interp) const {
    // The position and token are set as the walker would leave them on reaching ENDSWITCH, and the
    // error is marked at the SWITCH statement's start; site_.statement must be set.
    CompiledPathAccess::AdvancePast(interp, endswitch_);
    CompiledPathAccess::SetToken(interp, kTokEndswitch);
    CompiledPathAccess::MarkStatementStart(interp, *site_.statement);
    CompiledPathAccess::Raise(interp, Error::kTokenExpected, "CASE");
  }

  const ExpressionTree& selector_;
  ErrorSite site_;
  std::vector<PlainBranch> branches_;
  Lexeme& endswitch_;
};

}  // namespace

std::unique_ptr<PlainStatement> MakePlainAssignment(Slot& target, const ExpressionTree& value, ErrorSite evaluate,
                                                    ErrorSite store) {
  // Any other type, BYTE included, gets the BYTE instance.
  switch (target.type) {
    case kReal: return std::make_unique<Assignment<kReal>>(target, value, evaluate, store);
    case kLongint: return std::make_unique<Assignment<kLongint>>(target, value, evaluate, store);
    case kInteger: return std::make_unique<Assignment<kInteger>>(target, value, evaluate, store);
    case kWord: return std::make_unique<Assignment<kWord>>(target, value, evaluate, store);
    default: return std::make_unique<Assignment<kByte>>(target, value, evaluate, store);
  }
}

std::unique_ptr<PlainStatement> MakePlainTextAssignment(Slot& target, const TextExpression& value, ErrorSite evaluate) {
  return std::make_unique<TextAssignment>(target, value, evaluate);
}

std::unique_ptr<PlainStatement> MakePlainResult(int16_t type, const ExpressionTree& value, ErrorSite evaluate,
                                                ErrorSite store) {
  return std::make_unique<Result>(type, value, evaluate, store);
}

std::unique_ptr<PlainStatement> MakePlainIf(const ExpressionTree& condition, ErrorSite site, PlainBlock whenTrue,
                                            PlainBlock otherwise) {
  return std::make_unique<If>(condition, site, std::move(whenTrue), std::move(otherwise));
}

std::unique_ptr<PlainStatement> MakePlainFor(const PlainForHeader& header, PlainBlock body) {
  return std::make_unique<For>(header, std::move(body));
}

std::unique_ptr<PlainStatement> MakePlainWhile(const ExpressionTree& condition, ErrorSite first, ErrorSite again,
                                               PlainBlock body) {
  return std::make_unique<While>(condition, first, again, std::move(body));
}

std::unique_ptr<PlainStatement> MakePlainSwitch(const ExpressionTree& selector, ErrorSite site,
                                                std::vector<PlainBranch> branches, Lexeme& endswitch) {
  return std::make_unique<Switch>(selector, site, std::move(branches), endswitch);
}

// The control variable's value needs no rounding before the test: a REAL one holds a REAL
// value already, and REAL holds every 32-bit whole number exactly.
void RunCountedRounds(RegionRun& run, Slot& control, double limit, double step, const PlainBlock& body,
                      const ErrorSite& endfor) {
  // Each round is test, body, tick, then the step under the ENDFOR site. With start 1, limit 3 and
  // step 1, rounds run at 1, 2 and 3, and the control variable holds 4 when the test fails. A step
  // of 0 with a start at or above the limit repeats until the body changes the variable or an
  // error ends the run.
  for (;;) {
    if (!RoundRuns(control.value, limit, step)) return;
    RunBlock(body, run);
    run.Tick();
    run.At(endfor);
    // CheckRange is applied to the sum before it is stored, under the ENDFOR site.
    control.Assign(CheckRange(control.value + step));
  }
}

void RunWhileRounds(RegionRun& run, const ExpressionTree& condition, const PlainBlock& body, const ErrorSite& again) {
  // The first test runs under whatever site the caller named; each later test runs under again,
  // named just before looping back.
  while (condition.Evaluate() != 0) {
    RunBlock(body, run);
    run.Tick();
    run.At(again);
  }
}

}  // namespace vortan
