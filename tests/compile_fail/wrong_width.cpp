// Must not compile: an 11-character text where 12 are required.
#include "text/cp866.h"

using eir::operator""_cp866;

constexpr eir::Text<12> kMessage = " ПОБЕДА X !"_cp866;
