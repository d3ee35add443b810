#pragma once
// A block of text laid out in registered fonts: formats by character range,
// optional word wrap, alignment (left, center, right, justify), leading, and
// a 2-pixel gutter on every side. The measured size (textWidth, textHeight)
// excludes the gutters. Indices count characters (code points), not bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plinth/display/DisplayObject.hpp"
#include "plinth/text/TextFormat.hpp"

namespace plinth::text {

class TextField : public display::DisplayObject {
  RT_CLASS
 public:
  static constexpr int32_t kGutter = 2;

  TextField();

  // Setting the text gives every character the default format.
  const std::string& get_text() const { return text_; }
  const std::string& set_text(const std::string& value);
  int32_t get_length() const { return static_cast<int32_t>(chars_.size()); }

  // The format new text takes; the field keeps its own copy.
  std::shared_ptr<TextFormat> get_defaultTextFormat() const;
  void set_defaultTextFormat(const TextFormat& format);
  // Applies the attributes `format` sets to the characters [begin, end); a
  // negative begin means the whole text, a negative end the one character at
  // begin. Indices are clamped to the text.
  void setTextFormat(const TextFormat& format, int32_t beginIndex = -1, int32_t endIndex = -1);
  // The attributes shared by every character of [begin, end); a range
  // outside the text gives the default format.
  std::shared_ptr<TextFormat> getTextFormat(int32_t beginIndex = -1, int32_t endIndex = -1) const;

  double get_width() const { return width_; }
  double set_width(double value);
  double get_height() const { return height_; }
  double set_height(double value);
  bool get_wordWrap() const { return wordWrap_; }
  bool set_wordWrap(bool value);
  bool selectable = true;
  bool multiline = false;
  bool embedFonts = false;

  // Size of the laid-out text without the gutters.
  double get_textWidth() const;
  double get_textHeight() const;
  int32_t get_numLines() const;
  // The characters of a line (UTF-8), without its line break.
  std::string getLineText(int32_t lineIndex) const;

  // The field's pixels: ceil(width) × ceil(height) straight ARGB, transparent
  // where there is no glyph; text outside the field is clipped.
  std::vector<uint32_t> rasterize(int32_t& width, int32_t& height) const;
  // Changes whenever the text, its formats or the field's size change.
  uint32_t version() const { return version_; }

 private:
  struct Line {
    int32_t begin = 0, end = 0;  // characters, without the line break
    int32_t visibleEnd = 0;      // end without trailing spaces
    double width = 0, ascent = 0, descent = 0, leading = 0;
    double x = 0, y = 0, spaceExtra = 0;
  };
  void layout() const;
  void breakParagraph(int32_t begin, int32_t end) const;
  double measure(int32_t begin, int32_t end) const;
  void finishLine(Line& line, bool lastOfParagraph) const;

  std::string text_;
  std::u32string chars_;
  std::vector<TextFormat> formats_;
  TextFormat default_;
  double width_ = 100;
  double height_ = 100;
  bool wordWrap_ = false;
  uint32_t version_ = 0;

  mutable bool dirty_ = true;
  mutable std::vector<Line> lines_;
  mutable double textWidth_ = 0, textHeight_ = 0;
};

}  // namespace plinth::text
