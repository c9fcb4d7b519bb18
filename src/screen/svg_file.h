// Vector pictures written as SVG: the screen's size with a matching viewBox, the background
// in colour 0, and every line that shows as strokes one pixel wide in its palette colour,
// in drawing order. Each run of pixels is a stroke from the centre of its first pixel to the
// centre of its last, with square ends, so that it covers those pixels; the drawing asks for
// crisp edges, as the screen has no anti-aliasing.
#pragma once

#include <string>

#include "screen/vector_picture.h"

namespace vortan {

std::string SvgText(const VectorPicture& picture);

// Writes the picture into fileName; it takes its name only when complete. On failure returns
// false and sets reason, and a file of that name stays as it was.
bool WriteSvg(const std::string& fileName, const VectorPicture& picture, std::string& reason);

}  // namespace vortan
