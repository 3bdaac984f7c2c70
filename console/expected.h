#pragma once
// What a call gives where its caller decides what a failure means: the
// value, or the problem that kept it from being had, said in one line.
// The shape of C++23's std::expected, which not every standard library
// that the game is built with has.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace eir {

struct Problem {
  std::string line;
  bool operator==(const Problem&) const = default;
};

template <typename T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Expected(Problem problem) : state_(std::in_place_index<1>, std::move(problem)) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  T* operator->() { return &std::get<0>(state_); }
  const T* operator->() const { return &std::get<0>(state_); }
  // Only when there is no value.
  const Problem& problem() const { return std::get<1>(state_); }

 private:
  std::variant<T, Problem> state_;
};

// What a call that gives nothing when it works gives when it does not.
using ProblemOrNone = std::optional<Problem>;

}  // namespace eir
