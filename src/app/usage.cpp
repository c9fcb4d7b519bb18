#include "app/usage.h"

#include <cstdio>

#include "anim3d/graphics.h"
#include "base/exit.h"

namespace vortan {

namespace {

constexpr const char* kParameterError = "Zyn .M3D Animator Program parameter error\n\n";

constexpr const char* kUsageScreen =
    "\n"
    "    Vortan V1.0 - 3-D wire-frame animation script runner\n"
    "    See README.md for the command line and the script examples.\n"
    "usage: Vortan [e-options] input-file [e-options]\n"
    "e-options:     @optfile - file of options\n"
    "               options  - options displayed below\n"
    "options: /      /       - Non defined for this version\n"
    "\n"
    "Notice - in option files, place each option in a line by itself.\n"
    "\n";

}  // namespace

void ShowUsage(bool afterParameterError) {
  CloseGraph();
  if (afterParameterError) std::fputs(kParameterError, stdout);
  std::fputs(kUsageScreen, stdout);
  Terminate(1);
}

}  // namespace vortan
