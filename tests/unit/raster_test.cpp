/*
 * Tests DrawLine on a Framebuffer of 8×6 pixels by turning the framebuffer into one string per row
 * and comparing it with pictures drawn out as text. Each listed line is drawn in both directions
 * and must give exactly the same pixels. The ends range from inside the screen to far outside it,
 * up to the whole int range. A brute-force test checks that clipping never moves a pixel: it
 * compares every line between nearby ends against the same line drawn unclipped on a larger
 * framebuffer. Further tests cover erasing with colour 0 and how colour numbers wrap to the 16
 * palette entries.
 */
#include "screen/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "screen/framebuffer.h"

namespace vortan {
namespace {

// Every expected picture below has 6 strings of 8 characters. Changing either size means redrawing
// all of them.
constexpr int kWidth = 8;
constexpr int kHeight = 6;

// One character per pixel: '.' for the background, otherwise the palette index in hex.
std::vector<std::string> Picture(const Framebuffer& fb) {
  std::vector<std::string> rows;
  for (int y = 0; y < fb.Height(); ++y) {
    std::string row;
    for (int x = 0; x < fb.Width(); ++x) {
      const int index = fb.At(x, y);
      // The index must be below 16, because it picks one of the 16 hex digits. Index 0 is shown as
      // '.' rather than '0'.
      row += index == 0 ? '.' : "0123456789ABCDEF"[index];
    }
    rows.push_back(row);
  }
  return rows;
}

// A fresh framebuffer holds index 0 everywhere. This is also the expected picture for lines that
// never cross the screen.
const std::vector<std::string> kEmpty = {
    "........", "........", "........", "........", "........", "........",
};

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<std::string> expected;
};

// GoogleTest uses this overload to print a failing case as its name and end points, instead of raw
// bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name << " (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
}

class LinePictureTest : public testing::TestWithParam<LineCase> {};

// Drawing the reverse line must give the same picture. That only holds if rounding does not depend
// on which end the line starts at.
TEST_P(LinePictureTest, DrawsExactlyThesePixelsInEitherDirection) {
  const LineCase& c = GetParam();
  Framebuffer forward(kWidth, kHeight);
  DrawLine(forward, c.x1, c.y1, c.x2, c.y2, 15);
  EXPECT_EQ(Picture(forward), c.expected);

  Framebuffer backward(kWidth, kHeight);
  DrawLine(backward, c.x2, c.y2, c.x1, c.y1, 15);
  EXPECT_EQ(Picture(backward), c.expected);
}

// Shallow (0,0)-(7,3) has dx 7 and dy 3, so it takes two pixels per row. In HalfwayTie, y is
// exactly 1.5 at x=1, and the pixel lands in row 2 from either end. The Huge and WholeIntRange
// cases have spans such as INT_MAX - INT_MIN, which do not fit in an int, so the arithmetic must
// not overflow.
const LineCase kLineCases[] = {
    {"Horizontal", 1, 2, 5, 2,
     {"........", "........", ".FFFFF..", "........", "........", "........"}},
    {"Vertical", 3, 0, 3, 5,
     {"...F....", "...F....", "...F....", "...F....", "...F....", "...F...."}},
    {"Diagonal", 0, 0, 5, 5,
     {"F.......", ".F......", "..F.....", "...F....", "....F...", ".....F.."}},
    {"AntiDiagonal", 7, 0, 2, 5,
     {".......F", "......F.", ".....F..", "....F...", "...F....", "..F....."}},
    {"Shallow", 0, 0, 7, 3,
     {"FF......", "..FF....", "....FF..", "......FF", "........", "........"}},
    {"Steep", 1, 0, 3, 5,
     {".F......", ".F......", "..F.....", "..F.....", "...F....", "...F...."}},
    // Exactly half-way between two rows: the same pixel whichever end the line starts at.
    {"HalfwayTie", 0, 1, 2, 2,
     {"........", "F.......", ".FF.....", "........", "........", "........"}},
    {"SinglePoint", 4, 4, 4, 4,
     {"........", "........", "........", "........", "....F...", "........"}},
    {"CornerPixels", 7, 5, 7, 5,
     {"........", "........", "........", "........", "........", ".......F"}},
    {"ClippedAtLeft", -3, 1, 3, 1,
     {"........", "FFFF....", "........", "........", "........", "........"}},
    {"ClippedAtRight", 4, 2, 12, 2,
     {"........", "........", "....FFFF", "........", "........", "........"}},
    {"ClippedAtTop", 2, -5, 2, 2,
     {"..F.....", "..F.....", "..F.....", "........", "........", "........"}},
    {"ClippedAtBottom", 6, 3, 6, 20,
     {"........", "........", "........", "......F.", "......F.", "......F."}},
    {"ClippedThroughCorner", -2, -2, 3, 3,
     {"F.......", ".F......", "..F.....", "...F....", "........", "........"}},
    {"ClippedAtBothEnds", -4, 9, 10, -5,
     {".....F..", "....F...", "...F....", "..F.....", ".F......", "F......."}},
    {"WhollyAbove", -5, -1, 10, -1, kEmpty},
    {"WhollyRight", 9, 0, 20, 5, kEmpty},
    {"PassingOutsideACorner", -3, 2, 2, -3, kEmpty},
    {"HugeHorizontal", -32767, 3, 32767, 3,
     {"........", "........", "........", "FFFFFFFF", "........", "........"}},
    {"HugeDiagonal", -32767, -32767, 32767, 32767,
     {"F.......", ".F......", "..F.....", "...F....", "....F...", ".....F.."}},
    {"HugeAntiDiagonal", 32767, -32767, -32767, 32767,
     {"F.......", "........", "........", "........", "........", "........"}},
    // The one step of x happens exactly at the screen's top edge.
    {"HugeSteepOneStep", 0, -32767, 1, 32767,
     {".F......", ".F......", ".F......", ".F......", ".F......", ".F......"}},
    {"WholeIntRange", INT_MIN, 0, INT_MAX, 5,
     {"........", "........", "........", "FFFFFFFF", "........", "........"}},
};

// The test names come from each case's name. These must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, LinePictureTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return std::string(info.param.name);
                         });

// Clipping must cut a line without moving any of its pixels: every visible pixel of a
// clipped line is the pixel the whole line has there. The whole line is drawn on a large
// framebuffer, shifted so that nothing is clipped, and compared with the small one.
TEST(DrawLineTest, ClippingKeepsThePixelsOfTheWholeLine) {
  // Ends reach up to 6 pixels beyond the screen. Shifted by 20, they land between 14 and 33,
  // inside the 48×46 framebuffer, so the whole line is drawn there without clipping.
  constexpr int kShift = 20;
  // The ends are 20 columns by 18 rows, which gives 360 ends. Every ordered pair is drawn, so each
  // line is also checked in both directions.
  std::vector<std::pair<int, int>> ends;
  for (int x = -6; x <= kWidth + 5; ++x) {
    for (int y = -6; y <= kHeight + 5; ++y) ends.emplace_back(x, y);
  }
  for (const auto& [x1, y1] : ends) {
    for (const auto& [x2, y2] : ends) {
      Framebuffer clipped(kWidth, kHeight);
      DrawLine(clipped, x1, y1, x2, y2, 15);
      Framebuffer whole(kWidth + 2 * kShift, kHeight + 2 * kShift);
      DrawLine(whole, x1 + kShift, y1 + kShift, x2 + kShift, y2 + kShift, 15);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          // ASSERT stops at the first differing pixel, so one faulty line does not flood the
          // output across 129600 lines.
          ASSERT_EQ(clipped.At(x, y), whole.At(x + kShift, y + kShift))
              << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") at " << x << ","
              << y;
        }
      }
    }
  }
}

// A line drawn again in colour 0 covers exactly the same pixels, clipped ones included, so the
// screen is empty again.
TEST(DrawLineTest, RedrawingInColourZeroRestoresTheBackground) {
  Framebuffer fb(kWidth, kHeight);
  DrawLine(fb, -3, 0, 9, 5, 14);
  DrawLine(fb, -3, 0, 9, 5, 0);
  EXPECT_EQ(Picture(fb), kEmpty);
}

// Erasing one line also erases the pixels of any other line it crosses.
TEST(DrawLineTest, ErasingALineCutsTheLinesItCrosses) {
  // The erased vertical line passes through (4,2). That pixel of the horizontal line therefore
  // becomes background, as row 2 "2222.222" shows.
  Framebuffer fb(kWidth, kHeight);
  DrawLine(fb, 0, 2, 7, 2, 2);
  DrawLine(fb, 4, 0, 4, 5, 4);
  DrawLine(fb, 4, 0, 4, 5, 0);
  const std::vector<std::string> expected = {
      "........", "........", "2222.222", "........", "........", "........",
  };
  EXPECT_EQ(Picture(fb), expected);
}

// Only the low four bits of the colour count: 16 gives 0, 17 gives 1, 255 gives 15, and -1 gives
// 15 through two's complement. The pixel is preset to 9, so a result of 0 proves that colour 0 was
// written and not skipped.
TEST(DrawLineTest, ColourNumbersWrapAroundThePalette) {
  const struct {
    int colour;
    uint8_t index;
  } cases[] = {{0, 0}, {7, 7}, {15, 15}, {16, 0}, {17, 1}, {255, 15}, {-1, 15}};
  for (const auto& c : cases) {
    Framebuffer fb(kWidth, kHeight);
    fb.Set(3, 3, 9);
    DrawLine(fb, 3, 3, 3, 3, c.colour);
    EXPECT_EQ(fb.At(3, 3), c.index) << "colour " << c.colour;
  }
}

}  // namespace
}  // namespace vortan
