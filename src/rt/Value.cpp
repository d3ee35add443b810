/*
 * Converts a Value's variant to numbers, booleans, strings, objects and text; numeric views fall
 * back to 0, while str() and object() raise kInvalidCast on a mismatched type.
 */
#include "rt/Value.hpp"

#include "rt/Error.hpp"
#include "rt/Int32.hpp"
#include "rt/Object.hpp"

namespace rt {

double Value::toReal() const {
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.0 : 0.0;
  // Strings and objects read as 0, so a numeric string is not parsed.
  return 0.0;
}

int32_t Value::toInt() const {
  if (auto* i = std::get_if<int32_t>(&v_)) return *i;
  // Non-int values go through toReal first, so true gives 1 and any string gives 0.
  return toInt32(toReal());
}

bool Value::toBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (isNull()) return false;
  // Zero of either numeric kind is false; any string, even an empty one, and any object is true.
  if (isNumber()) return toReal() != 0.0;
  return true;
}

const std::string& Value::str() const {
  if (auto* s = std::get_if<std::string>(&v_)) return *s;
  fail(kInvalidCast);
}

const std::shared_ptr<Object>& Value::object() const {
  static const std::shared_ptr<Object> none;
  if (auto* o = std::get_if<std::shared_ptr<Object>>(&v_)) return *o;
  // Null reads as an empty pointer held in a static, so a reference can still be returned.
  if (isNull()) return none;
  fail(kInvalidCast);
}

std::string Value::toString() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int32_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return formatReal(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::shared_ptr<Object>& o) const { return o->toString(); }
  };
  return std::visit(Visitor{}, v_);
}

}  // namespace rt
