/*
 * Holds the shared state a built-in command's callback works through: the current argument list,
 * the result slots and the success flag. Argument accessors reach argument i through ArgList's
 * references and copy bytes in or out, so packed storage needs no alignment. An index outside
 * 0..kMaxArgs-1 or a null reference reads as zero or empty and writes nothing. The Return helpers
 * fill one result slot and mark success, and NumericResultOf and AppendTextResult read those slots
 * back by result type. StartCallContractAfresh restores the state a fresh run begins with.
 */
#include <cstring>

#include "command/contract.h"

namespace vortan {

namespace {

// Before any call has started its own list, callbacks see a list of no arguments.
ArgumentList noArguments;

void* Ref(int i) {
  if (i < 0 || i >= kMaxArgs) return nullptr;
  return ArgList->refs[static_cast<size_t>(i)];
}

// Argument storage may sit inside packed records, so values are copied rather than
// read through a typed pointer; a missing argument reads as zero.
template <typename T>
T Read(int i) {
  T value{};
  if (const void* p = Ref(i)) std::memcpy(&value, p, sizeof value);
  return value;
}

template <typename T>
void Write(int i, const T& value) {
  if (void* p = Ref(i)) std::memcpy(p, &value, sizeof value);
}

}  // namespace

ArgumentList* ArgList = &noArguments;
ResultSlots ResultArea;
bool CallSucceeded = true;

double NumericResultOf(int type) {
  switch (type) {
    case kReal: return ResultArea.real.ToDouble();
    case kInteger: return ResultArea.integer;
    case kWord: return ResultArea.word;
    case kByte: return ResultArea.byte;
    // Any other type code, LONGINT included, reads the longint slot.
    default: return ResultArea.longint;
  }
}

void AppendTextResult(int type, std::string& out) {
  switch (type) {
    case kString: out.append(ResultArea.string.View()); break;
    case kPChar: out.append(ResultArea.pchar); break;
    // Any type other than STRING and PCHAR appends the single CHAR slot.
    default: out.push_back(ResultArea.ch); break;
  }
}

void StartCallContractAfresh() {
  ArgList = &noArguments;
  ResultArea = ResultSlots{};
  CallSucceeded = true;
}

double ArgReal(int i) { return Read<Float48>(i).ToDouble(); }
int16_t ArgInteger(int i) { return Read<int16_t>(i); }
uint16_t ArgWord(int i) { return Read<uint16_t>(i); }
uint8_t ArgByte(int i) { return Read<uint8_t>(i); }
int32_t ArgLongint(int i) { return Read<int32_t>(i); }
char ArgChar(int i) { return Read<char>(i); }
bool ArgBoolean(int i) { return Read<uint8_t>(i) != 0; }
uint32_t ArgPointer(int i) { return Read<uint32_t>(i); }

std::string ArgString(int i) { return std::string(ArgStringView(i)); }

std::string_view ArgStringView(int i) {
  const void* p = Ref(i);
  if (p == nullptr) return {};
  return static_cast<const PString<255>*>(p)->View();
}

void SetArgReal(int i, double value) { Write(i, Float48::FromDouble(value)); }
void SetArgWord(int i, uint16_t value) { Write(i, value); }
void SetArgLongint(int i, int32_t value) { Write(i, value); }

void SetArgString(int i, std::string_view value) {
  if (void* p = Ref(i)) static_cast<PString<255>*>(p)->Set(value);
}

void Succeed() { CallSucceeded = true; }
void Fail() { CallSucceeded = false; }

void ReturnReal(double value) {
  Float48 result;
  // A value that TryFromDouble rejects ends the call as failed and leaves the real slot unchanged.
  if (!Float48::TryFromDouble(value, result)) return Fail();
  ResultArea.real = result;
  Succeed();
}

void ReturnLongint(int32_t value) {
  ResultArea.longint = value;
  Succeed();
}

void ReturnByte(size_t value) {
  // Only the low eight bits are kept: a value of 300 stores 44.
  ResultArea.byte = static_cast<uint8_t>(value);
  Succeed();
}

void ReturnBoolean(bool value) {
  ResultArea.boolean = value;
  Succeed();
}

void ReturnString(std::string_view value) {
  ResultArea.string.Set(value);
  Succeed();
}

}  // namespace vortan
