#pragma once
// The one way bytes reach the terminal: through standard output, the
// descriptor the game was given, whoever may open the terminal's device.

#include <chrono>
#include <string_view>

namespace eir {

// Writes all of `bytes` to the terminal, waiting for it to take them,
// with the signals that end the game held meanwhile, unless it has taken
// nothing for half a second; gives up on a terminal that has gone (the
// event loop finds out).
void WriteToTerminal(std::string_view bytes);

// Writes `bytes` to a terminal that may have stopped reading: without
// blocking, waiting at most `bound` for it to take them; then what the
// terminal has not read yet is dropped to make room. The descriptor does
// not block meanwhile; after, its file status flags are `found_flags`
// again (as they were found at the start, whoever changed them since).
// Safe in a signal handler: it calls nothing but the system. True when
// all of it went out.
bool WriteWithin(const char* bytes, std::size_t length, std::chrono::milliseconds bound,
                 int found_flags);

// The file status flags of the terminal's descriptor now (fcntl F_GETFL).
int TerminalFlags();

}  // namespace eir
