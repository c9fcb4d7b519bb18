// Where pictures go: a picture file is replaced only by a complete picture, only by a run
// that got as far as loading its script, and never when it is the script itself.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/pending_file.h"
#include "program_run.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;
using test::RunResult;

// Reads the file whole in binary mode. A file that cannot be opened gives an empty string, because
// the iterators over a failed stream meet at once.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists only the direct entries of the folder, by file name. Comparing two such sets shows any
// temporary file left beside a target, whatever order the entries come in.
std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// png_image_begin_read_from_file reads only the header, so finishing the read is what catches a
// truncated file or one that holds text, such as kOld. The format is set before PNG_IMAGE_SIZE so
// that the buffer is sized for one gray byte per pixel. A row stride of 0 asks for packed rows.
bool IsCompletePng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

// DGifSlurp reads every frame up to the end marker of the file.
bool IsCompleteGif(const fs::path& path) {
  // ImageCount > 0 keeps a GIF that has no frames from passing as complete. The handle is closed
  // whether DGifSlurp succeeded or not.
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return false;
  const bool complete = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
  DGifCloseFile(gif, &error);
  return complete;
}

// Plain text written into old.png and old.gif. Neither check for a complete picture accepts it, so
// Contents() == kOld proves that a picture file was left untouched.
constexpr const char* kOld = "old content\n";
// A script that loads and runs. Its "ran" line on standard output shows that MAIN started.
constexpr const char* kDraws = "PROCEDURE main\n  WRITELN('ran')\nENDPROC\n";
// Prints "ran" and then fails inside MAIN. The tests expect exit code 100 for it, yet both
// pictures are still written.
constexpr const char* kFailsInMain = "PROCEDURE main\n  WRITELN('ran')\n  paint3dObject('x')\nENDPROC\n";
// The initial value is no number: the load stops before MAIN could start.
constexpr const char* kFailsToLoad = "GLOBAL n : INTEGER = 'text' ENDVAR\nPROCEDURE main\nENDPROC\n";

// Every test starts in a fresh folder. The script s.anx can be reached under three names: its own,
// the symlink link.anx and the hard link hard.anx.
class PictureTargetTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    Write("s.anx", kDraws);
    Write("error.anx", kFailsInMain);
    Write("broken.anx", kFailsToLoad);
    Write("old.png", kOld);
    Write("old.gif", kOld);
    // The symlink's target is relative, so it resolves against the link's folder. The hard link is
    // the same file under a different name, so its refusal cannot come from comparing names.
    fs::create_symlink("s.anx", dir_ / "link.anx");
    fs::create_hard_link(dir_ / "s.anx", dir_ / "hard.anx");
  }
};

TEST_F(PictureTargetTest, APictureOntoTheScriptIsRefusedBeforeAnythingIsOpened) {
  // The last argument of each case is the script. Every other argument names a picture that
  // resolves to that script, even when spelled through "./", a link, or "sub/..".
  const std::vector<std::vector<std::string>> cases = {
      {"--record", "s.anx", "s.anx"},
      {"--snapshot=s.anx", "s"},  // the script's name gets its default extension first
      {"--record=./s.anx", "s.anx"},
      {"--snapshot", "link.anx", "s.anx"},
      {"--record", "hard.anx", "s.anx"},
      {"--snapshot=old.png", "--record=link.anx", "s"},
      {"--record=sub/../new.anx", "new"},  // a script that does not exist yet
  };
  // Taken before "sub" is created. That is why each later listing erases "sub" before comparing.
  const std::set<std::string> before = NamesIn(dir_);
  fs::create_directory(dir_ / "sub");
  // The loop takes args by value because the options are inserted into it. shown is printed first,
  // so failure messages show only the case's own arguments.
  for (std::vector<std::string> args : cases) {
    const std::string shown = testing::PrintToString(args);
    args.insert(args.begin(), {"--headless", "--no-wait"});
    const RunResult result = Run(args);
    // Exit code 1 and an empty standard output mean the script never started: "ran" was not
    // printed.
    EXPECT_EQ(result.code, 1) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_TRUE(result.err.starts_with("vortan: cannot write ")) << shown << result.err;
    EXPECT_NE(result.err.find(": it is the script "), std::string::npos) << shown << result.err;
    EXPECT_EQ(Contents(dir_ / "s.anx"), kDraws) << shown;
    EXPECT_EQ(Contents(dir_ / "old.png"), kOld) << shown;
    std::set<std::string> after = NamesIn(dir_);
    after.erase("sub");
    EXPECT_EQ(after, before) << shown;
  }
}

// The picture is named as typed. The script is named with its default extension added, so "s"
// becomes "s.anx".
TEST_F(PictureTargetTest, RefusalNamesThePictureAndTheScript) {
  const RunResult result = Run({"--headless", "--record", "./s.anx", "s"});
  EXPECT_EQ(result.err, "vortan: cannot write ./s.anx: it is the script s.anx\n");
}

// Extensions are matched without regard to letter case, so SHOT.PNG and Anim.Gif are accepted.
// Only the last path component counts, so sub.png/shot is refused. A PNG recording needs a
// zero-padded counter, so a%4d.png is refused. Device paths such as /dev/null are accepted without
// an extension.
TEST_F(PictureTargetTest, APictureNameMustEndInItsFormatsExtension) {
  const struct {
    std::vector<std::string> args;
    const char* refusal;  // nullptr: the run goes ahead
  } cases[] = {
      {{"--snapshot=shot.jpg"}, "vortan: cannot write shot.jpg: the name must end in .png or .svg\n"},
      {{"--record=anim.png"},
       "vortan: cannot write anim.png: a recording into PNG files needs a frame counter such as "
       "%04d in the file name\n"},
      {{"--record=a%4d.png"},
       "vortan: cannot write a%4d.png: a recording into PNG files needs a frame counter such as "
       "%04d in the file name\n"},
      {{"--record=anim.mov"},
       "vortan: cannot write anim.mov: the name must end in .gif, .mp4, .webm or .png\n"},
      {{"--snapshot=shot"}, "vortan: cannot write shot: the name must end in .png or .svg\n"},
      {{"--snapshot=sub.png/shot"},
       "vortan: cannot write sub.png/shot: the name must end in .png or .svg\n"},
      {{"--snapshot=old.gif"}, "vortan: cannot write old.gif: the name must end in .png or .svg\n"},
      {{"--snapshot=SHOT.PNG", "--record=Anim.Gif"}, nullptr},
      {{"--snapshot=/dev/null", "--record=/dev/null"}, nullptr},  // devices keep their names
  };
  // Each case runs the script s. A refusal must end with code 1, exactly its message, and no
  // output. An accepted run must end with code 0, nothing on standard error, and "ran".
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), {"--headless", "--no-wait"});
    args.push_back("s");
    const RunResult result = Run(args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(result.code, c.refusal != nullptr ? 1 : 0) << shown;
    EXPECT_EQ(result.err, c.refusal != nullptr ? c.refusal : "") << shown;
    EXPECT_EQ(result.out, c.refusal != nullptr ? "" : "ran\n") << shown;
  }
  // Refusing old.gif as a snapshot name must leave the file as it was.
  EXPECT_EQ(Contents(dir_ / "old.gif"), kOld);
  EXPECT_TRUE(IsCompletePng(dir_ / "SHOT.PNG"));
  EXPECT_TRUE(IsCompleteGif(dir_ / "Anim.Gif"));
}

// The state a picture file must be in after a run. These are checked as: the old text still there,
// a decodable PNG, or a decodable GIF.
enum class Target { kUntouched, kCompletePng, kCompleteGif };

// A script that ran, even one that then failed (exit code 100), replaces both pictures. A missing
// script, a script that fails to load (both 100), and a rejected command line (1) must leave the
// pictures untouched.
TEST_F(PictureTargetTest, OnlyARunThatLoadedItsScriptReplacesThePicture) {
  struct Case {
    std::vector<std::string> args;
    int code;
    Target png;  // what old.png holds afterwards
    Target gif;  // what old.gif holds afterwards
  } cases[] = {
      {{"--snapshot=old.png", "--record=old.gif", "s"}, 0, Target::kCompletePng,
       Target::kCompleteGif},
      {{"--snapshot=old.png", "--record=old.gif", "error"}, 100, Target::kCompletePng,
       Target::kCompleteGif},
      {{"--snapshot=old.png", "--record=old.gif", "missing"}, 100, Target::kUntouched,
       Target::kUntouched},
      {{"--snapshot=old.png", "--record=old.gif", "broken"}, 100, Target::kUntouched,
       Target::kUntouched},
      {{"--snapshot=old.png", "--record=old.gif", "s", "-x"}, 1, Target::kUntouched,
       Target::kUntouched},
  };
  // The old files are rewritten on every pass, because an earlier case may have replaced them with
  // real pictures.
  for (Case& c : cases) {
    Write("old.png", kOld);
    Write("old.gif", kOld);
    // Taken after the rewrite. The listing afterwards must match it exactly, so a replacement may
    // not leave a temporary file behind.
    const std::set<std::string> before = NamesIn(dir_);
    const std::string shown = testing::PrintToString(c.args);
    c.args.insert(c.args.begin(), {"--headless", "--no-wait"});
    const RunResult result = Run(c.args);
    EXPECT_EQ(result.code, c.code) << shown << result.out;
    // Reports of the script's faults and of the command line may be there; no picture may
    // have failed.
    EXPECT_EQ(result.err.find("vortan: cannot write"), std::string::npos) << shown << result.err;
    // The return after the switch covers a Target value outside the three enumerators.
    const auto holds = [&](const char* name, Target target) {
      switch (target) {
        case Target::kUntouched:
          return Contents(dir_ / name) == kOld;
        case Target::kCompletePng:
          return IsCompletePng(dir_ / name);
        case Target::kCompleteGif:
          return IsCompleteGif(dir_ / name);
      }
      return false;
    };
    EXPECT_TRUE(holds("old.png", c.png)) << shown;
    EXPECT_TRUE(holds("old.gif", c.gif)) << shown;
    EXPECT_EQ(NamesIn(dir_), before) << shown << ": a temporary file was left behind";
  }
}

// With a missing script, not even an empty new.png may appear. The same name is then created by a
// run that loads.
TEST_F(PictureTargetTest, ANewPictureIsCreatedOnlyWhenTheRunProducedOne) {
  EXPECT_EQ(Run({"--headless", "--no-wait", "--snapshot=new.png", "missing"}).code, 100);
  EXPECT_FALSE(fs::exists(dir_ / "new.png"));
  EXPECT_EQ(Run({"--headless", "--no-wait", "--snapshot=new.png", "s"}).code, 0);
  EXPECT_TRUE(IsCompletePng(dir_ / "new.png"));
}

// ---------------------------------------------------------------------------------------
// The pending file underneath

class PendingFileTest : public test::ProgramRunTest {};

// Writes go to a temporary file beside the target, and only Commit moves them onto it. The fflush
// pushes the bytes out of the stdio buffer first, so the unchanged content of t.txt is real
// evidence and not buffering.
TEST_F(PendingFileTest, NothingReachesTheTargetBeforeCommit) {
  Write("t.txt", kOld);
  fs::permissions(dir_ / "t.txt", fs::perms(0640));
  PendingFile file(PathOf("t.txt"));
  ASSERT_TRUE(file.Open()) << file.Error();
  std::fputs("new", file.Stream());
  std::fflush(file.Stream());
  EXPECT_EQ(Contents(dir_ / "t.txt"), kOld);
  EXPECT_EQ(NamesIn(dir_).size(), 2u);  // the target and the temporary file beside it
  ASSERT_TRUE(file.Commit()) << file.Error();
  EXPECT_EQ(Contents(dir_ / "t.txt"), "new");
  // The mode 0640 set on the old file survives Commit, even though Commit puts new content in
  // place.
  EXPECT_EQ(fs::status(dir_ / "t.txt").permissions(), fs::perms(0640));  // its mode is kept
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"t.txt"});
}

// Discard and destruction without Commit both remove the temporary file. Both leave only the
// untouched target.
TEST_F(PendingFileTest, DiscardLeavesTheTargetAsItWas) {
  Write("t.txt", kOld);
  {
    PendingFile discarded(PathOf("t.txt"));
    ASSERT_TRUE(discarded.Open());
    std::fputs("new", discarded.Stream());
    discarded.Discard();
  }
  {
    PendingFile dropped(PathOf("t.txt"));  // going out of scope uncommitted discards too
    ASSERT_TRUE(dropped.Open());
    std::fputs("new", dropped.Stream());
  }
  EXPECT_EQ(Contents(dir_ / "t.txt"), kOld);
  EXPECT_EQ(NamesIn(dir_), std::set<std::string>{"t.txt"});
}

// Committing through a symlink replaces the file the link points to and keeps the link as a link.
TEST_F(PendingFileTest, ALinkStaysALinkToTheReplacedFile) {
  Write("t.txt", kOld);
  fs::create_symlink("t.txt", dir_ / "link.txt");
  PendingFile file(PathOf("link.txt"));
  ASSERT_TRUE(file.Open());
  std::fputs("new", file.Stream());
  ASSERT_TRUE(file.Commit()) << file.Error();
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
  EXPECT_EQ(Contents(dir_ / "t.txt"), "new");
}

// Error() returns the system's message text. A failed Open leaves no file behind. /dev/full opens
// because a device is written in place, and its write failure appears only at Commit, when the
// buffered bytes are flushed.
TEST_F(PendingFileTest, FailuresGiveTheSystemsReasonAndLeaveNothing) {
  PendingFile missingFolder(PathOf("missing/t.txt"));
  EXPECT_FALSE(missingFolder.Open());
  EXPECT_EQ(missingFolder.Error(), "No such file or directory");
  PendingFile folder(dir_.string());
  EXPECT_FALSE(folder.Open());
  EXPECT_EQ(folder.Error(), "Is a directory");
  // A device cannot be replaced; it is written directly.
  PendingFile full("/dev/full");
  ASSERT_TRUE(full.Open()) << full.Error();
  std::fputs("new", full.Stream());
  EXPECT_FALSE(full.Commit());
  EXPECT_EQ(full.Error(), "No space left on device");
  EXPECT_TRUE(NamesIn(dir_).empty());
}

}  // namespace
}  // namespace vortan
