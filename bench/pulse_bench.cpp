// The game's sound as a desktop's sound server receives it: the real
// binary in a pseudo-terminal, sending its sound to a private PulseAudio
// server with a null sink, whose monitor is recorded. Optionally with a
// busy loop on every core during the run. Prints figures: gaps in the
// sounds, the delay from the key that asks for a tone to its first sample
// played, every tone's length against its ticks, idle CPU with the sound
// device in use, and start-up. Nothing here passes or fails.
//
// Then, with --runs N, N more starts of the game, each the menu, the rules
// and the farewell only: the gaps in each run's rules and farewell, and the
// delay of every tone asked for afresh, the first tone of each run (the
// game's first sound, for which this speaker loads SDL) apart. Each
// --beside BINARY (another build, such as the code before a change) takes
// its turn after each run of the game, so that every build meets the same
// load; --series-only leaves the long run out.
//
// Usage: eir_pulse_bench GAME_BINARY [--busy] [--runs N] [--beside BINARY]...
//                        [--series-only]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "measuring.h"
#include "pty_game.h"
#include "support/pulse_server.h"
#include "support/sound_analysis.h"

namespace {

using eir::bench::BusyCores;
using eir::bench::CpuMeter;
using eir::bench::kDown;
using eir::bench::KeysToCell;
using eir::bench::kResultBorder;
using eir::bench::kUp;
using eir::bench::Percentile;
using eir::bench::PtyGame;
using eir::bench::SteadyClock;
using eir::testing::MonitorRecorder;
using eir::testing::PulseServer;

constexpr int kRate = PulseServer::kSampleRate;
constexpr double kTickMs = 1000 / 18.2;

double Ms(SteadyClock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void SleepMs(double ms) {
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

// Percent of one core that the game uses over `seconds` of waiting for a
// key, its output read as a terminal reads it.
double IdleCpuPercent(PtyGame& game, double seconds) {
  const CpuMeter meter({game.pid()});
  game.Drain(seconds);
  return meter.PercentOfOneCore()[0];
}

// Runs of samples that are not exactly zero: the null sink plays nothing
// as zeros, so a run is one unbroken sound, fades included.
struct Run {
  std::size_t start = 0;
  std::size_t end = 0;
};

std::vector<Run> Runs(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  std::vector<Run> runs;
  for (std::size_t i = from; i < to;) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    Run run{i, i};
    while (i < to && samples[i] != 0) {
      ++i;
    }
    run.end = i;
    runs.push_back(run);
  }
  return runs;
}

std::size_t IndexAt(const MonitorRecorder& recorder, SteadyClock::time_point time) {
  const double ms = Ms(time - recorder.TimeOf(0));
  return ms <= 0 ? 0 : static_cast<std::size_t>(ms * kRate / 1000);
}

// The sounds (at half amplitude: as long as the tones) between two times.
std::vector<eir::testing::Sound> SoundsBetween(const std::vector<std::int16_t>& samples,
                                               std::size_t from, std::size_t to) {
  to = std::min(to, samples.size());
  from = std::min(from, to);
  std::vector<std::int16_t> part(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                 samples.begin() + static_cast<std::ptrdiff_t>(to));
  auto sounds = eir::testing::FindSounds(part, kRate, 0.25 * 32767);
  for (auto& sound : sounds) {
    sound.start += from;
    sound.end += from;
  }
  return sounds;
}

// Every piece, and how far the sound as a whole (its pieces together) is
// from its ticks.
void PrintLengths(const char* what, const std::vector<eir::testing::Sound>& pieces, int ticks,
                  std::vector<double>& errors_ms) {
  std::printf("  %s:", what);
  double total_ms = 0;
  for (const auto& piece : pieces) {
    const double ms = 1000.0 * static_cast<double>(piece.end - piece.start) / kRate;
    std::printf(" %.0f Hz %.2f ms;", piece.frequency_hz, ms);
    total_ms += ms;
  }
  std::printf(" together %.2f ms for %d ticks (%.2f ms)\n", total_ms, ticks, ticks * kTickMs);
  errors_ms.push_back(std::abs(total_ms - ticks * kTickMs));
}

// The delay from `key` to the first sample played before `until`, if one
// was.
std::optional<double> DelayOf(const std::vector<std::int16_t>& samples,
                              const MonitorRecorder& recorder, SteadyClock::time_point key,
                              SteadyClock::time_point until) {
  const std::size_t from = std::min(IndexAt(recorder, key), samples.size());
  const std::size_t to = std::min(IndexAt(recorder, until), samples.size());
  const auto runs = Runs(samples, from, to);
  if (runs.empty()) {
    return std::nullopt;
  }
  return Ms(recorder.TimeOf(runs.front().start) - key);
}

// A key that asks for a tone, and the next key.
struct Ask {
  SteadyClock::time_point key;
  SteadyClock::time_point until;
};

// What one build's short runs asked for, to be read off the recording.
struct Series {
  const char* binary = nullptr;
  std::vector<Ask> first_tones;
  std::vector<Ask> later_tones;
  std::vector<Ask> rules;
  std::vector<Ask> farewells;
};

// One short run of the game: ten menu moves, some after a pause long
// enough for the device to close, the rules, and the farewell.
void RunOnce(Series& series, const PulseServer& server) {
  PtyGame game(series.binary, {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=" + server.address()});
  game.ReadBurst(30);
  game.Drain(0.3);
  std::vector<Ask> moves;
  for (int i = 0; i < 11; ++i) {
    const auto key = game.Type(i % 2 == 0 || i == 10 ? kDown : kUp);
    if (!moves.empty()) {
      moves.back().until = key;
    }
    moves.push_back({key, {}});
    game.Drain(i == 10 ? 0.4 : i % 3 == 2 ? 0.9 : 0.15 + 0.03 * (i % 4));
  }
  const auto rules_key = game.Type("\r");
  moves.back().until = rules_key;
  game.Drain(1.6);
  series.rules.push_back({rules_key, SteadyClock::now()});
  game.Type("x");
  game.Drain(0.3);
  const auto last_move = game.Type(kDown);
  game.Drain(0.4);
  const auto farewell_key = game.Type("\r");
  moves.push_back({last_move, farewell_key});
  game.WaitForExit(3);
  SleepMs(300);
  series.farewells.push_back({farewell_key, SteadyClock::now()});
  series.first_tones.push_back(moves.front());
  series.later_tones.insert(series.later_tones.end(), moves.begin() + 1, moves.end());
}

void PrintSeries(const Series& series, const std::vector<std::int16_t>& samples,
                 const MonitorRecorder& recorder) {
  const int runs = static_cast<int>(series.rules.size());
  std::printf("-- %d more runs of %s: the menu, the rules and the farewell\n", runs, series.binary);
  std::printf("gaps in the rules sound, run by run:");
  int with_gaps = 0;
  for (const Ask& span : series.rules) {
    const auto pieces = Runs(samples, std::min(IndexAt(recorder, span.key), samples.size()),
                             std::min(IndexAt(recorder, span.until), samples.size()));
    const std::size_t gaps = pieces.empty() ? 0 : pieces.size() - 1;
    with_gaps += gaps > 0 ? 1 : 0;
    std::printf(" %zu", gaps);
  }
  std::printf(" (runs with a gap: %d of %d)\n", with_gaps, runs);
  std::printf("gaps in the farewell, run by run:");
  for (const Ask& span : series.farewells) {
    const std::size_t sounds = Runs(samples, std::min(IndexAt(recorder, span.key), samples.size()),
                                    std::min(IndexAt(recorder, span.until), samples.size()))
                                   .size();
    std::printf(" %zu", sounds > 3 ? sounds - 3 : 0);
  }
  std::printf("\n");
  std::vector<double> first;
  std::vector<double> all;
  for (const Ask& ask : series.first_tones) {
    if (const auto delay = DelayOf(samples, recorder, ask.key, ask.until)) {
      first.push_back(*delay);
      all.push_back(*delay);
    }
  }
  for (const std::vector<Ask>* asks : {&series.later_tones, &series.rules, &series.farewells}) {
    for (const Ask& ask : *asks) {
      if (const auto delay = DelayOf(samples, recorder, ask.key, ask.until)) {
        all.push_back(*delay);
      }
    }
  }
  std::printf(
      "the first tone of each run, the game's first sound: median %.1f ms, most %.1f ms (%zu "
      "tones)\n",
      Percentile(first, 50), Percentile(first, 100), first.size());
  std::printf(
      "key to the first sample played: median %.1f ms, 99th percentile %.1f ms, most %.1f ms "
      "(%zu tones asked for afresh)\n",
      Percentile(all, 50), Percentile(all, 99), Percentile(all, 100), all.size());
}

// Short runs of each build in turn: the figures that need many runs to be
// seen.
void RunSeries(const std::vector<const char*>& binaries, const PulseServer& server, int runs) {
  MonitorRecorder recorder(server);
  if (!recorder.recording()) {
    std::printf("series not measured (%s)\n", recorder.error().c_str());
    return;
  }
  std::vector<Series> series;
  for (const char* binary : binaries) {
    series.push_back({binary, {}, {}, {}, {}});
  }
  for (int run = 0; run < runs; ++run) {
    for (Series& one : series) {
      RunOnce(one, server);
    }
  }
  const auto samples = recorder.Stop();
  for (const Series& one : series) {
    PrintSeries(one, samples, recorder);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s GAME_BINARY [--busy] [--runs N] [--beside BINARY]... [--series-only]\n",
                 argv[0]);
    return 2;
  }
  bool busy = false;
  bool series_only = false;
  int more_runs = 0;
  std::vector<const char*> binaries{argv[1]};
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--busy") == 0) {
      busy = true;
    } else if (std::strcmp(argv[i], "--series-only") == 0) {
      series_only = true;
    } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      more_runs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--beside") == 0 && i + 1 < argc) {
      binaries.push_back(argv[++i]);
    }
  }
  PulseServer server;
  MonitorRecorder recorder(server);
  if (!recorder.recording()) {
    std::printf("-- through PulseAudio: not measured (%s)\n", recorder.error().c_str());
    return 0;
  }
  SleepMs(300);
  const BusyCores load(busy);
  std::printf("-- through PulseAudio (private server, null sink, monitor recorded)%s, as %s\n",
              busy ? ", a busy loop on every core" : "",
              getuid() == 0 ? "root" : "an ordinary user");
  if (series_only) {
    recorder.Stop();
    RunSeries(binaries, server, more_runs);
    return 0;
  }

  PtyGame game(argv[1], {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=" + server.address()});
  SteadyClock::time_point last{};
  game.ReadBurst(30, &last);
  std::printf("start-up to the first complete title screen: %.1f ms\n", Ms(last - game.started()));
  game.Drain(0.5);  // the start-up's last work (the sound device's opening) is over first
  const double idle_title = IdleCpuPercent(game, 3);

  // Menu moves, each its own sound: Down and Up between items 1 and 2,
  // some in quick runs, some after a pause long enough for the device to
  // be closed.
  std::vector<SteadyClock::time_point> moves;
  for (int i = 0; i < 60; ++i) {
    moves.push_back(game.Type(i % 2 == 0 ? kDown : kUp));
    game.Drain((i % 4 == 3 ? 900 : 110 + (i * 37) % 250) / 1000.0);
  }
  // Item 2: the rules, then back.
  const auto moves_end = game.Type(kDown);
  game.Drain(0.4);
  const auto rules_key = game.Type("\r");
  game.Drain(1.6);
  const auto rules_end = SteadyClock::now();
  game.Type("x");
  game.Drain(0.3);
  // A game, to its result.
  game.Type(kUp + "\r");
  game.Drain(0.4);
  const double idle_game = IdleCpuPercent(game, 3);
  bool result = false;
  SteadyClock::time_point result_key{};
  for (int cell = 0; cell < 64 && !result; ++cell) {
    for (const std::string& keys : KeysToCell(cell)) {
      game.Type(keys);
      game.ReadBurst(40, nullptr, 300);
    }
    result_key = game.Type("\r");
    result = game.ReadBurst(40, nullptr, 300).find(kResultBorder) != std::string::npos;
  }
  game.Drain(0.4);
  const double idle_result = result ? IdleCpuPercent(game, 3) : -1;
  // Back to the menu, to item 3, and the farewell.
  game.Type("x");
  game.Drain(0.3);
  game.Type(kDown + kDown);
  game.Drain(0.4);
  const auto farewell_key = game.Type("\r");
  const int status = game.WaitForExit(3).value_or(-1);
  SleepMs(300);
  const auto samples = recorder.Stop();
  const auto first_delay = DelayOf(samples, recorder, moves[0], moves[1]);
  if (const char* raw = std::getenv("EIR_BENCH_RAW")) {
    std::ofstream(raw, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(std::int16_t)));
    std::printf("recording in %s; keys at %.1f ms (moves), %.1f (rules), %.1f (farewell)\n", raw,
                Ms(moves[0] - recorder.TimeOf(0)), Ms(rules_key - recorder.TimeOf(0)),
                Ms(farewell_key - recorder.TimeOf(0)));
  }

  // Gaps: an unbroken sound breaks into runs.
  const std::size_t rules_from = IndexAt(recorder, rules_key);
  const std::size_t rules_to = IndexAt(recorder, rules_end);
  const auto rules_runs = Runs(samples, rules_from, std::min(rules_to, samples.size()));
  const std::size_t farewell_from = IndexAt(recorder, farewell_key);
  const auto farewell_runs = Runs(samples, farewell_from, samples.size());
  std::printf("exit status %d; recorded %.1f s\n", status,
              static_cast<double>(samples.size()) / kRate);
  std::printf("gaps in the rules sound (one sound of 18 ticks): %zu (%zu runs)\n",
              rules_runs.empty() ? 0 : rules_runs.size() - 1, rules_runs.size());
  std::printf("farewell: %zu sounds (3 beeps, so %zu gaps)\n", farewell_runs.size(),
              farewell_runs.size() > 3 ? farewell_runs.size() - 3 : 0);

  // Delay from a key that asks for a tone to its first sample played.
  std::vector<double> delays;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const std::size_t from = IndexAt(recorder, moves[i]);
    const std::size_t to =
        i + 1 < moves.size() ? IndexAt(recorder, moves[i + 1]) : IndexAt(recorder, moves_end);
    const auto runs = Runs(samples, std::min(from, samples.size()), std::min(to, samples.size()));
    if (!runs.empty()) {
      delays.push_back(Ms(recorder.TimeOf(runs.front().start) - moves[i]));
    }
  }
  for (const auto& [key, from] :
       {std::pair{rules_key, rules_from}, {farewell_key, farewell_from}}) {
    const auto runs = Runs(samples, from, samples.size());
    if (!runs.empty()) {
      delays.push_back(Ms(recorder.TimeOf(runs.front().start) - key));
    }
  }
  if (std::getenv("EIR_BENCH_RAW") != nullptr) {
    std::printf("delays:");
    for (const double delay : delays) {
      std::printf(" %.1f", delay);
    }
    std::printf("\n");
  }
  std::printf(
      "key to the first sample played: median %.1f ms, 99th percentile %.1f ms, most %.1f ms "
      "(%zu tones asked for afresh)\n",
      Percentile(delays, 50), Percentile(delays, 99), Percentile(delays, 100), delays.size());
  std::printf("of which the first, the game's first sound: %.1f ms\n", first_delay.value_or(-1));

  // Lengths against ticks.
  std::vector<double> errors_ms;
  std::printf("tone lengths (1 tick = %.3f ms):\n", kTickMs);
  // Pieces closer than a tick belong to one sound.
  double move_min = 1e9;
  double move_max = 0;
  std::size_t move_sounds = 0;
  const auto move_pieces =
      SoundsBetween(samples, IndexAt(recorder, moves.front()), IndexAt(recorder, moves_end));
  for (std::size_t i = 0; i < move_pieces.size();) {
    double ms = 0;
    std::size_t end = move_pieces[i].start;
    for (; i < move_pieces.size() && move_pieces[i].start - end < kRate / 40; ++i) {
      ms += 1000.0 * static_cast<double>(move_pieces[i].end - move_pieces[i].start) / kRate;
      end = move_pieces[i].end;
    }
    ++move_sounds;
    move_min = std::min(move_min, ms);
    move_max = std::max(move_max, ms);
    errors_ms.push_back(std::abs(ms - kTickMs));
  }
  std::printf("  %zu menu moves (40 Hz, 1 tick): %zu sounds of %.2f to %.2f ms, in %zu pieces\n",
              moves.size(), move_sounds, move_min, move_max, move_pieces.size());
  PrintLengths("choosing the rules, then the rules (50 Hz 2 ticks, then 40 Hz 16 ticks)",
               SoundsBetween(samples, rules_from, rules_to), 18, errors_ms);
  if (result) {
    PrintLengths("result (150 Hz, 2 ticks)",
                 SoundsBetween(samples, IndexAt(recorder, result_key),
                               IndexAt(recorder, result_key) + kRate / 2),
                 2, errors_ms);
  }
  const auto farewell = SoundsBetween(samples, farewell_from, samples.size());
  for (std::size_t i = 0; i < farewell.size(); ++i) {
    PrintLengths(i + 1 == farewell.size() ? "farewell, the last beep" : "farewell, a beep",
                 {farewell[i]}, 1, errors_ms);
  }
  std::printf("largest difference of a sound from its ticks: %.2f ms\n",
              errors_ms.empty() ? 0 : *std::max_element(errors_ms.begin(), errors_ms.end()));

  std::printf("idle CPU with sound at the title menu: %.2f %% of one core\n", idle_title);
  std::printf("idle CPU with sound in a game, waiting for a move: %.2f %% of one core\n",
              idle_game);
  if (idle_result >= 0) {
    std::printf("idle CPU with sound after a result, waiting for a key: %.2f %% of one core\n",
                idle_result);
  } else {
    std::printf("idle CPU after a result: no result reached\n");
  }
  if (more_runs > 0) {
    RunSeries(binaries, server, more_runs);
  }
  return 0;
}
