// The line rasterizer every drawing goes through.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "screen/framebuffer.h"
#include "screen/raster.h"

namespace {

struct Segment {
  int x1, y1, x2, y2;
};

// Short edges around a ring, like those of a drawn object: 200 of them, every slope.
std::vector<Segment> RingEdges() {
  std::vector<Segment> edges;
  auto at = [](int i, int& x, int& y) {
    const double a = 2 * M_PI * i / 200;
    x = static_cast<int>(std::lround(320 + 180 * std::cos(a)));
    y = static_cast<int>(std::lround(240 + 130 * std::sin(a)));
  };
  for (int i = 0; i < 200; ++i) {
    Segment s{};
    at(i, s.x1, s.y1);
    at(i + 1, s.x2, s.y2);
    edges.push_back(s);
  }
  return edges;
}

void BM_DrawRingEdges(benchmark::State& state) {
  vortan::Framebuffer fb(640, 480);
  const std::vector<Segment> edges = RingEdges();
  for (auto _ : state) {
    for (const Segment& s : edges) vortan::DrawLine(fb, s.x1, s.y1, s.x2, s.y2, 15);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(edges.size()));
}
BENCHMARK(BM_DrawRingEdges);

// Long lines across the screen, a diagonal and one with both ends far outside (clipped).
void BM_DrawLongLines(benchmark::State& state) {
  vortan::Framebuffer fb(640, 480);
  for (auto _ : state) {
    vortan::DrawLine(fb, 0, 0, 639, 479, 15);
    vortan::DrawLine(fb, 639, 0, 0, 479, 15);
    vortan::DrawLine(fb, -30000, 100, 30000, 380, 15);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_DrawLongLines);

}  // namespace
