// Drives the real game through a pseudo-terminal and prints what it costs:
// start-up time, bytes written, key-to-screen latency, idle CPU, memory.
// A curses peer (a board game of Debian's bsdgames, waiting at its first
// prompt) runs alongside, and its idle CPU is measured over the same
// intervals, so that both figures come from the same machine at the same
// time. Figures only; nothing here passes or fails.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class Game {
 public:
  // `ours`: the game under test, which may get a sound device.
  Game(const char* binary, bool ours) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    started_ = Clock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      if (ours && std::getenv("EIR_BENCH_SOUND") != nullptr) {
        // A sound device that works everywhere: SDL's file-writing driver.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
      }
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("ESCDELAY");
      unsetenv("COLORTERM");
      unsetenv("NO_COLOR");
      execl(binary, binary, static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~Game() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }

  Clock::time_point started() const { return started_; }

  // Reads until nothing more arrives for `quiet_ms` (or for two seconds
  // in all); returns the bytes and the time the last of them arrived.
  std::string ReadBurst(int quiet_ms, Clock::time_point* last = nullptr, int first_wait_ms = 2000) {
    std::string bytes;
    int wait = first_wait_ms;
    const auto give_up = Clock::now() + std::chrono::milliseconds(first_wait_ms + 2000);
    while (Clock::now() < give_up) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, wait) <= 0) {
        return bytes;
      }
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        return bytes;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
      if (last != nullptr) {
        *last = Clock::now();
      }
      wait = quiet_ms;
    }
    return bytes;
  }

  // Reads whatever arrives for `seconds`.
  std::string Drain(double seconds) {
    std::string bytes;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
      bytes += ReadBurst(1, nullptr, 10);
    }
    return bytes;
  }

  void Type(const std::string& keys) {
    [[maybe_unused]] const ssize_t written = write(master_, keys.data(), keys.size());
  }

  // Nanoseconds of CPU that each of the game's threads (the audio ones
  // too) has used so far.
  std::map<std::string, long long> CpuNanosecondsByThread() const {
    std::map<std::string, long long> by_thread;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
      std::ifstream schedstat(task.path() / "schedstat");
      long long on_cpu_ns = 0;
      if (schedstat >> on_cpu_ns) {
        by_thread[task.path().filename().string()] = on_cpu_ns;
      }
    }
    return by_thread;
  }

  long PeakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) {
        return std::atol(line.c_str() + 6);
      }
    }
    return 0;
  }

  long long CpuNanoseconds() const {
    long long total = 0;
    for (const auto& [thread, ns] : CpuNanosecondsByThread()) {
      total += ns;
    }
    return total;
  }

  // Percent of one core that this game and `peer` each use over `seconds`
  // of doing nothing. A thread that ends meanwhile (the sound device's
  // opener) takes its time with it; it is counted up to the start, never
  // below zero.
  std::pair<double, double> IdleCpuPercent(double seconds, const Game& peer) {
    const auto before = CpuNanosecondsByThread();
    const long long peer_before = peer.CpuNanoseconds();
    const auto start = Clock::now();
    Drain(seconds);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    long long used_ns = 0;
    for (const auto& [thread, now_ns] : CpuNanosecondsByThread()) {
      const auto earlier = before.find(thread);
      used_ns += now_ns - (earlier == before.end() ? 0 : earlier->second);
    }
    const long long peer_used_ns = peer.CpuNanoseconds() - peer_before;
    return {100.0 * static_cast<double>(used_ns) / 1e9 / elapsed,
            100.0 * static_cast<double>(peer_used_ns) / 1e9 / elapsed};
  }

 private:
  int master_ = -1;
  pid_t pid_ = 0;
  Clock::time_point started_;
};

const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kRight = "\x1b[C";
const std::string kLeft = "\x1b[D";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size() - 1));
  return values[index];
}

// The bytes of the title screen's glyphs (two terminal columns a cell) and
// of one colour change wherever the colour changes, counted from the
// golden files: what any terminal program must send at least.
std::size_t TitleReferenceBytes(const std::string& golden_dir) {
  std::ifstream chars(golden_dir + "/title_screen.chars");
  std::ifstream colours(golden_dir + "/title_screen.colours");
  std::string line;
  std::size_t bytes = 0;
  int row = 0;
  while (std::getline(chars, line) && ++row <= 24) {
    bytes +=
        2 * line.size() - 40;  // two columns: left glyph, and a right half of one to three bytes
  }
  char previous = 0;
  row = 0;
  while (std::getline(colours, line) && ++row <= 24) {
    for (const char letter : line) {
      if (letter != previous) {
        bytes += std::string("\x1b[38;5;83m\x1b[48;5;34m").size();
        previous = letter;
      }
    }
  }
  return bytes;
}

// Prints the idle CPU of the game and of the peer over the same interval.
void PrintIdle(const char* what, Game& game, const Game& peer, double seconds) {
  const auto [ours, theirs] = game.IdleCpuPercent(seconds, peer);
  std::printf("idle CPU %s: ours %.3f %%, the peer %.3f %% of one core (%.0f s)\n", what, ours,
              theirs, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s GAME_BINARY GOLDEN_DIR PEER_BINARY\n", argv[0]);
    return 2;
  }
  const char* idle_setting = std::getenv("EIR_BENCH_IDLE_SECONDS");
  const double idle_seconds = idle_setting != nullptr ? std::atof(idle_setting) : 10;
  std::printf("%s\n", std::getenv("EIR_BENCH_SOUND") != nullptr
                          ? "-- with sound (SDL's file-writing driver as the device)"
                          : "-- as the machine has it (here: no sound device, silent)");

  // The peer waits at its first prompt for the whole run.
  Game peer(argv[3], false);
  Clock::time_point peer_last{};
  const std::string peer_screen = peer.ReadBurst(30, &peer_last);
  std::printf("the peer, %s: start-up to its first screen %.1f ms, %zu bytes\n", argv[3],
              Milliseconds(peer_last - peer.started()), peer_screen.size());

  Game game(argv[1], true);
  Clock::time_point last{};
  const std::string title = game.ReadBurst(30, &last);
  std::printf("start-up to the first complete title screen: %.1f ms\n",
              Milliseconds(last - game.started()));
  const std::size_t reference = TitleReferenceBytes(argv[2]);
  std::printf(
      "bytes for the first title screen: %zu (glyphs and colour changes alone: %zu, ratio %.2f)\n",
      title.size(), reference, static_cast<double>(title.size()) / static_cast<double>(reference));

  PrintIdle("at the title menu (the marker blinks)", game, peer, idle_seconds);

  // The rules unroll with their tones, then wait for a key; the key ends
  // them and the title menu reads it: Up keeps item 1 for Enter.
  game.Type(kDown + "\r");
  game.Drain(2.5);
  PrintIdle("on the rules screen, waiting for a key", game, peer, idle_seconds);
  game.Type(kUp);
  game.Drain(0.5);

  game.Type("\r");
  game.ReadBurst(100);
  PrintIdle("in a game, waiting for a move", game, peer, idle_seconds);
  const std::string unchanged = game.Drain(1.0);
  std::printf("bytes written in 1 s of polls that change nothing: %zu\n", unchanged.size());

  std::vector<double> latencies;
  std::size_t move_bytes = 0;
  for (int i = 0; i < 200; ++i) {
    const auto sent = Clock::now();
    game.Type(i % 2 == 0 ? kRight : kLeft);
    Clock::time_point arrived{};
    const std::string update = game.ReadBurst(5, &arrived, 1000);
    latencies.push_back(Milliseconds(arrived - sent));
    move_bytes += update.size();
  }
  std::printf("key to screen update: median %.2f ms, 99th percentile %.2f ms (200 cursor moves)\n",
              Percentile(latencies, 50), Percentile(latencies, 99));
  std::printf("bytes for one cursor move: %.1f\n", static_cast<double>(move_bytes) / 200.0);

  // Plays each cell in turn, from the top-left corner, until the result
  // box (its blocks) appears; moves onto taken cells are ignored by the game.
  bool result = false;
  for (int cell = 0; cell < 64 && !result; ++cell) {
    game.Type(Repeat(kUp, 8) + Repeat(kLeft, 8) + Repeat(kDown, cell / 8) +
              Repeat(kRight, cell % 8) + "\r");
    result = game.ReadBurst(40, nullptr, 200).find("█") != std::string::npos;
  }
  if (result) {
    PrintIdle("after a result, waiting for a key", game, peer, idle_seconds);
  } else {
    std::printf("idle CPU after a result: no result reached\n");
  }
  std::printf("peak resident memory: ours %.1f MiB, the peer %.1f MiB\n",
              static_cast<double>(game.PeakKilobytes()) / 1024.0,
              static_cast<double>(peer.PeakKilobytes()) / 1024.0);
  return 0;
}
