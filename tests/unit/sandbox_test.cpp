/*
 * Tests Sandbox, which keeps a script's file operations inside one root directory, once for each
 * BeneathMethod. The kernel method is skipped when openat2 is missing. Each test builds a base
 * folder holding the root and an "outside" folder, with links inside the root that lead inward and
 * outward, and moves the process to the base before opening the sandbox. Run performs one action
 * and sorts it into done, failed (an errno with nothing on standard error) or refused (EACCES with
 * exactly one report line naming the operand and the root). The sandbox keeps a current directory
 * of its own, which relative names start from, while the process's directory stays put.
 */
#include "base/sandbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "whole_file.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;


// Every file and folder under a directory with its content, to show that refused operations
// changed nothing there.
std::string Snapshot(const fs::path& directory) {
  // Relative paths, plus the content of regular files, make the listing comparable before and
  // after. A change to any name or byte under the folder changes the string.
  std::string listing;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    listing += entry.path().lexically_relative(directory).string();
    if (entry.is_regular_file()) listing += "=" + ReadWholeFile(entry.path());
    listing += "\n";
  }
  return listing;
}

enum class Action { kRead, kWrite, kChangeDirectory, kMakeDirectory, kRemoveDirectory };

// What an operation comes to: done, an ordinary failure of the system, or refused (with one
// line on standard error).
enum class Outcome { kDone, kFailed, kRefused };

// The "?" after the switch is returned only for a value outside the enumerators.
const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDone:
      return "done";
    case Outcome::kFailed:
      return "failed";
    case Outcome::kRefused:
      return "refused";
  }
  return "?";
}

// The test's directories: base/root is the sandbox; base/outside must never be touched.
//   root/file.txt, root/sub/deeper/, root/sub/inner.txt
//   root/out_dir -> ../outside            root/out_file -> ../outside/secret.txt
//   root/out_abs -> /.../outside          root/out_new -> ../outside/new.txt (dangling)
//   root/in_dir -> sub                    root/in_file -> file.txt
//   outside/secret.txt, outside/victim/
class SandboxTest : public ::testing::TestWithParam<BeneathMethod> {
 protected:
  void SetUp() override {
    // The probe is an O_PATH descriptor on "/" and is closed right away. If the skip happens,
    // base_ stays empty and TearDown returns early.
    if (GetParam() == BeneathMethod::kKernel) {
      const int probe = open("/", O_PATH | O_DIRECTORY);
      const bool available = KernelResolvesBeneath(probe);
      close(probe);
      if (!available) GTEST_SKIP() << "the kernel offers no openat2 here";
    }
    saved_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "vortan-sandbox-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // canonical removes any links in the temporary folder's path. The root's path must be resolved
    // because CurrentDirectory and the refusal text are compared with root_.string().
    base_ = fs::canonical(pattern);
    root_ = base_ / "root";
    outside_ = base_ / "outside";
    fs::create_directories(root_ / "sub" / "deeper");
    fs::create_directories(outside_ / "victim");
    WriteWholeFile(root_ / "file.txt", "inside");
    WriteWholeFile(root_ / "sub" / "inner.txt", "inner");
    WriteWholeFile(outside_ / "secret.txt", "secret");
    // The relative targets resolve from root, so "../outside" leaves the sandbox. out_abs leaves
    // it by an absolute path instead.
    fs::create_directory_symlink("../outside", root_ / "out_dir");
    fs::create_symlink("../outside/secret.txt", root_ / "out_file");
    fs::create_directory_symlink(outside_, root_ / "out_abs");
    fs::create_symlink("../outside/new.txt", root_ / "out_new");
    fs::create_directory_symlink("sub", root_ / "in_dir");
    fs::create_symlink("file.txt", root_ / "in_file");
    // The process starts outside the root, so the sandbox must start the script at the root
    // itself.
    fs::current_path(base_);  // outside the root: the script starts at the root
    OpenSandbox();
  }

  void TearDown() override {
    if (base_.empty()) return;
    fs::current_path(saved_);
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  void OpenSandbox() {
    // error starts at -1, so the later check for 0 shows that Open wrote it.
    int error = -1;
    sandbox_ = Sandbox::Open(root_.string(), error, GetParam());
    ASSERT_NE(sandbox_, nullptr) << std::strerror(error);
    EXPECT_EQ(error, 0);
  }

  // Runs the action and classifies it; a refusal must give EACCES and exactly one line on
  // standard error, and nothing else may write there.
  Outcome Run(Action action, const std::string& name) {
    ::testing::internal::CaptureStderr();
    const int error = Perform(action, name);
    const std::string diagnostics = ::testing::internal::GetCapturedStderr();
    if (error == 0) {
      EXPECT_EQ(diagnostics, "");
      return Outcome::kDone;
    }
    const std::string line = "vortan: sandbox: refused ";
    // An error with no report counts as an ordinary system failure, such as ENOENT for a missing
    // name.
    if (diagnostics.empty()) return Outcome::kFailed;
    EXPECT_EQ(error, EACCES) << name;
    // rfind(line, 0) == 0 holds only when the report begins with the prefix.
    EXPECT_EQ(diagnostics.rfind(line, 0), 0u) << diagnostics;
    EXPECT_NE(diagnostics.find("'" + name + "'"), std::string::npos) << diagnostics;
    EXPECT_NE(diagnostics.find(root_.string()), std::string::npos) << diagnostics;
    // The only newline is the last character, so the report is exactly one line.
    EXPECT_EQ(diagnostics.find('\n'), diagnostics.size() - 1) << diagnostics;
    return Outcome::kRefused;
  }

  int Perform(Action action, const std::string& name) {
    switch (action) {
      case Action::kRead:
        return OpenAndClose(name, "r", SandboxOperation::kReset);
      case Action::kWrite:
        return OpenAndClose(name, "w", SandboxOperation::kRewrite);
      case Action::kChangeDirectory:
        return sandbox_->ChangeDirectory(name);
      case Action::kMakeDirectory:
        return sandbox_->MakeDirectory(name);
      case Action::kRemoveDirectory:
        return sandbox_->RemoveDirectory(name);
    }
    // Returned only for an Action value outside the enumerators.
    return EINVAL;
  }

  int OpenAndClose(const std::string& name, const char* mode, SandboxOperation operation) {
    // errno is cleared so a stale value is not reported. A null result that sets no errno becomes
    // EIO.
    errno = 0;
    std::FILE* file = sandbox_->OpenFile(name, mode, operation);
    if (file == nullptr) return errno != 0 ? errno : EIO;
    std::fclose(file);
    return 0;
  }

  fs::path saved_;
  fs::path base_;
  fs::path root_;
  fs::path outside_;
  std::unique_ptr<Sandbox> sandbox_;
};

struct Case {
  Action action;
  // The base path exists only at run time, so "@" is replaced in the test before the case runs.
  std::string name;  // "@" at the start stands for the test's base directory
  Outcome kernel;    // with openat2: links that stay inside are followed
  Outcome walk;      // walking component by component: no link is followed
};

TEST_P(SandboxTest, EachNameIsDoneFailedOrRefusedAsItLeadsInsideOrOut) {
  using enum Action;
  using enum Outcome;
  // Missing names, a trailing slash after a file, and the empty name fail without a report. The
  // walk refuses even links that stay inside. out_new would create its file outside. out_dir is a
  // link, so rmdir of it fails and is not refused. "sub" cannot be removed while it still holds
  // deeper and inner.txt.
  const std::vector<Case> cases = {
      {kRead, "file.txt", kDone, kDone},
      {kRead, "sub/../file.txt", kDone, kDone},
      {kRead, "./sub/inner.txt", kDone, kDone},
      {kRead, "missing.txt", kFailed, kFailed},
      {kRead, "file.txt/", kFailed, kFailed},
      {kRead, "", kFailed, kFailed},
      {kRead, "../outside/secret.txt", kRefused, kRefused},
      {kRead, "sub/../../outside/secret.txt", kRefused, kRefused},
      {kRead, "@/outside/secret.txt", kRefused, kRefused},
      {kRead, "@/root/file.txt", kRefused, kRefused},  // absolute, even inside
      {kRead, "out_file", kRefused, kRefused},
      {kRead, "out_dir/secret.txt", kRefused, kRefused},
      {kRead, "out_abs/secret.txt", kRefused, kRefused},
      {kRead, "in_file", kDone, kRefused},
      {kRead, "in_dir/inner.txt", kDone, kRefused},
      {kWrite, "sub/written.txt", kDone, kDone},
      {kWrite, "out_new", kRefused, kRefused},  // a dangling link would create outside
      {kWrite, "out_file", kRefused, kRefused},
      {kWrite, "out_dir/new.txt", kRefused, kRefused},
      {kWrite, "../new.txt", kRefused, kRefused},
      {kChangeDirectory, "..", kRefused, kRefused},
      {kChangeDirectory, "out_dir", kRefused, kRefused},
      {kChangeDirectory, "out_abs", kRefused, kRefused},
      {kChangeDirectory, "@/outside", kRefused, kRefused},
      {kChangeDirectory, "missing", kFailed, kFailed},
      {kChangeDirectory, "file.txt", kFailed, kFailed},
      {kChangeDirectory, "", kFailed, kFailed},
      {kMakeDirectory, "../made", kRefused, kRefused},
      {kMakeDirectory, "../../x", kRefused, kRefused},
      {kMakeDirectory, "out_dir/made", kRefused, kRefused},
      {kMakeDirectory, "@/outside/made", kRefused, kRefused},
      {kMakeDirectory, "..", kRefused, kRefused},
      {kMakeDirectory, "sub", kFailed, kFailed},  // exists already
      {kMakeDirectory, "missing/made", kFailed, kFailed},
      {kMakeDirectory, "sub/made/", kDone, kDone},
      {kRemoveDirectory, "../outside/victim", kRefused, kRefused},
      {kRemoveDirectory, "out_dir/victim", kRefused, kRefused},
      {kRemoveDirectory, "@/outside/victim", kRefused, kRefused},
      {kRemoveDirectory, "out_dir", kFailed, kFailed},  // the link itself is no directory
      {kRemoveDirectory, "sub", kFailed, kFailed},      // not empty
      {kRemoveDirectory, "sub/deeper", kDone, kDone},
  };
  const std::string outsideBefore = Snapshot(outside_);
  const bool kernel = GetParam() == BeneathMethod::kKernel;
  for (const Case& c : cases) {
    std::string name = c.name;
    // "@/outside" becomes an absolute path into the outside folder.
    if (name.starts_with("@")) name = base_.string() + name.substr(1);
    const Outcome expected = kernel ? c.kernel : c.walk;
    const Outcome got = Run(c.action, name);
    EXPECT_EQ(got, expected) << "'" << name << "': " << OutcomeName(got) << ", expected "
                             << OutcomeName(expected);
    // Only chdir moves the current directory, and none of these may move it for good.
    ASSERT_EQ(sandbox_->CurrentDirectory(), root_.string()) << name;
  }
  // Every refusal left the outside folder byte for byte as it was. The done cases made and removed
  // only what lies inside the root.
  EXPECT_EQ(Snapshot(outside_), outsideBefore);
  EXPECT_TRUE(fs::exists(root_ / "sub" / "written.txt"));
  EXPECT_TRUE(fs::is_directory(root_ / "sub" / "made"));
  EXPECT_FALSE(fs::exists(root_ / "sub" / "deeper"));
  EXPECT_FALSE(fs::exists(base_ / "made"));
  EXPECT_FALSE(fs::exists(base_.parent_path() / "x"));
}

TEST_P(SandboxTest, RelativeNamesAreTakenFromTheScriptsCurrentDirectory) {
  ASSERT_EQ(Run(Action::kChangeDirectory, "sub"), Outcome::kDone);
  EXPECT_EQ(sandbox_->CurrentDirectory(), (root_ / "sub").string());
  // ChangeDirectory moved only the sandbox's own directory. The process is still in base_.
  EXPECT_EQ(fs::current_path(), base_);  // the process stays where it was

  EXPECT_EQ(Run(Action::kWrite, "here.txt"), Outcome::kDone);
  EXPECT_TRUE(fs::exists(root_ / "sub" / "here.txt"));
  EXPECT_EQ(Run(Action::kRead, "../file.txt"), Outcome::kDone);  // ".." inside is fine
  EXPECT_EQ(Run(Action::kRead, "../../outside/secret.txt"), Outcome::kRefused);
  EXPECT_TRUE(sandbox_->IsDirectory("deeper"));
  EXPECT_FALSE(sandbox_->IsDirectory("inner.txt"));

  ASSERT_EQ(Run(Action::kChangeDirectory, "deeper"), Outcome::kDone);
  // From sub/deeper, "../../.." would leave the root, so the refusal must keep the current
  // directory where it was.
  EXPECT_EQ(Run(Action::kChangeDirectory, "../../.."), Outcome::kRefused);
  EXPECT_EQ(sandbox_->CurrentDirectory(), (root_ / "sub" / "deeper").string());
  EXPECT_EQ(Run(Action::kMakeDirectory, "../../made"), Outcome::kDone);
  EXPECT_TRUE(fs::is_directory(root_ / "made"));
  EXPECT_EQ(Run(Action::kRemoveDirectory, "../../made"), Outcome::kDone);
  EXPECT_FALSE(fs::exists(root_ / "made"));

  ASSERT_EQ(Run(Action::kChangeDirectory, "../.."), Outcome::kDone);
  EXPECT_EQ(sandbox_->CurrentDirectory(), root_.string());
  EXPECT_EQ(Run(Action::kChangeDirectory, ".."), Outcome::kRefused);
  EXPECT_EQ(sandbox_->CurrentDirectory(), root_.string());

  ASSERT_EQ(Run(Action::kChangeDirectory, "sub/deeper"), Outcome::kDone);
  // This removes the directory the script is standing in. The empty string follows.
  ASSERT_EQ(Run(Action::kRemoveDirectory, "../deeper"), Outcome::kDone);
  EXPECT_EQ(sandbox_->CurrentDirectory(), "");  // as getcwd has it for a removed directory
}

TEST_P(SandboxTest, ADirectoryEnteredThroughALinkInsideIsWhereTheLinkLeads) {
  if (GetParam() == BeneathMethod::kWalk) {  // the walk follows no link at all
    EXPECT_EQ(Run(Action::kChangeDirectory, "in_dir"), Outcome::kRefused);
    EXPECT_EQ(sandbox_->CurrentDirectory(), root_.string());
    return;
  }
  // The kernel method follows the inward link, and the current directory becomes the resolved
  // root/sub, not root/in_dir.
  ASSERT_EQ(Run(Action::kChangeDirectory, "in_dir"), Outcome::kDone);
  EXPECT_EQ(sandbox_->CurrentDirectory(), (root_ / "sub").string());
  EXPECT_EQ(Run(Action::kRead, "inner.txt"), Outcome::kDone);
  ASSERT_EQ(Run(Action::kChangeDirectory, ".."), Outcome::kDone);
  EXPECT_EQ(sandbox_->CurrentDirectory(), root_.string());
}

TEST_P(SandboxTest, ARefusedNameIsReportedOnOneLineWhateverItHolds) {
  ::testing::internal::CaptureStderr();
  // The newline and tab are printed as \x0a and \x09. A name holding control characters therefore
  // still gives one report line.
  EXPECT_EQ(sandbox_->ChangeDirectory("../x\nvortan: fine\t"), EACCES);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vortan: sandbox: refused chdir of '../x\\x0avortan: fine\\x09': outside " +
                root_.string() + "\n");
}

TEST_P(SandboxTest, TheScriptStartsWhereTheProcessIsWhenThatIsInside) {
  // Open takes the process's directory when it lies inside the root. sandbox_ is replaced by each
  // new Open.
  fs::current_path(root_ / "sub");
  OpenSandbox();
  EXPECT_EQ(sandbox_->CurrentDirectory(), (root_ / "sub").string());
  EXPECT_EQ(Run(Action::kRead, "inner.txt"), Outcome::kDone);

  fs::current_path(outside_);
  OpenSandbox();
  EXPECT_EQ(sandbox_->CurrentDirectory(), root_.string());
  // The process stands outside, so the script starts at the root. There secret.txt does not exist:
  // an ordinary failure, not a refusal.
  EXPECT_EQ(Run(Action::kRead, "secret.txt"), Outcome::kFailed);  // looked for inside
}

TEST_P(SandboxTest, FilesOpenWithTheModeAsked) {
  // The file opens with the mode given, whatever the operation's label. "r+" then requires the
  // file to exist.
  std::FILE* file = sandbox_->OpenFile("sub/inner.txt", "r+", SandboxOperation::kAppend);
  ASSERT_NE(file, nullptr);
  std::fseek(file, 0, SEEK_END);
  std::fputs("+more", file);
  std::fclose(file);
  EXPECT_EQ(ReadWholeFile(root_ / "sub" / "inner.txt"), "inner+more");

  file = sandbox_->OpenFile("file.txt", "w", SandboxOperation::kRewrite);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(ReadWholeFile(root_ / "file.txt"), "");  // truncated

  EXPECT_EQ(sandbox_->OpenFile("absent.txt", "r+", SandboxOperation::kAppend), nullptr);
  EXPECT_EQ(errno, ENOENT);  // appending needs an existing file, as without a sandbox
}

// A name inside the root may stand for a FIFO (an open would wait for its other end) or,
// in a tree unpacked by root, for a device: neither is opened, whichever way it is reached.
TEST_P(SandboxTest, OnlyRegularFilesAreOpened) {
  // Devices can be made only with root's rights, so the device cases are added only then.
  // Directories are an ordinary failure for reading and writing, and still work for chdir.
  ASSERT_EQ(mkfifo((root_ / "pipe").c_str(), 0666), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(mknod((root_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  struct Case {
    Action action;
    std::string name;
    Outcome outcome;
  };
  std::vector<Case> cases = {
      {Action::kRead, "pipe", Outcome::kRefused},
      {Action::kWrite, "pipe", Outcome::kRefused},
      {Action::kRead, "sub/../pipe", Outcome::kRefused},
      {Action::kRead, "sub", Outcome::kFailed},  // a directory: an ordinary failure
      {Action::kWrite, "sub", Outcome::kFailed},
      {Action::kRead, "file.txt", Outcome::kDone},
  };
  if (root) {
    cases.push_back({Action::kRead, "null", Outcome::kRefused});
    cases.push_back({Action::kWrite, "null", Outcome::kRefused});
  }
  cases.push_back({Action::kChangeDirectory, "sub", Outcome::kDone});  // where one is meant
  ::testing::internal::CaptureStderr();
  // The direct OpenFile call checks the report text for a FIFO: the operation's name, the quoted
  // operand, and the root.
  errno = 0;
  EXPECT_EQ(sandbox_->OpenFile("pipe", "r+", SandboxOperation::kAppend), nullptr);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vortan: sandbox: refused append of 'pipe': not a regular file inside " +
                root_.string() + "\n");
  for (const Case& c : cases) EXPECT_EQ(Run(c.action, c.name), c.outcome) << c.name;
}

TEST(SandboxOpen, ARootThatIsNoDirectoryIsAnError) {
  int error = 0;
  // The default method is used here. A missing root gives ENOENT, and a regular file as root gives
  // ENOTDIR.
  EXPECT_EQ(Sandbox::Open("/nonexistent-vortan-directory", error), nullptr);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(Sandbox::Open("/proc/self/status", error), nullptr);
  EXPECT_EQ(error, ENOTDIR);
}

INSTANTIATE_TEST_SUITE_P(Methods, SandboxTest,
                         ::testing::Values(BeneathMethod::kKernel, BeneathMethod::kWalk),
                         [](const ::testing::TestParamInfo<BeneathMethod>& info) {
                           // Names each instance Kernel or Walk, so a skipped or failing run shows
                           // which method it used.
                           return info.param == BeneathMethod::kKernel ? "Kernel" : "Walk";
                         });

}  // namespace
}  // namespace vortan
