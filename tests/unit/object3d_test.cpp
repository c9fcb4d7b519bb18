/*
 * Tests Object3D against binary object files made of fixed-size Float48 records: a point count,
 * then x, y and z for each point, then an edge count, then a from and to point number for each
 * edge. The tests cover loading and refusing such files, the Save and Load round trip, the
 * placement operations (move, rotate, scale, centre, apply, reset), and drawing. Placement is
 * checked through the object's transform and position. Drawing is checked through the pixels of an
 * off-screen screen. Each case writes its files into a fixture directory, and the global
 * PerspectiveOn is reset around every case because projection results depend on it.
 */
#include "anim3d/object3d.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "anim3d/projection.h"
#include "base/float48.h"
#include "screen/graphics.h"

namespace vortan {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The example file: points (0, 0, 0) and (100, 0, 0) joined by one edge, ten records.
const Bytes kExampleFile = {
    0x82, 0, 0, 0, 0, 0,     // 2 points
    0, 0, 0, 0, 0, 0,        // 0
    0, 0, 0, 0, 0, 0,        // 0
    0, 0, 0, 0, 0, 0,        // 0
    0x87, 0, 0, 0, 0, 0x48,  // 100
    0, 0, 0, 0, 0, 0,        // 0
    0, 0, 0, 0, 0, 0,        // 0
    0x81, 0, 0, 0, 0, 0,     // 1 edge
    0x81, 0, 0, 0, 0, 0,     // from 1
    0x82, 0, 0, 0, 0, 0,     // to 2
};

// Converts each value with Float48::FromDouble and appends its raw bytes, so the file holds one
// record per value, in order.
Bytes Records(std::initializer_list<double> values) {
  Bytes bytes;
  for (double v : values) {
    const Float48 record = Float48::FromDouble(v);
    bytes.insert(bytes.end(), record.bytes, record.bytes + sizeof record.bytes);
  }
  return bytes;
}

// Takes a by value so the caller's vector is left untouched, and returns a followed by b.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Drops the last dropped bytes; dropped must not exceed a.size(), because the size_t subtraction
// would wrap.
Bytes Cut(Bytes a, size_t dropped) {
  a.resize(a.size() - dropped);
  return a;
}

// A tetrahedron-like corner: the origin and one point on each axis, four edges.
const Bytes kCornerFile = Records({4, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100,  //
                                   4, 1, 2, 1, 3, 1, 4, 2, 3});

// A tolerance of 0 demands exact equality, which the Float48 round-trip and integer-placement
// checks rely on.
void ExpectPoint(const Point3D& actual, const Point3D& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Each test works in its own directory, so cases may run side by side.
class Object3DTest : public testing::Test {
 protected:
  // The directory name joins the test name and the process id, so separate processes and separate
  // cases never share files; remove_all first clears anything left by an earlier run.
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) /
           ("object3d_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    PerspectiveOn = false;
  }
  // The error_code overload keeps a failed cleanup from throwing out of TearDown.
  void TearDown() override {
    PerspectiveOn = false;
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Binary mode keeps the bytes untranslated. The ofstream closes when Write returns, so the data
  // is flushed before any Load reads it.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Builds the path only and creates nothing, for cases that need a missing file.
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Loads bytes as an object file; the test fails if the load does.
  Object3D Loaded(const Bytes& bytes, const std::string& name = "object.m3d") {
    // EXPECT rather than ASSERT lets the helper still return the object; a failed load is reported
    // against the calling test.
    Object3D object(Write(name, bytes), 15);
    EXPECT_EQ(object.Load(), 0);
    return object;
  }

 private:
  fs::path dir_;
};

// The constructor stores only the name and colour. A missing file is not noticed until Load, and
// the identity transform maps (1, 2, 3) to itself.
TEST_F(Object3DTest, ConstructionReadsNoFile) {
  Object3D object(PathOf("nothing-here.m3d"), 7);
  EXPECT_EQ(object.fileName, PathOf("nothing-here.m3d"));
  EXPECT_EQ(object.colour, 7);
  EXPECT_EQ(object.pointCount, 0);
  EXPECT_EQ(object.edgeCount, 0);
  EXPECT_FALSE(object.projected);
  ExpectPoint(object.position, {0, 0, 0});
  ExpectPoint(object.transform.TransformPoint({1, 2, 3}), {1, 2, 3});
}

TEST_F(Object3DTest, LoadsTheExampleFile) {
  // Ten records of six bytes each.
  ASSERT_EQ(kExampleFile.size(), 60u);
  Object3D object = Loaded(kExampleFile);
  ASSERT_EQ(object.pointCount, 2);
  ASSERT_EQ(object.edgeCount, 1);
  // The arrays are indexed from 1 with slot 0 unused, so each size is the count plus one.
  ASSERT_EQ(object.points.size(), 3u);
  ASSERT_EQ(object.edges.size(), 2u);
  ASSERT_EQ(object.screenPoints.size(), 3u);
  ExpectPoint(object.points[1], {0, 0, 0}, 0);
  ExpectPoint(object.points[2], {100, 0, 0}, 0);
  EXPECT_EQ(object.edges[1].from, 1);
  EXPECT_EQ(object.edges[1].to, 2);
  // The position starts at the centre of the points: (0 + 100) / 2 = 50 on x.
  ExpectPoint(object.position, {50, 0, 0}, 0);
  EXPECT_FALSE(object.projected);
}

struct GoodFileCase {
  std::string label;
  Bytes bytes;
  int16_t points;
  int16_t edges;
  Edge3D firstEdge;
};

TEST_F(Object3DTest, AcceptsWellFormedFiles) {
  // The largest accepted object: 255 points at (i, 0, 0), then 255 edges whose from runs 1 to 255
  // and whose to is always 255, so the first edge is {1, 255}.
  Bytes full = Records({255});
  for (int i = 0; i < 255; ++i) full = Concat(full, Records({double(i), 0, 0}));
  full = Concat(full, Records({255}));
  for (int j = 0; j < 255; ++j) full = Concat(full, Records({double(j % 255 + 1), 255}));

  // Counts and point numbers are cut toward zero, not rounded. In the first case 3.9 gives 3
  // points and the ends 1.7 and 2.2 give edge {1, 2}; in the fifth 1.99 gives one edge and 1.5
  // gives end 1.
  const GoodFileCase cases[] = {
      {"counts and ends cut toward zero",
       Records({3.9, 0, 0, 0, 10, 0, 0, 0, 10, 0, 1, 1.7, 2.2}), 3, 1, {1, 2}},
      {"trailing records ignored", Concat(kExampleFile, Records({7, 8, 9})), 2, 1, {1, 2}},
      {"a trailing part record ignored", Concat(kExampleFile, Bytes{0x81, 0, 0}), 2, 1, {1, 2}},
      {"points without edges", Records({3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0}), 3, 0, {}},
      {"edge count cut toward zero", Records({2, 0, 0, 0, 1, 1, 1, 1.99, 2, 1.5}), 2, 1, {2, 1}},
      {"the largest object", full, 255, 255, {1, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Object3D object = Loaded(c.bytes);
    EXPECT_EQ(object.pointCount, c.points);
    EXPECT_EQ(object.edgeCount, c.edges);
    EXPECT_EQ(object.points.size(), size_t(c.points) + 1);
    EXPECT_EQ(object.screenPoints.size(), size_t(c.points) + 1);
    EXPECT_EQ(object.edges.size(), size_t(c.edges) + 1);
    // With no edges only slot 0 exists, so edges[1] is not read.
    if (c.edges > 0) {
      EXPECT_EQ(object.edges[1].from, c.firstEdge.from);
      EXPECT_EQ(object.edges[1].to, c.firstEdge.to);
    }
  }
}

struct BadFileCase {
  std::string label;
  Bytes bytes;
};

// Object files come from anywhere: a bad count or point number must be refused before it
// sizes or indexes anything.
TEST_F(Object3DTest, RefusesMalformedFiles) {
  // A valid two-point prefix that stops before the edge count, reused as the base for the edge
  // errors.
  const Bytes twoPoints = Records({2, 0, 0, 0, 100, 0, 0});
  // Taken together, the cases accept 1 to 255 points, 0 to 255 edges, and edge ends from 1 up to
  // the point count after truncation; 0.5 fails because it cuts to 0. Cut(kExampleFile, 42) leaves
  // 18 bytes, which is the count and two coordinates of the first point.
  const BadFileCase cases[] = {
      {"point count 256", Concat(Records({256}), Records({0, 0, 0, 0}))},
      {"point count -1", Concat(Records({-1}), Records({0, 0, 0, 0}))},
      {"point count huge", Concat(Records({1e30}), Records({0, 0, 0, 0}))},
      {"point count huge negative", Concat(Records({-1e30}), Records({0, 0, 0, 0}))},
      {"no points", Records({0, 0})},
      {"no points after cutting", Records({0.9, 0})},
      {"edge count 256", Concat(twoPoints, Records({256, 1, 2}))},
      {"edge count -1", Concat(twoPoints, Records({-1, 1, 2}))},
      {"edge end 0", Concat(twoPoints, Records({1, 0, 2}))},
      {"edge end 0.5", Concat(twoPoints, Records({1, 1, 0.5}))},
      {"edge end negative", Concat(twoPoints, Records({1, -1, 2}))},
      {"edge end past the points", Concat(twoPoints, Records({1, 1, 3}))},
      {"edge end huge", Concat(twoPoints, Records({1, 1e20, 1}))},
      {"empty file", {}},
      {"ends inside the first record", Bytes{0x82, 0, 0}},
      {"ends inside the points", Cut(kExampleFile, 42)},
      {"ends before the edge count", twoPoints},
      {"ends inside an edge", Cut(kExampleFile, 6)},
      {"ends inside the last record", Cut(kExampleFile, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Object3D object(Write("bad.m3d", c.bytes), 15);
    // Each refused file gives kReadFailed and leaves both counts at zero and both arrays empty, so
    // nothing stays half loaded.
    EXPECT_EQ(object.Load(), kReadFailed);
    EXPECT_EQ(object.pointCount, 0);
    EXPECT_EQ(object.edgeCount, 0);
    EXPECT_TRUE(object.points.empty());
    EXPECT_TRUE(object.edges.empty());
  }
}

// Load returns 2 when the file cannot be opened. Because cube.m3d exists, the "cube" case shows
// that Load does not append an extension.
TEST_F(Object3DTest, ReportsFilesThatCannotBeOpened) {
  Write("cube.m3d", kExampleFile);
  const struct {
    std::string label;
    std::string name;
  } cases[] = {
      {"missing", PathOf("missing.m3d")},
      {"no extension is added", PathOf("cube")},
      {"empty name", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Object3D object(c.name, 15);
    EXPECT_EQ(object.Load(), 2);
    EXPECT_EQ(object.pointCount, 0);
    EXPECT_TRUE(object.points.empty());
  }
  // The bare directory path names a directory, not a file; only a nonzero result is required.
  Object3D directory(PathOf(""), 15);
  EXPECT_NE(directory.Load(), 0);
  EXPECT_EQ(directory.pointCount, 0);
}

// The saved size is 6 × 22 bytes: two count records, twelve coordinates and eight edge ends.
TEST_F(Object3DTest, SaveWritesWhatLoadReadsBack) {
  Object3D original = Loaded(kCornerFile);
  original.points[2] = {0.1, -2.5, 1e10};
  original.fileName = PathOf("copy.m3d");
  ASSERT_EQ(original.Save(), 0);
  EXPECT_EQ(fs::file_size(original.fileName), 6u * (2 + 3 * 4 + 2 * 4));

  Object3D copy(original.fileName, 3);
  ASSERT_EQ(copy.Load(), 0);
  ASSERT_EQ(copy.pointCount, original.pointCount);
  ASSERT_EQ(copy.edgeCount, original.edgeCount);
  // 0.1 has no exact Float48 form, so the expected x is its rounded value; -2.5 and 1e10 survive
  // exactly.
  ExpectPoint(copy.points[2], {RoundToFloat48(0.1), -2.5, 1e10}, 0);
  for (int i = 3; i <= copy.pointCount; ++i) ExpectPoint(copy.points[i], original.points[i], 0);
  for (int j = 1; j <= copy.edgeCount; ++j) {
    EXPECT_EQ(copy.edges[j].from, original.edges[j].from);
    EXPECT_EQ(copy.edges[j].to, original.edges[j].to);
  }
}

// Save writes the stored points, not their transformed positions, so the move and rotation are
// lost.
TEST_F(Object3DTest, SaveWritesThePointsWithoutThePlacement) {
  Object3D original = Loaded(kExampleFile);
  original.MoveAlong(0, 25);
  original.RotateAbout(2, 45);
  original.fileName = PathOf("copy.m3d");
  ASSERT_EQ(original.Save(), 0);
  Object3D copy(original.fileName, 3);
  ASSERT_EQ(copy.Load(), 0);
  ExpectPoint(copy.points[2], {100, 0, 0}, 0);
}

// A coordinate beyond the Float48 range makes Save return kWriteFailed. The file it opened is left
// empty, so no record is written before the failure.
TEST_F(Object3DTest, SaveFailsWithoutEndingTheRun) {
  Object3D tooLarge = Loaded(kExampleFile);
  tooLarge.points[1].x = 1e39;
  tooLarge.fileName = PathOf("large.m3d");
  EXPECT_EQ(tooLarge.Save(), kWriteFailed);
  EXPECT_EQ(fs::file_size(tooLarge.fileName), 0u);

  Object3D nowhere = Loaded(kExampleFile);
  nowhere.fileName = PathOf("no/such/dir/x.m3d");
  // A missing directory gives 2, the same code as an unopenable file in Load.
  EXPECT_EQ(nowhere.Save(), 2);
}

// from is applied with MoveBy before MoveTo; reached is the expected position.
struct MoveToCase {
  Point3D from;
  Point3D target;
  Point3D reached;
};

TEST_F(Object3DTest, MoveToStepsByRoundedWholeOffsets) {
  // The offset from the current position is rounded half away from zero and clamped to int16. From
  // (10, 7, -4), the target (12.5, 4.5, -1.5) gives offsets 2.5, -2.5 and 2.5, which round to 3,
  // -3 and 3 and reach (13, 4, -1); rounding 4.5 alone would have given 5.
  const MoveToCase cases[] = {
      {{0, 0, 0}, {10.4, 0, 0}, {10, 0, 0}},
      {{0, 0, 0}, {2.5, 0, 0}, {3, 0, 0}},
      {{0, 0, 0}, {-2.5, 0, 0}, {-3, 0, 0}},
      {{0, 0, 0}, {0.5, -0.5, 1.49}, {1, -1, 1}},
      {{10, 7, -4}, {12.5, 4.5, -1.5}, {13, 4, -1}},
      {{13, 4, -1}, {13, 4, -1}, {13, 4, -1}},
      {{0, 0, 0}, {40000, -40000, 1e30}, {32767, -32768, 32767}},
  };
  // Two points around the origin: the object starts centred there.
  const Bytes symmetric = Records({2, -1, 0, 0, 1, 0, 0, 1, 1, 2});
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.target.x << "," << c.target.y << ","
                                    << c.target.z);
    Object3D object = Loaded(symmetric);
    object.MoveBy(static_cast<int16_t>(c.from.x), static_cast<int16_t>(c.from.y),
                  static_cast<int16_t>(c.from.z));
    object.MoveTo(c.target.x, c.target.y, c.target.z);
    ExpectPoint(object.position, c.reached, 0);
    // The transform's translation tracks the position, so the origin maps onto it.
    ExpectPoint(object.transform.TransformPoint({0, 0, 0}), c.reached, 0);
  }
}

// Rotation, scaling and moves all act about the position. A rotation of 90 about axis 2 takes
// point 1, at (-50, 0, 0) relative to the centre, to (0, -50, 0), which is (50, -50, 0) in the
// world.
TEST_F(Object3DTest, PlacementOperationsWorkAboutThePosition) {
  Object3D object = Loaded(kExampleFile);  // centred at (50, 0, 0)
  object.RotateAbout(2, 90);
  ExpectPoint(object.transform.TransformPoint(object.points[1]), {50, -50, 0});
  ExpectPoint(object.transform.TransformPoint(object.points[2]), {50, 50, 0});
  ExpectPoint(object.position, {50, 0, 0}, 0);

  object.ScaleAlong(1, 2);
  ExpectPoint(object.transform.TransformPoint(object.points[2]), {50, 100, 0});
  object.MoveAlong(2, -7.5);
  ExpectPoint(object.transform.TransformPoint(object.points[2]), {50, 100, -7.5});
  ExpectPoint(object.position, {50, 0, -7.5}, 0);

  // Point 1 sits at (50, -100, -7.5) before this step, so halving y brings it back to -50, while x
  // and z are unchanged because its relative x and z are 0.
  object.Scale(0.5, 0.5, 3);
  ExpectPoint(object.transform.TransformPoint(object.points[1]), {50, -50, -7.5});
}

// The corner points (0,0,0), (100,0,0), (0,100,0) and (0,0,100) average to 25 on each axis. Only
// the moves shift the position, and Centre, recomputing from the placed points, agrees within
// rounding.
TEST_F(Object3DTest, PositionStaysTheCentreOfThePoints) {
  Object3D object = Loaded(kCornerFile);
  ExpectPoint(object.position, {25, 25, 25}, 0);
  const struct {
    std::string label;
    void (*change)(Object3D&);
    Point3D position;
  } steps[] = {
      {"move x by 10", [](Object3D& o) { o.MoveAlong(0, 10); }, {35, 25, 25}},
      {"rotate about y", [](Object3D& o) { o.RotateAbout(1, 37); }, {35, 25, 25}},
      {"scale along z", [](Object3D& o) { o.ScaleAlong(2, 3.5); }, {35, 25, 25}},
      {"scale all", [](Object3D& o) { o.Scale(-1, 2, 0.25); }, {35, 25, 25}},
      {"move by", [](Object3D& o) { o.MoveBy(-5, 1, 2); }, {30, 26, 27}},
      {"rotate about x", [](Object3D& o) { o.RotateAbout(0, -120); }, {30, 26, 27}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.label);
    s.change(object);
    ExpectPoint(object.position, s.position);
    object.Centre();
    ExpectPoint(object.position, s.position);
  }
}

// With no points there is nothing to average, so the position set by MoveBy stays.
TEST_F(Object3DTest, CentreOfAnEmptyObjectLeavesThePosition) {
  Object3D object(PathOf("none.m3d"), 1);
  object.MoveBy(3, 4, 5);
  object.Centre();
  ExpectPoint(object.position, {3, 4, 5}, 0);
}

// Axes outside 0 to 2 change neither the transform nor the position, yet they still clear
// projected, which Project had set.
TEST_F(Object3DTest, UnknownAxisChangesNoPlacement) {
  Object3D object = Loaded(kCornerFile);
  object.Project();
  object.MoveAlong(3, 10);
  object.ScaleAlong(7, 0);
  object.RotateAbout(255, 90);
  EXPECT_FALSE(object.projected);
  ExpectPoint(object.position, {25, 25, 25}, 0);
  for (int i = 1; i <= object.pointCount; ++i) {
    ExpectPoint(object.transform.TransformPoint(object.points[i]), object.points[i]);
  }
}

TEST_F(Object3DTest, ApplyBakesThePlacementIntoThePoints) {
  // The world positions are recorded before Apply replaces the points.
  Object3D object = Loaded(Records({4, 0, 0, 0, 100, 0, 0, 0, 50, 0, 0, 0, 30, 1, 1, 2}));
  object.RotateAbout(2, 90);
  object.ScaleAlong(0, 2);
  object.MoveAlong(1, 20.25);
  std::vector<Point3D> world;
  for (int i = 1; i <= object.pointCount; ++i) {
    world.push_back(object.transform.TransformPoint(object.points[i]));
  }

  object.Apply();

  const Transform3D identity;
  for (int r = 0; r < 4; ++r) {
    // Apply leaves the identity in the rows and columns checked here.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(object.transform.m[r][c], identity.m[r][c]);
  }
  ExpectPoint(object.position, {0, 0, 0}, 0);
  EXPECT_FALSE(object.projected);
  // The shape is kept, shifted by one whole-number offset...
  const Point3D shift{object.points[1].x - world[0].x, object.points[1].y - world[0].y,
                      object.points[1].z - world[0].z};
  EXPECT_EQ(shift.x, std::round(shift.x));
  EXPECT_EQ(shift.y, std::round(shift.y));
  EXPECT_EQ(shift.z, std::round(shift.z));
  for (int i = 1; i <= object.pointCount; ++i) {
    const Point3D& w = world[static_cast<size_t>(i - 1)];
    ExpectPoint(object.points[i], {w.x + shift.x, w.y + shift.y, w.z + shift.z});
  }
  // ...that brings its centre to within half a unit of the origin.
  object.Centre();
  EXPECT_LE(std::abs(object.position.x), 0.5);
  EXPECT_LE(std::abs(object.position.y), 0.5);
  EXPECT_LE(std::abs(object.position.z), 0.5);
}

// Reset brings back the loaded points and clears the projection, but keeps the position, which
// MoveAlong(0, 10) moved from 50 to 60.
TEST_F(Object3DTest, ResetRestoresThePointsButNotThePosition) {
  Object3D object = Loaded(kExampleFile);
  object.MoveAlong(0, 10);
  object.RotateAbout(2, 30);
  object.Project();
  object.Reset();
  EXPECT_FALSE(object.projected);
  ExpectPoint(object.transform.TransformPoint(object.points[2]), {100, 0, 0}, 0);
  ExpectPoint(object.position, {60, 0, 0}, 0);
}

// Drawing goes to a real off-screen device, so what is checked is the pixels a script sees.
class Object3DDrawTest : public Object3DTest {
 protected:
  // The base SetUp runs first, so the directory exists and perspective is off before the device
  // starts at 640 by 480 and the projection is initialised.
  void SetUp() override {
    Object3DTest::SetUp();
    GraphicsStartup({.device = DeviceChoice::kOffscreen, .width = 640, .height = 480});
    InitProjection();
  }

  // Copies one byte per pixel, so a later draw cannot change a saved image.
  static Bytes Screen() {
    const uint8_t* pixels = ScreenPixels();
    return Bytes(pixels, pixels + size_t(ScreenMaxX + 1) * size_t(ScreenMaxY + 1));
  }

  static int LitPixels(const Bytes& screen) {
    int lit = 0;
    for (uint8_t p : screen) lit += p != 0;
    return lit;
  }

  // Row-major index y × width + x; the point must lie on the screen.
  static uint8_t PixelAt(const ScreenPoint& p) {
    return ScreenPixels()[size_t(p.y) * size_t(ScreenMaxX + 1) + size_t(p.x)];
  }
};

// Rotating puts the points at (50, -50, 0) and (50, 50, 0), and the move along y by 10 shifts both
// to y -40 and 60.
TEST_F(Object3DDrawTest, ProjectsEveryPointOfThePlacedObject) {
  Object3D object = Loaded(kExampleFile);
  object.RotateAbout(2, 90);
  object.MoveAlong(1, 10);
  object.Project();
  EXPECT_TRUE(object.projected);
  const ScreenPoint first = ToScreen(50, -40, 0);
  const ScreenPoint second = ToScreen(50, 60, 0);
  EXPECT_EQ(object.screenPoints[1].x, first.x);
  EXPECT_EQ(object.screenPoints[1].y, first.y);
  EXPECT_EQ(object.screenPoints[2].x, second.x);
  EXPECT_EQ(object.screenPoints[2].y, second.y);
}

// Draw projects the object first and uses the current colour.
TEST_F(Object3DDrawTest, DrawsEachEdgeBetweenItsScreenPoints) {
  Object3D object = Loaded(kCornerFile);
  SetColor(9);
  object.Draw();
  EXPECT_TRUE(object.projected);
  for (int i = 1; i <= object.pointCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PixelAt(object.screenPoints[i]), 9);
  }
  // The edge from the x-axis point to the y-axis point passes through their midpoint.
  const ScreenPoint mid = ToScreen(50, 50, 0);
  EXPECT_EQ(PixelAt(mid), 9);
}

TEST_F(Object3DDrawTest, DrawingTwiceHitsTheSamePixelsEvenAfterTheViewChanged) {
  Object3D object = Loaded(kCornerFile);
  SetColor(15);
  object.Draw();
  const Bytes parallel = Screen();
  ASSERT_GT(LitPixels(parallel), 0);

  SetColor(0);
  object.Draw();
  EXPECT_EQ(LitPixels(Screen()), 0) << "drawing in colour 0 erases the object";

  PerspectiveOn = true;
  SetColor(15);
  object.Draw();
  // Switching PerspectiveOn alone does not reproject, because the cached screenPoints stay valid
  // until a placement call.
  EXPECT_EQ(Screen(), parallel) << "the cached screen points are used until a placement change";

  SetColor(0);
  object.Draw();
  // Even a zero move clears projected, so the next Draw projects again with perspective on.
  object.MoveAlong(0, 0);
  SetColor(15);
  object.Draw();
  const Bytes perspective = Screen();
  EXPECT_NE(perspective, parallel);

  // A fresh object loaded under perspective draws the same pixels, showing that MoveAlong(0, 0)
  // left the placement unchanged. The first object is erased from its cached points before the
  // fresh one draws.
  Object3D fresh = Loaded(kCornerFile, "fresh.m3d");
  SetColor(0);
  object.Draw();
  EXPECT_EQ(LitPixels(Screen()), 0);
  SetColor(15);
  fresh.Draw();
  EXPECT_EQ(Screen(), perspective);
}

TEST_F(Object3DDrawTest, ObjectsWithoutEdgesDrawNothing) {
  // Only edges are drawn, so three points and an edge count of 0 light nothing.
  Object3D object = Loaded(Records({3, 0, 0, 0, 10, 10, 10, -10, 5, 0, 0}));
  SetColor(15);
  object.Draw();
  EXPECT_EQ(LitPixels(Screen()), 0);
}

// Show draws in the object's own colour, 12, without an earlier SetColor, and Hide removes every
// pixel it lit.
TEST_F(Object3DDrawTest, ShowUsesTheObjectsColourAndHideErases) {
  Object3D object(Write("corner.m3d", kCornerFile), 12);
  ASSERT_EQ(object.Load(), 0);
  object.Show();
  const Bytes shown = Screen();
  ASSERT_GT(LitPixels(shown), 0);
  for (uint8_t p : shown) {
    if (p != 0) {
      ASSERT_EQ(p, 12);
    }
  }
  object.Hide();
  EXPECT_EQ(LitPixels(Screen()), 0);
}

}  // namespace
}  // namespace vortan
