// Drives the real game through a pseudo-terminal and prints what it costs:
// start-up time, bytes written, key-to-screen latency, idle CPU, memory.
// A curses peer (a board game of Debian's bsdgames, waiting at its first
// prompt) runs alongside, and its idle CPU is measured over the same
// intervals, so that both figures come from the same machine at the same
// time. Then start-up, memory and shared objects at the first screen over
// a series of starts of the game, of the peer and, when EIR_BENCH_BEFORE
// names it, of another build of the game (the one before a change), taken
// in turn. Figures only; nothing here passes or fails.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "measuring.h"
#include "pty_game.h"
#include "support/process_stats.h"

namespace {

using eir::bench::CpuMeter;
using eir::bench::kDown;
using eir::bench::KeysToCell;
using eir::bench::kLeft;
using eir::bench::kResultBorder;
using eir::bench::kRight;
using eir::bench::kUp;
using eir::bench::Percentile;
using eir::bench::PtyGame;
using eir::bench::SteadyClock;

double Milliseconds(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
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

// Prints the idle CPU of the game and of the peer over the same interval,
// while the game's output is read as a terminal reads it.
void PrintIdle(const char* what, PtyGame& game, const PtyGame& peer, double seconds) {
  const CpuMeter meter({game.pid(), peer.pid()});
  game.Drain(seconds);
  const std::vector<double> percent = meter.PercentOfOneCore();
  std::printf("idle CPU %s: ours %.3f %%, the peer %.3f %% of one core (%.0f s)\n", what,
              percent[0], percent[1], seconds);
}

// One program started again and again, to its first complete screen.
struct StartUps {
  const char* name;
  const char* binary;
  std::vector<double> milliseconds;
  std::vector<double> peak_mib;
  std::vector<double> shared_objects;
};

// Starts each program in turn, `rounds` times, so that a change in the
// machine's load falls on all of them alike.
void PrintStartUpSeries(std::vector<StartUps>& programs, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (StartUps& program : programs) {
      PtyGame game(program.binary);
      SteadyClock::time_point last{};
      game.ReadBurst(30, &last);
      program.milliseconds.push_back(Milliseconds(last - game.started()));
      // What the start-up still does after its first screen counts too.
      game.Drain(0.2);
      program.peak_mib.push_back(static_cast<double>(eir::testing::PeakKilobytes(game.pid())) /
                                 1024.0);
      program.shared_objects.push_back(eir::testing::SharedObjects(game.pid()));
    }
  }
  std::printf("-- %d starts of each, in turn, to the first complete screen\n", rounds);
  const double peer = Percentile(programs.back().milliseconds, 50);
  for (const StartUps& program : programs) {
    std::printf(
        "%s: start-up median %.1f ms (p10 %.1f, p90 %.1f), %.2f x the peer's; at the first "
        "screen, before any sound: peak resident %.2f to %.2f MiB (median %.2f), %.0f to %.0f "
        "shared objects\n",
        program.name, Percentile(program.milliseconds, 50), Percentile(program.milliseconds, 10),
        Percentile(program.milliseconds, 90), Percentile(program.milliseconds, 50) / peer,
        Percentile(program.peak_mib, 0), Percentile(program.peak_mib, 100),
        Percentile(program.peak_mib, 50), Percentile(program.shared_objects, 0),
        Percentile(program.shared_objects, 100));
  }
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
  PtyGame peer(argv[3]);
  SteadyClock::time_point peer_last{};
  const std::string peer_screen = peer.ReadBurst(30, &peer_last);
  std::printf("the peer, %s: start-up to its first screen %.1f ms, %zu bytes\n", argv[3],
              Milliseconds(peer_last - peer.started()), peer_screen.size());

  // A sound device that works everywhere: SDL's file-writing driver.
  const bool sound = std::getenv("EIR_BENCH_SOUND") != nullptr;
  PtyGame game(argv[1], sound ? std::vector<std::string>{"SDL_AUDIODRIVER=disk",
                                                         "SDL_DISKAUDIOFILE=/dev/null"}
                              : std::vector<std::string>{});
  SteadyClock::time_point last{};
  const std::string title = game.ReadBurst(30, &last);
  std::printf("start-up to the first complete title screen: %.1f ms\n",
              Milliseconds(last - game.started()));
  const std::size_t reference = TitleReferenceBytes(argv[2]);
  std::printf(
      "bytes for the first title screen: %zu (glyphs and colour changes alone: %zu, ratio %.2f)\n",
      title.size(), reference, static_cast<double>(title.size()) / static_cast<double>(reference));

  // The start-up's last work is over first.
  game.Drain(0.5);
  std::printf(
      "at the title, before any sound: peak resident ours %.2f MiB (%d shared objects), the peer "
      "%.2f MiB (%d)\n",
      static_cast<double>(eir::testing::PeakKilobytes(game.pid())) / 1024.0,
      eir::testing::SharedObjects(game.pid()),
      static_cast<double>(eir::testing::PeakKilobytes(peer.pid())) / 1024.0,
      eir::testing::SharedObjects(peer.pid()));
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

  // The cursor blinks, and a move in its hidden phase shows only at the
  // blink's next turn, as on the text screen: each move is timed early in
  // a phase in which the cursor shows (its cell drawn as a block), from the
  // key to the bytes of its cells.
  std::vector<double> latencies;
  std::size_t move_bytes = 0;
  constexpr std::size_t kMoves = 200;
  while (latencies.size() < kMoves) {
    if (game.ReadBurst(5, nullptr, 1000).find("█") == std::string::npos) {
      continue;  // the turn that hides it
    }
    const auto phase_start = SteadyClock::now();
    while (SteadyClock::now() - phase_start < std::chrono::milliseconds(60) &&
           latencies.size() < kMoves) {
      const auto sent = SteadyClock::now();
      game.Type(latencies.size() % 2 == 0 ? kRight : kLeft);
      SteadyClock::time_point arrived{};
      const std::string update = game.ReadBurst(5, &arrived, 1000);
      latencies.push_back(Milliseconds(arrived - sent));
      move_bytes += update.size();
    }
  }
  std::printf("key to screen update: median %.2f ms, 99th percentile %.2f ms (200 cursor moves)\n",
              Percentile(latencies, 50), Percentile(latencies, 99));
  std::printf("bytes for one cursor move: %.1f\n", static_cast<double>(move_bytes) / 200.0);

  // Plays each cell in turn, from the top-left corner, until the result
  // box (its border) appears; moves onto taken cells are ignored by the game.
  bool result = false;
  for (int cell = 0; cell < 64 && !result; ++cell) {
    for (const std::string& keys : KeysToCell(cell)) {
      game.Type(keys);
      game.ReadBurst(40, nullptr, 200);
    }
    game.Type("\r");
    result = game.ReadBurst(40, nullptr, 200).find(kResultBorder) != std::string::npos;
  }
  if (result) {
    PrintIdle("after a result, waiting for a key", game, peer, idle_seconds);
  } else {
    std::printf("idle CPU after a result: no result reached\n");
  }
  std::printf("peak resident memory: ours %.1f MiB, the peer %.1f MiB\n",
              static_cast<double>(eir::testing::PeakKilobytes(game.pid())) / 1024.0,
              static_cast<double>(eir::testing::PeakKilobytes(peer.pid())) / 1024.0);
  if (!sound) {
    std::vector<StartUps> programs{{"ours", argv[1], {}, {}, {}}};
    if (const char* before = std::getenv("EIR_BENCH_BEFORE")) {
      programs.push_back({"the build before", before, {}, {}, {}});
    }
    programs.push_back({"the peer", argv[3], {}, {}, {}});
    PrintStartUpSeries(programs, 20);
  }
  return 0;
}
