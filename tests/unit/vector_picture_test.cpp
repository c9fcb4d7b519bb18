// The vectors of --snapshot FILE.svg: which lines still show after erasing and overdrawing,
// and the names of a recording into PNG files.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "screen/recording_formats.h"
#include "screen/svg_file.h"
#include "screen/vector_picture.h"

namespace vortan {
namespace {

// Each case draws into a fresh 10 by 7 picture and expects the runs of each colour still visible,
// as x1, y1, x2, y2; colour 0 erases, and a later line takes the pixels it crosses.
TEST(VectorPictureTest, KeepsExactlyTheRunsOfEachLineThatStillShow) {
  const struct {
    const char* what;
    std::vector<std::array<int, 5>> lines;  // x1, y1, x2, y2, colour
    std::vector<VisibleLine> expected;
  } cases[] = {
      {"a line shows whole", {{1, 1, 8, 1, 14}}, {{14, {{1, 1, 8, 1}}}}},
      {"erased by the same line in colour 0", {{1, 1, 8, 1, 14}, {1, 1, 8, 1, 0}}, {}},
      {"erased in its middle: split in two", {{1, 1, 8, 1, 14}, {4, 0, 4, 5, 0}},
       {{14, {{1, 1, 3, 1}, {5, 1, 8, 1}}}}},
      {"overdrawn whole by a later line: dropped", {{1, 1, 8, 1, 14}, {0, 1, 9, 1, 12}},
       {{12, {{0, 1, 9, 1}}}}},
      {"crossed by a later line: the crossing is the later line's",
       {{1, 3, 8, 3, 14}, {4, 0, 4, 6, 9}},
       {{14, {{1, 3, 3, 3}, {5, 3, 8, 3}}}, {9, {{4, 0, 4, 6}}}}},
      {"wholly off the screen: nothing", {{-5, -5, -1, -9, 14}}, {}},
      {"clipped to the screen", {{-5, 2, 15, 2, 14}}, {{14, {{0, 2, 9, 2}}}}},
      {"a single pixel left", {{1, 1, 3, 1, 14}, {1, 1, 2, 1, 0}}, {{14, {{3, 1, 3, 1}}}}},
  };
  for (const auto& c : cases) {
    VectorPicture picture(10, 7);
    // The colour is held as int in the table and narrowed to the uint8_t that Draw takes.
    for (const auto& l : c.lines) picture.Draw(l[0], l[1], l[2], l[3], static_cast<uint8_t>(l[4]));
    EXPECT_EQ(picture.VisibleLines(), c.expected) << c.what;
  }
}

TEST(VectorPictureTest, ClearingForgetsEverythingAndManyHiddenLinesAreCleanedUp) {
  VectorPicture picture(20, 20);
  picture.Draw(0, 0, 19, 19, 3);
  picture.Clear();
  EXPECT_TRUE(picture.VisibleLines().empty());
  // An animation: far more frames than the clean-up threshold, each erasing the one before.
  for (int frame = 0; frame < 10000; ++frame) {
    const int x = frame % 20;
    picture.Draw(x, 0, x, 19, 5);
    // Every frame but the last erases its own line, so only the line of frame 9999 stays.
    if (frame < 9999) picture.Draw(x, 0, x, 19, 0);
  }
  picture.Draw(0, 5, 19, 5, 7);
  // Frame 9999 drew at x = 19; the row-5 line in colour 7 cuts it into rows 0 to 4 and 6 to 19.
  const int x = 9999 % 20;
  EXPECT_EQ(picture.VisibleLines(),
            (std::vector<VisibleLine>{{5, {{x, 0, x, 4}, {x, 6, x, 19}}}, {7, {{0, 5, 19, 5}}}}));
}

TEST(SvgTextTest, ScreenSizedWithTheBackgroundAndOnePathPerColourInARow) {
  VectorPicture picture(4, 3);
  picture.Draw(0, 0, 3, 0, 14);
  picture.Draw(0, 2, 3, 2, 14);
  picture.Draw(2, 1, 2, 1, 9);
  // Coordinates land on pixel centres, so pixel (0,0) is written as 0.5 0.5. The two colour-14
  // runs share one path, and the single pixel is a path that starts and ends at the same point.
  const std::string svg = SvgText(picture);
  EXPECT_NE(svg.find("width=\"4\" height=\"3\" viewBox=\"0 0 4 3\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<rect width=\"4\" height=\"3\" fill=\"#000000\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<path stroke=\"#ffff55\" d=\"M0.5 0.5L3.5 0.5M0.5 2.5L3.5 2.5\"/>\n"
                     "<path stroke=\"#5555ff\" d=\"M2.5 1.5L2.5 1.5\"/>"),
            std::string::npos)
      << svg;
}

TEST(RecordingFormatsTest, TheNameChoosesTheFormat) {
  std::string why;
  // Extensions match in any letter case, and a dot in a folder name is not taken for one.
  EXPECT_EQ(RecordingFormatOf("a.GIF", why), RecordingFormat::kGif);
  EXPECT_EQ(RecordingFormatOf("dir.x/a.mp4", why), RecordingFormat::kMp4);
  EXPECT_EQ(RecordingFormatOf("a.WebM", why), RecordingFormat::kWebm);
  // A PNG sequence needs exactly one decimal counter such as %04d in the file's own name; %x and a
  // second counter are refused.
  EXPECT_EQ(RecordingFormatOf("f%04d.png", why), RecordingFormat::kPngSequence);
  EXPECT_FALSE(RecordingFormatOf("d%04d/f.png", why));  // the counter is in a folder's name
  EXPECT_FALSE(RecordingFormatOf("f%04d%d.png", why));
  EXPECT_FALSE(RecordingFormatOf("f%x.png", why));
  // Snapshots take only SVG or PNG.
  EXPECT_EQ(SnapshotFormatOf("s.SVG", why), SnapshotFormat::kSvg);
  EXPECT_EQ(SnapshotFormatOf("s.png", why), SnapshotFormat::kPng);
  EXPECT_FALSE(SnapshotFormatOf("s.gif", why));
}

TEST(RecordingFormatsTest, FrameNamesCountFromOneAsPrintfWould) {
  const struct {
    const char* pattern;
    int number;
    const char* name;
  } cases[] = {
      {"f%04d.png", 1, "f0001.png"}, {"f%04d.png", 12345, "f12345.png"},
      {"out/%d.png", 7, "out/7.png"}, {"a.b/x%02d-y.png", 3, "a.b/x03-y.png"},
  };
  for (const auto& c : cases) {
    const std::optional<FrameNames> names = FrameNames::Of(c.pattern);
    ASSERT_TRUE(names) << c.pattern;
    // Numbers wider than the field are not cut: 12345 under %04d keeps all five digits.
    EXPECT_EQ(names->NameOf(c.number), c.name);
  }
}

}  // namespace
}  // namespace vortan
