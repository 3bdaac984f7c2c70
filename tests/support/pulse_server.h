#pragma once
// A sound server as a user's desktop runs it, private to a test or a
// benchmark: PulseAudio with one null sink, in a directory of its own, and
// a recording of what the sink plays, read back from its monitor with the
// time each sample was played.
//
// The null sink plays silence as exact zeros, so that every gap in a sound
// shows. The recorder asks for a short latency, which also keeps the null
// sink's own blocks short: without a listener it would play in blocks of up
// to two seconds, and a stream that starts then would wait that long.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eir::testing {

// "NAME=value " pairs, for a shell command, that send a program's SDL
// sound to the server at `address`.
std::string PulseEnvironment(const std::string& address);

class PulseServer {
 public:
  // Starts the server; `error()` says why if it did not start.
  PulseServer();
  // Ends the server (only the process it started).
  ~PulseServer();
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  // For a client's environment: PULSE_SERVER's value.
  std::string address() const { return "unix:" + socket_; }
  // "NAME=value " pairs that send a program's SDL sound to this server.
  std::string Environment() const;

  // Ends the server now, as a crash or the end of a desktop session does:
  // its clients lose it in the middle of what they play.
  void End();

  static constexpr int kSampleRate = 48000;

 private:
  std::string directory_;
  std::string socket_;
  std::string error_;
  int pid_ = 0;
};

// What the sink played, one sample a frame, from the moment recording
// began.
class MonitorRecorder {
 public:
  // Returns once the sink's samples come steadily: a new null sink plays
  // its first block of two seconds before it takes the recorder's latency.
  explicit MonitorRecorder(const PulseServer& server);
  ~MonitorRecorder();  // stops
  MonitorRecorder(const MonitorRecorder&) = delete;
  MonitorRecorder& operator=(const MonitorRecorder&) = delete;

  bool recording() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Stops and gives everything recorded.
  std::vector<std::int16_t> Stop();
  // When sample `index` was played, on the steady clock (within about a
  // millisecond).
  std::chrono::steady_clock::time_point TimeOf(std::size_t index) const;
  // Everything recorded so far.
  std::vector<std::int16_t> Samples() const;

 private:
  void Record();

  std::string error_;
  void* stream_ = nullptr;  // pa_simple
  mutable std::mutex mutex_;
  std::vector<std::int16_t> samples_;
  // The steady clock's time of sample 0, from every read so far.
  std::vector<std::chrono::steady_clock::time_point> first_sample_estimates_;
  mutable std::optional<std::chrono::steady_clock::time_point> first_sample_at_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace eir::testing
