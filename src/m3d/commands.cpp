/*
 * Dispatches the tool's command line by matching the word count and command name against each form
 * in turn, then hands the file arguments to that command. Any other combination prints the usage
 * to standard error and terminates with the failure code. That includes no arguments, a known
 * command with the wrong number of words, or an unknown flag.
 */
#include "m3d/commands.h"

#include <cstdio>

#include "base/exit.h"
#include "m3d/failure.h"
#include "m3d/obj_import.h"
#include "m3d/pack_command.h"
#include "m3d/show_commands.h"
#include "m3d/svg_command.h"
#include "m3d/text_output.h"

namespace vortan::m3d {

namespace {

constexpr const char* kUsage =
    "usage: m3d info FILE.M3D | dump FILE.M3D | pack FILE.txt FILE.M3D"
    " | from-obj FILE.obj FILE.M3D | to-obj FILE.M3D FILE.obj"
    " | svg FILE.M3D FILE.svg [--perspective] | --help | --version\n";

constexpr const char* kVersionLine = "m3d 1.0\n";

}  // namespace

void RunCommand(const std::vector<std::string>& args) {
  const size_t count = args.size();
  // An empty argument list gives an empty command, which no form matches.
  const std::string command = count > 0 ? args[0] : "";
  if (count == 2 && command == "info") return InfoCommand(args[1]);
  if (count == 2 && command == "dump") return DumpCommand(args[1]);
  if (count == 3 && command == "pack") return PackCommand(args[1], args[2]);
  if (count == 3 && command == "from-obj") return FromObjCommand(args[1], args[2]);
  if (count == 3 && command == "to-obj") return ToObjCommand(args[1], args[2]);
  if (count == 3 && command == "svg") return SvgCommand(args[1], args[2], View::kParallel);
  // Only "--perspective" is accepted as the fourth word of "svg". Any other word falls through to
  // the usage error.
  if (count == 4 && command == "svg" && args[3] == "--perspective") {
    return SvgCommand(args[1], args[2], View::kPerspective);
  }
  if (count == 1 && (command == "-h" || command == "--help")) {
    return WriteStandardOutput(kUsage);
  }
  if (count == 1 && command == "--version") return WriteStandardOutput(kVersionLine);
  std::fputs(kUsage, stderr);
  Terminate(kFailureExitCode);
}

}  // namespace vortan::m3d
