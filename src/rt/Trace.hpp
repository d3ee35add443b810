#pragma once
// Diagnostic trace lines: "%s:%d: %s\n" on standard output, through a handler
// that tests (and a console) can replace.
#include <functional>
#include <string>

namespace rt {

using TraceHandler = std::function<void(const std::string& file, int line, const std::string& message)>;

void trace(const std::string& file, int line, const std::string& message);
// Installs a handler and returns the previous one; an empty handler restores the default.
TraceHandler setTraceHandler(TraceHandler handler);

}  // namespace rt
