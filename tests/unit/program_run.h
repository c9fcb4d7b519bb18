// The whole program run in-process, in a folder of its own and without a display.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"

namespace vortan::test {

struct RunResult {
  int code;
  std::string out;
  std::string err;
};

// Each test gets a fresh temporary folder as its working directory; the display variables
// are unset while it runs, so that the program draws off-screen.
class ProgramRunTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vortan_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
      const char* value = std::getenv(name);
      if (value != nullptr) savedEnvironment_.emplace_back(name, value);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : savedEnvironment_) setenv(name.c_str(), value.c_str(), 1);
    std::filesystem::current_path(previousDir_);
    std::filesystem::remove_all(dir_);
  }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(PathOf(name), std::ios::binary) << text;
  }

  // Runs the program with these arguments (the program name is added) and captures its
  // standard output and standard error.
  static RunResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "vortan");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = RunProgram(static_cast<int>(args.size()), argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
  }

  std::filesystem::path dir_;

 private:
  std::filesystem::path previousDir_;
  std::vector<std::pair<std::string, std::string>> savedEnvironment_;
};

}  // namespace vortan::test
