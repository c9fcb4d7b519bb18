// The contract between a built-in command and the interpreter that calls it. A command is a
// name, a result type, typed parameters and a callback (one row of a library's table); its
// callback reads its arguments through ArgList, leaves its result in ResultArea and ends with
// one of the result helpers, which say whether it succeeded.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include <span>
#include <string>
#include <string_view>

#include "base/float48.h"
#include "base/pstring.h"
#include "base/type_codes.h"

namespace vortan {

// A callback takes no arguments: it reads ArgList, writes ResultArea and sets CallSucceeded.
using CommandCallback = void (*)();

inline constexpr int kMaxArgs = 10;

// The argument references of the built-in call in progress, one per parameter in order.
// A value parameter refers to a temporary copy in the parameter's storage format; a
// by-reference parameter to the variable's own storage (always of exactly the parameter's type).
// Storage formats: POINTER uint32_t handle; STRING PString<255> (256 bytes);
// REAL Float48; INTEGER int16_t; WORD uint16_t; BYTE uint8_t;
// LONGINT int32_t; CHAR char; BOOLEAN uint8_t (1/0). PCHAR storage is a std::string.
struct ArgumentList {
  std::array<void*, kMaxArgs> refs{};
};

// One result slot per result type.
struct ResultSlots {
  uint32_t pointer = 0;
  PString<255> string;
  std::string pchar;
  Float48 real;
  int16_t integer = 0;
  uint16_t word = 0;
  uint8_t byte = 0;
  int32_t longint = 0;
  char ch = 0;
  bool boolean = false;
};

extern ArgumentList* ArgList;
extern ResultSlots ResultArea;
extern bool CallSucceeded;

// The value a numeric function left in the result slot of its type, as its caller reads it.
double NumericResultOf(int type);
// Appends the text a text function (STRING, PCHAR or CHAR) left in the result slot of its type.
void AppendTextResult(int type, std::string& out);

// No argument list and empty result slots, as at the start: a run that was cut short in
// the middle of a call (--watch) leaves ArgList pointing into its interpreter, which is gone.
void StartCallContractAfresh();

// Typed access to argument i (0-based) for callbacks.
double ArgReal(int i);
int16_t ArgInteger(int i);
uint16_t ArgWord(int i);
uint8_t ArgByte(int i);
int32_t ArgLongint(int i);
char ArgChar(int i);
bool ArgBoolean(int i);
uint32_t ArgPointer(int i);
std::string ArgString(int i);  // STRING or PCHAR argument as text
std::string_view ArgStringView(int i);  // the same without a copy, valid until the call returns

// Writes through by-reference arguments.
void SetArgReal(int i, double value);  // rounded to Float48
void SetArgWord(int i, uint16_t value);
void SetArgLongint(int i, int32_t value);
void SetArgString(int i, std::string_view value);  // cut to 255 characters

// One row of a library's registration table.
struct ParamSpec {
  TypeCode type;
  bool byReference = false;
};
struct CommandSpec {
  const char* name;
  TypeCode result;
  CommandCallback callback;
  std::vector<ParamSpec> params;
  const char* paramOwner = nullptr;  // name the parameters are registered under, if it differs
  // The callback reads nothing but its arguments and writes nothing but the result slot and
  // CallSucceeded, so a call of it may be made from anywhere the same arguments are known.
  bool readsOnlyArguments = false;
};

// A row whose callback reads only its arguments.
inline CommandSpec ReadsOnlyArguments(CommandSpec row) {
  row.readsOnlyArguments = true;
  return row;
}

// How a callback ends: Succeed or Fail, or one of the Return helpers, which set the result
// and succeed (ReturnReal fails for a value beyond the REAL range).
void Succeed();
void Fail();
void ReturnReal(double value);
void ReturnLongint(int32_t value);
void ReturnByte(size_t value);
void ReturnBoolean(bool value);
void ReturnString(std::string_view value);

}  // namespace vortan
