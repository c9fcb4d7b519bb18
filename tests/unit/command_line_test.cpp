// The command line with its long options and option files. The old short options and the
// usage screen are covered end to end by tests/scripts/cli.
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vortan {
namespace {

namespace fs = std::filesystem;
using Outcome = CommandLine::Outcome;

// Each test gets its own temporary directory for option files, and the directory is deleted when
// the test ends.
class CommandLineTest : public testing::Test {
 protected:
  // mkdtemp overwrites the trailing XXXXXX inside the buffer, so the pattern string becomes the
  // directory's path. A null return fails the test before dir_ is set.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "command_line_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // remove_all deletes the directory together with every option file written into it during the
  // test.
  void TearDown() override { fs::remove_all(dir_); }

  // Writes an option file and returns the parameter that names it.
  std::string OptionFile(const std::string& text) {
    // The counter gives the files in one test distinct names (opts1, opts2 and so on), so a later
    // file never overwrites an earlier one that a case still names.
    const fs::path path = dir_ / ("opts" + std::to_string(++files_));
    // The unnamed stream is flushed and closed at the end of this statement, so the file is
    // complete before its name is returned. Binary mode writes "\r\n" line ends exactly as given.
    std::ofstream(path, std::ios::binary) << text;
    // The leading "@" is what makes ReadCommandLine read the parameter as an option file instead
    // of a script name.
    return "@" + path.string();
  }

  fs::path dir_;
  int files_ = 0;
};

// Every case names the script "s" and must run "s.anx", so the ".anx" ending is always added. Each
// case states only the RunOptions it expects.
TEST_F(CommandLineTest, LongOptionsSetUpTheRun) {
  struct Case {
    std::vector<std::string> parameters;
    RunOptions expected;
  };
  // Starts from default RunOptions and applies one change, so each expected value differs from the
  // defaults only where the case says.
  const auto with = [](auto change) {
    RunOptions options;
    change(options);
    return options;
  };
  // Both the "--opt value" and "--opt=value" forms are covered. An upper-case X is accepted in a
  // size, and 32767 is the largest height. "0030" is read as 30. A bare "--sandbox" after
  // "--sandbox=box" leaves the directory at its default.
  const Case cases[] = {
      {{"s"}, RunOptions{}},
      {{"--headless", "s"}, with([](RunOptions& o) { o.graphics.device = DeviceChoice::kOffscreen; })},
      {{"s", "--window"}, with([](RunOptions& o) { o.graphics.device = DeviceChoice::kWindow; })},
      {{"--window", "--headless", "s"},  // the last one counts
       with([](RunOptions& o) { o.graphics.device = DeviceChoice::kOffscreen; })},
      {{"--size", "320x240", "s"}, with([](RunOptions& o) {
         o.graphics.width = 320;
         o.graphics.height = 240;
       })},
      {{"--size=1X32767", "s"}, with([](RunOptions& o) {
         o.graphics.width = 1;
         o.graphics.height = 32767;
       })},
      {{"--scale=16", "s"}, with([](RunOptions& o) { o.graphics.scale = 16; })},
      // Given, the pace holds off-screen too.
      {{"--fps", "0", "s"}, with([](RunOptions& o) {
         o.graphics.fps = 0;
         o.graphics.paceOffscreen = true;
       })},
      {{"--fps=0030", "s"}, with([](RunOptions& o) {
         o.graphics.fps = 30;
         o.graphics.paceOffscreen = true;
       })},
      {{"--snapshot", "a=b.png", "--record=c.gif", "s"}, with([](RunOptions& o) {
         o.snapshotFile = "a=b.png";
         o.recordFile = "c.gif";
       })},
      // A value is taken from the next parameter whatever it looks like.
      {{"--snapshot", "--size", "s"}, with([](RunOptions& o) { o.snapshotFile = "--size"; })},
      {{"s", "--no-wait"}, with([](RunOptions& o) { o.waitForKey = false; })},
      // Without "=" the sandbox takes no value, so the next parameter stays the script's name.
      {{"--sandbox", "s"}, with([](RunOptions& o) { o.sandbox = true; })},
      {{"--sandbox=my box", "s"}, with([](RunOptions& o) {
         o.sandbox = true;
         o.sandboxDirectory = "my box";
       })},
      {{"s", "--sandbox=box", "--sandbox"}, with([](RunOptions& o) { o.sandbox = true; })},
  };
  // Fields are compared one at a time, with graphics compared as a whole, so a failure names the
  // field that differs.
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.parameters);
    const std::string shown = testing::PrintToString(c.parameters);
    // ASSERT_EQ returns from the whole test at the first wrong outcome, because the option fields
    // of a run that did not happen are not worth comparing.
    ASSERT_EQ(line.outcome, Outcome::kRunScript) << shown;
    EXPECT_EQ(line.fileName, "s.anx") << shown;
    EXPECT_EQ(line.options.graphics, c.expected.graphics) << shown;
    EXPECT_EQ(line.options.snapshotFile, c.expected.snapshotFile) << shown;
    EXPECT_EQ(line.options.recordFile, c.expected.recordFile) << shown;
    EXPECT_EQ(line.options.waitForKey, c.expected.waitForKey) << shown;
    EXPECT_EQ(line.options.sandbox, c.expected.sandbox) << shown;
    EXPECT_EQ(line.options.sandboxDirectory, c.expected.sandboxDirectory) << shown;
  }
}

// Covers case-sensitive names ("--HELP"), values given to options that take none, empty values,
// fps outside 0 to 1000 or with a sign, a point, a space or overflowing digits, sizes with a zero,
// above 32767 or with a missing or extra part, and scale outside 1 to 16.
TEST_F(CommandLineTest, UnknownOptionsAndBadValuesAreParameterErrors) {
  const std::vector<std::string> wrong = {
      "--bogus",       "--=3",          "--HELP",        "--help=yes",
      "--no-wait=1",   "--headless=",   "--fps=",        "--fps=-1",      "--fps=+5",
      "--fps=3.5",     "--fps=1001",    "--fps= 5",      "--fps=99999999999999999999",
      "--size=640",    "--size=0x10",   "--size=10x0",   "--size=32768x10", "--size=x",
      "--size=640x480x2", "--size=-640x480", "--scale=0",  "--scale=17",    "--snapshot=",
      "--record=",     "---help",       "--sandbox=",
  };
  // Each option is tried both before and after the script name, so where an option stands does not
  // change the verdict.
  for (const std::string& option : wrong) {
    EXPECT_EQ(ReadCommandLine({option, "s"}).outcome, Outcome::kParameterError) << option;
    EXPECT_EQ(ReadCommandLine({"s", option}).outcome, Outcome::kParameterError) << option;
  }
  // These options need a value. Given last, with nothing after them, each is an error and not an
  // option with an empty value.
  for (const char* needsValue : {"--fps", "--size", "--scale", "--snapshot", "--record"}) {
    EXPECT_EQ(ReadCommandLine({"s", needsValue}).outcome, Outcome::kParameterError) << needsValue;
  }
}

// For "--sise=3" the complaint names only the text before "=". An option file gives the same
// complaint as the command line. A short option draws a hint toward the long form.
TEST_F(CommandLineTest, InvalidOptionsSayWhatWasWrong) {
  const struct {
    std::vector<std::string> parameters;
    const char* complaint;
  } cases[] = {
      {{"--size", "100", "s"}, "--size: expected WIDTHxHEIGHT, got '100'"},
      {{"s", "--sise"}, "unknown option --sise"},
      {{"s", "--sise=3"}, "unknown option --sise"},
      {{"--fps=1001", "s"}, "--fps: expected a whole number from 0 to 1000, got '1001'"},
      {{"--scale=0", "s"}, "--scale: expected a whole number from 1 to 16, got '0'"},
      {{"s", "--snapshot"}, "--snapshot: expected a file name"},
      {{"--no-wait=1", "s"}, "--no-wait: takes no value"},
      {{"--sandbox=", "s"}, "--sandbox: expected a directory, got ''"},
      {{OptionFile("--size 12\n"), "s"}, "--size: expected WIDTHxHEIGHT, got '12'"},
      {{"-x", "s"}, "'-x' is not an option: options are long, such as --version (--help lists them)"},
  };
  for (const auto& c : cases) {
    const CommandLine line = ReadCommandLine(c.parameters);
    const std::string shown = testing::PrintToString(c.parameters);
    EXPECT_EQ(line.outcome, Outcome::kParameterError) << shown;
    EXPECT_EQ(line.complaint, c.complaint) << shown;
  }
}

// "/h" and "/H" both ask for usage and "/x" is an error. Other absolute paths are script names
// that need not exist, and ".anx" is added only when it is missing. After the first "--" the next
// parameter is a name whatever it looks like. A lone "--" leaves no name, which gives usage.
TEST_F(CommandLineTest, AbsolutePathsAndDoubleDashNameTheScript) {
  const struct {
    std::vector<std::string> parameters;
    Outcome outcome;
    std::string fileName;
  } cases[] = {
      {{"/h"}, Outcome::kUsage, ""},
      {{"/x", "s"}, Outcome::kParameterError, ""},
      {{"/H"}, Outcome::kUsage, ""},
      {{"/dir/demo"}, Outcome::kRunScript, "/dir/demo.anx"},  // need not exist
      {{"/x/"}, Outcome::kRunScript, "/x/.anx"},
      {{"--no-wait", "/tmp/a.anx"}, Outcome::kRunScript, "/tmp/a.anx"},
      {{"--", "-x"}, Outcome::kRunScript, "-x.anx"},
      {{"--", "/h"}, Outcome::kRunScript, "/h.anx"},
      {{"--", "@opts"}, Outcome::kRunScript, "@opts.anx"},
      {{"--", "--help"}, Outcome::kRunScript, "--help.anx"},
      {{"--", "--"}, Outcome::kRunScript, "--.anx"},  // only the first one ends the options
      {{"s", "--", "-h"}, Outcome::kUsage, ""},       // still a second file name
      {{"--"}, Outcome::kUsage, ""},
  };
  for (const auto& c : cases) {
    const CommandLine line = ReadCommandLine(c.parameters);
    const std::string shown = testing::PrintToString(c.parameters);
    EXPECT_EQ(line.outcome, c.outcome) << shown;
    EXPECT_EQ(line.fileName, c.fileName) << shown;
  }
  // An option file still takes its "/" lines as options.
  EXPECT_EQ(ReadCommandLine({OptionFile("/dir/demo\n"), "s"}).outcome,
            Outcome::kParameterError);
}

// The first parameter that decides the outcome wins. "--help" before "-x" gives help, and "-x"
// first gives an error. A third parameter after two names gives usage even when it is "--help".
TEST_F(CommandLineTest, ParametersAreStillHandledInOrder) {
  const struct {
    std::vector<std::string> parameters;
    Outcome outcome;
  } cases[] = {
      {{"--help", "-x"}, Outcome::kHelp},
      {{"-x", "--help"}, Outcome::kParameterError},
      {{"--bogus", "--help"}, Outcome::kParameterError},
      {{"s", "t", "--help"}, Outcome::kUsage},
      {{"--version", "s", "t"}, Outcome::kVersion},
      {{"--fps", "10", "-h", "s"}, Outcome::kUsage},
      {{"--headless"}, Outcome::kUsage},  // still no file name
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCommandLine(c.parameters).outcome, c.outcome)
        << testing::PrintToString(c.parameters);
  }
}

// Shows "\r\n" line ends, spaces between an option and its value, trimmed trailing spaces and an
// inner space kept in "my shot.png". The "\n\n" ending adds an empty line.
TEST_F(CommandLineTest, OptionFileLinesMayBeLongOptionsWithTheirValue) {
  const CommandLine line = ReadCommandLine(
      {OptionFile("--size 320x240\r\n--fps=30\n--snapshot   my shot.png  \n\n"), "s"});
  // The empty last line is an option of its own, and not a valid one.
  EXPECT_EQ(line.outcome, Outcome::kParameterError);

  const CommandLine good =
      ReadCommandLine({OptionFile("--size 320x240\r\n--fps=30\n--snapshot   my shot.png  \n"), "s"});
  ASSERT_EQ(good.outcome, Outcome::kRunScript);
  EXPECT_EQ(good.options.graphics.width, 320);
  EXPECT_EQ(good.options.graphics.height, 240);
  EXPECT_EQ(good.options.graphics.fps, 30);
  EXPECT_EQ(good.options.snapshotFile, "my shot.png");

  // Each text is an option file followed by "s", and the entry gives the outcome the whole line
  // must reach.
  const struct {
    const char* text;
    Outcome outcome;
  } endings[] = {
      {"--headless\n-h\n", Outcome::kUsage},       // long options first, then a short one
      {"--fps\n30\n", Outcome::kParameterError},   // the value belongs on the option's line
      {"--help\n", Outcome::kHelp},
      {"--version", Outcome::kVersion},            // a last line without a line end
      {"s.anx\n", Outcome::kParameterError},       // every line is an option
      {"xh\n", Outcome::kUsage},                   // a short option may begin with anything
  };
  for (const auto& e : endings) {
    EXPECT_EQ(ReadCommandLine({OptionFile(e.text), "s"}).outcome, e.outcome) << e.text;
  }
}

// In a file the rest of the line, trimmed, is the sandbox folder. On the command line a bare
// "--sandbox" takes no value.
TEST_F(CommandLineTest, AnOptionFileGivesTheSandboxItsFolderOnTheSameLine) {
  const CommandLine line = ReadCommandLine({OptionFile("--sandbox  my box \n"), "s"});
  ASSERT_EQ(line.outcome, Outcome::kRunScript);
  EXPECT_TRUE(line.options.sandbox);
  EXPECT_EQ(line.options.sandboxDirectory, "my box");

  // A bare "--sandbox" line still turns the sandbox on and leaves the folder empty.
  const CommandLine bare = ReadCommandLine({OptionFile("--sandbox\n"), "s"});
  ASSERT_EQ(bare.outcome, Outcome::kRunScript);
  EXPECT_TRUE(bare.options.sandbox);
  EXPECT_EQ(bare.options.sandboxDirectory, "");
}

// The expected 200x100 window shows that the prescan does not read the option file's 50x50, and
// passes over "-x" and "--size=bad" without stopping.
TEST_F(CommandLineTest, PrescanFindsTheGraphicsSettingsOnTheCommandLineOnly) {
  GraphicsSettings expected;
  expected.width = 200;
  expected.height = 100;
  expected.device = DeviceChoice::kWindow;
  const std::vector<std::string> parameters = {
      OptionFile("--size 50x50\n"), "-x", "--size=bad", "--size", "200x100", "--window", "s"};
  EXPECT_EQ(PrescanGraphicsSettings(parameters), expected);

  // Nothing after "--" is an option.
  EXPECT_EQ(PrescanGraphicsSettings({"--", "--window", "s"}), GraphicsSettings{});

  // A value that follows its option is not read as an option itself.
  EXPECT_EQ(PrescanGraphicsSettings({"--snapshot", "--window", "s"}), GraphicsSettings{});
}

}  // namespace
}  // namespace vortan
