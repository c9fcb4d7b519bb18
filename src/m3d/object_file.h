// ".M3D" files are read and written only through Object3D's own Load and Save, the code the
// interpreter uses, so the tool and the interpreter can never disagree about the format.
// What the tool adds is a precise message when a file is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim3d/object3d.h"

namespace vortan::m3d {

// An empty object that will be saved as path; a name the object cannot keep refuses the run.
std::unique_ptr<Object3D> NewObject(const std::string& path);

// The object as the interpreter would load it; a file it refuses ends the run with a message
// naming the record at fault.
std::unique_ptr<Object3D> LoadObjectFile(const std::string& path);

// points and edges are numbered from 0 here; the object numbers its lists from 1. The caller
// has kept both counts within kMaxObjectItems and every edge end within the points.
void SetShape(Object3D& object, const std::vector<Point3D>& points,
              const std::vector<Edge3D>& edges);

void SaveObjectFile(Object3D& object);

// What to do about a mesh too big for one object, to follow the refusal.
std::string TooBigHint();

}  // namespace vortan::m3d
