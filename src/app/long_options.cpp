/*
 * Parses and applies long options from one table that gives, for each name, whether it takes a
 * value, a function that writes it into RunOptions, and the result to report. A parameter is split
 * with SplitAtEquals and an option-file line with SplitOptionLine. ApplyLongOption then looks up
 * the name, checks whether a value is present, and applies it. When that gives kInvalid,
 * LongOptionProblem rebuilds the message from the same table and kExpectedValues.
 */
#include "app/long_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace vortan {

namespace {

using Result = LongOptionResult;

// Whole numbers are plain digits: no sign, no blanks.
std::optional<int> ParseWholeNumber(std::string_view text, int smallest, int largest) {
  // The digit check runs before from_chars, so "+5", "-1" and " 5" fail. Parsing into long long
  // makes a very long digit string give an out-of-range error and nullopt instead of wrapping.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    return std::nullopt;
  }
  long long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (number < smallest || number > largest) return std::nullopt;
  return static_cast<int>(number);
}

bool SetSize(RunOptions& options, std::string_view value) {
  // Splits at the first x or X: "640x480" gives 640 by 480, while "640x480x2" fails because
  // "480x2" is not all digits. Options change only when both sides are valid.
  const std::size_t cross = value.find_first_of("xX");
  if (cross == std::string_view::npos) return false;
  const auto width = ParseWholeNumber(value.substr(0, cross), 1, kLargestScreenSide);
  const auto height = ParseWholeNumber(value.substr(cross + 1), 1, kLargestScreenSide);
  if (!width || !height) return false;
  options.graphics.width = *width;
  options.graphics.height = *height;
  return true;
}

bool SetScale(RunOptions& options, std::string_view value) {
  const auto scale = ParseWholeNumber(value, 1, kLargestScale);
  if (scale) options.graphics.scale = *scale;
  return scale.has_value();
}

bool SetFps(RunOptions& options, std::string_view value) {
  // Zero is accepted here, unlike size and scale, whose smallest value is 1.
  const auto fps = ParseWholeNumber(value, 0, kLargestFps);
  if (!fps) return false;
  options.graphics.fps = *fps;
  options.graphics.paceOffscreen = true;  // asked for: kept off-screen as well
  return true;
}

bool SetFileName(std::string& target, std::string_view value) {
  // An empty name, as in "--snapshot=", is refused and leaves the earlier name in place.
  if (value.empty()) return false;
  target = value;
  return true;
}

enum class OptionValue { kNone, kRequired, kOptional };

struct LongOption {
  std::string_view name;
  OptionValue value;
  // Returns false when the value is not acceptable.
  bool (*apply)(RunOptions& options, std::string_view value);
  // Only help and version report something other than kApplied.
  Result result = Result::kApplied;
};

bool Nothing(RunOptions&, std::string_view) { return true; }

// Without a value the directory is the script's folder. It is opened when the run starts,
// once the script's name is known; whether it exists is judged there.
bool SetSandbox(RunOptions& options, std::string_view directory) {
  options.sandbox = true;
  options.sandboxDirectory = directory;
  return true;
}

// Names are stored without the leading "--" and are searched in order, so each name must appear
// only once.
constexpr LongOption kLongOptions[] = {
    {"help", OptionValue::kNone, Nothing, Result::kHelp},
    {"version", OptionValue::kNone, Nothing, Result::kVersion},
    {"headless", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.graphics.device = DeviceChoice::kOffscreen;
       return true;
     }},
    {"window", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.graphics.device = DeviceChoice::kWindow;
       return true;
     }},
    {"size", OptionValue::kRequired, SetSize},
    {"scale", OptionValue::kRequired, SetScale},
    {"fps", OptionValue::kRequired, SetFps},
    {"snapshot", OptionValue::kRequired,
     [](RunOptions& o, std::string_view value) { return SetFileName(o.snapshotFile, value); }},
    {"record", OptionValue::kRequired,
     [](RunOptions& o, std::string_view value) { return SetFileName(o.recordFile, value); }},
    {"no-wait", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.waitForKey = false;
       return true;
     }},
    {"sandbox", OptionValue::kOptional, SetSandbox},
    {"no-warnings", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.warnings = false;
       return true;
     }},
    {"strict", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.strict = true;
       return true;
     }},
    {"trace", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.traceStatements = true;
       return true;
     }},
    {"watch", OptionValue::kNone,
     [](RunOptions& o, std::string_view) {
       o.watch = true;
       return true;
     }},
};

const LongOption* FindLongOption(std::string_view name) {
  const auto found = std::find_if(std::begin(kLongOptions), std::end(kLongOptions),
                                  [name](const LongOption& option) { return option.name == name; });
  return found == std::end(kLongOptions) ? nullptr : found;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What an option's value must look like, as told to someone who wrote a wrong one.
struct ExpectedValue {
  std::string_view name;
  std::string_view expected;
};

constexpr ExpectedValue kExpectedValues[] = {
    {"size", "WIDTHxHEIGHT"},
    {"scale", "a whole number from 1 to 16"},
    {"fps", "a whole number from 0 to 1000"},
    {"snapshot", "a file name"},
    {"record", "a file name"},
    {"sandbox", "a directory"},
};

std::string_view ExpectedValueOf(std::string_view name) {
  for (const ExpectedValue& entry : kExpectedValues) {
    if (entry.name == name) return entry.expected;
  }
  // Fallback wording for names missing from kExpectedValues.
  return "a value";
}

}  // namespace

// The bare "--" passes this test too.
bool IsLongOption(std::string_view parameter) { return parameter.starts_with("--"); }

LongOptionText SplitAtEquals(std::string_view text) {
  const std::size_t equals = text.find('=');
  // Splits at the first "=": "size=640x480" gives "size" and "640x480", and "a=b=c" gives the
  // value "b=c". "sandbox=" gives a present but empty value, which is not the same as no value.
  if (equals == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, equals), text.substr(equals + 1)};
}

LongOptionText SplitOptionLine(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  const std::size_t end = text.find_first_of("= \t");
  if (end == std::string_view::npos) return {text, std::nullopt};
  if (text[end] == '=') return {text.substr(0, end), text.substr(end + 1)};
  std::size_t valueStart = end;
  while (IsBlank(text[valueStart])) ++valueStart;  // the line does not end in a blank
  return {text.substr(0, end), text.substr(valueStart)};
}

// Options whose value is optional, such as sandbox, give false here.
bool TakesValue(std::string_view name) {
  const LongOption* option = FindLongOption(name);
  return option != nullptr && option->value == OptionValue::kRequired;
}

LongOptionResult ApplyLongOption(RunOptions& options, std::string_view name,
                                 std::optional<std::string_view> value) {
  const LongOption* option = FindLongOption(name);
  if (option == nullptr) return Result::kInvalid;
  // "--help=x" (a value where none is taken) and "--size" (no value where one is needed) are both
  // kInvalid.
  if (value.has_value() ? option->value == OptionValue::kNone
                        : option->value == OptionValue::kRequired) {
    return Result::kInvalid;
  }
  // A value that may be left out is left out by leaving out "=" as well.
  if (option->value == OptionValue::kOptional && value && value->empty()) return Result::kInvalid;
  // A missing value reaches the setter as an empty view. So "--sandbox" sets an empty directory
  // and succeeds, while "--sandbox=" was refused just above.
  if (!option->apply(options, value.value_or(std::string_view()))) return Result::kInvalid;
  return option->result;
}

std::string LongOptionProblem(std::string_view name, std::optional<std::string_view> value) {
  // Checks run in the same order as in ApplyLongOption: "--sandbox=" gives "--sandbox: expected a
  // directory, got ''".
  const std::string option = "--" + std::string(name);
  const LongOption* known = FindLongOption(name);
  if (known == nullptr) return "unknown option " + option;
  if (value && known->value == OptionValue::kNone) return option + ": takes no value";
  const std::string expected(ExpectedValueOf(name));
  if (!value) return option + ": expected " + expected;
  return option + ": expected " + expected + ", got '" + std::string(*value) + "'";
}

}  // namespace vortan
