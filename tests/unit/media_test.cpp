// Frames, pacing, snapshots and recordings, and the whole program run in-process with the
// long options that ask for them.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"
#include "screen/frame_pacer.h"
#include "screen/framebuffer.h"
#include "screen/graphics.h"
#include "screen/gif_recorder.h"
#include "screen/recorder.h"
#include "screen/snapshot.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// ---------------------------------------------------------------------------------------
// Pacing and frame delays

TEST(FramePacerTest, FramesKeepTheirBeatAndALongPauseStartsANewOne) {
  // A default-constructed time point serves as the origin, so each case can be written in plain
  // milliseconds.
  const PacingClock::time_point t0{};
  const auto at = [t0](int ms) { return t0 + milliseconds(ms); };
  const auto interval = milliseconds(100);
  struct Case {
    const char* what;
    int dueMs, nowMs, showMs, nextMs;
  } cases[] = {
      {"early: waits for its due time", 1000, 940, 1000, 1100},
      {"exactly on time", 1000, 1000, 1000, 1100},
      {"a little late: shown now, the beat stays", 1000, 1030, 1030, 1100},
      {"late by a whole interval: a new beat", 1000, 1100, 1100, 1200},
      {"after a long delay loop: no hurried burst", 1000, 4000, 4000, 4100},
  };
  // For the case due at 1000 and now 1030, the frame shows at 1030 but the next due time stays
  // 1000 + 100 = 1100. Once now reaches a whole interval late, the beat restarts from now, so 4000
  // gives 4100 rather than a burst of catch-up frames.
  for (const Case& c : cases) {
    const FrameSchedule schedule = ScheduleFrame(at(c.dueMs), at(c.nowMs), interval);
    EXPECT_EQ(schedule.showAt, at(c.showMs)) << c.what;
    EXPECT_EQ(schedule.nextDue, at(c.nextMs)) << c.what;
  }
  // Zero frames a second gives a zero interval, meaning no pacing; 50 frames a second gives 1000 /
  // 50 = 20 ms.
  EXPECT_EQ(PacingInterval(0), PacingClock::duration::zero());
  EXPECT_EQ(PacingInterval(50), milliseconds(20));
}

TEST(FrameDelayTest, HundredthsOfASecondRoundedAndAtLeastTwo) {
  // The delay is 100 / fps rounded to the nearest whole: 7 gives 14.3 → 14, 40 gives 2.5 → 3 and
  // 30 gives 3.3 → 3. Anything below 2 is raised to 2, including 1000 (0.1) and fps 0.
  const std::pair<int, int> cases[] = {
      {1, 100}, {7, 14}, {25, 4}, {30, 3}, {40, 3}, {50, 2}, {60, 2}, {1000, 2}, {0, 2},
  };
  for (auto [fps, delay] : cases) EXPECT_EQ(FrameDelayCentiseconds(fps), delay) << fps;
}

// ---------------------------------------------------------------------------------------
// Where frames end

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every test starts offscreen with default settings and counts each completed frame through
    // the observer; that count is what the frame tests compare.
    GraphicsStartup({.device = DeviceChoice::kOffscreen});
    SetFrameObserver([this] { ++frames_; });
  }
  void TearDown() override {
    // Removes the observer, which captures this fixture, before graphics is closed.
    SetFrameObserver({});
    CloseGraph();
  }

  // Steps: "cN" selects colour N, "L" draws a line (a different one each time).
  void Draw(const std::string& steps) {
    // Each line goes on its own row, 1, 2, 3 and so on, so no two lines cover the same pixels.
    int line = 0;
    for (std::size_t at = 0; at < steps.size(); ++at) {
      if (steps[at] == 'L') {
        ++line;
        Line(0, line, 9, line);
      } else if (steps[at] == 'c') {
        std::size_t used = 0;
        // stoi reports how many characters the number took, so for "c15 L" the index moves onto
        // the last digit and the loop's increment steps past it.
        SetColor(std::stoi(steps.substr(at + 1), &used));
        at += used;
      }
    }
  }

  int frames_ = 0;
};

TEST_F(FrameTest, AFrameEndsWhereErasingStartsAfterDrawing) {
  struct Case {
    const char* steps;
    int frames;     // completed while drawing
    int withLast;   // after the end of the run
  } cases[] = {
      {"c15 L L c0 L L c15 L", 1, 2},
      {"L c0 L", 1, 2},                     // lines start in the highest colour
      {"c0 L c15 L", 0, 1},                 // erasing what was never drawn ends nothing
      {"c15 L c0 c15 L", 0, 1},             // selecting colour 0 without a line neither
      {"c15 L c16 L", 1, 2},                // 16 wraps onto the background colour
      {"c4 L c0 L L L c9 L c0 L c2 L", 2, 3},
      {"c15 L c0 L", 1, 2},                 // the erased picture is the last frame
      {"", 0, 1},                           // a run that draws nothing has one blank frame
  };
  // In "c15 L L c0 L L c15 L", the first colour-0 line after drawing ends one frame, and the
  // second one, still erasing, ends nothing. CompleteLastFrame then adds the picture left at the
  // end, giving 2, and a second call adds none.
  for (const Case& c : cases) {
    // Graphics restarts for every case so colour and screen begin fresh, and frames_ is zeroed
    // after startup so only this case's drawing is counted.
    GraphicsStartup({.device = DeviceChoice::kOffscreen});
    frames_ = 0;
    Draw(c.steps);
    EXPECT_EQ(frames_, c.frames) << c.steps;
    CompleteLastFrame();
    EXPECT_EQ(frames_, c.withLast) << c.steps;
    CompleteLastFrame();
    EXPECT_EQ(frames_, c.withLast) << c.steps << " (end of the run twice)";
  }
}

TEST_F(FrameTest, TheObserverSeesTheFrameBeforeItIsErased) {
  std::vector<uint8_t> seen;
  // Index 5 is pixel (5, 0), which the colour-3 line covers; recording 3 shows the observer ran
  // before the erasing line set that pixel to 0.
  SetFrameObserver([&seen] { seen.push_back(ScreenPixels()[5]); });
  SetColor(3);
  Line(0, 0, 9, 0);
  SetColor(0);
  Line(0, 0, 9, 0);
  EXPECT_EQ(seen, std::vector<uint8_t>{3});
}

// ---------------------------------------------------------------------------------------
// Picture files

class TempDirTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so pattern afterwards holds the created
    // directory's name.
    std::string pattern = (fs::temp_directory_path() / "media_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// A decoded PNG: its colours as RGB, and whether it was a palette image and how big its
// palette was.
struct Png {
  int width = 0;
  int height = 0;
  bool indexed = false;
  int paletteSize = 0;
  std::vector<uint8_t> rgb;
};

// Uses libpng's simplified API. Beginning the read reports whether the file is colour-mapped and
// how large its palette is. Setting the format to RGB then makes the finished read return three
// bytes per pixel, whatever the file stores.
std::optional<Png> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  Png png;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  png.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  png.paletteSize = static_cast<int>(image.colormap_entries);
  image.format = PNG_FORMAT_RGB;
  png.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr)) return std::nullopt;
  return png;
}

// Expands palette indices to RGB through the default palette, so pixels handed to a writer can be
// compared with a decoded file.
std::vector<uint8_t> AsRgb(const std::vector<uint8_t>& indices) {
  std::vector<uint8_t> rgb;
  for (uint8_t index : indices) {
    const Rgb& c = kDefaultPalette[index];
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  return rgb;
}

// A recording read back with giflib, every frame laid over the ones before it.
struct Gif {
  int width = 0;
  int height = 0;
  std::vector<int> delays;
  std::vector<GifImageDesc> areas;
  std::vector<uint8_t> finalPicture;  // palette indices
};

// DGifSlurp loads every frame. Each frame's rectangle is copied at its Left and Top offsets into
// finalPicture, so later frames overwrite earlier ones, as a viewer would show them.
std::optional<Gif> ReadGif(const std::string& path) {
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  if (file == nullptr) return std::nullopt;
  if (DGifSlurp(file) != GIF_OK) {
    DGifCloseFile(file, &error);
    return std::nullopt;
  }
  Gif gif;
  gif.width = file->SWidth;
  gif.height = file->SHeight;
  // Pixels that no frame covers stay at index 0.
  gif.finalPicture.assign(static_cast<std::size_t>(gif.width) * gif.height, 0);
  for (int i = 0; i < file->ImageCount; ++i) {
    const SavedImage& image = file->SavedImages[i];
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(file, i, &control);
    gif.delays.push_back(control.DelayTime);
    gif.areas.push_back(image.ImageDesc);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      std::copy_n(image.RasterBits + y * d.Width, d.Width,
                  gif.finalPicture.begin() + (d.Top + y) * gif.width + d.Left);
    }
  }
  DGifCloseFile(file, &error);
  return gif;
}

class PictureFileTest : public TempDirTest {};

TEST_F(PictureFileTest, PngIsA16ColourPaletteImageOfThePixels) {
  // Eighteen pixels make a 6 x 3 picture that uses all sixteen colours, so every palette entry is
  // checked against the default palette.
  const std::vector<uint8_t> pixels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 0};
  std::string reason;
  ASSERT_TRUE(WritePng(PathOf("p.png"), pixels.data(), 6, 3, reason)) << reason;
  const std::optional<Png> png = ReadPng(PathOf("p.png"));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 6);
  EXPECT_EQ(png->height, 3);
  EXPECT_TRUE(png->indexed);
  EXPECT_EQ(png->paletteSize, 16);
  EXPECT_EQ(png->rgb, AsRgb(pixels));
}

TEST_F(PictureFileTest, WriteFailuresGiveTheSystemsReason) {
  const uint8_t pixel = 0;
  std::string reason;
  EXPECT_FALSE(WritePng(PathOf("missing/p.png"), &pixel, 1, 1, reason));
  EXPECT_EQ(reason, "No such file or directory");
  // /dev/full opens but fails every write, so this checks the reason given for a failed write
  // rather than a failed open.
  EXPECT_FALSE(WritePng("/dev/full", &pixel, 1, 1, reason));
  EXPECT_EQ(reason, "No space left on device");

  GifRecorder missing(1, 1, 2);
  EXPECT_FALSE(missing.Open(PathOf("missing/r.gif")));
  EXPECT_EQ(missing.Error(), "No such file or directory");
  GifRecorder full(1, 1, 2);
  // The && chain stops at the first step that fails, so written is false whichever step meets the
  // full device.
  const bool written = full.Open("/dev/full") && full.AddFrame(&pixel) && full.Close();
  EXPECT_FALSE(written);
  EXPECT_EQ(full.Error(), "No space left on device");
  EXPECT_FALSE(full.AddFrame(&pixel));  // a failed recorder takes nothing more
}

TEST_F(PictureFileTest, RecorderMergesRepeatsAndStoresOnlyWhatChanged) {
  // 4 x 3 pictures: a blank one, one with a pixel at (1, 1), then that one twice more, then
  // one with a pixel at (3, 2) as well.
  std::vector<uint8_t> picture(12, 0);
  // Each frame lasts 5. The three identical frames become one frame of 15, and frames after the
  // first hold only the rectangle that changed, here a single pixel each.
  GifRecorder recorder(4, 3, 5);
  ASSERT_TRUE(recorder.Open(PathOf("r.gif"))) << recorder.Error();
  ASSERT_TRUE(recorder.AddFrame(picture.data()));
  picture[1 * 4 + 1] = 9;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(recorder.AddFrame(picture.data()));
  picture[2 * 4 + 3] = 12;
  ASSERT_TRUE(recorder.AddFrame(picture.data()));
  ASSERT_TRUE(recorder.Close()) << recorder.Error();

  const std::optional<Gif> gif = ReadGif(PathOf("r.gif"));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->width, 4);
  EXPECT_EQ(gif->height, 3);
  // Five added frames give three in the file: the blank one (5), the one with (1, 1) merged with
  // its two repeats (3 × 5 = 15), and the last one (5).
  EXPECT_EQ(gif->delays, (std::vector<int>{5, 15, 5}));
  ASSERT_EQ(gif->areas.size(), 3u);
  const auto area = [](const GifImageDesc& d) {
    return std::vector<int>{d.Left, d.Top, d.Width, d.Height};
  };
  EXPECT_EQ(area(gif->areas[0]), (std::vector<int>{0, 0, 4, 3}));
  EXPECT_EQ(area(gif->areas[1]), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(area(gif->areas[2]), (std::vector<int>{3, 2, 1, 1}));
  EXPECT_EQ(gif->finalPicture, picture);
}

TEST_F(PictureFileTest, AFrameLongerThanTheLongestDelayIsSplit) {
  const std::vector<uint8_t> picture = {7, 7};
  // The three merged frames total 120000, beyond the 65535 that the delay field holds, and the
  // file holds them as three frames of 40000 with the same picture.
  GifRecorder recorder(2, 1, 40000);  // two of these exceed the 16-bit delay field
  ASSERT_TRUE(recorder.Open(PathOf("r.gif")));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(recorder.AddFrame(picture.data()));
  ASSERT_TRUE(recorder.Close()) << recorder.Error();
  const std::optional<Gif> gif = ReadGif(PathOf("r.gif"));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->delays, (std::vector<int>{40000, 40000, 40000}));
  EXPECT_EQ(gif->finalPicture, picture);
}

// ---------------------------------------------------------------------------------------
// The whole program, run in-process

constexpr const char* kUsageScreen =
    "\n"
    "    Vortan V1.0 - 3-D wire-frame animation script runner\n"
    "    See README.md for the command line and the script examples.\n"
    "usage: Vortan [e-options] input-file [e-options]\n"
    "e-options:     @optfile - file of options\n"
    "               options  - options displayed below\n"
    "options: /      /       - Non defined for this version\n"
    "\n"
    "Notice - in option files, place each option in a line by itself.\n"
    "\n";

constexpr const char* kParameterError = "Zyn .M3D Animator Program parameter error\n\n";

// Two cubes, one moved and turned; the first picture is erased.
constexpr const char* kTwoCubes =
    "PROCEDURE main\n"
    "  IF load3dObject('c', 'cube.m3d', 15) THEN\n"
    "    setColor(14)\n"
    "    paint3dObject('c')\n"
    "    setColor(0)\n"
    "    paint3dObject('c')\n"
    "    rotate3dObject('c', 'z', 10)\n"
    "    move3dObject('c', 'x', 5)\n"
    "    setColor(12)\n"
    "    paint3dObject('c')\n"
    "    move3dObject('c', 'x', -40)\n"
    "    setColor(9)\n"
    "    paint3dObject('c')\n"
    "  ENDIF\n"
    "  WRITELN('ran')\n"
    "ENDPROC\n";

// A cube turned and moved in ten frames.
constexpr const char* kTenFrames =
    "PROCEDURE main\n"
    "  VAR i : INTEGER = 0 ENDVAR\n"
    "  IF load3dObject('c', 'cube.m3d', 15) THEN\n"
    "    setColor(14)\n"
    "    paint3dObject('c')\n"
    "    FOR i := 1 TO 9\n"
    "      setColor(0)\n"
    "      paint3dObject('c')\n"
    "      rotate3dObject('c', 'z', 10)\n"
    "      move3dObject('c', 'x', 5)\n"
    "      setColor(14)\n"
    "      paint3dObject('c')\n"
    "    ENDFOR\n"
    "  ENDIF\n"
    "ENDPROC\n";

using test::RunResult;

// The program run with the cube and two scripts that draw it.
class ProgramTest : public test::ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    // Each run works in the fixture's directory, so the cube is copied there for the scripts'
    // load3dObject('c', 'cube.m3d', 15) to find.
    fs::copy_file(fs::path(VORTAN_TEST_DATA) / "media" / "cube.m3d", dir_ / "cube.m3d");
    Write("cubes.anx", kTwoCubes);
    Write("frames.anx", kTenFrames);
  }

  // Runs with one byte waiting on standard input and tells whether it is still there after.
  static bool KeyLeftUnread(const std::vector<std::string>& args) {
    // Standard input is saved, replaced by a pipe holding the single byte "k", and restored
    // afterwards. clearerr resets the C stream's end-of-file and error flags each time the
    // descriptor underneath is swapped.
    const int savedInput = dup(STDIN_FILENO);
    int ends[2];
    if (savedInput < 0 || pipe(ends) != 0) return false;
    const bool written = write(ends[1], "k", 1) == 1;
    close(ends[1]);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    std::clearerr(stdin);
    const RunResult result = Run(args);
    char key = 0;
    // The write end is already closed, so if the run consumed the key this read returns 0 and
    // unread is false.
    const bool unread = written && read(STDIN_FILENO, &key, 1) == 1 && key == 'k';
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    std::clearerr(stdin);
    EXPECT_EQ(result.code, 0) << result.out;
    return unread;
  }
};

TEST_F(ProgramTest, SnapshotIsTheFinalScreen) {
  // The script is named without its .anx extension here, while other runs pass frames.anx in full.
  const RunResult result = Run({"--headless", "--no-wait", "--snapshot", "shot.png", "cubes"});
  EXPECT_EQ(result.code, 0) << result.out << result.err;
  EXPECT_EQ(result.out, "ran\n");
  const std::optional<Png> shot = ReadPng(PathOf("shot.png"));
  const std::optional<Png> expected =
      ReadPng((fs::path(VORTAN_TEST_DATA) / "media" / "two_cubes_640x480.png").string());
  ASSERT_TRUE(shot);
  ASSERT_TRUE(expected);
  EXPECT_TRUE(shot->indexed);
  EXPECT_EQ(shot->paletteSize, 16);
  EXPECT_EQ(shot->width, 640);
  EXPECT_EQ(shot->height, 480);
  EXPECT_TRUE(shot->rgb == expected->rgb) << "the snapshot differs from two_cubes_640x480.png";
}

TEST_F(ProgramTest, RecordingHasEveryFrameAndEndsOnTheFinalScreen) {
  const RunResult result = Run(
      {"--headless", "--no-wait", "--record=anim.gif", "--snapshot=shot.png", "frames.anx"});
  EXPECT_EQ(result.code, 0) << result.out << result.err;
  const std::optional<Gif> gif = ReadGif(PathOf("anim.gif"));
  const std::optional<Png> shot = ReadPng(PathOf("shot.png"));
  ASSERT_TRUE(gif);
  ASSERT_TRUE(shot);
  EXPECT_EQ(gif->width, 640);
  EXPECT_EQ(gif->height, 480);
  // Nine colour-0 paints each end a frame and the final picture adds the tenth. At 60 frames a
  // second each delay is 100 / 60 ≈ 1.67, rounded to 2.
  EXPECT_EQ(gif->delays, std::vector<int>(10, 2));  // 60 frames a second: 2 cs
  EXPECT_TRUE(AsRgb(gif->finalPicture) == shot->rgb);
}

// The bounds of the lit pixels: left, top, right, bottom.
std::vector<int> LitBounds(const Png& png) {
  // Starts inverted, with left and top at the size and right and bottom at -1, so the first lit
  // pixel sets all four; a picture with nothing lit keeps these values.
  std::vector<int> bounds = {png.width, png.height, -1, -1};
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      const uint8_t* c = &png.rgb[3 * (static_cast<std::size_t>(y) * png.width + x)];
      if (c[0] == 0 && c[1] == 0 && c[2] == 0) continue;
      bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x),
                std::max(bounds[3], y)};
    }
  }
  return bounds;
}

TEST_F(ProgramTest, SizeScalesThePictureToTheScreen) {
  const RunResult result =
      Run({"--headless", "--no-wait", "--size", "320x240", "--snapshot=small.png", "cubes"});
  EXPECT_EQ(result.code, 0) << result.out << result.err;
  const std::optional<Png> small = ReadPng(PathOf("small.png"));
  const std::optional<Png> large =
      ReadPng((fs::path(VORTAN_TEST_DATA) / "media" / "two_cubes_640x480.png").string());
  ASSERT_TRUE(small);
  ASSERT_TRUE(large);
  EXPECT_EQ(small->width, 320);
  EXPECT_EQ(small->height, 240);
  // The projection scales to the largest coordinates, 319 x 239 against 639 x 479.
  const std::vector<int> got = LitBounds(*small);
  const std::vector<int> full = LitBounds(*large);
  for (int i = 0; i < 4; ++i) {
    // Even indices are horizontal bounds and odd ones vertical. For example, a left edge at 200 on
    // the large screen is expected near 200 × 319 / 639 ≈ 99.8 on the small one, within 1.5
    // pixels.
    const double scale = i % 2 == 0 ? 319.0 / 639.0 : 239.0 / 479.0;
    EXPECT_NEAR(got[i], full[i] * scale, 1.5) << "bound " << i;
  }
}

TEST_F(ProgramTest, OptionErrorsShowTheParameterErrorAndUsageAndRunNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"--colour=3", "cubes"},   {"cubes", "--fps=fast"},    {"cubes", "--fps", "-1"},
      {"--size", "640", "cubes"}, {"--size=0x480", "cubes"},  {"--scale=0", "cubes"},
      {"cubes", "--snapshot"},    {"--help=me", "cubes"},     {"--=1", "cubes"},
      {"cubes", "--no-wait=yes"}, {"--Help", "cubes"},
  };
  // args is taken by value so the snapshot option can be put in front of each case; the snapshot
  // file must then be absent, showing the script never ran.
  for (std::vector<std::string> args : cases) {
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    args.insert(args.begin(), "--snapshot=never.png");
    const RunResult result = Run(args);
    EXPECT_EQ(result.code, 1) << shown;
    EXPECT_EQ(result.out, std::string(kParameterError) + kUsageScreen) << shown;
    EXPECT_FALSE(fs::exists(PathOf("never.png"))) << shown;
  }
}

TEST_F(ProgramTest, HelpAndVersionEndWithoutErrorAndRunNothing) {
  const RunResult help = Run({"cubes", "--help", "-x"});
  EXPECT_EQ(help.code, 0);
  // The help text begins with the usage screen, and the long options are searched only in what
  // follows it.
  ASSERT_TRUE(help.out.starts_with(kUsageScreen)) << help.out;
  for (const char* option : {"--help", "--version", "--headless", "--window", "--size WxH",
                             "--scale N", "--fps N", "--snapshot FILE", "--record FILE",
                             "--no-wait", "vortan: cannot write FILE:"}) {
    EXPECT_NE(help.out.find(option, std::strlen(kUsageScreen)), std::string::npos) << option;
  }
  Write("help.opts", "--headless\n--help\n");
  // --help read from an option file still ends the run, even after another option, and prints the
  // same text.
  EXPECT_EQ(Run({"@help.opts", "cubes"}).out, help.out);

  const RunResult version = Run({"--version", "cubes"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "Vortan 1.0\n");
}

TEST_F(ProgramTest, NoWaitLeavesTheKeyUnread) {
  // Without --no-wait the run waits for a key at the end and consumes the byte; with it, the byte
  // stays in the pipe.
  EXPECT_FALSE(KeyLeftUnread({"--headless", "cubes"}));
  EXPECT_TRUE(KeyLeftUnread({"--headless", "--no-wait", "cubes"}));
}

TEST_F(ProgramTest, RequiredWindowThatCannotOpenIsAGraphicsError) {
  // A driver name that SDL does not know makes every window fail to open.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Write("window.opts", "--window\n");
  // --window behaves the same given directly or from an option file: startup fails before the
  // script runs, so "ran" is never printed and no snapshot is written.
  for (const char* first : {"--window", "@window.opts"}) {
    const RunResult result = Run({first, "--snapshot=never.png", "cubes"});
    EXPECT_EQ(result.code, 1) << first;
    EXPECT_TRUE(result.out.starts_with("Graphics error: ")) << first << ": " << result.out;
    EXPECT_EQ(result.out.find("ran"), std::string::npos) << first;
    EXPECT_FALSE(fs::exists(PathOf("never.png"))) << first;
  }
}

TEST_F(ProgramTest, AFailedPictureTurnsSuccessIntoExitCodeOne) {
  // The script itself succeeds and prints "ran"; only the snapshot fails, its reason goes to
  // standard error, and the exit code becomes 1.
  const RunResult result = Run({"--headless", "--no-wait", "--snapshot=no/shot.png", "cubes"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "ran\n");
  EXPECT_EQ(result.err, "vortan: cannot write no/shot.png: No such file or directory\n");
}

}  // namespace
}  // namespace vortan
