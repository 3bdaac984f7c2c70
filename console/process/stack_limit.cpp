/*
 * Compares the process's soft stack limit with the least the game starts with, and words the
 * problem.
 */
#include "console/process/stack_limit.h"

#include <sys/resource.h>

#include <string>

namespace eir {

ProblemOrNone StackTooSmall() {
  rlimit limit{};
  // A limit that cannot be read counts as no problem, like an unlimited one.
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= static_cast<rlim_t>(kLeastStackKiB) * 1024) {
    return std::nullopt;
  }
  return Problem{"too small a stack (ulimit -s " + std::to_string(limit.rlim_cur / 1024) +
                 "): it needs " + std::to_string(kLeastStackKiB) + " KiB"};
}

}  // namespace eir
