// The 6-byte real: every REAL store rounds a double to it, every read converts it back.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/float48.h"

namespace {

// Builds 256 inputs spanning many magnitudes; every third one (i = 0, 3, 6, ...) is negated, so
// negative values are measured too.
std::vector<double> Values() {
  std::vector<double> values;
  double v = 0.1;
  for (int i = 0; i < 256; ++i) {
    values.push_back(i % 3 == 0 ? -v : v);
    // Grows geometrically: 0.1 becomes 0.147, then about 0.211; resetting to 0.1 past 1e30 keeps
    // values finite.
    v = v * 1.37 + 0.01;
    if (v > 1e30) v = 0.1;
  }
  return values;
}

void BM_Float48RoundTrip(benchmark::State& state) {
  const std::vector<double> values = Values();
  for (auto _ : state) {
    for (double v : values) {
      benchmark::DoNotOptimize(vortan::Float48::FromDouble(v).ToDouble());
    }
  }
  // One item per converted value, so reported rates are per value, not per pass over the list.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_Float48RoundTrip);

void BM_RoundToFloat48(benchmark::State& state) {
  const std::vector<double> values = Values();
  for (auto _ : state) {
    // Same inputs as the round trip, timing RoundToFloat48 alone.
    for (double v : values) benchmark::DoNotOptimize(vortan::RoundToFloat48(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_RoundToFloat48);

}  // namespace
