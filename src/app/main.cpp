#include "app/large_stack.h"
#include "app/program.h"

int main(int argc, char** argv) {
  return vortan::RunWithLargeStack([argc, argv] { return vortan::RunProgram(argc, argv); });
}
