#include "m3d/obj_import.h"

#include <algorithm>
#include <set>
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

class ObjImport {
 public:
  explicit ObjImport(std::string path) : path_(std::move(path)) {}

  void ReadLine(const TextLine& line) {
    const std::string& keyword = line.words[0];
    if (keyword == "v") ReadVertex(line);
    if (keyword == "l") ReadChain(line, 2, "a line", false);
    if (keyword == "f") ReadChain(line, 3, "a face", true);
  }

  // The counts are checked only here, so that a message can say how many there are.
  void SetShapeOf(Object3D& object) const {
    if (points_.empty()) FailInFile(path_, "no vertices: an object needs at least one point");
    RefuseMoreThanAllowed(points_.size(), "vertices", "points");
    RefuseMoreThanAllowed(edges_.size(), "distinct edges", "edges");
    std::vector<Edge3D> edges;
    for (const auto& [from, to] : edges_) {
      edges.push_back({static_cast<int16_t>(from), static_cast<int16_t>(to)});
    }
    SetShape(object, points_, edges);
  }

 private:
  void ReadVertex(const TextLine& line) {
    // A fourth number (a weight, or the start of a colour) is no coordinate.
    if (line.words.size() < 4) FailAtLine(path_, line.number, "a vertex needs x, y and z");
    points_.push_back({ReadCoordinate(path_, line.number, line.words[1]),
                       ReadCoordinate(path_, line.number, line.words[2]),
                       ReadCoordinate(path_, line.number, line.words[3])});
  }

  void ReadChain(const TextLine& line, size_t least, const std::string& what, bool closed) {
    if (line.words.size() < least + 1) {
      FailAtLine(path_, line.number,
                 what + " needs at least " + std::to_string(least) + " vertices");
    }
    std::vector<int> chain;
    for (size_t i = 1; i < line.words.size(); ++i) {
      chain.push_back(PointNumber(line.number, line.words[i]));
    }
    for (size_t i = 0; i + 1 < chain.size(); ++i) AddEdge(chain[i], chain[i + 1]);
    if (closed) AddEdge(chain.back(), chain.front());
  }

  // "7", "7/2" and "7/2/5" all name vertex 7; a negative number counts back from the newest
  // vertex so far (-1 is the last one).
  int PointNumber(int line, const std::string& word) const {
    const std::string index = word.substr(0, word.find('/'));
    long value = 0;
    if (!ParseWhole(index, value)) FailAtLine(path_, line, "'" + word + "' is not a vertex index");
    const long count = static_cast<long>(points_.size());
    const long number = value < 0 ? count + 1 + value : value;
    if (value == 0 || number < 1 || number > count) {
      FailAtLine(path_, line,
                 "vertex index " + index + " is out of range: " + std::to_string(count) +
                     " vertices so far");
    }
    return static_cast<int>(number);
  }

  // An edge is kept once, in the direction first met; an edge from a point to itself draws
  // nothing and is left out.
  void AddEdge(int from, int to) {
    if (from == to) return;
    if (seen_.insert(std::minmax(from, to)).second) edges_.emplace_back(from, to);
  }

  void RefuseMoreThanAllowed(size_t count, const std::string& what,
                             const std::string& items) const {
    if (count > static_cast<size_t>(kMaxObjectItems)) {
      FailInFile(path_, std::to_string(count) + " " + what + ": an object holds at most " +
                            std::to_string(kMaxObjectItems) + " " + items + TooBigHint());
    }
  }

  std::string path_;
  std::vector<Point3D> points_;
  std::vector<std::pair<int, int>> edges_;
  std::set<std::pair<int, int>> seen_;
};

}  // namespace

void FromObjCommand(const std::string& objPath, const std::string& objectPath) {
  const TextInput input = ReadTextInput(objPath);
  ObjImport import(objPath);
  for (const TextLine& line : input.lines) import.ReadLine(line);
  const auto object = NewObject(objectPath);
  import.SetShapeOf(*object);
  SaveObjectFile(*object);
}

}  // namespace vortan::m3d
