// Loads any bytes as an ".M3D" object file and, when the object loads, projects and draws it
// in both views on an off-screen device. Refusing a file is fine; reading outside the
// object's lists, a hang or undefined arithmetic is not.
#include <cstddef>
#include <cstdint>

#include "anim3d/object3d.h"
#include "anim3d/projection.h"
#include "fuzz_support.h"
#include "screen/graphics.h"

namespace {

constexpr const char* kObjectFile = "fuzz.m3d";
constexpr int kObjectColour = 15;

void DrawInBothViews(vortan::Object3D& object) {
  for (bool perspective : {false, true}) {
    vortan::PerspectiveOn = perspective;
    object.Project();
    object.Draw();
  }
  vortan::PerspectiveOn = false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vortan::fuzz::SilenceConsole();
  vortan::InitProjection();
  vortan::GraphicsStartup({vortan::DeviceChoice::kOffscreen});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vortan::fuzz::WorkDirectoryVisit visit;
  vortan::fuzz::WriteInputFile(kObjectFile, data, size);
  vortan::Object3D object(kObjectFile, kObjectColour);
  if (object.Load() == 0) DrawInBothViews(object);
  return 0;
}
