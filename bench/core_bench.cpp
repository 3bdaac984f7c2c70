// How long the model and the core take for the work of one screen or move.
#include <benchmark/benchmark.h>

#include "console/console.h"
#include "core/evaluation.h"
#include "core/pair_table.h"
#include "core/reply.h"
#include "screens/game_screen.h"
#include "screens/title_menu.h"
#include "support/headless.h"

namespace eir {
namespace {

// Setting up the backend, the console and text mode stays outside the loop, so what is timed is
// the drawing and the score line.
void BM_DrawGameScreen(benchmark::State& state) {
  HeadlessBackend backend;
  Console console(backend.io(), backend.speaker(), backend.clock());
  console.SetTextMode();
  for (auto _ : state) {
    DrawGameScreen(console);
    ShowScoresAndResult(console, "", 0, 0);
    benchmark::DoNotOptimize(console.screen());
  }
}
BENCHMARK(BM_DrawGameScreen);

void BM_TitleScreen(benchmark::State& state) {
  HeadlessBackend backend;
  Console console(backend.io(), backend.speaker(), backend.clock());
  for (auto _ : state) {
    // ScriptExhausted is the way out of the menu expected here; it ends one pass, not the
    // benchmark. The cost of the throw and catch is therefore part of the figure.
    try {
      TitleMenu(console);
    } catch (const ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(console.screen());
  }
}
BENCHMARK(BM_TitleScreen);

void BM_JudgePosition(benchmark::State& state) {
  Board board;
  ClearBoard(board);
  board(1, 1) = Mark::kX;
  board(8, 2) = Mark::kO;
  for (auto _ : state) {
    benchmark::DoNotOptimize(JudgePosition(board));
  }
}
BENCHMARK(BM_JudgePosition);

void BM_ComputerReply(benchmark::State& state) {
  Board board;
  ClearBoard(board);
  board(8, 8) = Mark::kX;
  for (auto _ : state) {
    // {8, 8} names the square where the X was just set, so the reply answers a move that is on the
    // board.
    benchmark::DoNotOptimize(ComputerReply(board, kInitialPairTable, {8, 8}));
  }
}
BENCHMARK(BM_ComputerReply);

void BM_ShufflePairTable(benchmark::State& state) {
  PairTable os = kInitialPairTable;
  for (auto _ : state) {
    // The table lives outside the loop, so a pass shuffles what the pass before left, not the
    // initial table again.
    ApplyShuffleSteps(os, 10);
    benchmark::DoNotOptimize(os);
  }
}
BENCHMARK(BM_ShufflePairTable);

}  // namespace
}  // namespace eir

BENCHMARK_MAIN();
