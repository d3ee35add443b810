/*
 * Reads packed-texture descriptions into TextureAtlas objects and keeps their named regions.
 * DescriptionReader walks the text once and yields the root element's attributes and those of its
 * direct children. decodeEntities turns the five named entities in attribute values back into
 * characters. loadTexturePacker finds atlas data by the root's imagePath and calls defineRegion
 * once per child. defineRegion asks the atlas data for a region and files it under its name in
 * _regions, where getRegion looks it up.
 */
#include "corvel/graphics/atlas/TextureAtlas.hpp"

#include <cctype>
#include <optional>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "plinth/Assets.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::graphics::atlas {

namespace {

// Just enough XML for a packed-texture description: the root element's
// attributes and those of its direct children, in document order.
struct Element {
  // Pairs are kept in document order; a repeated name keeps both pairs, and get answers the first.
  std::vector<std::pair<std::string, std::string>> attributes;
  std::optional<std::string> get(const std::string& name) const {
    for (const auto& a : attributes)
      if (a.first == name) return a.second;
    return std::nullopt;
  }
};

// Only the five named entities are replaced; anything else after '&', such as a numeric reference,
// is copied as it stands. The output is never scanned again, so "a&amp;lt;" becomes "a&lt;".
std::string decodeEntities(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, ch] : kEntities) {
        if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          out += ch;
          i += std::char_traits<char>::length(entity);
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Scans s_ with the cursor pos_, which only ever moves forward. s_ is held by reference, so the
// text must outlive the reader.
class DescriptionReader {
 public:
  explicit DescriptionReader(const std::string& text) : s_(text) {}

  // Fills root and its children; false when the text has no element.
  bool read(Element& root, std::vector<Element>& children) {
    // depth counts open elements. The root opens depth 1, so elements read while depth is 1 are
    // its direct children; deeper ones are read but dropped.
    int depth = 0;
    bool haveRoot = false;
    while (skipTo('<')) {
      // Declarations, comments, CDATA and doctype-like sections are skipped whole; an unclosed one
      // runs the cursor to the end of the text.
      if (startsWith("<?")) {
        skipPast("?>");
        continue;
      }
      if (startsWith("<!--")) {
        skipPast("-->");
        continue;
      }
      if (startsWith("<![CDATA[")) {
        skipPast("]]>");
        continue;
      }
      if (startsWith("<!")) {
        skipPast(">");
        continue;
      }
      if (startsWith("</")) {
        skipPast(">");
        // Closing the root brings depth back to 0 and ends the read; anything after it is ignored.
        if (--depth <= 0 && haveRoot) return true;
        continue;
      }
      // Steps over '<' so that readTag starts at the tag name.
      ++pos_;
      Element e;
      bool selfClosing = readTag(e);
      if (!haveRoot) {
        root = std::move(e);
        haveRoot = true;
      } else if (depth == 1) {
        children.push_back(std::move(e));
      }
      // A self-closing root such as <atlas/> has no children, so reading stops at once.
      if (!selfClosing)
        ++depth;
      else if (depth == 0)
        return true;
    }
    // Text that ends before the root closes still counts as read once a root was seen.
    return haveRoot;
  }

 private:
  bool startsWith(const char* t) const { return s_.compare(pos_, std::char_traits<char>::length(t), t) == 0; }
  bool skipTo(char c) {
    pos_ = s_.find(c, pos_);
    return pos_ != std::string::npos;
  }
  void skipPast(const char* t) {
    size_t at = s_.find(t, pos_);
    pos_ = at == std::string::npos ? s_.size() : at + std::char_traits<char>::length(t);
  }
  void skipBlanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  static bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ':' || c == '.';
  }
  std::string readName() {
    size_t start = pos_;
    while (pos_ < s_.size() && nameChar(s_[pos_])) ++pos_;
    return s_.substr(start, pos_ - start);
  }
  // Reads the tag name and attributes up to and past '>'; true for "<x/>".
  bool readTag(Element& e) {
    // The tag name is read and thrown away; only the attributes are kept.
    readName();
    while (pos_ < s_.size()) {
      skipBlanks();
      if (pos_ >= s_.size()) break;
      if (s_[pos_] == '>') {
        ++pos_;
        return false;
      }
      if (startsWith("/>")) {
        pos_ += 2;
        return true;
      }
      std::string name = readName();
      // A character that cannot start a name, such as a stray quote, is stepped over one at a
      // time.
      if (name.empty()) {
        ++pos_;
        continue;
      }
      skipBlanks();
      std::string value;
      // An attribute with no '=' or with an unquoted value is stored with an empty value.
      if (pos_ < s_.size() && s_[pos_] == '=') {
        ++pos_;
        skipBlanks();
        if (pos_ < s_.size() && (s_[pos_] == '"' || s_[pos_] == '\'')) {
          char quote = s_[pos_++];
          size_t end = s_.find(quote, pos_);
          // An unclosed quote takes the rest of the text as the value.
          if (end == std::string::npos) end = s_.size();
          value = decodeEntities(s_.substr(pos_, end - pos_));
          pos_ = end < s_.size() ? end + 1 : end;
        }
      }
      e.attributes.emplace_back(std::move(name), std::move(value));
    }
    // Reached only when the text runs out inside a tag, which is then treated as self-closing.
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

// Missing text, or text that rt::parseInt rejects, gives 0.
int32_t readInt(const std::optional<std::string>& text) {
  int32_t value = 0;
  if (!text || !rt::parseInt(*text, value)) return 0;
  return value;
}

}  // namespace

const rt::ClassInfo& TextureAtlas::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.graphics.atlas.TextureAtlas", &Atlas::staticClassInfo());
  return info;
}

std::shared_ptr<AtlasRegion> TextureAtlas::getRegion(const std::string& name) const {
  auto it = _regions.find(name);
  if (it == _regions.end()) rt::fail("Region has not been defined yet \"" + name + "\".");
  return it->second;
}

std::shared_ptr<AtlasRegion> TextureAtlas::defineRegion(const std::string& name,
                                                        const plinth::geom::Rectangle& rect,
                                                        const plinth::geom::Point* center) {
  std::shared_ptr<AtlasRegion> region = _data->createRegion(rect, center);
  // Assigning replaces the map entry for a reused name; the earlier region is only dropped from
  // the map.
  _regions[name] = region;
  return region;
}

std::shared_ptr<TextureAtlas> TextureAtlas::loadTexturePacker(const std::string& file) {
  // A missing asset reads as empty text; the reader then finds no children, so no regions are
  // defined.
  std::string text = plinth::Assets::getText(file).value_or("");
  Element root;
  std::vector<Element> children;
  DescriptionReader(text).read(root, children);
  auto atlas = std::make_shared<TextureAtlas>(
      AtlasDataType(AtlasData::getAtlasDataByName(root.get("imagePath").value_or(""), true)));
  // CV::rect is a shared scratch rectangle, reused for every child.
  plinth::geom::Rectangle& rect = *CV::rect;
  for (const Element& e : children) {
    rect.x = readInt(e.get("x"));
    rect.y = readInt(e.get("y"));
    // Width and height are set only when given, so a child without w or h keeps the size left by
    // the previous child. After a child with w="32", a child without w is also 32 wide.
    if (auto w = e.get("w")) rect.width = readInt(w);
    if (auto h = e.get("h")) rect.height = readInt(h);
    std::shared_ptr<AtlasRegion> region = atlas->defineRegion(e.get("n").value_or(""), rect);
    // Only the exact value "y" marks a region as rotated; any other value, or none, leaves it
    // unrotated.
    if (e.get("r") == std::optional<std::string>("y")) region->rotated = true;
  }
  return atlas;
}

}  // namespace corvel::graphics::atlas
