/*
 * Builds the runtime's error type with the message and the call stack captured where the error is
 * constructed.
 */
#include "rt/Error.hpp"

#include <execinfo.h>

#include <cstdlib>

namespace rt {

namespace {
std::vector<std::string> captureStack() {
  void* frames[64];
  int count = backtrace(frames, 64);
  std::vector<std::string> lines;
  char** symbols = backtrace_symbols(frames, count);
  // When symbol lookup fails, the error carries an empty stack.
  if (!symbols) return lines;
  // Frame 0 and 1 are this function and the error's constructor.
  for (int i = 2; i < count; ++i) lines.emplace_back(symbols[i]);
  // backtrace_symbols returns one malloc'd block, so one free releases it after the lines are
  // copied.
  std::free(symbols);
  return lines;
}
}  // namespace

Error::Error(const std::string& message)
    : std::runtime_error(message), message_(message), stack_(captureStack()) {}

void fail(const std::string& message) { throw Error(message); }

}  // namespace rt
