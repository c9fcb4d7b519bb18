// Projecting world points to pixels: done for every point of an object after each move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "anim3d/projection.h"
#include "screen/graphics.h"

namespace {

std::vector<vortan::Point3D> Ring() {
  std::vector<vortan::Point3D> points;
  for (int i = 0; i < 200; ++i) {
    const double a = 2 * M_PI * i / 200;
    points.push_back({200 * std::cos(a), 200 * std::sin(a), 60 * std::sin(3 * a)});
  }
  return points;
}

// Argument 0: parallel view, 1: perspective view.
void BM_ToScreen(benchmark::State& state) {
  vortan::InitProjection();
  vortan::ScreenMaxX = 639;
  vortan::ScreenMaxY = 479;
  vortan::PerspectiveOn = state.range(0) != 0;
  const std::vector<vortan::Point3D> points = Ring();
  for (auto _ : state) {
    for (const vortan::Point3D& p : points) benchmark::DoNotOptimize(vortan::ToScreen(p));
  }
  vortan::PerspectiveOn = false;
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_ToScreen)->Arg(0)->Arg(1);

}  // namespace
