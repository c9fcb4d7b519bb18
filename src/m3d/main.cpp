// m3d: makes and inspects the wire-frame object files that scripts load.
#include <string>
#include <vector>

#include "base/exit.h"
#include "m3d/commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return vortan::RunGuarded([&args] {
    vortan::m3d::RunCommand(args);
    vortan::Terminate(0);
  });
}
