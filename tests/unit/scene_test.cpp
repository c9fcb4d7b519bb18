// A whole scene drawn off-screen and compared pixel for pixel with pictures kept in
// tests/data: a cube in the parallel view, erased, drawn again after the view was switched,
// and drawn in perspective after a move.
//
// After a deliberate change of the drawing, rebuild the pictures with
//   VORTAN_REGENERATE_FIXTURES=1 ./unit_tests --gtest_filter='Scene*'
// which writes tests/data/scene_parallel.png and tests/data/scene_perspective.png instead of
// comparing with them. Look at both pictures before keeping them.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "anim3d/object3d.h"
#include "anim3d/projection.h"
#include "base/float48.h"
#include "screen/framebuffer.h"
#include "screen/graphics.h"
#include "screen/snapshot.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Picture Screen() {
  Picture picture{ScreenMaxX + 1, ScreenMaxY + 1, {}};
  const uint8_t* pixels = ScreenPixels();
  picture.pixels.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height);
  return picture;
}

Picture Blank() {
  return {ScreenMaxX + 1, ScreenMaxY + 1,
          std::vector<uint8_t>(static_cast<size_t>(ScreenMaxX + 1) * (ScreenMaxY + 1), 0)};
}

// Which pixels are lit, whatever their colour: the shape of a picture.
std::vector<bool> Shape(const Picture& picture) {
  std::vector<bool> lit;
  for (uint8_t p : picture.pixels) lit.push_back(p != 0);
  return lit;
}

bool PaletteIndexOf(const uint8_t* rgb, uint8_t& index) {
  for (int i = 0; i < kPaletteSize; ++i) {
    const Rgb& c = kDefaultPalette[i];
    if (rgb[0] == c.r && rgb[1] == c.g && rgb[2] == c.b) {
      index = static_cast<uint8_t>(i);
      return true;
    }
  }
  return false;
}

// The file is read back as RGB and matched against the palette, so the comparison does not
// depend on how the file stores its colours.
bool ReadPicture(const std::string& path, Picture& picture, std::string& reason) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    reason = image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    reason = image.message;
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    if (!PaletteIndexOf(&rgb[3 * i], picture.pixels[i])) {
      reason = "a colour outside the palette at pixel " + std::to_string(i);
      return false;
    }
  }
  return true;
}

testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return testing::AssertionFailure() << "picture is " << actual.width << "x" << actual.height
                                       << ", expected " << expected.width << "x"
                                       << expected.height;
  }
  int differing = 0;
  int firstX = 0;
  int firstY = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (actual.At(x, y) == expected.At(x, y)) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << differing << " pixels differ; the first at (" << firstX << ", " << firstY
         << ") has colour " << int(actual.At(firstX, firstY)) << " instead of "
         << int(expected.At(firstX, firstY));
}

testing::AssertionResult DrawnInOneColour(const Picture& picture, uint8_t colour) {
  int lit = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint8_t p = picture.pixels[i];
    if (p == 0) continue;
    if (p != colour) {
      return testing::AssertionFailure() << "pixel " << i << " has colour " << int(p)
                                         << " instead of " << int(colour);
    }
    ++lit;
  }
  if (lit == 0) return testing::AssertionFailure() << "nothing was drawn";
  return testing::AssertionSuccess();
}

bool RegeneratingFixtures() { return std::getenv("VORTAN_REGENERATE_FIXTURES") != nullptr; }

testing::AssertionResult MatchesFixture(const Picture& frame, const std::string& name) {
  const std::string path = std::string(VORTAN_TEST_DATA) + "/" + name;
  std::string reason;
  if (RegeneratingFixtures()) {
    if (!WritePng(path, frame.pixels.data(), frame.width, frame.height, reason)) {
      return testing::AssertionFailure() << "cannot write " << path << ": " << reason;
    }
    std::cerr << "wrote " << path << "\n";
    return testing::AssertionSuccess();
  }
  Picture expected;
  if (!ReadPicture(path, expected, reason)) {
    return testing::AssertionFailure() << "cannot read " << path << ": " << reason;
  }
  return SamePicture(frame, expected) << " (compared with " << path << ")";
}

// A cube of side 200 about the origin. Point i has x, y and z at +100 where bits 0, 1 and 2
// of i - 1 are set; an edge joins every two corners that differ in one coordinate.
std::vector<uint8_t> CubeFile() {
  std::vector<double> records = {8};
  for (int i = 0; i < 8; ++i) {
    for (int bit : {1, 2, 4}) records.push_back((i & bit) ? 100 : -100);
  }
  records.push_back(12);
  for (int i = 0; i < 8; ++i) {
    for (int bit : {1, 2, 4}) {
      if ((i & bit) == 0) {
        records.push_back(i + 1);
        records.push_back((i | bit) + 1);
      }
    }
  }
  std::vector<uint8_t> bytes;
  for (double value : records) {
    const Float48 record = Float48::FromDouble(value);
    bytes.insert(bytes.end(), record.bytes, record.bytes + sizeof record.bytes);
  }
  return bytes;
}

// Corners worked out by hand from the projection formulas on a 640 by 480 screen.
// Parallel view: the corners with x = -y lie on the two vertical edges of the outline.
const std::vector<std::pair<int, int>> kParallelCorners = {
    {410, 192}, {410, 287}, {229, 192}, {229, 287}};
// Perspective view: the face at z = 100 is enlarged by 1.2, the one at z = -100 shrunk by 0.8.
const std::vector<std::pair<int, int>> kPerspectiveCorners = {
    {396, 182}, {396, 297}, {243, 182}, {243, 297},   // front face
    {371, 201}, {371, 278}, {268, 201}, {268, 278}};  // back face

testing::AssertionResult CornersLit(const Picture& picture,
                                    const std::vector<std::pair<int, int>>& corners) {
  for (const auto& [x, y] : corners) {
    if (picture.At(x, y) == 0) {
      return testing::AssertionFailure() << "corner (" << x << ", " << y << ") is not drawn";
    }
  }
  return testing::AssertionSuccess();
}

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) / ("scene_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    PerspectiveOn = false;
    GraphicsSettings settings;
    settings.device = DeviceChoice::kOffscreen;
    settings.width = 640;
    settings.height = 480;
    GraphicsStartup(settings);
    InitProjection();
  }
  void TearDown() override {
    CloseGraph();
    PerspectiveOn = false;
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  std::string WriteCube() const {
    const std::vector<uint8_t> bytes = CubeFile();
    const fs::path path = dir_ / "CUBE.M3D";
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

 private:
  fs::path dir_;
};

TEST_F(SceneTest, CubeDrawnErasedAndRedrawnInPerspective) {
  ASSERT_EQ(ScreenMaxX, 639);
  ASSERT_EQ(ScreenMaxY, 479);
  Object3D cube(WriteCube(), 15);
  ASSERT_EQ(cube.Load(), 0);
  ASSERT_EQ(cube.pointCount, 8);
  ASSERT_EQ(cube.edgeCount, 12);

  SetColor(15);
  cube.Draw();
  const Picture parallel = Screen();
  EXPECT_TRUE(DrawnInOneColour(parallel, 15));
  EXPECT_TRUE(CornersLit(parallel, kParallelCorners));
  EXPECT_TRUE(MatchesFixture(parallel, "scene_parallel.png"));

  SetColor(0);
  cube.Draw();
  EXPECT_TRUE(SamePicture(Screen(), Blank())) << "drawing in colour 0 restores the background";

  // Switching the view re-projects nothing: the cached screen points are drawn again.
  SetColor(15);
  cube.Draw();
  PerspectiveOn = true;
  SetColor(15);
  cube.Draw();
  EXPECT_TRUE(SamePicture(Screen(), parallel));

  // The old picture is erased with the old points; a move, even by nothing, projects anew.
  SetColor(0);
  cube.Draw();
  ASSERT_TRUE(SamePicture(Screen(), Blank()));
  cube.MoveAlong(0, 0.0);
  SetColor(14);
  cube.Draw();
  const Picture perspective = Screen();
  EXPECT_TRUE(DrawnInOneColour(perspective, 14));
  EXPECT_TRUE(CornersLit(perspective, kPerspectiveCorners));
  EXPECT_TRUE(MatchesFixture(perspective, "scene_perspective.png"));
  EXPECT_NE(Shape(perspective), Shape(parallel));
}

}  // namespace
}  // namespace vortan
