/*
 * Reads CPU time from the process's clock, and memory and mapped libraries from /proc. A process
 * that cannot be read gives zero, since a file that does not open yields no lines.
 */
#include "support/process_stats.h"

#include <time.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace eir::testing {

std::chrono::nanoseconds CpuTime(pid_t pid) {
  // The process's own CPU clock, unlike the sum over /proc/PID/task, keeps
  // the time of threads that have ended.
  clockid_t clock{};
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
    return std::chrono::nanoseconds{0};
  }
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

long PeakKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      // Six is the length of the prefix; atol skips the blanks after it and stops before the unit.
      return std::atol(line.c_str() + 6);
    }
  }
  return 0;
}

int SharedObjects(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> objects;
  for (std::string line; std::getline(maps, line);) {
    // "7f..-7f.. r-xp 00000000 08:01 1234  /usr/lib/x86_64-linux-gnu/libc.so.6"
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
      // A library is mapped in several pieces, one line each; the set counts its path once.
      // Versioned names such as libc.so.6 are why ".so" may stand anywhere in the path.
      objects.insert(line.substr(path));
    }
  }
  return static_cast<int>(objects.size());
}

}  // namespace eir::testing
