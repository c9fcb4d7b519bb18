// Every place the program waits (for input, for a file to open, for a frame's time) also
// watches for the stop signals of base/exit: one that arrives before or during the wait ends
// the run through Terminate with 128 + its number, so that no wait can outlast a signal.
#pragma once

#include <chrono>
#include <cstdio>

namespace vortan {

// Returns once the descriptor has something to read (data, its end or an error).
void AwaitInput(int descriptor);

// Returns once the descriptor has something to read, true, or after the time given, false.
bool AwaitInputFor(int descriptor, std::chrono::milliseconds limit);

// True when the stream's own buffer holds unread bytes (true where that cannot be seen).
bool HasBufferedInput(std::FILE* stream);

// True when reading a byte of the stream would not wait: its buffer holds one, or the
// descriptor has data, its end or an error to give.
bool InputReady(std::FILE* stream);

// Returns at the given time.
void SleepUntil(std::chrono::steady_clock::time_point wakeAt);

// The next byte of the stream, or EOF at its end or on a read error. When the stream's buffer
// is empty it first waits for input with AwaitInput.
int ReadByte(std::FILE* stream);

// Opens a file for reading like fopen(path, "r"); nullptr with errno set when it cannot be
// opened. A FIFO without a writer is not waited for here: the first read waits for it.
std::FILE* OpenForReading(const char* path);

// Like fopen; an open interrupted by a stop signal (a FIFO without a reader) ends the run.
std::FILE* OpenForWriting(const char* path, const char* mode);

}  // namespace vortan
