/*
 * Keeps form fields as an ordered list of name and value pairs and writes them as a
 * percent-encoded body.
 */
#include "plinth/net/URLVariables.hpp"

#include <cctype>
#include <cstdio>

namespace plinth::net {

const rt::ClassInfo& URLVariables::staticClassInfo() {
  static const rt::ClassInfo info("plinth.net.URLVariables", &rt::Object::staticClassInfo());
  return info;
}

void URLVariables::set(const std::string& name, const std::string& value) {
  // Linear search, so a name keeps the place where it was first set and never appears twice.
  for (auto& field : fields_) {
    if (field.first == name) {
      field.second = value;
      return;
    }
  }
  fields_.emplace_back(name, value);
}

std::string URLVariables::escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // A space (0x20) becomes "%20". The buffer holds '%', two upper-case hex digits and the
      // terminator.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string URLVariables::toString() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // No fields give an empty string, and '&' only goes between pairs.
    if (!out.empty()) out += '&';
    out += escape(name) + "=" + escape(value);
  }
  return out;
}

}  // namespace plinth::net
