#include "screen/svg_file.h"

#include <cstdio>

#include "base/pending_file.h"
#include "screen/framebuffer.h"

namespace vortan {

namespace {

std::string HexColour(uint8_t index) {
  const Rgb& rgb = kDefaultPalette[index % kPaletteSize];
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.r, rgb.g, rgb.b);
  return text;
}

// The centre of pixel (x, y).
std::string Centre(int x, int y) {
  return std::to_string(x) + ".5 " + std::to_string(y) + ".5";
}

// One path per colour in a row of lines; a run of one pixel is a stroke of length zero,
// which its square ends make into that pixel's square.
std::string PathData(const VisibleLine& line) {
  std::string data;
  for (const PixelRun& run : line.runs) {
    data += "M" + Centre(run.x1, run.y1) + "L" + Centre(run.x2, run.y2);
  }
  return data;
}

}  // namespace

std::string SvgText(const VectorPicture& picture) {
  const std::string width = std::to_string(picture.Width());
  const std::string height = std::to_string(picture.Height());
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
      "\" viewBox=\"0 0 " + width + " " + height + "\" shape-rendering=\"crispEdges\">\n"
      "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"" + HexColour(0) + "\"/>\n"
      "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"square\">\n";
  const std::vector<VisibleLine> lines = picture.VisibleLines();
  for (std::size_t i = 0; i < lines.size();) {
    const uint8_t index = lines[i].index;
    text += "<path stroke=\"" + HexColour(index) + "\" d=\"";
    for (; i < lines.size() && lines[i].index == index; ++i) text += PathData(lines[i]);
    text += "\"/>\n";
  }
  return text + "</g>\n</svg>\n";
}

bool WriteSvg(const std::string& fileName, const VectorPicture& picture, std::string& reason) {
  PendingFile file(fileName);
  if (!file.Open()) {
    reason = file.Error();
    return false;
  }
  const std::string text = SvgText(picture);
  // A short write leaves the stream's error set, which Commit reports with its reason.
  std::fwrite(text.data(), 1, text.size(), file.Stream());
  if (!file.Commit()) {
    reason = file.Error();
    return false;
  }
  return true;
}

}  // namespace vortan
