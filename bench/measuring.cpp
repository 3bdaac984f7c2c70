/*
 * Takes the measures the benchmarks print. The CPU meter notes a starting reading for its
 * processes and later compares fresh readings with it, so one meter can be asked repeatedly,
 * always over the time since it was made. The busy load is a set of forked children that live as
 * long as their object.
 */
#include "measuring.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "support/process_stats.h"

namespace eir::bench {

CpuMeter::CpuMeter(std::vector<pid_t> pids) : pids_(std::move(pids)) {
  for (const pid_t pid : pids_) {
    used_before_.push_back(testing::CpuTime(pid));
  }
  start_ = std::chrono::steady_clock::now();
}

std::vector<double> CpuMeter::PercentOfOneCore() const {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
  std::vector<double> percents;
  for (std::size_t i = 0; i < pids_.size(); ++i) {
    const std::chrono::duration<double> used = testing::CpuTime(pids_[i]) - used_before_[i];
    percents.push_back(100.0 * used.count() / elapsed.count());
  }
  return percents;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  // The index is cut down, not rounded or interpolated: for 200 values and p = 99, 0.99 * 199 =
  // 197.01 gives index 197. A p above 100 would index past the end.
  return values[static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1))];
}

BusyCores::BusyCores(bool on) {
  for (unsigned i = 0; on && i < std::thread::hardware_concurrency(); ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Ends with the benchmark, however that ends.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Volatile makes every addition a real memory access, so the compiler can't drop the loop.
      volatile unsigned long spins = 0;
      for (;;) {
        spins = spins + 1;
      }
    }
    if (pid > 0) {  // a failed fork gives -1, and kill(-1) would reach every process of the user
      pids_.push_back(pid);
    }
  }
}

BusyCores::~BusyCores() {
  for (const pid_t pid : pids_) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace eir::bench
