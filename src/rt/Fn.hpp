#pragma once
// A function-valued slot. Calling an empty slot raises "Null Function
// Pointer", as the runtime does for an absent function value.
#include <functional>
#include <utility>

#include "rt/Error.hpp"

namespace rt {

template <class Sig>
class Fn;

template <class R, class... Args>
class Fn<R(Args...)> {
 public:
  Fn() = default;
  Fn(std::nullptr_t) {}
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, Args...> &&
                                              !std::is_same_v<std::decay_t<F>, Fn>>>
  Fn(F f) : f_(std::move(f)) {}

  explicit operator bool() const { return static_cast<bool>(f_); }

  R operator()(Args... args) const {
    if (!f_) fail(kNullFunctionPointer);
    return f_(std::forward<Args>(args)...);
  }

 private:
  std::function<R(Args...)> f_;
};

}  // namespace rt
