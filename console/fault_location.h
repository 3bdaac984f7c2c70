#pragma once
// Where a fault occurred: the call site of a console operation, filled in
// by the compiler. The project's own, since not every standard library the
// game is built with has <source_location>.

namespace eir {

struct FaultLocation {
  const char* file = "";
  int line = 0;
  const char* function = "";

  // As a default argument, the place of the call that left it out. Not
  // consteval: some compilers refuse the builtins in an immediate function.
  static constexpr FaultLocation Here(const char* file = __builtin_FILE(),
                                      int line = __builtin_LINE(),
                                      const char* function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};

}  // namespace eir
