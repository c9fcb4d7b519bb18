/*
 * Holds the usage, help and version texts and prints them through one helper that closes graphics,
 * writes to standard output and ends the program. ShowUsage exits with 1 and puts the
 * parameter-error line first when asked to. ShowHelp prints the usage screen and then the
 * long-option list, and exits with 0. ShowVersion prints only the version line and exits with 0.
 * Each ends through Terminate, so none returns to its caller.
 */
#include "app/usage.h"

#include <cstdio>

#include "base/exit.h"
#include "screen/graphics.h"

namespace vortan {

namespace {

// Printed before the usage screen only after a parameter error; otherwise an empty string takes
// its place.
constexpr const char* kParameterError = "Zyn .M3D Animator Program parameter error\n\n";

// Printed alone for an unacceptable command line, and as the first half of the --help output.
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

// The ranges stated here (sizes 1 to 32767, scale 1 to 16, fps 0 to 1000) are the bounds
// kLargestScreenSide, kLargestScale and kLargestFps hold in long_options.h, so a change to one
// belongs in the other. VORTAN_DOC_DIR and VORTAN_EXAMPLES_DIR are joined in by string-literal
// concatenation, so both must be defined as string literals when this file is compiled.
constexpr const char* kLongOptions =
    "Long options, as --name, --name=VALUE or --name VALUE (in an option file,\n"
    "one a line, the value on the same line); \"--\" alone ends the options, and\n"
    "every parameter after it is a file name:\n"
    "  --help           this screen; exit code 0\n"
    "  --version        the line \"Vortan 1.0\"; exit code 0\n"
    "  --headless       draw off-screen, even when a display is available\n"
    "  --window         draw in a window; when none opens, \"Graphics error: ...\"\n"
    "                   and exit code 1\n"
    "  --size WxH       screen size in pixels, 1 to 32767 each (default 640x480);\n"
    "                   the pictures scale to it\n"
    "  --scale N        window zoom, 1 to 16 (default: the largest that fits)\n"
    "  --fps N          at most N frames a second in the window, 0 to 1000, and\n"
    "                   off-screen too when given (for --record, its frame rate);\n"
    "                   0 = as fast as possible (default 60)\n"
    "  --snapshot FILE  write the final screen to FILE as a 16-colour PNG, or for\n"
    "                   FILE.svg the lines that show as vectors\n"
    "  --record FILE    write every frame to FILE as a looping animated GIF;\n"
    "                   identical frames in a row become one; each frame lasts\n"
    "                   100/N centiseconds (N from --fps), at least 2; FILE.mp4\n"
    "                   (H.264) and FILE.webm (VP9) are videos of the same frames\n"
    "                   and times, NAME%04d.png one PNG file per frame\n"
    "  --no-wait        end without waiting for a key press\n"
    "  --sandbox[=DIR]  the script's files and directories stay inside DIR (default:\n"
    "                   the script's folder): absolute names, \"..\" above DIR and\n"
    "                   symbolic links leading out fail as access denied, each with\n"
    "                   a line on standard error; written --sandbox=DIR on the\n"
    "                   command line, also --sandbox DIR in an option file\n"
    "  --no-warnings    no warnings on standard error about what is certainly wrong\n"
    "                   in the script (checked before it runs)\n"
    "  --strict         run the script only when the check finds nothing: what it\n"
    "                   finds is an error, and the exit code 1\n"
    "  --check FILE...  check the scripts without running them: what is certainly\n"
    "                   wrong goes to standard error; exit code 0 when all are\n"
    "                   clean, 1 otherwise\n"
    "  --format FILE... lay the scripts out in place: blocks indented, keywords in\n"
    "                   upper case; with --check, write nothing and name the\n"
    "                   scripts that would change (exit code 1 if any)\n"
    "  --lsp            serve an editor as a language server on standard input and\n"
    "                   output: the checker's findings as the script is edited,\n"
    "                   hover, completion, definitions, references and renaming\n"
    "  --debug FILE     run the script under a debugger at the terminal: break,\n"
    "                   run, step, next, finish, print, backtrace, as in gdb\n"
    "  --dap            serve an editor as a debug adapter on standard input and\n"
    "                   output (the Debug Adapter Protocol)\n"
    "  --trace          show each statement run on standard error: FILE:LINE: and\n"
    "                   the line's text\n"
    "  --watch          run the script again whenever it or a .M3D file it loaded\n"
    "                   changes (a change during a run starts it again); the window\n"
    "                   stays open and its title shows how the last run ended;\n"
    "                   pictures are written after each run; Ctrl-C ends\n"
    "A frame is complete when the script starts drawing lines in colour 0 (erasing)\n"
    "after lines in other colours, and at the end of the run. Once the script has\n"
    "been loaded, pictures are written however the run ends; FILE is replaced only\n"
    "by a complete picture. When FILE cannot be written, \"vortan: cannot write FILE:\n"
    "reason\" goes to standard error, and a run that would have ended with exit\n"
    "code 0 ends with exit code 1; any other exit code is kept. A FILE that is the\n"
    "script itself is refused the same way before anything runs (exit code 1).\n"
    "\n"
    "Documentation, once installed: README.md (the command line) and language.md\n"
    "(the script language) in " VORTAN_DOC_DIR ",\n"
    "example scripts in " VORTAN_EXAMPLES_DIR ", and \"man vortan\".\n"
    "\n";

// The whole output of --version, its newline included.
constexpr const char* kVersionLine = "Vortan 1.0\n";

// Graphics is closed before anything is written so that the text can be read on the console.
// second may be null when there is only one part. The function ends through Terminate with
// exitCode and never returns here.
[[noreturn]] void ShowText(const char* first, const char* second, int exitCode) {
  CloseGraph();
  std::fputs(first, stdout);
  if (second != nullptr) std::fputs(second, stdout);
  Terminate(exitCode);
}

}  // namespace

// ShowUsage(true) prints the parameter-error line, then the usage screen, and exits with 1;
// ShowUsage() prints just the screen, also with exit code 1.
void ShowUsage(bool afterParameterError) {
  ShowText(afterParameterError ? kParameterError : "", kUsageScreen, 1);
}

// Exit code 0, since help was asked for: the usage screen comes first, then the long options.
void ShowHelp() { ShowText(kUsageScreen, kLongOptions, 0); }

// Passes nullptr as the second part, so only the version line is printed.
void ShowVersion() { ShowText(kVersionLine, nullptr, 0); }

}  // namespace vortan
