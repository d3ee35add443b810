#pragma once
// Named form fields, kept in the order they were first set, written as an
// application/x-www-form-urlencoded body.
#include <string>
#include <utility>
#include <vector>

#include "rt/Object.hpp"

namespace plinth::net {

class URLVariables : public rt::Object {
  RT_CLASS
 public:
  URLVariables() = default;

  // Sets a field, replacing the value of one already set under that name.
  void set(const std::string& name, const std::string& value);
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }

  // "name=value&..." with every byte other than letters, digits and "-._~"
  // written as %XX.
  std::string toString() const override;
  static std::string escape(const std::string& text);

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace plinth::net
