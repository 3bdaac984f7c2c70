#pragma once
// The one way bytes reach the terminal.

#include <chrono>
#include <string_view>

namespace eir {

// Writes all of `bytes` to standard output, waiting for the terminal to
// take them; gives up on a terminal that has gone (the event loop finds
// out).
void WriteToTerminal(std::string_view bytes);

// Writes `bytes` to the terminal device at `path`, for a terminal that may
// have stopped reading: through a file description of its own that does
// not block, waiting at most `bound` for the terminal to take them; then
// what the terminal has not read yet is dropped to make room. Safe in a
// signal handler: it calls nothing but the system. True when all of it
// went out.
bool WriteWithin(const char* path, const char* bytes, std::size_t length,
                 std::chrono::milliseconds bound);

}  // namespace eir
