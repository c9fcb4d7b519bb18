// The usage screen, shown whenever the command line is not acceptable.
#pragma once

namespace vortan {

// Closes graphics so that the text can be read, writes the parameter-error line when asked
// to, then the usage screen, and ends the program with exit code 1.
[[noreturn]] void ShowUsage(bool afterParameterError = false);

}  // namespace vortan
