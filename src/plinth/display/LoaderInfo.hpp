#pragma once
// Where a display tree came from; receives the uncaught-error report.
#include <memory>

#include "plinth/events/EventDispatcher.hpp"

namespace plinth::display {

class LoaderInfo : public events::EventDispatcher {
  RT_CLASS
 public:
  static constexpr const char* UNCAUGHT_ERROR = "uncaughtError";
  // A loader information with no loader.
  static std::shared_ptr<LoaderInfo> create();
};

}  // namespace plinth::display
