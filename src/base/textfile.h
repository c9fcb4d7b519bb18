// The text-file service behind TEXT variables and the console. A failed transfer leaves an
// I/O result code pending; while one is pending no file (the console included) reads or
// writes anything, and the next Reset, Rewrite, Append or Close reports it and clears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace vortan {

enum IoResult : int {
  kIoOk = 0,
  kIoFileNotFound = 2,
  kIoPathNotFound = 3,
  kIoTooManyOpenFiles = 4,
  kIoAccessDenied = 5,
  kIoReadPastEnd = 100,
  kIoWriteError = 101,
  kIoNotAssigned = 102,
  kIoNotOpen = 103,
  kIoNotOpenForInput = 104,
  kIoNotOpenForOutput = 105,
  kIoInvalidNumber = 106,
};

class TextFile {
 public:
  TextFile();
  ~TextFile();  // an open file is flushed and closed
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Gives the file its name; an empty name means standard input (Reset) or output (Rewrite).
  void Assign(std::string_view name);
  bool IsAssigned() const;
  // The name given by Assign, and whether the file is open and which way, for people.
  const std::string& AssignedName() const;
  enum class State { kClosed, kReading, kWriting };
  State CurrentState() const;

  // Each returns the I/O result of the open or close, or the pending code when one was
  // pending (which it clears). Unassigned files give kIoNotAssigned.
  int Reset();
  int Rewrite();
  int Append();
  int Close();
  bool Eof();
  // Where the script asked for the open that just failed ("demo.anx:12"): a transfer that
  // fails later because the file is not open tells people why, and where.
  void NoteWhereOpenFailed(std::string_view place);

  // Transfers: on failure they leave a code pending; while one is pending they do nothing.
  // A failed write leaves kIoWriteError pending, except that a write to standard output
  // whose reader has gone ends the run (exit code 128 + SIGPIPE) and so does a stop signal.
  void WriteText(std::string_view text);
  void WriteBlanks(size_t count);  // count blanks, written piece by piece
  void WriteLineEnd();
  std::string ReadLineRest();  // up to 255 characters; the line end is not consumed
  char ReadChar();
  int32_t ReadInteger();  // blanks and line ends skipped first; not a number: 106
  double ReadReal();      // likewise
  void SkipLine();        // past the next line end

  // The console: standard input and standard output, open from the start.
  static TextFile& ConsoleInput();
  static TextFile& ConsoleOutput();
  // Flushes every open file (the console included); used before waiting for input and at exit.
  static void FlushAll();
  // Flushes and closes every open file; the exit path calls it.
  static void CloseAll();
  // Closes every open file and forgets a pending I/O result, for a new run.
  static void StartAfresh();

 private:
  struct Impl;
  Impl* impl_;
};

// The pending I/O result code (0 when none).
int PendingIoResult();

// Whether what was written to standard output got there. Output that a write or a flush
// failed to deliver, during the run or when CloseAll flushed it, is lost; CloseAll tells the
// user on standard error in the form "vortan: I/O error 101 (write error) on the console",
// unless the run already did. A reader that went away (a broken pipe) is told by no message.
enum class ConsoleOutcome { kWritten, kLost, kReaderGone };
ConsoleOutcome ConsoleOutputOutcome();

}  // namespace vortan
