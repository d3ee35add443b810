#include "plinth/net/StoreText.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace plinth::net::storetext {

namespace {

using Json = nlohmann::json;

// A UTF-8 byte-order mark, which some editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Builds values as the parser reads, without a document in between: the
// depth is checked as each object or array opens, before it is read.
class Reader : public nlohmann::json_sax<Json> {
 public:
  explicit Reader(size_t levels) : levels_(levels) {}

  std::optional<rt::Value> root;
  bool tooDeep = false;

  bool null() override { return put(rt::Value()); }
  bool boolean(bool value) override { return put(value); }
  bool number_integer(number_integer_t value) override {
    if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
      return put(static_cast<int32_t>(value));
    return put(static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return put(value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                   ? rt::Value(static_cast<int32_t>(value))
                   : rt::Value(static_cast<double>(value)));
  }
  bool number_float(number_float_t value, const string_t&) override { return put(value); }
  bool string(string_t& value) override { return put(std::move(value)); }
  bool binary(binary_t&) override { return put(rt::Value()); }
  bool start_object(std::size_t) override { return open(std::make_shared<rt::Record>()); }
  bool key(string_t& name) override {
    open_.back().key = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(nullptr); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Open {
    std::shared_ptr<rt::Record> record;  // none: an array, whose items are dropped
    std::string key;
  };

  bool put(rt::Value value) {
    if (open_.empty())
      root = std::move(value);
    else if (open_.back().record)
      open_.back().record->fields[open_.back().key] = std::move(value);
    return true;
  }
  bool open(std::shared_ptr<rt::Record> record) {
    if (open_.size() >= levels_) {
      tooDeep = true;
      return false;
    }
    open_.push_back({std::move(record), {}});
    return true;
  }
  bool close() {
    Open done = std::move(open_.back());
    open_.pop_back();
    return put(done.record ? rt::Value(done.record) : rt::Value());
  }

  size_t levels_;
  std::vector<Open> open_;
};

// Printable ASCII but for '"' and '\\': a text JSON writes as it is.
bool plain(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; });
}

void appendQuoted(std::string& text, const std::string& name) {
  if (!plain(name)) {
    text += Json(name).dump();
    return;
  }
  text += '"';
  text += name;
  text += '"';
}

// The value of the JSON text s[from, to), with at most `levels` objects and
// arrays open at once.
std::optional<rt::Value> parseValue(const std::string& s, size_t from, size_t to, int levels,
                                    std::string& why) {
  // Most of a store: plain texts, read without a parser.
  if (to - from >= 2 && s[from] == '"' && s[to - 1] == '"' && plain({s.data() + from + 1, to - from - 2}))
    return s.substr(from + 1, to - from - 2);
  // The parser reads the piece as a whole text, which may start with a
  // byte-order mark and ends at a NUL; inside a file, neither belongs to a value.
  std::string_view piece(s.data() + from, to - from);
  if (piece.starts_with(kByteOrderMark) || piece.find('\0') != piece.npos) {
    why = "not valid JSON";
    return std::nullopt;
  }
  Reader reader(static_cast<size_t>(levels));
  auto begin = s.begin() + static_cast<std::ptrdiff_t>(from);
  if (Json::sax_parse(begin, s.begin() + static_cast<std::ptrdiff_t>(to), &reader) && reader.root)
    return reader.root;
  why = reader.tooDeep ? "nested deeper than " + std::to_string(kMaxDepth) + " levels" : "not valid JSON";
  return std::nullopt;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the JSON value that starts at `at` ends, found by its strings and
// brackets alone (the value is checked when it is parsed); npos when it
// does not end.
size_t valueEnd(const std::string& s, size_t at) {
  size_t depth = 0;
  for (size_t i = at; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
      if (i >= s.size()) return std::string::npos;
      if (depth == 0) return i + 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return i;
      if (--depth == 0) return i + 1;
    } else if (depth == 0 && (c == ',' || c == ':' || blank(c))) {
      return i;
    }
  }
  return depth == 0 ? s.size() : std::string::npos;
}

void indent(std::string& text, int level) { text.append(static_cast<size_t>(level), '\t'); }

// `depth`: the nesting level of the value's own braces.
bool append(std::string& text, const rt::Value& value, int depth, std::string& why) {
  if (value.isNull()) {
    text += "null";
  } else if (value.isBool()) {
    text += value.toBool() ? "true" : "false";
  } else if (value.isInt()) {
    text += std::to_string(value.toInt());
  } else if (value.isReal()) {
    if (!std::isfinite(value.toReal())) {
      why = "cannot store the number " + value.toString();
      return false;
    }
    text += Json(value.toReal()).dump();
  } else if (value.isString()) {
    try {
      appendQuoted(text, value.str());
    } catch (const Json::exception&) {
      why = "a text is not valid UTF-8";
      return false;
    }
  } else if (auto record = std::dynamic_pointer_cast<rt::Record>(value.object())) {
    if (depth > kMaxDepth) {
      why = "records nested too deeply to store";
      return false;
    }
    if (record->fields.empty()) {
      text += "{}";
      return true;
    }
    text += "{\n";
    bool first = true;
    for (const auto& [name, field] : record->fields) {
      if (!first) text += ",\n";
      first = false;
      indent(text, depth);
      try {
        appendQuoted(text, name);
      } catch (const Json::exception&) {
        why = "a name is not valid UTF-8";
        return false;
      }
      text += ": ";
      if (!append(text, field, depth + 1, why)) return false;
    }
    text += "\n";
    indent(text, depth - 1);
    text += "}";
  } else {
    why = "cannot store a value of class " + value.object()->classInfo().name();
    return false;
  }
  return true;
}

}  // namespace

std::optional<Store> read(const std::string& s, std::string& why) {
  Store store{{}, std::make_shared<rt::Record>()};
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && blank(s[i])) ++i;
  };
  auto at = [&](char c) { return i < s.size() && s[i] == c; };
  // A mark at the start of the file is skipped; it is not written back.
  if (std::string_view(s).starts_with(kByteOrderMark)) i = kByteOrderMark.size();
  skipBlanks();
  if (!at('{')) {
    why = Json::accept(s) ? "not a JSON object" : "not valid JSON";
    return std::nullopt;
  }
  ++i;
  skipBlanks();
  bool more = !at('}');
  while (more) {
    size_t end = at('"') ? valueEnd(s, i) : std::string::npos;
    std::optional<rt::Value> name;
    if (end != std::string::npos) name = parseValue(s, i, end, 0, why);
    if (!name) break;
    i = end;
    skipBlanks();
    if (!at(':')) break;
    ++i;
    skipBlanks();
    end = valueEnd(s, i);
    if (end == std::string::npos || end == i) break;
    auto value = parseValue(s, i, end, kMaxDepth - 1, why);
    if (!value) return std::nullopt;
    // A name given twice takes its last value, in its first place.
    auto& fields = store.record->fields;
    size_t before = fields.size();
    fields[name->str()] = std::move(*value);
    std::string text = s.substr(i, end - i);
    if (fields.size() > before)
      store.fields.emplace_back(name->str(), std::move(text));
    else
      store.fields[static_cast<size_t>(fields.find(name->str()) - fields.begin())].second = std::move(text);
    i = end;
    skipBlanks();
    more = at(',');
    if (!more) break;
    ++i;
    skipBlanks();
  }
  if (!more && at('}')) {
    ++i;
    skipBlanks();
    // A NUL after the object ends the text: what follows is padding (a file
    // filled out with NULs after a crash) and is not written back.
    if (i == s.size() || s[i] == '\0') return store;
  }
  why = "not valid JSON";
  return std::nullopt;
}

bool fieldText(const rt::Value& value, std::string& text, std::string& why) {
  text.clear();
  return append(text, value, 2, why);
}

std::string quoted(const std::string& name) {
  std::string text;
  appendQuoted(text, name);
  return text;
}

std::string fileText(const Fields& fields) {
  if (fields.empty()) return "{}\n";
  std::string text = "{\n";
  for (size_t i = 0; i < fields.size(); ++i) {
    text += '\t';
    appendQuoted(text, fields[i].first);
    text += ": ";
    text += fields[i].second;
    text += i + 1 < fields.size() ? ",\n" : "\n";
  }
  return text + "}\n";
}

double number(const std::string& text) {
  std::string why;
  auto value = parseValue(text, 0, text.size(), kMaxDepth, why).value_or(rt::Value());
  double n = value.isString()   ? std::strtod(value.str().c_str(), nullptr)
             : value.isNumber() ? value.toReal()
                                : 0;
  return std::isfinite(n) ? n : 0;
}

}  // namespace plinth::net::storetext
