/*
 * Exercises TextFile, a text file object that is first named with Assign, opened by Reset for
 * reading, by Rewrite for writing or by Append for adding, then used through typed read and write
 * calls until Close. Opens and closes return a status code. A failed transfer instead leaves its
 * code in one process-wide slot that PendingIoResult shows. While that code is set every transfer
 * on every file does nothing, and the next open or close returns it and clears it. Each test runs
 * in its own temporary directory and starts and ends with the slot cleared, so one test's failure
 * never carries into the next.
 */
#include "base/textfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "whole_file.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;

// Close on a file that was never assigned takes whatever code is pending.
void ClearPendingIoResult() {
  TextFile unused;
  // The return value is dropped; only the side effect of emptying the shared pending slot matters,
  // so that SetUp, TearDown and tests that fail on purpose can start over from kIoOk.
  unused.Close();
}


// Gives each test a fresh directory under the system temporary directory and clears the shared
// pending code both before and after the test.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string itself becomes the new
    // directory's name; its data buffer is writable since C++17.
    std::string pattern = (fs::temp_directory_path() / "textfile_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The pending code is process-wide, so a code left by an earlier test would be returned by the
    // first open here instead of kIoOk.
    ClearPendingIoResult();
  }
  void TearDown() override {
    // Clearing before removal keeps a code left by a test that ends with one still pending, such
    // as the kIoNotOpen of EofOnAFileThatCannotBeReadIsTrue, out of the next test.
    ClearPendingIoResult();
    fs::remove_all(dir_);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Opens a file holding text for reading.
  void OpenWith(TextFile& file, const std::string& name, const std::string& text) {
    WriteWholeFile(PathOf(name), text);
    file.Assign(PathOf(name));
    // An open returns any pending code in place of its own result, so this assertion also needs
    // the slot to be clear.
    ASSERT_EQ(file.Reset(), kIoOk);
  }

  // Unique per test; removed with everything in it by TearDown.
  fs::path dir_;
};

// Round trip: WriteLineEnd writes a single '\n', and each read takes only what it needs, so after
// the real 3.5e2 (350.0) the final line end waits for SkipLine.
TEST_F(TextFileTest, WrittenTextReadsBack) {
  TextFile out;
  out.Assign(PathOf("data.txt"));
  ASSERT_EQ(out.Rewrite(), kIoOk);
  out.WriteText("hello world");
  out.WriteLineEnd();
  out.WriteText("12 -7  3.5e2");
  out.WriteLineEnd();
  ASSERT_EQ(out.Close(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("data.txt")), "hello world\n12 -7  3.5e2\n");

  TextFile in;
  in.Assign(PathOf("data.txt"));
  ASSERT_EQ(in.Reset(), kIoOk);
  // ReadLineRest stops before the line end, so SkipLine is needed to reach the numbers;
  // ReadInteger and ReadReal skip the blanks between them, including the double blank before
  // 3.5e2.
  EXPECT_EQ(in.ReadLineRest(), "hello world");
  in.SkipLine();
  EXPECT_EQ(in.ReadInteger(), 12);
  EXPECT_EQ(in.ReadInteger(), -7);
  EXPECT_DOUBLE_EQ(in.ReadReal(), 350.0);
  EXPECT_FALSE(in.Eof());  // the last line end is still unread
  in.SkipLine();
  EXPECT_TRUE(in.Eof());
  EXPECT_EQ(PendingIoResult(), kIoOk);
  EXPECT_EQ(in.Close(), kIoOk);
}

// Rewrite discards the old contents; after Close, Append reopens the same assigned name at its
// end, giving one\ntwo\n.
TEST_F(TextFileTest, RewriteTruncatesAndAppendAddsAtTheEnd) {
  WriteWholeFile(PathOf("log.txt"), "old contents\n");
  TextFile file;
  file.Assign(PathOf("log.txt"));
  ASSERT_EQ(file.Rewrite(), kIoOk);
  file.WriteText("one\n");
  ASSERT_EQ(file.Close(), kIoOk);
  ASSERT_EQ(file.Append(), kIoOk);
  file.WriteText("two");
  file.WriteLineEnd();
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("log.txt")), "one\ntwo\n");
}

// Each open failure has its own code: a missing last name gives kIoFileNotFound, a missing parent
// or a parent that is a plain file gives kIoPathNotFound, and a directory gives kIoAccessDenied in
// every open mode.
TEST_F(TextFileTest, OpenFailuresGiveTheirCodes) {
  fs::create_directory(dir_ / "sub");
  WriteWholeFile(PathOf("plain"), "x");
  struct Case {
    const char* what;
    int (TextFile::*open)();
    std::string name;
    int expected;
  };
  const Case cases[] = {
      {"reset of a missing file", &TextFile::Reset, "missing.txt", kIoFileNotFound},
      {"reset in a missing directory", &TextFile::Reset, "nodir/missing.txt", kIoPathNotFound},
      {"rewrite in a missing directory", &TextFile::Rewrite, "nodir/new.txt", kIoPathNotFound},
      {"append to a missing file", &TextFile::Append, "missing.txt", kIoFileNotFound},
      {"reset below a plain file", &TextFile::Reset, "plain/x.txt", kIoPathNotFound},
      {"reset of a directory", &TextFile::Reset, "sub", kIoAccessDenied},
      {"rewrite of a directory", &TextFile::Rewrite, "sub", kIoAccessDenied},
      {"append to a directory", &TextFile::Append, "sub", kIoAccessDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file;
    file.Assign(PathOf(c.name));
    // Calls the open through the member pointer, so one loop covers Reset, Rewrite and Append.
    EXPECT_EQ((file.*c.open)(), c.expected);
    EXPECT_EQ(PendingIoResult(), kIoOk) << "an open reports its failure, it leaves none pending";
    EXPECT_EQ(file.Close(), kIoNotOpen) << "a failed open leaves the file closed";
  }
}

TEST_F(TextFileTest, UnreadableFileIsAccessDenied) {
  // Permission bits do not stop the superuser, so the expected denial could not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteWholeFile(PathOf("secret"), "x");
  fs::permissions(PathOf("secret"), fs::perms::none);
  TextFile file;
  file.Assign(PathOf("secret"));
  EXPECT_EQ(file.Reset(), kIoAccessDenied);
  // Append opens the existing file as well, so the cleared permissions deny it too.
  EXPECT_EQ(file.Append(), kIoAccessDenied);
}

// Without Assign there is no name to open or close, so each of the four operations returns
// kIoNotAssigned.
TEST_F(TextFileTest, UnassignedFileCannotBeOpenedOrClosed) {
  struct Case {
    const char* what;
    int (TextFile::*operation)();
  };
  const Case cases[] = {{"reset", &TextFile::Reset},
                        {"rewrite", &TextFile::Rewrite},
                        {"append", &TextFile::Append},
                        {"close", &TextFile::Close}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file;
    EXPECT_FALSE(file.IsAssigned());
    EXPECT_EQ((file.*c.operation)(), kIoNotAssigned);
  }
}

// Close succeeds only on an open file: before the first open and after a completed close it
// returns kIoNotOpen, so a double close is reported.
TEST_F(TextFileTest, CloseOfAFileNotOpenIs103) {
  TextFile file;
  file.Assign(PathOf("never.txt"));
  EXPECT_TRUE(file.IsAssigned());
  EXPECT_EQ(file.Close(), kIoNotOpen);
  ASSERT_EQ(file.Rewrite(), kIoOk);
  EXPECT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(file.Close(), kIoNotOpen);
}

// One failed transfer, a write to a file opened by Reset, blocks later transfers on every
// TextFile, not only on the file that failed.
TEST_F(TextFileTest, PendingErrorStopsAllTransfersUntilTheNextClose) {
  TextFile reading;
  OpenWith(reading, "in.txt", "first\nsecond\n");
  TextFile other_input;
  OpenWith(other_input, "other.txt", "42\n");
  TextFile writing;
  writing.Assign(PathOf("out.txt"));
  ASSERT_EQ(writing.Rewrite(), kIoOk);

  reading.WriteText("x");
  EXPECT_EQ(PendingIoResult(), kIoNotOpenForOutput);

  // While the code is pending these calls do nothing: the text is not kept, ReadInteger returns 0
  // and ReadLineRest returns an empty string.
  writing.WriteText("lost");
  writing.WriteLineEnd();
  EXPECT_EQ(other_input.ReadInteger(), 0);
  EXPECT_EQ(reading.ReadLineRest(), "");
  EXPECT_TRUE(other_input.Eof()) << "eof must end read loops while nothing can be read";
  other_input.WriteText("y");  // a second failure does not replace the first
  EXPECT_EQ(PendingIoResult(), kIoNotOpenForOutput);

  // The Close returns the pending code instead of its own kIoOk and clears it; the file is still
  // closed, and since no text was kept it is empty.
  EXPECT_EQ(writing.Close(), kIoNotOpenForOutput);
  EXPECT_EQ(PendingIoResult(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("out.txt")), "");

  // Nothing was consumed while the error was pending.
  EXPECT_EQ(reading.ReadLineRest(), "first");
  EXPECT_EQ(other_input.ReadInteger(), 42);
  EXPECT_EQ(PendingIoResult(), kIoOk);
}

// An open or close made while a code is pending returns that code, clears it and still does its
// work; open_after records whether the file is open afterwards, which the final Close checks.
TEST_F(TextFileTest, OpenAndCloseReportThePendingCodeAndStillAct) {
  struct Case {
    const char* what;
    int (TextFile::*operation)();
    bool file_exists;
    bool open_after;
  };
  const Case cases[] = {
      {"reset", &TextFile::Reset, true, true},
      {"rewrite", &TextFile::Rewrite, true, true},
      {"append", &TextFile::Append, true, true},
      {"close", &TextFile::Close, true, false},
      // Failing itself as well, the operation still reports the earlier failure.
      {"reset of a missing file", &TextFile::Reset, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file;
    file.Assign(PathOf("target.txt"));
    // Removing first gives each case the same starting point whatever the case before it did with
    // this name.
    fs::remove(PathOf("target.txt"));
    if (c.file_exists) WriteWholeFile(PathOf("target.txt"), "keep\n");
    // The Close case needs an open file, and it is opened before the failure is provoked so that
    // this Reset gets kIoOk and does not take the pending code.
    if (c.operation == &TextFile::Close) {
      ASSERT_EQ(file.Reset(), kIoOk);
    }

    TextFile not_a_number;
    OpenWith(not_a_number, "nan.txt", "abc");
    // Reading letters as an integer leaves kIoInvalidNumber, the code the operation under test
    // must then report.
    not_a_number.ReadInteger();
    ASSERT_EQ(PendingIoResult(), kIoInvalidNumber);

    EXPECT_EQ((file.*c.operation)(), kIoInvalidNumber);
    EXPECT_EQ(PendingIoResult(), kIoOk);
    // For the missing file the Reset still fails while returning the earlier kIoInvalidNumber, so
    // the file stays closed and Close gives kIoNotOpen.
    EXPECT_EQ(file.Close(), c.open_after ? kIoOk : kIoNotOpen);
  }
}

// Rewrite returns the kIoNotOpen left by writing to a file never opened, yet it still truncates
// t.txt, so the file ends up holding only new.
TEST_F(TextFileTest, RewriteWhilePendingStillTruncates) {
  WriteWholeFile(PathOf("t.txt"), "old\n");
  TextFile closed;
  closed.Assign(PathOf("closed.txt"));
  closed.WriteText("x");
  ASSERT_EQ(PendingIoResult(), kIoNotOpen);
  TextFile file;
  file.Assign(PathOf("t.txt"));
  EXPECT_EQ(file.Rewrite(), kIoNotOpen);
  file.WriteText("new");
  EXPECT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("t.txt")), "new");
}

// Each case builds three files, one opened for reading with its content, one opened by Rewrite and
// one assigned but never opened; the transfer under test uses the one it needs, and the code it
// leaves is compared.
TEST_F(TextFileTest, FailedTransfersLeaveTheirCode) {
  struct Case {
    const char* what;
    std::string content;
    std::function<void(TextFile& opened, TextFile& for_writing, TextFile& closed)> transfer;
    int expected;
  };
  // Blanks and line ends alone count as the end for a number, so the blank content gives
  // kIoReadPastEnd, not kIoInvalidNumber; 2147483648 and -2147483649 lie one past the 32-bit
  // range, 1e999 overflows a double, and inf is not accepted as a real.
  const std::vector<Case> cases = {
      {"write to a file open for input", "", [](TextFile& f, TextFile&, TextFile&) { f.WriteText("a"); },
       kIoNotOpenForOutput},
      {"line end to a file open for input", "",
       [](TextFile& f, TextFile&, TextFile&) { f.WriteLineEnd(); }, kIoNotOpenForOutput},
      {"read from a file open for output", "",
       [](TextFile&, TextFile& w, TextFile&) { w.ReadLineRest(); }, kIoNotOpenForInput},
      {"skip on a file open for output", "", [](TextFile&, TextFile& w, TextFile&) { w.SkipLine(); },
       kIoNotOpenForInput},
      {"write to a closed file", "", [](TextFile&, TextFile&, TextFile& c) { c.WriteText("a"); },
       kIoNotOpen},
      {"read from a closed file", "", [](TextFile&, TextFile&, TextFile& c) { c.ReadChar(); },
       kIoNotOpen},
      {"write to an unassigned file", "", [](TextFile&, TextFile&, TextFile&) { TextFile().WriteText("a"); },
       kIoNotAssigned},
      {"char past the end", "", [](TextFile& f, TextFile&, TextFile&) { f.ReadChar(); },
       kIoReadPastEnd},
      {"integer past the end", " \n\t\n", [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); },
       kIoReadPastEnd},
      {"real past the end", "", [](TextFile& f, TextFile&, TextFile&) { f.ReadReal(); },
       kIoReadPastEnd},
      {"integer of letters", "abc", [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); },
       kIoInvalidNumber},
      {"integer with trailing letters", "12abc 5",
       [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); }, kIoInvalidNumber},
      {"integer with a fraction", "1.5", [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); },
       kIoInvalidNumber},
      {"integer above 32 bits", "2147483648",
       [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); }, kIoInvalidNumber},
      {"integer below 32 bits", "-2147483649",
       [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); }, kIoInvalidNumber},
      {"sign alone", "-", [](TextFile& f, TextFile&, TextFile&) { f.ReadInteger(); },
       kIoInvalidNumber},
      {"real with two points", "1.5.2", [](TextFile& f, TextFile&, TextFile&) { f.ReadReal(); },
       kIoInvalidNumber},
      {"real without mantissa", "e5", [](TextFile& f, TextFile&, TextFile&) { f.ReadReal(); },
       kIoInvalidNumber},
      {"real with empty exponent", "3e+", [](TextFile& f, TextFile&, TextFile&) { f.ReadReal(); },
       kIoInvalidNumber},
      {"real named inf", "inf", [](TextFile& f, TextFile&, TextFile&) { f.ReadReal(); },
       kIoInvalidNumber},
      {"real too large", "1e999", [](TextFile& f, TextFile&, TextFile&) { f.ReadReal(); },
       kIoInvalidNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile opened;
    OpenWith(opened, "in.txt", c.content);
    TextFile for_writing;
    for_writing.Assign(PathOf("out.txt"));
    ASSERT_EQ(for_writing.Rewrite(), kIoOk);
    TextFile closed;
    closed.Assign(PathOf("closed.txt"));

    c.transfer(opened, for_writing, closed);
    EXPECT_EQ(PendingIoResult(), c.expected);
    // Needed because the next case's OpenWith asserts that Reset returns kIoOk, which a leftover
    // code would prevent.
    ClearPendingIoResult();
  }
}

// A failed number read returns zero; Reset reopens the same file at its start for the second
// attempt, and it can return kIoOk only once the code is cleared.
TEST_F(TextFileTest, FailedReadsReturnZero) {
  TextFile file;
  OpenWith(file, "in.txt", "abc");
  EXPECT_EQ(file.ReadInteger(), 0);
  ClearPendingIoResult();
  ASSERT_EQ(file.Reset(), kIoOk);
  EXPECT_EQ(file.ReadReal(), 0.0);
  ClearPendingIoResult();
  // SkipLine passes what remains of the only line, which has no line end, so the ReadChar after it
  // is at the end and leaves kIoReadPastEnd.
  file.SkipLine();
  EXPECT_EQ(file.ReadChar(), 0);
  EXPECT_EQ(PendingIoResult(), kIoReadPastEnd);
}

// Blanks, tabs, CR and LF before a number are skipped; a plus sign and leading zeros are accepted,
// and so are the bounds INT32_MAX and INT32_MIN themselves.
TEST_F(TextFileTest, NumbersAreReadAfterBlanksAndLineEnds) {
  struct IntegerCase {
    std::string content;
    int32_t expected;
  };
  const IntegerCase integers[] = {
      {"42", 42},           {"  \t\n\r\n  -17 rest", -17}, {"+8\n", 8},
      {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"007", 7},
  };
  for (const IntegerCase& c : integers) {
    SCOPED_TRACE(c.content);
    TextFile file;
    OpenWith(file, "int.txt", c.content);
    EXPECT_EQ(file.ReadInteger(), c.expected);
    EXPECT_EQ(PendingIoResult(), kIoOk);
  }
  struct RealCase {
    std::string content;
    double expected;
  };
  // A real may lack digits before or after the point, and a plain integer is accepted as a real;
  // 1e-400 underflows to 0.0 without an error, and -0.0 equals 0.0 under EXPECT_DOUBLE_EQ.
  const RealCase reals[] = {
      {"3.25", 3.25}, {"\n -1e3", -1000.0}, {"2.5E-1", 0.25}, {".5", 0.5},
      {"7", 7.0},     {"+6.", 6.0},         {"1e-400", 0.0},  {"-0.0", 0.0},
  };
  for (const RealCase& c : reals) {
    SCOPED_TRACE(c.content);
    TextFile file;
    OpenWith(file, "real.txt", c.content);
    EXPECT_DOUBLE_EQ(file.ReadReal(), c.expected);
    EXPECT_EQ(PendingIoResult(), kIoOk);
  }
}

// The number ends at the first character that cannot belong to it, so the blank before apples
// stays part of the line rest.
TEST_F(TextFileTest, NumberLeavesTheRestOfTheLine) {
  TextFile file;
  OpenWith(file, "in.txt", "12 apples\n");
  EXPECT_EQ(file.ReadInteger(), 12);
  EXPECT_EQ(file.ReadLineRest(), " apples");
}

// Trace: the first ReadLineRest stops at the '\n', so a second one returns empty and ReadChar
// returns the '\n' itself; SkipLine on the unterminated last line reaches the end without leaving
// a code.
TEST_F(TextFileTest, LineRestLeavesTheLineEndForSkipLine) {
  TextFile file;
  OpenWith(file, "in.txt", "first line\nsecond\n\nlast");
  EXPECT_EQ(file.ReadLineRest(), "first line");
  EXPECT_EQ(file.ReadLineRest(), "") << "the line end is not consumed";
  EXPECT_EQ(file.ReadChar(), '\n');
  EXPECT_EQ(file.ReadLineRest(), "second");
  file.SkipLine();
  EXPECT_EQ(file.ReadLineRest(), "");
  file.SkipLine();
  EXPECT_EQ(file.ReadLineRest(), "last");
  file.SkipLine();  // at the end: no error
  EXPECT_EQ(file.ReadLineRest(), "");
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(PendingIoResult(), kIoOk);
}

// Only a CR directly before an LF is part of the line end; a lone CR, as in x\ry, stays in the
// text.
TEST_F(TextFileTest, CarriageReturnBeforeLineFeedIsPartOfTheLineEnd) {
  TextFile file;
  OpenWith(file, "in.txt", "abc\r\ndef\r\nx\ry\n");
  EXPECT_EQ(file.ReadLineRest(), "abc");
  file.SkipLine();
  EXPECT_EQ(file.ReadLineRest(), "def");
  file.SkipLine();
  EXPECT_EQ(file.ReadLineRest(), "x\ry");
}

// The usual read loop: take the rest of the line, skip the line end, stop when Eof is true; an
// empty file gives no lines, and a missing final line end adds no empty line.
TEST_F(TextFileTest, EofLoopReadsEveryLine) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\n\nthree", {"one", "", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    TextFile file;
    OpenWith(file, "in.txt", c.content);
    std::vector<std::string> lines;
    // The size bound ends the loop if Eof never turns true, so the comparison fails with at most
    // one extra line instead of looping forever.
    while (!file.Eof() && lines.size() <= c.lines.size()) {
      lines.push_back(file.ReadLineRest());
      file.SkipLine();
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(PendingIoResult(), kIoOk);
  }
}

// Eof on a file open for writing returns true so read loops end, and leaves kIoNotOpenForInput
// pending; the Close that follows returns that code and closes anyway, so the second Eof meets a
// closed file and leaves kIoNotOpen.
TEST_F(TextFileTest, EofOnAFileThatCannotBeReadIsTrue) {
  TextFile writing;
  writing.Assign(PathOf("out.txt"));
  ASSERT_EQ(writing.Rewrite(), kIoOk);
  EXPECT_TRUE(writing.Eof());
  EXPECT_EQ(PendingIoResult(), kIoNotOpenForInput);
  EXPECT_EQ(writing.Close(), kIoNotOpenForInput);
  EXPECT_TRUE(writing.Eof());
  EXPECT_EQ(PendingIoResult(), kIoNotOpen);
}

// A line of 300 characters comes back in two calls, 255 characters and then the remaining 45, with
// the line end still unread.
TEST_F(TextFileTest, LongLineIsReadIn255CharacterPieces) {
  const std::string long_line = std::string(255, 'a') + std::string(45, 'b');
  TextFile file;
  OpenWith(file, "long.txt", long_line + "\nnext\n");
  EXPECT_EQ(file.ReadLineRest(), std::string(255, 'a'));
  EXPECT_EQ(file.ReadLineRest(), std::string(45, 'b'));
  file.SkipLine();
  EXPECT_EQ(file.ReadLineRest(), "next");
}

// Reset on a file open for writing closes it first, so the buffered text is in the file before it
// is read back.
TEST_F(TextFileTest, ReopeningClosesFirstAndKeepsWhatWasWritten) {
  TextFile file;
  file.Assign(PathOf("a.txt"));
  ASSERT_EQ(file.Rewrite(), kIoOk);
  file.WriteText("written");
  ASSERT_EQ(file.Reset(), kIoOk);
  EXPECT_EQ(file.ReadLineRest(), "written");
}

TEST_F(TextFileTest, AssignDoesNotAffectTheOpenFile) {
  TextFile file;
  file.Assign(PathOf("a.txt"));
  ASSERT_EQ(file.Rewrite(), kIoOk);
  file.WriteText("x");
  file.Assign(PathOf("b.txt"));
  file.WriteText("y");
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("a.txt")), "xy");
  EXPECT_FALSE(fs::exists(PathOf("b.txt")));
  ASSERT_EQ(file.Rewrite(), kIoOk);
  file.WriteText("z");
  ASSERT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("b.txt")), "z");
}

// Written text stays in memory until FlushAll or Close, so the file reads as empty before the
// flush.
TEST_F(TextFileTest, OutputIsBufferedUntilFlushed) {
  TextFile file;
  file.Assign(PathOf("buffered.txt"));
  ASSERT_EQ(file.Rewrite(), kIoOk);
  file.WriteText("pending text");
  EXPECT_EQ(ReadWholeFile(PathOf("buffered.txt")), "");
  TextFile::FlushAll();
  EXPECT_EQ(ReadWholeFile(PathOf("buffered.txt")), "pending text");
  file.WriteText(" and more");
  EXPECT_EQ(file.Close(), kIoOk);
  EXPECT_EQ(ReadWholeFile(PathOf("buffered.txt")), "pending text and more");
}

// CloseAll writes out and closes every open TextFile; closing one again afterwards returns
// kIoNotOpen without leaving a pending code.
TEST_F(TextFileTest, CloseAllFlushesAndClosesFilesLeftOpen) {
  TextFile written;
  written.Assign(PathOf("left_open.txt"));
  ASSERT_EQ(written.Rewrite(), kIoOk);
  written.WriteText("not lost");
  TextFile read;
  OpenWith(read, "in.txt", "x");

  TextFile::CloseAll();
  EXPECT_EQ(ReadWholeFile(PathOf("left_open.txt")), "not lost");
  EXPECT_EQ(written.Close(), kIoNotOpen);
  EXPECT_EQ(read.Close(), kIoNotOpen);
  EXPECT_EQ(PendingIoResult(), kIoOk);
}

// Destroying an open file writes out its buffered text, so the text is on disk once the scope
// ends.
TEST_F(TextFileTest, DestroyingAnOpenFileKeepsItsOutput) {
  {
    TextFile file;
    file.Assign(PathOf("scoped.txt"));
    ASSERT_EQ(file.Rewrite(), kIoOk);
    file.WriteText("kept");
  }
  EXPECT_EQ(ReadWholeFile(PathOf("scoped.txt")), "kept");
  TextFile::CloseAll();  // the destroyed file must be out of the registry
}

TEST_F(TextFileTest, FailingWritesReport101) {
  // Every write to /dev/full fails, which is what this test needs.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TextFile full;
  full.Assign("/dev/full");
  ASSERT_EQ(full.Rewrite(), kIoOk);
  // A short text only fills the buffer, so the failure appears only when Close writes it out.
  full.WriteText("small");
  EXPECT_EQ(full.Close(), kIoWriteError) << "the buffered text fails when it is written out";

  ASSERT_EQ(full.Rewrite(), kIoOk);
  // 1 << 20 is 1048576 bytes, large enough that writing already happens inside WriteText, which
  // then leaves kIoWriteError pending.
  full.WriteText(std::string(1 << 20, 'x'));
  EXPECT_EQ(PendingIoResult(), kIoWriteError);
  // Its result, the pending code, is not checked; TearDown clears what remains.
  full.Close();
}

// Points a standard descriptor at a file for the life of the object.
class StandardStreamRedirect {
 public:
  StandardStreamRedirect(int descriptor, const std::string& path, int flags)
      : descriptor_(descriptor) {
    // Buffered stdio output is written out first so that it reaches the old target, not the new
    // one.
    std::fflush(stdout);
    // Keeps a copy of the original descriptor so that the destructor can put it back.
    saved_ = dup(descriptor);
    int target = open(path.c_str(), flags, 0600);
    // After dup2 the standard descriptor refers to the file, so the separate target descriptor is
    // no longer needed.
    dup2(target, descriptor);
    close(target);
    // Clears any end-of-file or error flag that stdin carries from earlier reads, so reading
    // through the new descriptor starts fresh.
    clearerr(stdin);
  }
  ~StandardStreamRedirect() {
    // Sends output meant for the file there before the descriptor goes back to the original.
    std::fflush(stdout);
    dup2(saved_, descriptor_);
    close(saved_);
    clearerr(stdin);
  }

 private:
  int descriptor_;
  int saved_;
};

// Console writes and printf calls appear in call order; a TextFile assigned the empty name and
// opened by Rewrite writes to standard output, and closing it or the console does not stop later
// output, as e and f show.
TEST_F(TextFileTest, ConsoleOutputKeepsOrderWithPrintf) {
  const std::string captured = PathOf("stdout.txt");
  {
    StandardStreamRedirect redirect(STDOUT_FILENO, captured, O_WRONLY | O_CREAT | O_TRUNC);
    TextFile& console = TextFile::ConsoleOutput();
    console.WriteText("a");
    std::printf("b");
    console.WriteText("c");
    console.WriteLineEnd();
    TextFile to_standard_output;
    to_standard_output.Assign("");
    ASSERT_EQ(to_standard_output.Rewrite(), kIoOk);
    to_standard_output.WriteText("d");
    EXPECT_EQ(to_standard_output.Close(), kIoOk);
    std::printf("e");  // closing a file on standard output leaves it usable
    EXPECT_EQ(console.Close(), kIoOk);
    console.WriteText("f");  // the console stays open
  }
  EXPECT_EQ(ReadWholeFile(captured), "abc\ndef");
  EXPECT_EQ(PendingIoResult(), kIoOk);
}

// Writing to the console input leaves kIoNotOpenForOutput pending, and while it is set console
// output is dropped like any other transfer.
TEST_F(TextFileTest, PendingErrorSilencesTheConsole) {
  const std::string captured = PathOf("stdout.txt");
  {
    StandardStreamRedirect redirect(STDOUT_FILENO, captured, O_WRONLY | O_CREAT | O_TRUNC);
    TextFile::ConsoleInput().WriteText("to input");
    EXPECT_EQ(PendingIoResult(), kIoNotOpenForOutput);
    TextFile::ConsoleOutput().WriteText("dropped");
    ClearPendingIoResult();
    TextFile::ConsoleOutput().WriteText("shown");
  }
  EXPECT_EQ(ReadWholeFile(captured), "shown");
}

// The redirects last until the test ends, so every read below uses the files; the console input
// and a TextFile assigned the empty name share standard input, so the second reader goes on where
// the first stopped.
TEST_F(TextFileTest, ConsoleReadsStandardInputAfterShowingThePrompt) {
  const std::string captured = PathOf("stdout.txt");
  WriteWholeFile(PathOf("stdin.txt"), "  25 name\nsecond line\n");
  StandardStreamRedirect output(STDOUT_FILENO, captured, O_WRONLY | O_CREAT | O_TRUNC);
  StandardStreamRedirect input(STDIN_FILENO, PathOf("stdin.txt"), O_RDONLY);
  TextFile& console = TextFile::ConsoleInput();
  TextFile::ConsoleOutput().WriteText("Number? ");
  EXPECT_EQ(console.ReadInteger(), 25);
  EXPECT_EQ(ReadWholeFile(captured), "Number? ") << "the prompt is out before the read";
  EXPECT_EQ(console.ReadLineRest(), " name");
  console.SkipLine();

  TextFile from_standard_input;
  from_standard_input.Assign("");
  ASSERT_EQ(from_standard_input.Reset(), kIoOk);
  EXPECT_EQ(from_standard_input.ReadLineRest(), "second line");
  from_standard_input.SkipLine();
  EXPECT_TRUE(from_standard_input.Eof());
  EXPECT_EQ(from_standard_input.Close(), kIoOk);
  // Both read the same standard input, which the second reader has used up.
  EXPECT_TRUE(console.Eof());
  // Console output cannot be read; the code stays pending until TearDown clears it.
  TextFile::ConsoleOutput().ReadChar();
  EXPECT_EQ(PendingIoResult(), kIoNotOpenForInput);
}

}  // namespace
}  // namespace vortan
