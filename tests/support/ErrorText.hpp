#pragma once
// The message of the rt::Error a call raises, or "" when it raises none.
#include <functional>
#include <string>

#include "rt/Error.hpp"

namespace testing_support {

inline std::string errorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.message();
  }
  return "";
}

}  // namespace testing_support
