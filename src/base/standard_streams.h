// Standard input, output and error are descriptors 0, 1 and 2. One that the program was
// started without (`<&-`) would otherwise be the first descriptor the program opens: its own
// signal wake pipe would become standard input, a script's file its standard output.
#pragma once

namespace vortan {

// Opens /dev/null on each of the three that is closed: no input, and output that goes
// nowhere. Called first, before anything is opened.
void OpenMissingStandardStreams();

}  // namespace vortan
