#pragma once
// A stack too small for the libraries' set-up ends the program with a
// segmentation fault before it could say why: Xlib's locale set-up under
// SDL died at times under 64 KiB. So the limit is checked first, with room
// to spare.

#include "console/expected.h"

namespace eir {

// The least stack limit (ulimit -s) that the game starts with.
inline constexpr long kLeastStackKiB = 128;

// Why the game cannot start with this process's stack limit, in one line;
// nothing when it can.
ProblemOrNone StackTooSmall();

}  // namespace eir
