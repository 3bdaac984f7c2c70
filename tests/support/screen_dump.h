#pragma once
// Text dumps of the screen and its texts for golden comparisons: the
// characters as UTF-8, and the colours as one letter per cell from a legend.

#include <map>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace eir {

// The UTF-8 form of a code page 866 text, as the screen shows it.
std::string Cp866ToUtf8(std::string_view cp866);

// 25 lines of 40 glyphs, each ending in a newline.
std::string DumpCharacters(const Screen& screen);

// 25 lines of 40 letters, each ending in a newline; a cell whose
// attribute is not in the legend shows as '?'.
std::string DumpColours(const Screen& screen, const std::map<std::uint8_t, char>& legend);

}  // namespace eir
