// Compiles: the texts of the two failing files, put right.
#include "text/cp866.h"

using eir::operator""_cp866;

constexpr auto kText = "5 ¤"_cp866;
constexpr eir::Text<12> kMessage = " ПОБЕДА X ! "_cp866;
