#include "console/process/problem_line.h"

namespace eir {

std::string ProblemLine(std::string_view problem, std::size_t width) {
  // "no sound: ALSA: Couldn't open audio device: No such file or directory"
  // keeps its first part after "no sound: " in any case.
  const std::size_t first = problem.find(": ");
  while (problem.size() > width) {
    const std::size_t last = problem.rfind(": ");
    if (last == std::string_view::npos || last <= first || first == std::string_view::npos) {
      break;
    }
    problem = problem.substr(0, last);
  }
  if (problem.size() <= width) {
    return std::string(problem);
  }
  std::string_view kept = problem.substr(0, width - 3);
  if (const std::size_t space = kept.rfind(' '); space != std::string_view::npos && space > 0) {
    kept = kept.substr(0, space);
  }
  return std::string(kept) + "...";
}

}  // namespace eir
