#pragma once
// Whether an enabled console takes over the program's trace output.
#include <cstdint>

#include "rt/Object.hpp"

namespace corvel::debug {

enum class TraceCapture : int32_t { No = 0, Yes = 1 };

// The class value "com.corvel.debug.TraceCapture".
const rt::ClassInfo& traceCaptureClassInfo();

}  // namespace corvel::debug
