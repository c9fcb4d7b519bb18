// WRITE, WRITELN, READ and READLN on the console or a TEXT file, and the system procedures.
#include "base/textfile.h"
#include "interp/interpreter.h"

namespace vortan {

namespace {
// The blanks before a text right-aligned in a field are written as they are counted, never
// built: a field may be two thousand million characters wide.
void WriteRightAligned(TextFile& out, std::string_view text, int width) {
  if (width > static_cast<int>(text.size())) out.WriteBlanks(static_cast<size_t>(width) - text.size());
  out.WriteText(text);
}
}  // namespace

bool ScriptInterpreter::IsFileAhead() {
  const int16_t t = PeekToken();
  return (t == kTokLocalVar || t == kTokGlobalVar) && variables.current.varType == kText;
}

bool ScriptInterpreter::IsItemAhead() {
  switch (PeekToken()) {
    case kTokString: case kTokReal: case kTokIntegerLit: case kTokLParen: case kTokPlus:
    case kTokMinus: case kTokLocalVar: case kTokGlobalVar: case kTokRoutine:
      return true;
    default:
      return false;
  }
}

// The file variable just read.
TextFile& ScriptInterpreter::FileOfVariable() { return AsTextFile(variables.current.valuePtr); }

// "WRITE" "(" [file [","]] { item [":" width] [","] } ")" [";"]. A width, once given, holds
// for the following items of the statement. Files get numbers in the scientific form always.
void ScriptInterpreter::RunWrite(bool lineEnd) {
  ExpectToken(kTokLParen, "(");
  double width = -1.0;
  TextFile* out = &TextFile::ConsoleOutput();
  bool toFile = false;
  if (IsFileAhead()) {
    NextToken();
    out = &FileOfVariable();
    toFile = true;
  }
  do {
    if (IsNumericAhead()) {
      const double value = EvalNumeric();
      if (NextIs(kTokColon)) {
        NextToken();
        width = EvalNumeric();
      }
      if (!toFile && width >= 0)
        WriteRightAligned(*out, FormatFixed(value, 0), TruncToLongint(width));
      else
        out->WriteText(FormatScientific(value));
    } else if (IsTextAhead()) {
      std::string text = EvalText();
      if (NextIs(kTokColon)) {
        NextToken();
        width = EvalNumeric();
      }
      if (!toFile && width >= 0)
        WriteRightAligned(*out, text, TruncToLongint(width));
      else
        out->WriteText(text);
    } else if (IsItemAhead()) {
      NextToken();
      Raise(Error::kStringOrNumericExpected);  // a BOOLEAN, POINTER or TEXT item cannot be written
    }
    SkipIf(kTokComma);
  } while (IsItemAhead());
  if (lineEnd) out->WriteLineEnd();
  ExpectToken(kTokRParen, ")");
  SkipIf(kTokSemicolon);
}

void ScriptInterpreter::RunWriteln() {
  if (NextIs(kTokSemicolon)) {
    TextFile::ConsoleOutput().WriteLineEnd();
    NextToken();
    return;
  }
  RunWrite(true);
}

// "READ"/"READLN" "(" [file [","]] variable ")" [";"]; READLN then skips the rest of the line.
void ScriptInterpreter::RunRead(bool lineEnd) {
  ExpectToken(kTokLParen, "(");
  TextFile* source = &TextFile::ConsoleInput();
  if (IsFileAhead()) {
    NextToken();
    source = &FileOfVariable();
    SkipIf(kTokComma);
  }
  NextToken();
  if (Token != kTokLocalVar && Token != kTokGlobalVar) Raise(Error::kVariableExpected);
  ReadInto(*source, CurrentVariable());
  if (lineEnd) source->SkipLine();
  ExpectToken(kTokRParen, ")");
  SkipIf(kTokSemicolon);
}

// While an I/O error is pending nothing is read, and the variable keeps its value.
void ScriptInterpreter::ReadInto(TextFile& source, const VarRef& target) {
  const bool readable = target.type == kString || target.type == kPChar || target.type == kChar ||
                        IsNumericType(target.type);
  if (!readable) Raise(Error::kCannotReadType);
  if (PendingIoResult() != kIoOk) return;
  switch (target.type) {
    case kString: StoreText(kString, target.storage, source.ReadLineRest()); break;
    case kPChar:
    case kChar: StoreText(target.type, target.storage, std::string(1, source.ReadChar())); break;
    case kReal: {
      Float48 value;
      *static_cast<Float48*>(target.storage) = Float48::TryFromDouble(source.ReadReal(), value) ? value : Float48{};
      break;
    }
    case kInteger:
    case kWord:
    case kByte:
    case kLongint: StoreNumber(target.type, target.storage, source.ReadInteger()); break;
    default: Raise(Error::kCannotReadType);
  }
}

// ---- System procedures ----

void ScriptInterpreter::ExecSystemProc() {
  switch (routines.current.sysProcNumber) {
    case 1: SysAssign(); break;
    case 2: case 3: case 4: SysOpen(routines.current.sysProcNumber); break;
    case 5: SysEof(); break;
    case 6: SysClose(); break;
    case 7: SysIncDec(false); break;
    case 8: SysIncDec(true); break;
    default: Raise(Error::kSysProcNotImplemented);
  }
}

void ScriptInterpreter::SysAssign() {
  NextToken();
  if (Token != kTokLocalVar && Token != kTokGlobalVar) Raise(Error::kFileVariableExpected);
  const VarRef file = CurrentVariable();
  SkipIf(kTokComma);
  const std::string name = EvalText();
  if (file.type != kText) Raise(Error::kFileVariableExpected);
  AsTextFile(file.storage).Assign(name);
}

void ScriptInterpreter::SysOpen(int number) {
  NextToken();
  if ((Token != kTokLocalVar && Token != kTokGlobalVar) || variables.current.varType != kText) Raise(Error::kFileVariableExpected);
  TextFile& file = FileOfVariable();
  const int code = number == 2 ? file.Reset() : (number == 3 ? file.Rewrite() : file.Append());
  if (code != kIoOk) file.NoteWhereOpenFailed(scriptName_ + ":" + std::to_string(LineNo));
  ResultArea.byte = static_cast<uint8_t>(code);
}

void ScriptInterpreter::SysClose() {
  if (!IsFileAhead()) Raise(Error::kFileVariableExpected);
  NextToken();
  ResultArea.byte = static_cast<uint8_t>(FileOfVariable().Close());
}

void ScriptInterpreter::SysEof() {
  if (!IsFileAhead()) Raise(Error::kFileVariableExpected);
  NextToken();
  ResultArea.boolean = FileOfVariable().Eof();
}

// The variable is taken first, so the amount may read other variables. Integer types wrap.
void ScriptInterpreter::SysIncDec(bool decrement) {
  NextToken();
  if (Token != kTokLocalVar && Token != kTokGlobalVar) Raise(Error::kVariableExpected);
  const VarRef target = CurrentVariable();
  if (!IsNumericType(target.type)) Raise(Error::kNumericVariableExpected);
  SkipIf(kTokComma);
  double amount = IsNumericAhead() ? EvalNumeric() : 1.0;
  if (decrement) amount = -amount;
  const double value = ReadNumber(target.type, target.storage);
  if (target.type == kReal) {
    StoreNumber(kReal, target.storage, CheckRange(value + amount));
    return;
  }
  const uint32_t sum = static_cast<uint32_t>(static_cast<int64_t>(value)) +
                       static_cast<uint32_t>(TruncToLongint(amount));
  StoreNumber(target.type, target.storage, static_cast<double>(static_cast<int32_t>(sum)));
}

}  // namespace vortan
