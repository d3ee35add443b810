#pragma once
// Character and paragraph attributes of text. Every attribute may be unset
// (none): applying a format to a range changes only the attributes it sets.
#include <cstdint>
#include <optional>
#include <string>

#include "rt/Object.hpp"

namespace plinth::text {

class TextFormat : public rt::Object {
  RT_CLASS
 public:
  TextFormat(std::optional<std::string> font = std::nullopt, std::optional<double> size = std::nullopt,
             std::optional<int32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt,
             std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
             std::optional<std::string> url = std::nullopt, std::optional<std::string> target = std::nullopt,
             std::optional<std::string> align = std::nullopt, std::optional<double> leftMargin = std::nullopt,
             std::optional<double> rightMargin = std::nullopt, std::optional<double> indent = std::nullopt,
             std::optional<double> leading = std::nullopt)
      : font(std::move(font)),
        size(size),
        color(color),
        bold(bold),
        italic(italic),
        underline(underline),
        url(std::move(url)),
        target(std::move(target)),
        align(std::move(align)),
        leftMargin(leftMargin),
        rightMargin(rightMargin),
        indent(indent),
        leading(leading) {}

  std::optional<std::string> font;  // a registered font name
  std::optional<double> size;       // pixels per em
  std::optional<int32_t> color;     // 0xRRGGBB
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::string> url;
  std::optional<std::string> target;
  std::optional<std::string> align;  // "left", "center", "right" or "justify"
  std::optional<double> leftMargin;
  std::optional<double> rightMargin;
  std::optional<double> indent;
  std::optional<double> leading;  // extra pixels between lines
  std::optional<double> blockIndent;
  std::optional<double> letterSpacing;
  std::optional<bool> kerning;
  std::optional<bool> bullet;

  // Copies the attributes that `other` sets over this format's.
  void merge(const TextFormat& other);
  // The attributes on which this format and `other` agree; the rest unset.
  void intersect(const TextFormat& other);
  bool operator==(const TextFormat& other) const;
};

}  // namespace plinth::text
