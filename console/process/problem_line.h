#pragma once
// Why the game was silent, in one line that fits the terminal it is
// printed on after the game.

#include <cstddef>
#include <string>
#include <string_view>

namespace eir {

// `problem` as it is when it fits in `width` characters. Otherwise its
// last details go (the parts after ": ", the most general one first kept),
// and what still does not fit is cut at a word with "...".
std::string ProblemLine(std::string_view problem, std::size_t width);

}  // namespace eir
