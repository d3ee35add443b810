#pragma once
// A dynamically typed value, for the few places where the system passes values
// whose type is only known at run time: members read and written by name,
// logged values, stored entries and decoded records.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace rt {

class Object;

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<Object>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int32_t i) : v_(i) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Value(std::shared_ptr<T> o) {
    if (o) v_ = std::shared_ptr<Object>(std::move(o));
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<int32_t>(v_); }
  bool isReal() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInt() || isReal(); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(v_); }

  // Numeric view: ints widen, booleans are 0 or 1, anything else is 0.
  double toReal() const;
  // Truncating integer view (see toInt32).
  int32_t toInt() const;
  bool toBool() const;
  const std::string& str() const;
  const std::shared_ptr<Object>& object() const;
  // The value as text, the way the runtime prints it ("null", "true", "%.15g").
  std::string toString() const;

  const Storage& storage() const { return v_; }
  bool operator==(const Value& other) const { return v_ == other.v_; }

 private:
  Storage v_;
};

}  // namespace rt
