// The terminal on standard input: raw mode (one key at a time, no echo) while keys are read,
// the user's own line mode otherwise (READ and READLN, and every way the program ends).
// Job control stays the user's: stopped from the terminal (Ctrl-Z) the program first gives
// the terminal back in the user's mode and then stops as any program would, and when it is
// continued in the foreground (the shell's fg) raw mode comes back.
#pragma once

namespace vortan {

// True when the terminal is in raw mode afterwards; false when standard input is no terminal
// or its settings cannot be changed.
bool UseRawTerminal();

// Puts the terminal back into its line-at-a-time mode. Harmless when it is not in raw mode.
void UseLineTerminal();

bool TerminalIsRaw();

}  // namespace vortan
