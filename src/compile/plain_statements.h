// The plain statements of a region (plain_region.h). Each does exactly the steps the walker's
// reading of it does, in the same order, with the same rounding, range checks and run-time
// errors; before each step that can fail it names the place the walker would report.
#pragma once

#include <memory>

#include "compile/plain_region.h"

namespace vortan {

// variable := numeric expression (a store that fails reports `store`, or with no statement
// there, the place the evaluation left)
std::unique_ptr<PlainStatement> MakePlainAssignment(Slot& target, const ExpressionTree& value, ErrorSite evaluate,
                                                    ErrorSite store);

// STRING variable := text expression
std::unique_ptr<PlainStatement> MakePlainTextAssignment(Slot& target, const TextExpression& value, ErrorSite evaluate);

// name := numeric expression in a function's body: into the result slot of its type
std::unique_ptr<PlainStatement> MakePlainResult(int16_t type, const ExpressionTree& value, ErrorSite evaluate,
                                                ErrorSite store);

// IF comparison [THEN] [BEGIN] statements [ELSE statements] ENDIF
std::unique_ptr<PlainStatement> MakePlainIf(const ExpressionTree& condition, ErrorSite site, PlainBlock whenTrue,
                                            PlainBlock otherwise);

// FOR variable := start TO|DOWNTO limit [STEP step] statements ENDFOR
struct PlainForHeader {
  Slot* control;
  const ExpressionTree* start;
  const ExpressionTree* limit;
  const ExpressionTree* step;  // none: the direction's 1 or -1
  double fixedStep;
  ErrorSite startEvaluate, startStore, limitEvaluate, limitStore, stepEvaluate, stepStore;
  ErrorSite endfor;  // stepping the control variable at ENDFOR
};
std::unique_ptr<PlainStatement> MakePlainFor(const PlainForHeader& header, PlainBlock body);

// WHILE comparison statements WEND
std::unique_ptr<PlainStatement> MakePlainWhile(const ExpressionTree& condition, ErrorSite first, ErrorSite again,
                                               PlainBlock body);

// SWITCH numeric [OF] (CASE number : statements ENDCASE | ELSE statements ENDCASE)... ENDSWITCH
struct PlainBranch {
  bool otherwise;  // the ELSE branch: taken whenever it is reached
  double value;    // a CASE value, rounded to REAL as the comparison rounds it
  PlainBlock body;
};
std::unique_ptr<PlainStatement> MakePlainSwitch(const ExpressionTree& selector, ErrorSite site,
                                                std::vector<PlainBranch> branches, Lexeme& endswitch);

// Whether a FOR loop runs a round with its control variable at `value`: up to the limit for a
// step above 0, down to it otherwise (a step of 0 too).
inline bool RoundRuns(double value, double limit, double step) {
  return step > 0 ? value <= limit : value >= limit;
}

// The rounds of a FOR loop from its first test of the control variable on: the body, then the
// step at ENDFOR, until the test fails. A REAL control variable keeps the exact sum; an
// integer one is truncated to its width.
void RunCountedRounds(RegionRun& run, Slot& control, double limit, double step, const PlainBlock& body,
                      const ErrorSite& endfor);

// The rounds of a WHILE loop from a test of its condition on: the body, then WEND (the
// statement a fault in the next test reports), until the condition is false.
void RunWhileRounds(RegionRun& run, const ExpressionTree& condition, const PlainBlock& body, const ErrorSite& again);

}  // namespace vortan
