#pragma once
// The measures the benchmarks share: CPU over an interval, percentiles, a
// busy machine.

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace eir::bench {

// The CPU that processes use from the moment this is made, as percent of
// one core: each process's threads together, also those that end meanwhile
// (the sound device's, when it closes).
class CpuMeter {
 public:
  explicit CpuMeter(std::vector<pid_t> pids);

  // For each process, in the order given.
  std::vector<double> PercentOfOneCore() const;

 private:
  std::vector<pid_t> pids_;
  std::vector<std::chrono::nanoseconds> used_before_;
  std::chrono::steady_clock::time_point start_;
};

// The `p`th percentile (0 to 100) of `values`, 0 for none.
double Percentile(std::vector<double> values, double p);

// A busy loop on every core, for as long as it lives, when `on`.
class BusyCores {
 public:
  explicit BusyCores(bool on);
  ~BusyCores();
  BusyCores(const BusyCores&) = delete;
  BusyCores& operator=(const BusyCores&) = delete;

 private:
  std::vector<pid_t> pids_;
};

}  // namespace eir::bench
