#pragma once
// What a terminal too small for the picture shows instead, in the game's
// language and under it in English. Pure.

#include <string>
#include <vector>

namespace eir {

// The notice's lines (UTF-8) for a terminal `terminal_columns` wide: each text on
// a line of its own where it fits, broken between words where it does not.
std::vector<std::string> NoticeLines(int terminal_columns);

}  // namespace eir
