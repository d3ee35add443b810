#pragma once
// What may be given as a rich-text style: a text format, or an object whose
// named members are text format attributes.
#include <memory>

#include "plinth/text/TextFormat.hpp"
#include "rt/Object.hpp"

namespace corvel::graphics {

class StyleType {
 public:
  static constexpr const char* kNotAProperty = "\" is not a TextFormat property";

  StyleType(std::shared_ptr<plinth::text::TextFormat> format) : format_(std::move(format)) {}
  StyleType(const std::shared_ptr<rt::Record>& options) : format_(fromDynamic(*options).format_) {}

  static StyleType _new(std::shared_ptr<plinth::text::TextFormat> format) {
    return StyleType(std::move(format));
  }
  static StyleType fromTextFormat(std::shared_ptr<plinth::text::TextFormat> format) {
    return StyleType(std::move(format));
  }
  // Each member, in the object's order, is written to the format's attribute
  // of that name; a name the format lacks raises "\"name\" is not a TextFormat property".
  static StyleType fromTextOptions(const rt::Record& options);
  static StyleType fromDynamic(const rt::Record& options) { return fromTextOptions(options); }
  static const std::shared_ptr<plinth::text::TextFormat>& toTextformat(const StyleType& style) {
    return style.format_;
  }
  const std::shared_ptr<plinth::text::TextFormat>& format() const { return format_; }

 private:
  std::shared_ptr<plinth::text::TextFormat> format_;
};

}  // namespace corvel::graphics
