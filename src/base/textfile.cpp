#include "base/textfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "base/decimal_text.h"
#include "base/exit.h"
#include "base/printable.h"
#include "base/script_files.h"
#include "base/terminal_mode.h"
#include "base/waits.h"

namespace vortan {

namespace {

// Scripts write many small pieces; a large buffer keeps them from costing a system call each.
constexpr size_t kOutputBufferSize = size_t{1} << 16;
constexpr size_t kMaxLineRest = 255;
constexpr size_t kBlankPieceSize = 4096;
// No number a script can hold needs more characters; longer tokens are not numbers.
constexpr size_t kMaxNumberToken = 64;

enum class Mode { kClosed, kInput, kOutput };

// How reset, rewrite and append open a named file; at_end positions the stream at the end.
struct OpenRequest {
  const char* fopen_mode;
  Mode mode;
  bool at_end;
  SandboxOperation operation;
};

int pending_io_result = kIoOk;
// The file whose transfer failed ("" for the console), and whether the user has been told
// that the pending failure keeps console output back.
std::string pending_file_name;
bool pending_told = false;
// Why the file was not open, when a transfer failed for that: the open that failed before it.
std::string pending_reason;

// The first failure is the one reported; later ones add nothing.
void SetPending(int code, std::string_view file_name) {
  if (pending_io_result != kIoOk) return;
  pending_io_result = code;
  pending_file_name = file_name;
  pending_told = false;
  pending_reason.clear();
}

int TakePending() {
  int code = pending_io_result;
  pending_io_result = kIoOk;
  return code;
}

const char* IoErrorText(int code) {
  switch (code) {
    case kIoFileNotFound: return "file not found";
    case kIoPathNotFound: return "path not found";
    case kIoTooManyOpenFiles: return "too many open files";
    case kIoAccessDenied: return "access denied";
    case kIoReadPastEnd: return "read past the end of the file";
    case kIoWriteError: return "write error";
    case kIoNotAssigned: return "file not assigned";
    case kIoNotOpen: return "file not open";
    case kIoNotOpenForInput: return "file not open for input";
    case kIoNotOpenForOutput: return "file not open for output";
    case kIoInvalidNumber: return "invalid number";
  }
  return "I/O error";
}

// "vortan: I/O error N (what it is) on FILE", the console when the name is empty.
std::string IoErrorOn(int code, const std::string& file_name) {
  const std::string file = file_name.empty() ? std::string("the console") : "'" + Printable(file_name) + "'";
  return "vortan: I/O error " + std::to_string(code) + " (" + IoErrorText(code) + ") on " + file;
}

// Output written to standard output and lost: whether any was, the errno of the first
// failure (0 where it is not known) and whether the user has been told.
struct ConsoleLoss {
  bool lost = false;
  int error = 0;
  bool told = false;
};
ConsoleLoss console_loss;

void NoteConsoleLoss(int error) {
  if (!console_loss.lost) console_loss = {true, error, console_loss.told};
}

// Scripts rarely look at I/O results, so a failed transfer would otherwise just make the
// console fall silent with no sign of why. Said once for each pending failure, on standard
// error, which the pending failure does not hold back.
void TellConsoleHeldBack() {
  if (pending_told) return;
  pending_told = true;
  if (pending_file_name.empty() && pending_io_result == kIoWriteError) console_loss.told = true;
  const std::string reason = pending_reason.empty() ? "" : " (" + Printable(pending_reason) + ")";
  std::fprintf(stderr,
               "%s%s: console output is dropped until a file is next reset, rewritten, appended "
               "or closed\n",
               IoErrorOn(pending_io_result, pending_file_name).c_str(), reason.c_str());
}

// Console output lost at the end, or lost earlier with no console write after it that would
// have said so, is said once, with the same error. A reader that has gone is no failure to
// report: the run ends as the broken pipe's signal would end it.
void TellConsoleLost() {
  if (!console_loss.lost || console_loss.told || console_loss.error == EPIPE) return;
  console_loss.told = true;
  const std::string reason =
      console_loss.error != 0 ? std::string(": ") + std::strerror(console_loss.error) : "";
  std::fprintf(stderr, "%s%s\n", IoErrorOn(kIoWriteError, "").c_str(), reason.c_str());
}

// Every flush of standard output goes through here, so that none of its failures is missed.
bool FlushConsoleStream() {
  if (std::fflush(stdout) == 0) return true;
  NoteConsoleLoss(errno);
  return false;
}

// An open, rewrite, append or close reports a pending failure in preference to its own:
// the pending one happened first and would otherwise go unnoticed.
int ReportWithPending(int own_result) {
  int pending = TakePending();
  return pending != kIoOk ? pending : own_result;
}

// Every file that is open, so that the exit path can flush and close what scripts left open.
std::set<TextFile*>& OpenFiles() {
  static std::set<TextFile*> files;
  return files;
}

std::string DirectoryPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

int OpenFailureCode(int error, const std::string& path, Mode mode) {
  switch (error) {
    case ENOENT:
      return IsScriptDirectory(DirectoryPart(path)) ? kIoFileNotFound : kIoPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kIoPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EIO:
      return mode == Mode::kOutput ? kIoWriteError : kIoAccessDenied;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    default:  // EACCES, EPERM, EISDIR, EROFS and the like: the file cannot be had
      return kIoAccessDenied;
  }
}

bool IsNumberSeparator(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// Removes a leading sign; true when it was a minus.
bool TakeSign(std::string_view& token) {
  bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
  return negative;
}

bool ParseInteger(std::string_view token, int32_t& value) {
  bool negative = TakeSign(token);
  if (token.empty() || SkipDigits(token, 0) != token.size()) return false;
  int64_t magnitude = 0;
  for (char c : token) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  int64_t signed_value = negative ? -magnitude : magnitude;
  if (signed_value > INT32_MAX) return false;
  value = static_cast<int32_t>(signed_value);
  return true;
}

// A number too small for any REAL reads as zero; one too large is no number.
bool ParseReal(std::string_view token, double& value) {
  const DecimalReading reading = ReadDecimal(token);
  if (!reading.IsNumber() || reading.range == DecimalRange::kTooLarge) return false;
  value = reading.range == DecimalRange::kTooSmall ? std::copysign(0.0, reading.value) : reading.value;
  return true;
}

}  // namespace

struct TextFile::Impl {
  TextFile* owner = nullptr;
  std::string name;
  bool assigned = false;
  // The console's files stay attached to standard input and output whatever a close does.
  bool console = false;
  Mode mode = Mode::kClosed;
  FILE* stream = nullptr;
  bool standard_stream = false;  // stdin or stdout, which are never closed
  std::unique_ptr<char[]> buffer;
  // Why the last open failed, and where the script asked for it ("" when it did not fail).
  std::string open_failure;
  std::string open_place;

  void Attach(FILE* file, Mode new_mode, bool is_standard) {
    stream = file;
    mode = new_mode;
    standard_stream = is_standard;
    OpenFiles().insert(owner);
  }

  void BecomeConsole(FILE* standard, Mode direction) {
    assigned = true;
    console = true;
    Attach(standard, direction, true);
  }

  void Detach() {
    stream = nullptr;
    mode = Mode::kClosed;
    standard_stream = false;
    OpenFiles().erase(owner);
  }

  int Flush() {
    if (mode != Mode::kOutput) return kIoOk;
    if (stream == stdout) return FlushConsoleStream() ? kIoOk : kIoWriteError;
    return std::fflush(stream) == 0 ? kIoOk : kIoWriteError;
  }

  // A write cut short by a stop signal ends the run now rather than at the next poll, before
  // the pending error could keep the following lines out of the script's files. Standard
  // output whose reader has gone (a pipe into "head") can take nothing more: the run ends as
  // the broken pipe's signal would have ended it, but through the exit path, which keeps
  // everything the script wrote to its files. Any other failure is an ordinary I/O error.
  void WriteFailed(int error) {
    PollStopSignals();
    if (stream == stdout && error == EPIPE) Terminate(ExitCodeOfSignal(SIGPIPE));
    if (stream == stdout) NoteConsoleLoss(error);
    SetPending(kIoWriteError, name);
  }

  int CloseStream() {
    if (mode == Mode::kClosed) return kIoNotOpen;
    if (standard_stream) {
      int result = Flush();
      if (!console) Detach();
      return result;
    }
    bool failed = std::fclose(stream) != 0 && mode == Mode::kOutput;
    Detach();
    buffer.reset();  // only now: the stream used it until fclose
    return failed ? kIoWriteError : kIoOk;
  }

  // Opens the named file as the request says, through the sandbox when there is one.
  int OpenNamed(const OpenRequest& request) {
    const Mode new_mode = request.mode;
    errno = 0;
    FILE* file = OpenScriptFile(name, request.fopen_mode, request.operation);
    if (file == nullptr) {
      open_failure = std::strerror(errno != 0 ? errno : EACCES);
      return OpenFailureCode(errno, name, new_mode);
    }
    struct stat info;
    // Linux lets a directory be opened for reading; it still is no text file.
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
      std::fclose(file);
      open_failure = std::strerror(EISDIR);
      return kIoAccessDenied;
    }
    if (request.at_end && std::fseek(file, 0, SEEK_END) != 0) {
      open_failure = std::strerror(errno);
      std::fclose(file);
      return kIoAccessDenied;
    }
    if (new_mode == Mode::kOutput) {
      buffer = std::make_unique<char[]>(kOutputBufferSize);
      std::setvbuf(file, buffer.get(), _IOFBF, kOutputBufferSize);
    }
    Attach(file, new_mode, false);
    return kIoOk;
  }

  int Reopen(const OpenRequest& request) {
    if (!assigned) return kIoNotAssigned;
    CloseStream();
    open_failure.clear();
    open_place.clear();
    if (name.empty()) {
      Attach(request.mode == Mode::kInput ? stdin : stdout, request.mode, true);
      return kIoOk;
    }
    return OpenNamed(request);
  }

  std::string OpenFailureText() const {
    const std::string where = open_place.empty() ? "" : " at " + open_place;
    return "opening it" + where + " failed: " + open_failure;
  }

  int UnusableFor(Mode wanted) const {
    if (!assigned) return kIoNotAssigned;
    if (mode == Mode::kClosed) return kIoNotOpen;
    if (mode != wanted) return wanted == Mode::kInput ? kIoNotOpenForInput : kIoNotOpenForOutput;
    return kIoOk;
  }

  // True when a transfer in that direction may go ahead; otherwise the reason is left pending.
  bool ReadyFor(Mode wanted) {
    if (pending_io_result != kIoOk) {
      if (wanted == Mode::kOutput && stream == stdout) TellConsoleHeldBack();
      return false;
    }
    int code = UnusableFor(wanted);
    if (code != kIoOk) {
      SetPending(code, name);
      if (code == kIoNotOpen && !open_failure.empty()) pending_reason = OpenFailureText();
      return false;
    }
    // A prompt written just before must be visible while the user types the answer, and a
    // terminal that readKey left in raw mode must echo and edit the line again.
    if (stream == stdin) {
      std::fflush(stdout);
      UseLineTerminal();
    }
    return true;
  }

  int Peek() {
    int c = ReadByte(stream);
    if (c != EOF) std::ungetc(c, stream);
    return c;
  }

  // Skips blanks and line ends, then collects characters up to the next separator, which is
  // left unread. False at end of input.
  bool ReadNumberToken(std::string& token) {
    int c = ReadByte(stream);
    while (IsNumberSeparator(c)) c = ReadByte(stream);
    if (c == EOF) return false;
    while (c != EOF && !IsNumberSeparator(c)) {
      if (token.size() <= kMaxNumberToken) token.push_back(static_cast<char>(c));
      c = ReadByte(stream);
    }
    if (c != EOF) std::ungetc(c, stream);
    return true;
  }

  // Returns the token, or an empty one after leaving the reason pending.
  std::string NumberToken() {
    std::string token;
    if (!ReadyFor(Mode::kInput)) return token;
    if (!ReadNumberToken(token)) {
      SetPending(kIoReadPastEnd, name);
      return token;
    }
    if (token.size() > kMaxNumberToken) {
      SetPending(kIoInvalidNumber, name);
      token.clear();
    }
    return token;
  }
};

TextFile::TextFile() : impl_(new Impl) {
  impl_->owner = this;
  // Creating the registry before any file finishes construction makes it outlive them all.
  OpenFiles();
}

TextFile::~TextFile() {
  impl_->CloseStream();
  OpenFiles().erase(this);
  delete impl_;
}

void TextFile::Assign(std::string_view name) {
  impl_->name = std::string(name);
  impl_->assigned = true;
}

bool TextFile::IsAssigned() const { return impl_->assigned; }

const std::string& TextFile::AssignedName() const { return impl_->name; }

TextFile::State TextFile::CurrentState() const {
  switch (impl_->mode) {
    case Mode::kInput: return State::kReading;
    case Mode::kOutput: return State::kWriting;
    case Mode::kClosed: break;
  }
  return State::kClosed;
}

int TextFile::Reset() {
  return ReportWithPending(impl_->Reopen({"r", Mode::kInput, false, SandboxOperation::kReset}));
}

int TextFile::Rewrite() {
  return ReportWithPending(impl_->Reopen({"w", Mode::kOutput, false, SandboxOperation::kRewrite}));
}

// "r+" rather than "a": appending needs an existing file, as reading does.
int TextFile::Append() {
  return ReportWithPending(impl_->Reopen({"r+", Mode::kOutput, true, SandboxOperation::kAppend}));
}

void TextFile::NoteWhereOpenFailed(std::string_view place) {
  if (!impl_->open_failure.empty()) impl_->open_place = place;
}

int TextFile::Close() {
  int own = impl_->assigned ? impl_->CloseStream() : kIoNotAssigned;
  return ReportWithPending(own);
}

// True also when the file cannot be read at all, so that a loop reading until the end stops.
bool TextFile::Eof() {
  if (!impl_->ReadyFor(Mode::kInput)) return true;
  return impl_->Peek() == EOF;
}

void TextFile::WriteText(std::string_view text) {
  if (!impl_->ReadyFor(Mode::kOutput) || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), impl_->stream) != text.size()) {
    impl_->WriteFailed(errno);
  }
}

// In pieces, so that a field of any width costs no more memory than one piece.
void TextFile::WriteBlanks(size_t count) {
  static const std::string blanks(kBlankPieceSize, ' ');
  while (count > 0 && PendingIoResult() == kIoOk) {
    const size_t piece = std::min(count, kBlankPieceSize);
    WriteText(std::string_view(blanks).substr(0, piece));
    count -= piece;
    PollStopSignals();
  }
}

void TextFile::WriteLineEnd() { WriteText("\n"); }

std::string TextFile::ReadLineRest() {
  std::string line;
  if (!impl_->ReadyFor(Mode::kInput)) return line;
  FILE* stream = impl_->stream;
  while (line.size() < kMaxLineRest) {
    int c = ReadByte(stream);
    if (c == EOF) break;
    if (c == '\n') {
      std::ungetc(c, stream);
      break;
    }
    // A carriage return before the line feed belongs to the line end, not to the text.
    if (c == '\r' && impl_->Peek() == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  return line;
}

char TextFile::ReadChar() {
  if (!impl_->ReadyFor(Mode::kInput)) return 0;
  int c = ReadByte(impl_->stream);
  if (c == EOF) {
    SetPending(kIoReadPastEnd, impl_->name);
    return 0;
  }
  return static_cast<char>(c);
}

int32_t TextFile::ReadInteger() {
  std::string token = impl_->NumberToken();
  if (token.empty()) return 0;
  int32_t value = 0;
  if (!ParseInteger(token, value)) {
    SetPending(kIoInvalidNumber, impl_->name);
    return 0;
  }
  return value;
}

double TextFile::ReadReal() {
  std::string token = impl_->NumberToken();
  if (token.empty()) return 0.0;
  double value = 0.0;
  if (!ParseReal(token, value)) {
    SetPending(kIoInvalidNumber, impl_->name);
    return 0.0;
  }
  return value;
}

void TextFile::SkipLine() {
  if (!impl_->ReadyFor(Mode::kInput)) return;
  int c = ReadByte(impl_->stream);
  while (c != EOF && c != '\n') c = ReadByte(impl_->stream);
}

TextFile& TextFile::ConsoleInput() {
  static TextFile* const console = [] {
    static TextFile file;
    file.impl_->BecomeConsole(stdin, Mode::kInput);
    return &file;
  }();
  return *console;
}

TextFile& TextFile::ConsoleOutput() {
  static TextFile* const console = [] {
    static TextFile file;
    file.impl_->BecomeConsole(stdout, Mode::kOutput);
    return &file;
  }();
  return *console;
}

void TextFile::FlushAll() {
  for (TextFile* file : OpenFiles()) file->impl_->Flush();
  // Before a wait for a key, as when a write fails: a console nobody reads ends the run.
  if (!FlushConsoleStream() && errno == EPIPE) Terminate(ExitCodeOfSignal(SIGPIPE));
}

void TextFile::CloseAll() {
  // Closing removes a file from the registry, so walk a copy.
  std::vector<TextFile*> files(OpenFiles().begin(), OpenFiles().end());
  for (TextFile* file : files) file->impl_->CloseStream();
  // The stream remembers a failure of a flush made elsewhere (before a frame is shown).
  if (FlushConsoleStream() && std::ferror(stdout)) NoteConsoleLoss(0);
  TellConsoleLost();
}

void TextFile::StartAfresh() {
  CloseAll();
  pending_io_result = kIoOk;
  pending_told = false;
}

int PendingIoResult() { return pending_io_result; }

ConsoleOutcome ConsoleOutputOutcome() {
  if (!console_loss.lost) return ConsoleOutcome::kWritten;
  return console_loss.error == EPIPE ? ConsoleOutcome::kReaderGone : ConsoleOutcome::kLost;
}

}  // namespace vortan
