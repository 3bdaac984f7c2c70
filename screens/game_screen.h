#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace eir {

// The static game screen: background, board panel and frame, score panel,
// turn box, key legend and banner bar. Returns with colour 9 on 1 and the
// cursor at the start of row 22.
void DrawGameScreen(Console& console);

// Writes both scores into the score panel; with a non-empty result message
// also sounds the result tone and shows the result box.
void ShowScoresAndResult(Console& console, std::string_view message, std::int16_t x_score,
                         std::int16_t o_score);

}  // namespace eir
