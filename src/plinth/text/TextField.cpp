/*
 * Lays out and draws a block of formatted text. set_text decodes UTF-8 into code points, each with
 * its own format. Setters that affect layout set dirty_ and bump version_. Every metric query and
 * rasterize calls layout() first, which rebuilds only when dirty: it splits paragraphs at breaks,
 * breakParagraph wraps them by measuring runs, and finishLine places each line. Opened faces are
 * cached process-wide by name, rounded size and style, and rasterize blends each non-space run's
 * glyphs into a transparent ARGB buffer.
 */
#include "plinth/text/TextField.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "plinth/platform/FontEngine.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/text/Font.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace plinth::text {

namespace {

constexpr double kDefaultSize = 12;

// Decodes leniently: each lead byte it cannot use, whether a stray byte, a sequence cut off by the
// end or one with a bad continuation byte, becomes one U+FFFD, and decoding goes on.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // Continuation bytes implied by the lead: 0xxxxxxx needs 0, 110xxxxx 1, 1110xxxx 2, 11110xxx
    // 3; a lone continuation byte or anything from 0xF8 up gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Single bytes always pass; a longer sequence needs its last continuation byte inside the
    // string, so a three-byte lead at index 4 of a 6-byte string is rejected.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);  // a stray or truncated byte
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits (mask 0x1F, 0x0F or 0x07). For C3 A9: 0xC3 & 0x1F = 3,
    // then (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad continuation only the lead is consumed, so the offending byte is examined again
    // as a possible start.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool isBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// An opened font at one size and style, and the registered data it was
// opened from.
struct Face {
  std::unique_ptr<platform::FontFace> font;
  Font::Bytes bytes;
  double ascent = 0, descent = 0;
};

using FaceKey = std::tuple<std::string, int32_t, int>;

// One cache shared by every field, created on first use. Pointers into it survive later inserts
// because std::map nodes do not move, but the erase in faceFor frees the old entry for its key.
std::map<FaceKey, Face>& faces() {
  static std::map<FaceKey, Face> cache;
  return cache;
}

// The face for a format; none when no font is registered or the size is
// not positive. An unset or unknown font name falls back to the first
// registered font, as a device font would.
const Face* faceFor(const TextFormat& f) {
  // Sizes that round to the same whole number share one face; a size rounding to zero or below
  // gets no face.
  int32_t size = rt::roundHalfUp(f.size.value_or(kDefaultSize));
  if (size <= 0) return nullptr;
  std::string name = f.font.value_or("");
  Font::Bytes bytes = Font::registeredFontData(name);
  if (!bytes) {
    auto all = Font::enumerateFonts();
    if (all.empty()) return nullptr;
    name = all.front()->fontName;
    bytes = Font::registeredFontData(name);
    if (!bytes) return nullptr;
  }
  platform::FontEngine::Style style{f.bold.value_or(false), f.italic.value_or(false),
                                    f.underline.value_or(false)};
  // Style packs into bits: bold 1, italic 2, underline 4, so bold italic is 3.
  FaceKey key{name, size, (style.bold ? 1 : 0) | (style.italic ? 2 : 0) | (style.underline ? 4 : 0)};
  auto it = faces().find(key);
  // A re-registered font brings new data: reopen from it.
  if (it != faces().end() && it->second.bytes == bytes) return &it->second;
  // The stale entry must go first, because emplace never replaces an existing key; a failed open
  // below then caches nothing, so later calls retry.
  if (it != faces().end()) faces().erase(it);
  auto font = platform::current().fonts->open(bytes, size, style);
  if (!font) return nullptr;
  double ascent = font->ascent(), descent = font->descent();
  Face face{std::move(font), bytes, ascent, descent};
  return &faces().emplace(key, std::move(face)).first->second;
}

// Text with no usable face measures zero, so it takes no space in layout or drawing.
double pieceWidth(const Face* face, const std::string& utf8) {
  if (!face || utf8.empty()) return 0;
  return face->font->width(utf8);
}

// Source-over of straight ARGB pixels.
uint32_t over(uint32_t src, uint32_t dst) {
  uint32_t sa = src >> 24;
  if (sa == 0xFF) return src;
  if (sa == 0) return dst;
  uint32_t da = dst >> 24;
  // Output alpha times 255: src alpha plus dst alpha scaled by what src leaves. Alpha 0x80 over an
  // opaque dst gives 128*255 + 255*127 = 65025, which is alpha 255 after rounding.
  uint32_t outA = sa * 255 + da * (255 - sa);  // scaled by 255
  if (outA == 0) return 0;
  uint32_t result = ((outA + 127) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    uint32_t sc = (src >> shift) & 0xFF, dc = (dst >> shift) & 0xFF;
    // Each channel is the alpha-weighted mix over outA, rounded. 0x80FF0000 over 0xFF0000FF: red
    // (255*128*255 + 32512) / 65025 = 128, blue (255*255*127 + 32512) / 65025 = 127, giving
    // 0xFF80007F.
    uint32_t c = (sc * sa * 255 + dc * da * (255 - sa) + outA / 2) / outA;
    result |= std::min<uint32_t>(c, 255) << shift;
  }
  return result;
}

}  // namespace

const rt::ClassInfo& TextField::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.text.TextField", &display::DisplayObject::staticClassInfo(),
      [](const std::vector<rt::Value>&) { return std::make_shared<TextField>(); },
      [](rt::ClassInfo& c) {
        c.addMember("text", rt::propertyMember<TextField>([](TextField& t) { return t.get_text(); },
                                                          [](TextField& t, const rt::Value& v) {
                                                            t.set_text(v.isString() ? v.str() : v.toString());
                                                          }));
        c.addMember("width", rt::propertyMember<TextField>(
                                 [](TextField& t) { return t.get_width(); },
                                 [](TextField& t, const rt::Value& v) { t.set_width(v.toReal()); }));
        c.addMember("height", rt::propertyMember<TextField>(
                                  [](TextField& t) { return t.get_height(); },
                                  [](TextField& t, const rt::Value& v) { t.set_height(v.toReal()); }));
        c.addMember("wordWrap", rt::propertyMember<TextField>(
                                    [](TextField& t) { return t.get_wordWrap(); },
                                    [](TextField& t, const rt::Value& v) { t.set_wordWrap(v.toBool()); }));
        c.addMember("selectable", rt::fieldMember(&TextField::selectable));
        c.addMember("multiline", rt::fieldMember(&TextField::multiline));
        c.addMember("embedFonts", rt::fieldMember(&TextField::embedFonts));
        // Measured values get only a getter, so scripts can read them but not assign them.
        rt::Member textWidth, textHeight, length, numLines;
        textWidth.get = [](rt::Object& o) { return rt::Value(static_cast<TextField&>(o).get_textWidth()); };
        textHeight.get = [](rt::Object& o) { return rt::Value(static_cast<TextField&>(o).get_textHeight()); };
        length.get = [](rt::Object& o) { return rt::Value(static_cast<TextField&>(o).get_length()); };
        numLines.get = [](rt::Object& o) { return rt::Value(static_cast<TextField&>(o).get_numLines()); };
        c.addMember("textWidth", textWidth);
        c.addMember("textHeight", textHeight);
        c.addMember("length", length);
        c.addMember("numLines", numLines);
        c.addMember("defaultTextFormat", rt::propertyMember<TextField>(
                                             [](TextField& t) { return t.get_defaultTextFormat(); },
                                             [](TextField& t, const rt::Value& v) {
                                               if (auto f = std::dynamic_pointer_cast<TextFormat>(v.object()))
                                                 t.set_defaultTextFormat(*f);
                                             }));
      });
  return info;
}

TextField::TextField() = default;

// Re-encoding stores normalized UTF-8: bad input bytes come back as U+FFFD, so get_text may differ
// from the value given. All formats reset to default_, dropping earlier setTextFormat ranges.
const std::string& TextField::set_text(const std::string& value) {
  chars_ = decodeUtf8(value);
  text_.clear();
  for (char32_t c : chars_) appendUtf8(text_, c);
  formats_.assign(chars_.size(), default_);
  dirty_ = true;
  ++version_;
  return text_;
}

std::shared_ptr<TextFormat> TextField::get_defaultTextFormat() const {
  return std::make_shared<TextFormat>(default_);
}

// Existing characters keep their formats. The layout still goes dirty because an empty text takes
// its line metrics from default_.
void TextField::set_defaultTextFormat(const TextFormat& format) {
  default_ = format;
  dirty_ = true;
  ++version_;
}

void TextField::setTextFormat(const TextFormat& format, int32_t beginIndex, int32_t endIndex) {
  int32_t n = get_length();
  int32_t b = beginIndex < 0 ? 0 : std::min(beginIndex, n);
  // For a text of 5: (-1, any) gives [0, 5); (2, -1) gives [2, 3); (4, 10) gives [4, 5); (3, 1)
  // gives the empty [3, 3); (7, 9) gives [5, 5).
  int32_t e = beginIndex < 0 ? n : endIndex < 0 ? std::min(b + 1, n) : std::clamp(endIndex, b, n);
  for (int32_t i = b; i < e; ++i) formats_[static_cast<size_t>(i)].merge(format);
  dirty_ = true;
  ++version_;
}

std::shared_ptr<TextFormat> TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
  int32_t n = get_length();
  int32_t b = beginIndex < 0 ? 0 : beginIndex;
  // Unlike setTextFormat, begin is not clamped: with 5 characters, (7, -1) gives [7, 8) and so
  // returns a copy of the default format.
  int32_t e = beginIndex < 0 ? n : endIndex < 0 ? b + 1 : std::min(endIndex, n);
  if (b >= e || b >= n) return std::make_shared<TextFormat>(default_);
  auto result = std::make_shared<TextFormat>(formats_[static_cast<size_t>(b)]);
  for (int32_t i = b + 1; i < e; ++i) result->intersect(formats_[static_cast<size_t>(i)]);
  return result;
}

double TextField::set_width(double value) {
  if (value != width_) {
    dirty_ = true;
    ++version_;
  }
  return width_ = value;
}

double TextField::set_height(double value) {
  if (value != height_) ++version_;
  return height_ = value;
}

bool TextField::set_wordWrap(bool value) {
  if (value != wordWrap_) {
    dirty_ = true;
    ++version_;
  }
  return wordWrap_ = value;
}

double TextField::get_textWidth() const {
  layout();
  return textWidth_;
}

double TextField::get_textHeight() const {
  layout();
  return textHeight_;
}

int32_t TextField::get_numLines() const {
  layout();
  return static_cast<int32_t>(lines_.size());
}

std::string TextField::getLineText(int32_t lineIndex) const {
  layout();
  if (lineIndex < 0 || lineIndex >= static_cast<int32_t>(lines_.size())) return "";
  std::string out;
  const Line& line = lines_[static_cast<size_t>(lineIndex)];
  for (int32_t i = line.begin; i < line.end; ++i) appendUtf8(out, chars_[static_cast<size_t>(i)]);
  return out;
}

// Widths add up piece by piece (a run of one face, and of spaces or of
// non-spaces), so that a range measures the same wherever a line breaks.
double TextField::measure(int32_t begin, int32_t end) const {
  // Each run is a stretch of spaces or of non-spaces whose characters all equal the first one's
  // format; "ab cd" in one format measures as "ab", " " and "cd".
  double total = 0;
  int32_t i = begin;
  while (i < end) {
    const TextFormat& f = formats_[static_cast<size_t>(i)];
    bool space = isSpace(chars_[static_cast<size_t>(i)]);
    std::string piece;
    int32_t j = i;
    while (j < end && isSpace(chars_[static_cast<size_t>(j)]) == space &&
           (j == i || formats_[static_cast<size_t>(j)] == f))
      appendUtf8(piece, chars_[static_cast<size_t>(j++)]);
    total += pieceWidth(faceFor(f), piece);
    i = j;
  }
  return total;
}

void TextField::finishLine(Line& line, bool lastOfParagraph) const {
  line.visibleEnd = line.end;
  while (line.visibleEnd > line.begin && isSpace(chars_[static_cast<size_t>(line.visibleEnd - 1)]))
    --line.visibleEnd;
  line.width = measure(line.begin, line.visibleEnd);
  // The paragraph format comes from the line's first character. A line starting at the text's end,
  // such as the empty line after a final break, uses the character before; empty text uses
  // default_.
  const TextFormat& para = line.begin < get_length() ? formats_[static_cast<size_t>(line.begin)]
                           : line.begin > 0          ? formats_[static_cast<size_t>(line.begin - 1)]
                                                     : default_;
  line.ascent = line.descent = 0;
  // Line height takes the largest ascent and descent over the paragraph format and every
  // character's format, trailing spaces included; formats with no face add nothing.
  auto take = [&](const TextFormat& f) {
    if (const Face* face = faceFor(f)) {
      line.ascent = std::max(line.ascent, face->ascent);
      line.descent = std::max(line.descent, face->descent);
    }
  };
  take(para);
  for (int32_t i = line.begin; i < line.end; ++i) take(formats_[static_cast<size_t>(i)]);
  line.leading = para.leading.value_or(0);

  // The left inset is leftMargin plus blockIndent, plus indent only on a paragraph's first line,
  // meaning the text start or just after a break.
  double left = para.leftMargin.value_or(0) + para.blockIndent.value_or(0);
  bool firstOfParagraph = line.begin == 0 || isBreak(chars_[static_cast<size_t>(line.begin - 1)]);
  if (firstOfParagraph) left += para.indent.value_or(0);
  double avail = width_ - 2 * kGutter - left - para.rightMargin.value_or(0);
  double offset = 0;
  std::string align = para.align.value_or("left");
  // With width 100 and leftMargin 10, avail is 100 - 4 - 10 = 86, and centering a 40-pixel line
  // gives offset 23 and x = 35. Unknown align values act as left.
  if (align == "center")
    offset = (avail - line.width) / 2;
  else if (align == "right")
    offset = avail - line.width;
  else if (align == "justify" && !lastOfParagraph && avail > line.width) {
    int32_t spaces = 0;
    for (int32_t i = line.begin; i < line.visibleEnd; ++i)
      spaces += isSpace(chars_[static_cast<size_t>(i)]) ? 1 : 0;
    if (spaces > 0) line.spaceExtra = (avail - line.width) / spaces;
  }
  line.x = kGutter + left + offset;
  lines_.push_back(line);
}

void TextField::breakParagraph(int32_t begin, int32_t end) const {
  const TextFormat& para = begin < get_length() ? formats_[static_cast<size_t>(begin)] : default_;
  double avail = width_ - 2 * kGutter - para.leftMargin.value_or(0) - para.blockIndent.value_or(0) -
                 para.indent.value_or(0) - para.rightMargin.value_or(0);
  Line line;
  line.begin = begin;
  int32_t i = begin;
  while (wordWrap_ && i < end) {
    int32_t j = i;
    bool space = isSpace(chars_[static_cast<size_t>(i)]);
    while (j < end && isSpace(chars_[static_cast<size_t>(j)]) == space) ++j;
    // Spaces never push a line over: they stay at its end, unmeasured.
    if (space || measure(line.begin, j) <= avail) {
      // A word fits when measured from the line start, so the earlier words and the spaces before
      // it count along with it.
      i = j;
      continue;
    }
    // A word that does not fit starts the next line; the spaces before it stay at the end of this
    // line, and finishLine trims them.
    if (line.begin < i) {
      line.end = i;
    } else {
      // One word wider than the field: break it between characters.
      int32_t k = i + 1;
      while (k < j && measure(i, k + 1) <= avail) ++k;
      // At least one character is always taken, since k starts at i + 1, so the loop always
      // progresses. With avail 20 and 8-pixel characters, a 5-character word splits 2, 2, 1.
      line.end = i = k;
    }
    finishLine(line, false);
    line = Line();
    line.begin = i;
  }
  // The remainder is the paragraph's last line and is never justified; an empty paragraph still
  // yields one zero-width line.
  line.end = end;
  finishLine(line, true);
}

void TextField::layout() const {
  if (!dirty_) return;
  dirty_ = false;
  lines_.clear();
  int32_t n = get_length();
  int32_t begin = 0;
  // Running to i == n closes the last paragraph. An empty text gives one line and a final break
  // adds an empty line: "a\n\nb" has 3 lines, while "a\r\nb" has 2 because CR LF counts once.
  for (int32_t i = 0; i <= n; ++i) {
    if (i < n && !isBreak(chars_[static_cast<size_t>(i)])) continue;
    breakParagraph(begin, i);
    if (i < n && chars_[static_cast<size_t>(i)] == U'\r' && i + 1 < n &&
        chars_[static_cast<size_t>(i + 1)] == U'\n')
      ++i;
    begin = i + 1;
  }
  textWidth_ = textHeight_ = 0;
  // Lines stack from the top gutter. Two lines with ascent 10, descent 3 and leading 2 sit at y 2
  // and 17, and textHeight is 13 + 2 + 13 = 28, since leading after the last line is not counted.
  double y = kGutter;
  for (size_t k = 0; k < lines_.size(); ++k) {
    Line& line = lines_[k];
    line.y = y;
    textWidth_ = std::max(textWidth_, line.width);
    textHeight_ += line.ascent + line.descent + (k + 1 < lines_.size() ? line.leading : 0);
    y += line.ascent + line.descent + line.leading;
  }
  if (n == 0) textWidth_ = 0;
}

std::vector<uint32_t> TextField::rasterize(int32_t& width, int32_t& height) const {
  layout();
  // The buffer is the field size rounded up and floored at zero, so width 100.2 gives 101;
  // zero-filled pixels are fully transparent.
  width = std::max(0, rt::toInt32(std::ceil(width_)));
  height = std::max(0, rt::toInt32(std::ceil(height_)));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (width == 0 || height == 0) return pixels;
  for (const Line& line : lines_) {
    double pen = line.x;
    int32_t i = line.begin;
    // Splits the visible range into the same runs as measure, so the pen advances by exactly the
    // widths that layout used.
    while (i < line.visibleEnd) {
      const TextFormat& f = formats_[static_cast<size_t>(i)];
      bool space = isSpace(chars_[static_cast<size_t>(i)]);
      std::string piece;
      int32_t j = i;
      while (j < line.visibleEnd && isSpace(chars_[static_cast<size_t>(j)]) == space &&
             (j == i || formats_[static_cast<size_t>(j)] == f))
        appendUtf8(piece, chars_[static_cast<size_t>(j++)]);
      const Face* face = faceFor(f);
      double advance = pieceWidth(face, piece);
      if (!space && face) {
        auto color = static_cast<uint32_t>(f.color.value_or(0));
        platform::Pixels glyphs = face->font->render(piece, color);
        int32_t ox = rt::toInt32(std::floor(pen));
        // Offsets each face by the difference between its ascent and the line's, so faces of
        // different heights share one baseline.
        int32_t oy = rt::toInt32(std::floor(line.y + line.ascent - face->ascent));
        for (int32_t y = 0; y < glyphs.height; ++y) {
          int32_t ty = oy + y;
          if (ty < 0 || ty >= height) continue;
          const uint32_t* row =
              glyphs.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(glyphs.width);
          for (int32_t x = 0; x < glyphs.width; ++x) {
            int32_t tx = ox + x;
            if (tx < 0 || tx >= width) continue;
            uint32_t& d =
                pixels[static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(tx)];
            d = over(row[x], d);
          }
        }
      }
      // Spaces draw nothing but still advance the pen, plus spaceExtra per space character when
      // the line is justified.
      if (space) advance += line.spaceExtra * (j - i);
      pen += advance;
      i = j;
    }
  }
  return pixels;
}

}  // namespace plinth::text
