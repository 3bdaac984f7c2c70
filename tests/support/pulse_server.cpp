/*
 * Runs a private PulseAudio process and records what its null sink plays. PulseServer forks the
 * process and waits for its socket; MonitorRecorder then connects to the sink's monitor, and its
 * thread appends samples and time estimates. The mutex guards the samples, the estimates, the
 * cached median and the stop flag, which the thread shares with callers.
 */
#include "support/pulse_server.h"

#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "support/shell_quote.h"
#include "support/temporary_folder.h"

namespace eir::testing {
namespace {

using SteadyClock = std::chrono::steady_clock;

pa_simple* Simple(void* stream) {
  return static_cast<pa_simple*>(stream);
}

}  // namespace

PulseServer::PulseServer() {
  directory_ = MakeTemporaryFolder("eir-pulse");
  if (directory_.empty()) {
    error_ = "no temporary directory";
    return;
  }
  socket_ = directory_ + "/native";
  const std::string log = directory_ + "/log";
  const std::string socket_module =
      "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
  const pid_t pid = fork();
  if (pid < 0) {
    error_ = "cannot fork";
    return;
  }
  if (pid == 0) {
    // Ends with the test that started it, however that ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A home of its own: no user's configuration, no other server.
    setenv("HOME", directory_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", directory_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    unsetenv("PULSE_SERVER");
    // With -n the default startup script is not read, so the modules named here are the ones
    // loaded at startup.
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
           "--use-pid-file=no", ("--log-target=file:" + log).c_str(),
           "--load=module-null-sink sink_name=s rate=48000 channels=1", socket_module.c_str(),
           static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit skips the exit handlers and stream buffers copied from the
    // test process.
    _exit(127);
  }
  pid_ = pid;
  for (int waited_ms = 0; waited_ms < 10000; waited_ms += 20) {
    if (std::filesystem::exists(socket_)) {
      return;
    }
    int status = 0;
    // A child that has ended is reaped here, and pid_ is cleared so that End cannot signal a
    // number the system may give to another process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = 0;
      error_ = "pulseaudio did not start (is it installed?); see " + log;
      return;
    }
    usleep(20'000);
  }
  error_ = "pulseaudio started no socket within 10 s";
}

PulseServer::~PulseServer() {
  // The server must be gone before its folder is removed, as it keeps its socket and log there.
  End();
  if (!directory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

std::string PulseEnvironment(const std::string& address) {
  // The trailing space lets a command follow directly.
  return "SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=" + ShellQuoted(address) + " ";
}

std::string PulseServer::Environment() const {
  return PulseEnvironment(address());
}

void PulseServer::End() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Waiting after the kill reaps the child, so no zombie is left and the process has truly ended
    // on return.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
}

MonitorRecorder::MonitorRecorder(const PulseServer& server) {
  if (!server.running()) {
    error_ = server.error();
    return;
  }
  pa_sample_spec format{};
  format.format = PA_SAMPLE_S16LE;
  format.rate = PulseServer::kSampleRate;
  format.channels = 1;
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  // Counted in bytes: 2 * 48000 / 1000 = 96 bytes, or 48 samples of 16 bits.
  buffer.fragsize = 2 * PulseServer::kSampleRate / 1000;  // a millisecond
  int error = 0;
  const std::string address = server.address();
  stream_ = pa_simple_new(address.c_str(), "eir-recorder", PA_STREAM_RECORD, "s.monitor", "monitor",
                          &format, nullptr, &buffer, &error);
  if (stream_ == nullptr) {
    error_ = std::string("cannot record the sink: ") + pa_strerror(error);
    return;
  }
  // Started only once stream_ is set, because Record reads from it without a lock.
  thread_ = std::thread([this] { Record(); });
  for (int waited_ms = 0; waited_ms < 10000; waited_ms += 10) {
    {
      const std::lock_guard lock(mutex_);
      // 48000 / 5 = 9600 samples, a fifth of a second of sound. The lock ends before the sleep, so
      // the thread can append meanwhile.
      if (samples_.size() >= PulseServer::kSampleRate / 5) {
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // What came before was the first block, all at once.
  const std::lock_guard lock(mutex_);
  // Both are cleared under one lock: the estimates are worked out from the number of samples, so
  // old ones would refer to a different sample 0.
  samples_.clear();
  first_sample_estimates_.clear();
}

MonitorRecorder::~MonitorRecorder() {
  // The thread must be joined before the stream it reads from is freed.
  Stop();
  if (stream_ != nullptr) {
    pa_simple_free(Simple(stream_));
  }
}

// Runs on the recorder's thread until a read fails or stop_ is seen. The lock is taken only after
// the blocking read, so callers are not held up by it.
void MonitorRecorder::Record() {
  std::array<std::int16_t, 48> block{};
  for (;;) {
    int error = 0;
    if (pa_simple_read(Simple(stream_), block.data(), sizeof block, &error) < 0) {
      return;
    }
    const auto now = SteadyClock::now();
    const std::lock_guard lock(mutex_);
    if (stop_) {
      return;
    }
    samples_.insert(samples_.end(), block.begin(), block.end());
    // The sink hands its monitor a block as it plays it: the samples read
    // now end about now. Reads come late now and then, and a block may be
    // handed over a little ahead, so the median of all is taken.
    first_sample_estimates_.push_back(
        now - std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(
                  static_cast<double>(samples_.size()) / PulseServer::kSampleRate)));
    // A new estimate can move the median, so the cached one is dropped and TimeOf works it out
    // again when asked.
    first_sample_at_.reset();
  }
}

// The lock is released before the join, since Record needs it to see stop_. A second call, as from
// the destructor, finds nothing to join and returns the same samples.
std::vector<std::int16_t> MonitorRecorder::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (thread_.joinable()) {
    thread_.join();
  }
  return Samples();
}

std::vector<std::int16_t> MonitorRecorder::Samples() const {
  const std::lock_guard lock(mutex_);
  return samples_;
}

SteadyClock::time_point MonitorRecorder::TimeOf(std::size_t index) const {
  const std::lock_guard lock(mutex_);
  if (!first_sample_at_ && !first_sample_estimates_.empty()) {
    // nth_element reorders what it is given, so it works on a copy and the estimates stay in
    // reading order.
    std::vector<SteadyClock::time_point> sorted = first_sample_estimates_;
    std::nth_element(sorted.begin(),
                     sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    first_sample_at_ = sorted[sorted.size() / 2];
  }
  return first_sample_at_.value_or(SteadyClock::time_point{}) +
         std::chrono::duration_cast<SteadyClock::duration>(
             std::chrono::duration<double>(static_cast<double>(index) / PulseServer::kSampleRate));
}

}  // namespace eir::testing
