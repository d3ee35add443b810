/*
 * Sends trace lines to an installed handler or, without one, to standard output as "file:line:
 * message".
 */
#include "rt/Trace.hpp"

#include <cstdio>

namespace rt {

namespace {
TraceHandler& handler() {
  static TraceHandler h;
  return h;
}
}  // namespace

void trace(const std::string& file, int line, const std::string& message) {
  if (handler()) {
    handler()(file, line, message);
    return;
  }
  std::printf("%s:%d: %s\n", file.c_str(), line, message.c_str());
}

TraceHandler setTraceHandler(TraceHandler h) {
  // Returning the old handler lets a caller install its own and put the previous one back
  // afterwards.
  TraceHandler previous = std::move(handler());
  handler() = std::move(h);
  return previous;
}

}  // namespace rt
