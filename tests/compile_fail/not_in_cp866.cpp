// Must not compile: the euro sign is not in code page 866.
#include "text/cp866.h"

using eir::operator""_cp866;

constexpr auto kText = "5 €"_cp866;
