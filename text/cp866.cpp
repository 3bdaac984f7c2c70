/*
 * Defines Repeat and the two empty functions that the compile-time conversion names on failure.
 */
#include "text/cp866.h"

namespace eir {

std::string Repeat(std::uint8_t code, std::size_t count) {
  return std::string(count, static_cast<char>(code));
}

namespace detail {
void CharacterNotInCodePage866() {}
void MalformedUtf8() {}
}  // namespace detail

}  // namespace eir
