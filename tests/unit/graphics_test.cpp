/*
 * Checks the graphics layer through its free functions. GraphicsStartup picks a device and sets
 * ScreenMaxX and ScreenMaxY, Line and SetColor draw into the byte buffer that ScreenPixels
 * exposes, and CloseGraph ends graphics. Each test runs with DISPLAY and WAYLAND_DISPLAY removed,
 * so an automatic choice draws offscreen, and TearDown closes graphics so every test starts fresh.
 * The tests pin down several behaviours: startup clears the screen and resets the colour to 15,
 * and a required window that cannot be shown ends through ProgramExit with code 1. Closing keeps
 * the last picture and ignores later drawing.
 */
#include "screen/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/exit.h"

namespace vortan {
namespace {

// Sets environment variables for one test and puts the old values back afterwards, so that
// the device choice does not depend on the machine the tests run on.
class ScopedEnvironment {
 public:
  // Restores in reverse order, so a variable set twice ends with the value it had before the first
  // Set, not the one saved by the second.
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }
  // Records the prior value, or its absence, before changing it; a null value unsets the variable
  // rather than setting it to an empty string.
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class GraphicsTest : public testing::Test {
 protected:
  void SetUp() override {
    // With both display variables gone, the automatic device choice sees no display, whatever
    // machine runs the tests.
    environment_.Set("DISPLAY", nullptr);
    environment_.Set("WAYLAND_DISPLAY", nullptr);
  }
  void TearDown() override { CloseGraph(); }

  static GraphicsSettings Offscreen(int width = 640, int height = 480) {
    GraphicsSettings settings;
    settings.device = DeviceChoice::kOffscreen;
    settings.width = width;
    settings.height = height;
    return settings;
  }

  // Rows are ScreenMaxX + 1 bytes wide, so on a 640-wide screen pixel (3, 2) is index 2 * 640 + 3
  // = 1283.
  static uint8_t Pixel(int x, int y) { return ScreenPixels()[y * (ScreenMaxX + 1) + x]; }

  ScopedEnvironment environment_;
};

TEST_F(GraphicsTest, OffscreenStartupGivesTheScreenExtents) {
  GraphicsStartup(Offscreen());
  EXPECT_EQ(ScreenMaxX, 639);
  EXPECT_EQ(ScreenMaxY, 479);
  // Offscreen drawing has no window, so WindowWaitKey reports false instead of waiting.
  EXPECT_FALSE(WindowWaitKey());

  // A second startup without CloseGraph in between is accepted and takes the new extents.
  GraphicsStartup(Offscreen(320, 200));
  EXPECT_EQ(ScreenMaxX, 319);
  EXPECT_EQ(ScreenMaxY, 199);
}

TEST_F(GraphicsTest, LinesStartInTheHighestColourAndFollowSetColor) {
  GraphicsStartup(Offscreen());
  Line(0, 0, 9, 0);
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(Pixel(x, 0), 15) << x;
  EXPECT_EQ(Pixel(10, 0), 0);

  SetColor(4);
  Line(639, 479, 639, 470);
  EXPECT_EQ(Pixel(639, 479), 4);
  EXPECT_EQ(Pixel(639, 470), 4);
  EXPECT_EQ(Pixel(639, 469), 0);

  SetColor(0);
  Line(0, 0, 9, 0);
  EXPECT_EQ(Pixel(5, 0), 0);
}

TEST_F(GraphicsTest, StartupBeginsWithAClearScreenAndTheHighestColour) {
  GraphicsStartup(Offscreen());
  SetColor(3);
  Line(5, 5, 20, 5);
  GraphicsStartup(Offscreen());
  EXPECT_EQ(Pixel(5, 5), 0);
  Line(1, 1, 1, 1);
  EXPECT_EQ(Pixel(1, 1), 15);
}

TEST_F(GraphicsTest, AutomaticChoiceWithoutADisplayDrawsOffscreen) {
  GraphicsStartup();
  EXPECT_EQ(ScreenMaxX, 639);
  EXPECT_EQ(ScreenMaxY, 479);
  EXPECT_FALSE(WindowWaitKey());
  Line(2, 3, 2, 3);
  EXPECT_EQ(Pixel(2, 3), 15);
}

TEST_F(GraphicsTest, AutomaticChoiceFallsBackWhenTheWindowCannotOpen) {
  environment_.Set("DISPLAY", ":0");
  environment_.Set("SDL_VIDEODRIVER", "no-such-driver");
  testing::internal::CaptureStdout();
  GraphicsStartup();
  // The fallback is silent: when the device was not required, a window that fails to open prints
  // no graphics error.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ScreenMaxX, 639);
  EXPECT_FALSE(WindowWaitKey());
  Line(2, 3, 2, 3);
  EXPECT_EQ(Pixel(2, 3), 15);
}

class RequiredWindowTest : public GraphicsTest, public testing::WithParamInterface<const char*> {};

// A video driver that is missing, and one that would only pretend to show a window.
INSTANTIATE_TEST_SUITE_P(VideoDrivers, RequiredWindowTest,
                         testing::Values("no-such-driver", "offscreen", "dummy"));

TEST_P(RequiredWindowTest, WindowThatCannotBeShownEndsWithCodeOne) {
  environment_.Set("SDL_VIDEODRIVER", GetParam());
  GraphicsSettings settings;
  settings.device = DeviceChoice::kWindow;
  testing::internal::CaptureStdout();
  std::optional<int> code;
  try {
    GraphicsStartup(settings);
  } catch (const ProgramExit& e) {
    code = e.code;
  }
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  // rfind starting at position 0 can only match at the start, so this checks that the output
  // begins with the prefix.
  EXPECT_EQ(output.rfind("Graphics error: ", 0), 0u) << output;
  // Requires some reason text after the prefix, not just the prefix and the newline.
  EXPECT_GT(output.size(), std::string("Graphics error: \n").size()) << output;
  EXPECT_EQ(output.back(), '\n');
  // Graphics is not active after the failure, yet closing it is still harmless.
  CloseGraph();
  EXPECT_FALSE(WindowWaitKey());
}

TEST_F(GraphicsTest, ClosingTwiceIsHarmlessAndKeepsTheLastPicture) {
  GraphicsStartup(Offscreen());
  Line(0, 0, 3, 0);
  CloseGraph();
  CloseGraph();
  // Drawing after CloseGraph leaves the buffer alone, so row 0 keeps the colour-15 line and row 1
  // stays 0.
  SetColor(2);
  Line(0, 0, 3, 0);
  Line(0, 1, 3, 1);
  GraphicsIdle();
  EXPECT_EQ(Pixel(0, 0), 15);
  EXPECT_EQ(Pixel(3, 0), 15);
  EXPECT_EQ(Pixel(0, 1), 0);
  EXPECT_FALSE(WindowWaitKey());
}

// The hooks are run in a child process: running them here would also run the hooks other
// tests in this program have installed.
TEST_F(GraphicsTest, ExitHookClosesGraphics) {
  // Startup cleared the screen, so pixel (0, 0) is still 0 only if Line drew nothing, which shows
  // the hooks closed graphics; _Exit skips the hooks a second time.
  EXPECT_EXIT(
      {
        GraphicsStartup(Offscreen());
        RunExitHooks();
        Line(0, 0, 0, 0);
        std::_Exit(Pixel(0, 0) == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vortan
