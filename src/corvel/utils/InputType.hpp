#pragma once
// What the input queries take: an input name (Left) or a key code (Right).
// A text or an integer converts implicitly, so callers pass either directly.
#include <cstdint>
#include <string>

#include "corvel/ds/Either.hpp"

namespace corvel::utils {

class InputType {
 public:
  using Value = ds::Either<std::string, int32_t>;

  InputType(const char* name) : v_(Value::Left(name)) {}
  InputType(std::string name) : v_(Value::Left(std::move(name))) {}
  InputType(int32_t key) : v_(Value::Right(key)) {}

  static InputType fromLeft(std::string name) { return InputType(std::move(name)); }
  static InputType fromRight(int32_t key) { return InputType(key); }
  static InputType _new(Value value) { return InputType(std::move(value)); }

  const Value& get_type() const { return v_; }

 private:
  explicit InputType(Value value) : v_(std::move(value)) {}
  Value v_;
};

}  // namespace corvel::utils
