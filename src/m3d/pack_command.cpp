/*
 * Reads the pack text form strictly in order through TextFormReader: a count line, that many point
 * lines, a count line, that many edge lines, then nothing more. Each reader function takes its
 * next line with a description of what was expected, so running out names the missing item. Every
 * fault terminates through FailAtLine or FailInFile before NewObject is reached, so a refused
 * input writes no object file.
 */
#include "m3d/pack_command.h"

#include <utility>
#include <vector>

#include "anim3d/object3d.h"
#include "m3d/coordinate_word.h"
#include "m3d/failure.h"
#include "m3d/object_file.h"
#include "m3d/real_text.h"
#include "m3d/text_input.h"

namespace vortan::m3d {

namespace {

// Hands out the text form's lines in order; running out is a fault of the file.
class TextFormReader {
 public:
  explicit TextFormReader(TextInput input) : input_(std::move(input)) {}

  const std::string& path() const { return input_.path; }

  const TextLine& Next(const std::string& expected) {
    // The returned reference points into input_ and stays valid while the reader lives.
    if (next_ < input_.lines.size()) return input_.lines[next_++];
    // A lastLine of 0 is taken as a file with no lines. Otherwise the early end is reported at the
    // file's last line.
    if (input_.lastLine == 0) FailInFile(path(), "the file is empty: expected " + expected);
    FailAtLine(path(), input_.lastLine, "the file ends early: expected " + expected);
  }

  void ExpectEnd() {
    if (next_ < input_.lines.size()) {
      FailAtLine(path(), input_.lines[next_].number, "unexpected line after the last edge");
    }
  }

 private:
  TextInput input_;
  size_t next_ = 0;
};

int ReadCountLine(TextFormReader& reader, const std::string& keyword, const std::string& what,
                  long low) {
  // For "points" this reads "points COUNT" in quotes.
  const std::string expected = "\"" + keyword + " COUNT\"";
  const TextLine& line = reader.Next(expected);
  long count = 0;
  // The line must be exactly the keyword and one number. "points 3 4" or "edges 3" where "points"
  // was due are refused.
  if (line.words.size() != 2 || line.words[0] != keyword) {
    FailAtLine(reader.path(), line.number, "expected " + expected);
  }
  if (!ParseWhole(line.words[1], count)) {
    FailAtLine(reader.path(), line.number, "'" + line.words[1] + "' is not a whole number");
  }
  // low is 1 for points and 0 for edges, so "points 0" fails while "edges 0" is accepted. The
  // too-big hint is added only above kMaxObjectItems.
  if (count < low || count > kMaxObjectItems) {
    FailAtLine(reader.path(), line.number,
               what + " " + line.words[1] + " is not " + std::to_string(low) + " to " +
                   std::to_string(kMaxObjectItems) + (count > kMaxObjectItems ? TooBigHint() : ""));
  }
  return static_cast<int>(count);
}

Point3D ReadPointLine(TextFormReader& reader, int number, int count) {
  const std::string expected =
      "point " + std::to_string(number) + " of " + std::to_string(count) + " as \"x y z\"";
  const TextLine& line = reader.Next(expected);
  if (line.words.size() != 3) FailAtLine(reader.path(), line.number, "expected " + expected);
  return {ReadCoordinate(reader.path(), line.number, line.words[0]),
          ReadCoordinate(reader.path(), line.number, line.words[1]),
          ReadCoordinate(reader.path(), line.number, line.words[2])};
}

int16_t ReadEdgeEnd(const std::string& path, int line, const std::string& word, int pointCount) {
  long end = 0;
  if (!ParseWhole(word, end)) FailAtLine(path, line, "'" + word + "' is not a whole number");
  // Edge ends are point numbers from 1, as SetShape places the points from slot 1. With 4 points,
  // an end of 0 or 5 is refused.
  if (end < 1 || end > pointCount) {
    FailAtLine(path, line,
               "edge end " + word + " is not a point number 1 to " + std::to_string(pointCount));
  }
  // The range check above bounds end by pointCount, which fits int16_t.
  return static_cast<int16_t>(end);
}

Edge3D ReadEdgeLine(TextFormReader& reader, int number, int count, int pointCount) {
  const std::string expected =
      "edge " + std::to_string(number) + " of " + std::to_string(count) + " as \"from to\"";
  const TextLine& line = reader.Next(expected);
  if (line.words.size() != 2) FailAtLine(reader.path(), line.number, "expected " + expected);
  return {ReadEdgeEnd(reader.path(), line.number, line.words[0], pointCount),
          ReadEdgeEnd(reader.path(), line.number, line.words[1], pointCount)};
}

}  // namespace

void PackCommand(const std::string& textPath, const std::string& objectPath) {
  TextFormReader reader(ReadTextInput(textPath));
  const int pointCount = ReadCountLine(reader, "points", "point count", 1);
  std::vector<Point3D> points;
  for (int i = 1; i <= pointCount; ++i) points.push_back(ReadPointLine(reader, i, pointCount));
  // The edge count is read only after all the point lines, so a short point list reports a missing
  // point instead.
  const int edgeCount = ReadCountLine(reader, "edges", "edge count", 0);
  std::vector<Edge3D> edges;
  for (int j = 1; j <= edgeCount; ++j) {
    edges.push_back(ReadEdgeLine(reader, j, edgeCount, pointCount));
  }
  reader.ExpectEnd();
  const auto object = NewObject(objectPath);
  SetShape(*object, points, edges);
  SaveObjectFile(*object);
}

}  // namespace vortan::m3d
