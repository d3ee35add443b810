#pragma once
// A store's on-disk text: one JSON object, tab-indented, fields in order.
// Reading and writing share one nesting limit, so whatever is read can be
// written back; a field is written back as it stood in the file until the
// program changes it.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rt/Object.hpp"

namespace plinth::net::storetext {

// Objects nested deeper than this (the store's own object is level 1,
// arrays count too) are not read and not written.
constexpr int kMaxDepth = 64;

// A store's fields, each as the text of its value in the file, in order.
using Fields = std::vector<std::pair<std::string, std::string>>;

struct Store {
  Fields fields;                       // each value's text as it stands in the file
  std::shared_ptr<rt::Record> record;  // the values: objects as records, arrays as none
};
// A store file's content; none, with `why`, for content the store cannot
// hold: not JSON, not an object, nested too deep, a number too large.
std::optional<Store> read(const std::string& bytes, std::string& why);

// The text of the value of a field of the store's object, as the file holds
// it. False, with `why`, for a value the file cannot hold (a class other
// than a record, a number that is not finite, a text that is not UTF-8,
// records nested too deep).
bool fieldText(const rt::Value& value, std::string& text, std::string& why);

// A field name as the file writes it; throws for a name that is not UTF-8.
std::string quoted(const std::string& name);

// The file's whole text.
std::string fileText(const Fields& fields);

// The number a field's text holds: a JSON number, or the number a JSON text
// starts with; 0 for anything else.
double number(const std::string& text);

}  // namespace plinth::net::storetext
