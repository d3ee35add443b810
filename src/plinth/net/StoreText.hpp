#pragma once
// A store's on-disk text: one JSON object, tab-indented, fields in order.
// Reading and writing share one nesting limit, so whatever is read can be
// written back.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rt/Value.hpp"

namespace plinth::net::storetext {

// Objects nested deeper than this (the store's own object is level 1,
// arrays count too) are not read and not written.
constexpr int kMaxDepth = 64;

// A store's fields, each as the text of its value in the file, in order.
using Fields = std::vector<std::pair<std::string, std::string>>;

// The value a JSON text holds: objects become records, arrays none. None,
// with `why`, for text that is not JSON or nests too deep.
std::optional<rt::Value> parse(const std::string& text, std::string& why);

// The text of the value of a field of the store's object, as the file holds
// it. False, with `why`, for a value the file cannot hold (a class other
// than a record, a number that is not finite, a text that is not UTF-8,
// records nested too deep).
bool fieldText(const rt::Value& value, std::string& text, std::string& why);

// A field name as the file writes it; throws for a name that is not UTF-8.
std::string quoted(const std::string& name);

// The file's whole text.
std::string fileText(const Fields& fields);

}  // namespace plinth::net::storetext
