/*
 * Exposes TextFormat's optional attributes to the script runtime and implements merge, intersect
 * and equality. One attribute list in eachAttribute drives member registration and all three
 * operations, so an attribute added there is covered everywhere.
 */
#include "plinth/text/TextFormat.hpp"

namespace plinth::text {

namespace {

template <class T>
rt::Value toValue(const std::optional<T>& v) {
  // An unset attribute reads as a default-constructed Value.
  return v ? rt::Value(*v) : rt::Value();
}

template <class T>
std::optional<T> fromValue(const rt::Value& v) {
  // Assigning null unsets the attribute. Other values are converted to the field's type, and
  // string fields store non-strings by their toString form.
  if (v.isNull()) return std::nullopt;
  if constexpr (std::is_same_v<T, std::string>)
    return v.isString() ? v.str() : v.toString();
  else if constexpr (std::is_same_v<T, bool>)
    return v.toBool();
  else if constexpr (std::is_same_v<T, int32_t>)
    return v.toInt();
  else
    return v.toReal();
}

template <class T>
rt::Member optionalMember(std::optional<T> TextFormat::*field) {
  auto get = [field](rt::Object& o) { return toValue(static_cast<TextFormat&>(o).*field); };
  auto set = [field](rt::Object& o, const rt::Value& v) {
    static_cast<TextFormat&>(o).*field = fromValue<T>(v);
  };
  return rt::Member{get, set, get, set};
}

// Applies f to every attribute, in one place so that no attribute is missed.
template <class F>
void eachAttribute(F&& f) {
  f("font", &TextFormat::font);
  f("size", &TextFormat::size);
  f("color", &TextFormat::color);
  f("bold", &TextFormat::bold);
  f("italic", &TextFormat::italic);
  f("underline", &TextFormat::underline);
  f("url", &TextFormat::url);
  f("target", &TextFormat::target);
  f("align", &TextFormat::align);
  f("leftMargin", &TextFormat::leftMargin);
  f("rightMargin", &TextFormat::rightMargin);
  f("indent", &TextFormat::indent);
  f("leading", &TextFormat::leading);
  f("blockIndent", &TextFormat::blockIndent);
  f("letterSpacing", &TextFormat::letterSpacing);
  f("kerning", &TextFormat::kerning);
  f("bullet", &TextFormat::bullet);
}

}  // namespace

const rt::ClassInfo& TextFormat::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.text.TextFormat", &rt::Object::staticClassInfo(),
      [](const std::vector<rt::Value>& args) {
        // Missing positional arguments read as a default Value.
        auto arg = [&](size_t i) { return i < args.size() ? args[i] : rt::Value(); };
        // Arguments follow the constructor's order; blockIndent, letterSpacing, kerning and bullet
        // have no argument and start unset.
        return std::make_shared<TextFormat>(
            fromValue<std::string>(arg(0)), fromValue<double>(arg(1)), fromValue<int32_t>(arg(2)),
            fromValue<bool>(arg(3)), fromValue<bool>(arg(4)), fromValue<bool>(arg(5)),
            fromValue<std::string>(arg(6)), fromValue<std::string>(arg(7)), fromValue<std::string>(arg(8)),
            fromValue<double>(arg(9)), fromValue<double>(arg(10)), fromValue<double>(arg(11)),
            fromValue<double>(arg(12)));
      },
      [](rt::ClassInfo& c) {
        eachAttribute([&](const char* name, auto field) { c.addMember(name, optionalMember(field)); });
      });
  return info;
}

void TextFormat::merge(const TextFormat& other) {
  eachAttribute([&](const char*, auto field) {
    // Copies only the attributes that other sets, so a merge can never unset an attribute.
    if (other.*field) this->*field = other.*field;
  });
}

void TextFormat::intersect(const TextFormat& other) {
  eachAttribute([&](const char*, auto field) {
    // An attribute survives only where both formats agree, both unset included: bold true against
    // false becomes unset, while size 12 against 12 stays 12.
    if (this->*field != other.*field) (this->*field).reset();
  });
}

bool TextFormat::operator==(const TextFormat& other) const {
  bool same = true;
  // Set and unset count as different, so a format that sets a value differs from one that leaves
  // it unset; TextField splits runs on this test.
  eachAttribute([&](const char*, auto field) { same = same && this->*field == other.*field; });
  return same;
}

}  // namespace plinth::text
