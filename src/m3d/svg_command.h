// The command "svg": an object drawn as a vector picture.
#pragma once

#include <string>

namespace vortan::m3d {

enum class View { kParallel, kPerspective };

// The object as loaded, drawn the way paint3dObject draws it on the program's default
// 640 x 480 screen (its projection, its rasterizer, white lines on black), written as SVG.
void SvgCommand(const std::string& objectPath, const std::string& svgPath, View view);

}  // namespace vortan::m3d
