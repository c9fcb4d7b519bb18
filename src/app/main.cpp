/*
 * Supplies any missing standard streams, then runs the program on a large stack.
 */
#include "app/large_stack.h"
#include "app/program.h"
#include "base/standard_streams.h"

int main(int argc, char** argv) {
  vortan::OpenMissingStandardStreams();
  return vortan::RunWithLargeStack([argc, argv] { return vortan::RunProgram(argc, argv); });
}
