#pragma once
// The loaded terminal description's strings, as bytes that can be written
// as they stand.

#include <string>

namespace eir {

// The string capability `name` ("cup", "sgr0"), empty when the description
// has none. Its padding (a delay such as $<5>, which ncurses' own output
// waits out and no terminal of today needs) is left out: written as it
// stands, it would show as text.
std::string TerminfoString(const char* name);

}  // namespace eir
