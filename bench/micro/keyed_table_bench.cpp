// Keyed-table look-ups: every variable, routine and keyword name a script reads is found
// by a binary search over fixed-size records.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tables/records.h"

namespace {

std::string VariableName(int i) { return "VARIABLE_" + std::to_string(i * 7919 % 100000); }

// A table of `size` globals; each iteration finds every one of them once, in a scattered order.
void BM_VariableFind(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  vortan::VariableTable table("VAR");
  std::vector<std::string> names;
  for (int i = 0; i < size; ++i) {
    names.push_back(VariableName(i));
    table.current = {};
    table.current.varType = 5;
    table.current.scope = -1;
    table.current.varName.Set(names.back());
    table.Store();
  }
  for (auto _ : state) {
    for (const std::string& name : names) {
      benchmark::DoNotOptimize(table.FindVariable(-1, name));
    }
  }
  state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(BM_VariableFind)->Arg(8)->Arg(64)->Arg(512);

// A look-up that fails, as for every word that is not a keyword.
void BM_VariableFindMissing(benchmark::State& state) {
  vortan::VariableTable table("VAR");
  for (int i = 0; i < 64; ++i) {
    table.current = {};
    table.current.scope = -1;
    table.current.varName.Set(VariableName(i));
    table.Store();
  }
  for (auto _ : state) benchmark::DoNotOptimize(table.FindVariable(-1, "NOT_THERE"));
}
BENCHMARK(BM_VariableFindMissing);

}  // namespace
