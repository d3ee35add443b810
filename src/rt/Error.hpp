#pragma once
// The error value of the runtime: every failure the system raises is one of
// these, carrying the exact message text callers and tests compare against.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message);

  const std::string& message() const { return message_; }
  // The call stack captured where the error was raised, one frame a line.
  const std::vector<std::string>& stack() const { return stack_; }

 private:
  std::string message_;
  std::vector<std::string> stack_;
};

inline constexpr const char* kInvalidCast = "Invalid Cast";
inline constexpr const char* kNullFunctionPointer = "Null Function Pointer";
// Reading through an absent object.
inline constexpr const char* kNullObjectReference = "Null Object Reference";

[[noreturn]] void fail(const std::string& message);

// A type test: none stays none, an object of another class raises "Invalid Cast".
template <class To, class From>
std::shared_ptr<To> cast(const std::shared_ptr<From>& from) {
  if (!from) return nullptr;
  auto to = std::dynamic_pointer_cast<To>(from);
  if (!to) fail(kInvalidCast);
  return to;
}

}  // namespace rt
