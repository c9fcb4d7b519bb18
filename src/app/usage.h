// The usage screen, shown whenever the command line is not acceptable, and the help and
// version texts the long options ask for.
#pragma once

namespace vortan {

// Closes graphics so that the text can be read, writes the parameter-error line when asked
// to, then the usage screen, and ends the program with exit code 1.
[[noreturn]] void ShowUsage(bool afterParameterError = false);

// Closes graphics, writes the usage screen followed by the description of the long options,
// and ends the program with exit code 0: the user asked for it, nothing went wrong.
[[noreturn]] void ShowHelp();

// Closes graphics, writes "Vortan 1.0" and ends the program with exit code 0.
[[noreturn]] void ShowVersion();

}  // namespace vortan
