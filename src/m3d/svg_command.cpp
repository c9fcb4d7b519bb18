/*
 * Renders an object file as SVG. It loads the object and sets the projection's shared screen
 * extents and perspective flag. It then projects the points and draws each edge between its two
 * projected points into a vector picture. Finally it writes that picture to the SVG file.
 */
#include "m3d/svg_command.h"

#include "anim3d/projection.h"
#include "m3d/failure.h"
#include "m3d/object_file.h"
#include "screen/graphics.h"
#include "screen/svg_file.h"
#include "screen/vector_picture.h"

namespace vortan::m3d {

namespace {

// The program's default screen, and the colour of lines drawn before any setColor.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint8_t kWhite = 15;

}  // namespace

void SvgCommand(const std::string& objectPath, const std::string& svgPath, View view) {
  const auto object = LoadObjectFile(objectPath);
  InitProjection();
  // The extents are the largest coordinates, one less than the width and height.
  ScreenMaxX = kScreenWidth - 1;
  ScreenMaxY = kScreenHeight - 1;
  PerspectiveOn = view == View::kPerspective;
  object->Project();
  VectorPicture picture(kScreenWidth, kScreenHeight);
  for (int j = 1; j <= object->edgeCount; ++j) {
    const ScreenPoint& a = object->screenPoints[object->edges[j].from];
    const ScreenPoint& b = object->screenPoints[object->edges[j].to];
    picture.Draw(a.x, a.y, b.x, b.y, kWhite);
  }
  std::string reason;
  // A failed write ends the run through FailInFile, naming the path and the reason WriteSvg gave.
  if (!WriteSvg(svgPath, picture, reason)) FailInFile(svgPath, "cannot write: " + reason);
}

}  // namespace vortan::m3d
