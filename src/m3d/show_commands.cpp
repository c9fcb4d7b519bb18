/*
 * Implements the read-only commands. Each one loads the object file, builds its whole text in one
 * string and hands it to text_output to write. Points and edges run from index 1 up to their
 * counts. Coordinates go through PointText, so dump and OBJ output carry each stored real exactly.
 */
#include "m3d/show_commands.h"

#include <algorithm>

#include "anim3d/object3d.h"
#include "m3d/object_file.h"
#include "m3d/text_output.h"

namespace vortan::m3d {

namespace {

std::string BoundsText(const Object3D& object) {
  // Bounds start from point 1, so this relies on the loaded object having at least one point.
  Point3D low = object.points[1];
  Point3D high = object.points[1];
  for (int i = 2; i <= object.pointCount; ++i) {
    const Point3D& p = object.points[i];
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return "min: " + PointText(low) + "\nmax: " + PointText(high) + "\n";
}

}  // namespace

// A loaded object has at least one point and, placed as loaded, its position is the mean of
// its points: Load centres it.
void InfoCommand(const std::string& objectPath) {
  // The centre shown is the object's position as loaded, not something recomputed here from the
  // points.
  const auto object = LoadObjectFile(objectPath);
  WriteStandardOutput("points: " + std::to_string(object->pointCount) + "\n" +
                      "edges: " + std::to_string(object->edgeCount) + "\n" +
                      BoundsText(*object) + "centre: " + PointText(object->position) + "\n");
}

void DumpCommand(const std::string& objectPath) {
  const auto object = LoadObjectFile(objectPath);
  std::string text = "points " + std::to_string(object->pointCount) + "\n";
  // Points are written in index order after their count line, so the numbers in the edge lines
  // name points by their place in this list.
  for (int i = 1; i <= object->pointCount; ++i) text += PointText(object->points[i]) + "\n";
  text += "edges " + std::to_string(object->edgeCount) + "\n";
  for (int j = 1; j <= object->edgeCount; ++j) {
    text += std::to_string(object->edges[j].from) + " " + std::to_string(object->edges[j].to) +
            "\n";
  }
  WriteStandardOutput(text);
}

void ToObjCommand(const std::string& objectPath, const std::string& objPath) {
  const auto object = LoadObjectFile(objectPath);
  std::string text;
  // OBJ numbers vertices from 1 in file order, as the object does, so edge indices go into the "l"
  // lines unchanged.
  for (int i = 1; i <= object->pointCount; ++i) text += "v " + PointText(object->points[i]) + "\n";
  for (int j = 1; j <= object->edgeCount; ++j) {
    text += "l " + std::to_string(object->edges[j].from) + " " +
            std::to_string(object->edges[j].to) + "\n";
  }
  WriteTextFile(objPath, text);
}

}  // namespace vortan::m3d
