// "from-obj": a Wavefront OBJ file as a wire frame. Vertices ("v x y z") become the points;
// polylines ("l a b c ...") give an edge for each consecutive pair and faces ("f a b c ...")
// their outline, closed from the last vertex back to the first. Every other kind of line
// carries nothing for a wire frame and is passed over.
#pragma once

#include <string>

namespace vortan::m3d {

void FromObjCommand(const std::string& objPath, const std::string& objectPath);

}  // namespace vortan::m3d
