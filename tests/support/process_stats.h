#pragma once
// What a running process has used so far, read from outside it: for the
// end-to-end tests and the benchmarks.

#include <sys/types.h>

#include <chrono>

namespace eir::testing {

// CPU time of all the process's threads, those that have ended included
// (the sound device's, which come and go); zero once it is gone.
std::chrono::nanoseconds CpuTime(pid_t pid);

// Peak resident memory, in kB; 0 once it is gone.
long PeakKilobytes(pid_t pid);

// How many shared objects (the program's libraries and the dynamic
// loader) the process has mapped now; 0 once it is gone.
int SharedObjects(pid_t pid);

}  // namespace eir::testing
