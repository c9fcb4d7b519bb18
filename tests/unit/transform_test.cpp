/*
 * Checks the projection of world points onto screen pixels and the 3D placement matrix. ToScreen
 * reads the process-wide ScreenMaxX, ScreenMaxY and PerspectiveOn, so the fixture sets them before
 * each projection test and restores them after. RoundToInt16 is tested alone for its rounding and
 * clamping. The Transform3D tests apply calls in a set order to a fresh transform and compare
 * transformed points. They show identity after Reset, right-handed rotation, later calls acting on
 * the earlier translation, and the row-vector product that TransformPoint computes.
 */
#include "anim3d/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "anim3d/projection.h"
#include "screen/graphics.h"

namespace vortan {
namespace {

// Absolute tolerance: it absorbs sine and cosine round-off, since cos of 90 degrees is not exactly
// zero as a double.
constexpr double kTolerance = 1e-9;

// Compares each coordinate separately, so a failure names the axis that is off.
void ExpectPointNear(const Point3D& actual, const Point3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// The projection reads the screen extents and the process-wide mode; every test starts from
// a 640 by 480 screen in the parallel view and leaves the mode as it found it.
class ProjectionTest : public testing::Test {
 protected:
  void SetUp() override {
    savedMaxX_ = ScreenMaxX;
    savedMaxY_ = ScreenMaxY;
    ScreenMaxX = 639;
    ScreenMaxY = 479;
    PerspectiveOn = false;
    // Runs after the extents and mode are set, and before any test reads CosA, SinA, CosB or SinB.
    InitProjection();
  }
  void TearDown() override {
    ScreenMaxX = savedMaxX_;
    ScreenMaxY = savedMaxY_;
    PerspectiveOn = false;
  }

 private:
  // The extents found before the test, put back by TearDown.
  int16_t savedMaxX_ = 0;
  int16_t savedMaxY_ = 0;
};

// All four being √2/2 means both view angles are 45 degrees.
TEST_F(ProjectionTest, ViewAngleConstantsAreHalfRootTwo) {
  const double halfRootTwo = std::sqrt(2.0) / 2;
  EXPECT_NEAR(CosA, halfRootTwo, 1e-12);
  EXPECT_NEAR(SinA, halfRootTwo, 1e-12);
  EXPECT_NEAR(CosB, halfRootTwo, 1e-12);
  EXPECT_NEAR(SinB, halfRootTwo, 1e-12);
}

// One projection check: the mode to switch to, the world point and the pixel expected; the label
// names the case in failure output.
struct ProjectionCase {
  std::string label;
  bool perspective;
  Point3D world;
  int16_t sx;
  int16_t sy;
};

TEST_F(ProjectionTest, ProjectsToTheExpectedPixel) {
  const ProjectionCase cases[] = {
      {"perspective corner +", true, {500, 500, 0}, 639, 0},
      {"perspective corner -", true, {-500, -500, 0}, 0, 479},
      {"perspective near", true, {100, 100, 500}, 447, 144},
      {"perspective far", true, {100, 100, -250}, 351, 216},
      {"perspective origin", true, {0, 0, 0}, 320, 240},
      {"perspective at -500", true, {123, -456, -500}, 320, 240},
      {"perspective behind -500", true, {300, 300, -800}, 320, 240},
      {"parallel x", false, {100, 0, 0}, 365, 273},
      {"parallel y", false, {0, 100, 0}, 274, 273},
      {"parallel xyz", false, {100, 50, 20}, 342, 281},
      {"parallel z up", false, {0, 0, 100}, 320, 192},
      {"parallel origin", false, {0, 0, 0}, 320, 240},
  };
  // The corner cases put world ±500 at pixels 639 and 0, so the centre is 319.5, which rounds away
  // from zero to 320; y runs downward, with +500 going to row 0. Points at z = -500 and at -800
  // both land on the centre whatever their x and y.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The mode is switched per case; TearDown turns it off again.
    PerspectiveOn = c.perspective;
    const ScreenPoint p = ToScreen(c.world);
    EXPECT_EQ(p.x, c.sx);
    EXPECT_EQ(p.y, c.sy);
  }
}

// A screen 1001 pixels wide makes the scale factor exactly 1, so the world x lands on the
// pixel unchanged and halves can be placed precisely.
TEST_F(ProjectionTest, RoundsHalvesAwayFromZero) {
  ScreenMaxX = 1000;
  ScreenMaxY = 1000;
  PerspectiveOn = true;
  const struct {
    double x;
    int16_t sx;
  } cases[] = {{-500.5, -1}, {-502.5, -3}, {-499.5, 1}, {-497.5, 3}, {-500.4, 0}};
  // Each x is 500 below its pixel: -502.5 lands on -2.5 and gives -3, not the even -2, so halves
  // are not rounded to even; -500.4 gives 0 from -0.4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // The three-argument overload of ToScreen takes the coordinates without a Point3D.
    EXPECT_EQ(ToScreen(c.x, 0, 0).x, c.sx);
  }
}

TEST_F(ProjectionTest, FarPointsClampToSixteenBits) {
  const ProjectionCase cases[] = {
      {"parallel far +x", false, {1e30, 0, 0}, INT16_MAX, INT16_MAX},
      {"parallel far -x", false, {-1e30, 0, 0}, INT16_MIN, INT16_MIN},
      {"parallel far z", false, {0, 0, 1e30}, 320, INT16_MIN},
      {"perspective far", true, {1e30, -1e30, 0}, INT16_MAX, INT16_MAX},
      {"perspective near viewer", true, {-1e20, 1e20, 1e20}, INT16_MIN, INT16_MIN},
  };
  // Parallel far z keeps x at 320, since z does not move a point sideways in the parallel view,
  // and sends y to INT16_MIN because up is toward row 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PerspectiveOn = c.perspective;
    const ScreenPoint p = ToScreen(c.world);
    EXPECT_EQ(p.x, c.sx);
    EXPECT_EQ(p.y, c.sy);
  }
}

TEST(RoundToInt16Test, RoundsHalvesAwayAndClamps) {
  const struct {
    double value;
    int16_t expected;
  } cases[] = {
      {2.5, 3},       {-2.5, -3},          {10.4, 10},     {-10.6, -11},         {0.49, 0},
      {32767.4, 32767}, {32767.5, 32767},  {40000, 32767}, {-32768.4, -32768}, {-1e300, -32768},
      {std::numeric_limits<double>::infinity(), 32767},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  // 32767.5 rounds to 32768 before it is clamped back to 32767; infinity clamps like any too-large
  // value, and NaN gives 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RoundToInt16(c.value), c.expected);
  }
}

// A fresh Transform3D already leaves points unchanged, and Reset returns it to that state whatever
// was applied before.
TEST(Transform3DTest, InitGivesIdentityAfterAnyPlacement) {
  Transform3D t;
  const Point3D p{3.5, -7, 11};
  ExpectPointNear(t.TransformPoint(p), p);
  t.Translate(5, 6, 7);
  t.RotateY(33);
  t.Scale(2, 3, 4);
  t.Reset();
  ExpectPointNear(t.TransformPoint(p), p);
}

// place applies a sequence of calls to a fresh transform, after which in must come out as out.
struct PlacementCase {
  std::string label;
  std::function<void(Transform3D&)> place;
  Point3D in;
  Point3D out;
};

TEST(Transform3DTest, RotationsAreRightHanded) {
  const PlacementCase cases[] = {
      {"z 90: x to y", [](Transform3D& t) { t.RotateZ(90); }, {1, 0, 0}, {0, 1, 0}},
      {"x 90: y to z", [](Transform3D& t) { t.RotateX(90); }, {0, 1, 0}, {0, 0, 1}},
      {"y 90: z to x", [](Transform3D& t) { t.RotateY(90); }, {0, 0, 1}, {1, 0, 0}},
      {"z -90: x to -y", [](Transform3D& t) { t.RotateZ(-90); }, {1, 0, 0}, {0, -1, 0}},
      {"x 180", [](Transform3D& t) { t.RotateX(180); }, {1, 2, 3}, {1, -2, -3}},
      {"y 90 keeps y", [](Transform3D& t) { t.RotateY(90); }, {0, 5, 0}, {0, 5, 0}},
      {"z 30 twice is 60",
       [](Transform3D& t) {
         // Two 30-degree turns add to 60: (2,0,0) goes to (2 cos 60, 2 sin 60, 0) = (1, √3, 0).
         t.RotateZ(30);
         t.RotateZ(30);
       },
       {2, 0, 0},
       {1, std::sqrt(3.0), 0}},
      {"x then z apply in order",
       [](Transform3D& t) {
         // RotateX(90) turns (0,1,0) into (0,0,1), which the later turn about z leaves alone.
         t.RotateX(90);
         t.RotateZ(90);
       },
       {0, 1, 0},
       {0, 0, 1}},
      {"z then x apply in order",
       [](Transform3D& t) {
         // RotateZ(90) turns (1,0,0) into (0,1,0) first, and RotateX(90) then takes it to (0,0,1).
         t.RotateZ(90);
         t.RotateX(90);
       },
       {1, 0, 0},
       {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Transform3D t;
    c.place(t);
    ExpectPointNear(t.TransformPoint(c.in), c.out);
  }
}

// Scaling and rotation act on the translation row as well: they work about the world origin.
TEST(Transform3DTest, LaterOperationsActOnTheTranslation) {
  const PlacementCase cases[] = {
      {"translate then rotate z",
       [](Transform3D& t) {
         // The origin moves to (10,0,0), and the later turn carries it to (0,10,0).
         t.Translate(10, 0, 0);
         t.RotateZ(90);
       },
       {0, 0, 0},
       {0, 10, 0}},
      {"translate then scale",
       [](Transform3D& t) {
         // (1,1,1) is moved to (2,2,2) and then scaled to (4,6,8).
         t.Translate(1, 1, 1);
         t.Scale(2, 3, 4);
       },
       {1, 1, 1},
       {4, 6, 8}},
      {"scale then translate",
       [](Transform3D& t) {
         // Here the scale comes first: (2,3,4) plus the shift gives (3,4,5).
         t.Scale(2, 3, 4);
         t.Translate(1, 1, 1);
       },
       {1, 1, 1},
       {3, 4, 5}},
      {"single-axis translations",
       [](Transform3D& t) {
         t.TranslateX(1);
         t.TranslateY(-2);
         t.TranslateZ(3);
       },
       {0, 0, 0},
       {1, -2, 3}},
      {"single-axis scales",
       [](Transform3D& t) {
         t.ScaleX(2);
         // A negative factor mirrors the axis.
         t.ScaleY(-1);
         t.ScaleZ(0.5);
       },
       {3, 3, 3},
       {6, -3, 1.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Transform3D t;
    c.place(t);
    ExpectPointNear(t.TransformPoint(c.in), c.out);
  }
}

TEST(Transform3DTest, ScaleXZeroFlattensEveryXIncludingTheTranslation) {
  Transform3D t;
  t.Translate(5, 6, 7);
  t.RotateZ(30);
  // A copy of the matrix before flattening, for comparing y and z against.
  Transform3D before = t;
  // Scaling x by zero after the translation makes every x exactly 0, the 5 of the translation
  // included.
  t.ScaleX(0);
  for (const Point3D& p : {Point3D{0, 0, 0}, Point3D{9, -4, 2}, Point3D{-123, 456, 789}}) {
    const Point3D flat = t.TransformPoint(p);
    const Point3D full = before.TransformPoint(p);
    EXPECT_EQ(flat.x, 0);
    EXPECT_DOUBLE_EQ(flat.y, full.y);
    EXPECT_DOUBLE_EQ(flat.z, full.z);
  }
}

TEST(Transform3DTest, TransformSumsInTheGivenOrder) {
  // A matrix with every entry distinct shows a transposed or shuffled product at once.
  Transform3D t;
  double v = 1;
  // Fills the twelve entries with 1 to 12 row by row; the expected sums show four rows of three,
  // the last row being the translation.
  for (auto& row : t.m) {
    for (double& e : row) e = v++;
  }
  const Point3D p = t.TransformPoint({1, 10, 100});
  // The point is a row vector times the matrix: x = 1*1 + 10*4 + 100*7 + 10 = 751, exact in
  // doubles, so no tolerance is needed.
  EXPECT_EQ(p.x, 1 * 1 + 10 * 4 + 100 * 7 + 10);
  EXPECT_EQ(p.y, 1 * 2 + 10 * 5 + 100 * 8 + 11);
  EXPECT_EQ(p.z, 1 * 3 + 10 * 6 + 100 * 9 + 12);
}

}  // namespace
}  // namespace vortan
