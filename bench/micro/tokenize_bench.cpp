// Reading the tokens of one script line, as the statement loop does every time the line runs.
// The script is loaded once; each iteration puts the reading position back at the start of
// the line and reads its tokens to the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "anim3d/interpreter3d.h"

namespace {

// The globals are declared at load time, so the names on line 4 classify as variables.
constexpr const char* kScript =
    "VAR x : REAL = 0 ENDVAR\n"
    "VAR i : LONGINT = 7 ENDVAR\n"
    "PROCEDURE main\n"
    "  IF x > 100 THEN x := x + (i % 1000) * 0.25 ELSE x := x - copy('abc', 1, 2) ENDIF\n"
    "ENDPROC\n";
constexpr int kLine = 4;

class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text)
      : path_(std::filesystem::temp_directory_path() /
              ("vortan_bench_" + std::to_string(getpid()) + ".anx")) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ScriptFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The number of tokens on the line, counted by reading until the position leaves it.
int TokensOnLine(vortan::Interpreter3D& interp, int line) {
  interp.JumpTo(line, 1);
  int count = 0;
  while (true) {
    interp.NextToken();
    if (interp.LineNo != line || interp.Token == 0) return count;
    ++count;
  }
}

void BM_TokenizeLine(benchmark::State& state) {
  ScriptFile file(kScript);
  vortan::Interpreter3D interp;
  interp.LoadFile(file.Path());
  const int tokens = TokensOnLine(interp, kLine);
  for (auto _ : state) {
    interp.JumpTo(kLine, 1);
    for (int t = 0; t < tokens; ++t) {
      interp.NextToken();
      benchmark::DoNotOptimize(interp.Token);
    }
  }
  state.SetItemsProcessed(state.iterations() * tokens);
  state.counters["tokens"] = tokens;
}
BENCHMARK(BM_TokenizeLine);

}  // namespace
