/*
 * Registers the TraceCapture class so runtime code can read No and Yes as statics holding the
 * enum's integers 0 and 1.
 */
#include "corvel/debug/TraceCapture.hpp"

namespace corvel::debug {

const rt::ClassInfo& traceCaptureClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.debug.TraceCapture", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addStatic("No", [] { return rt::Value(static_cast<int32_t>(TraceCapture::No)); });
        c.addStatic("Yes", [] { return rt::Value(static_cast<int32_t>(TraceCapture::Yes)); });
      });
  return info;
}

}  // namespace corvel::debug
