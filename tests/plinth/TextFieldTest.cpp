/*
 * Checks how a text field measures, lays out and draws text, using a font registered fresh for
 * each test with a white 16-size default format. Measurements come from the field's own width,
 * height and line queries. Drawing is checked by rasterizing the field and scanning the alpha byte
 * of each pixel for ink. The last test reaches the same members by their string names through the
 * runtime's field access.
 */
#include <gtest/gtest.h>

#include "plinth/text/TextField.hpp"
#include "rt/Error.hpp"
#include "support/TestFont.hpp"

using plinth::text::TextField;
using plinth::text::TextFormat;

namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is cleared before the repo font is registered, so no font from an earlier test
    // remains.
    plinth::text::Font::clearRegistry();
    font = testing_support::registerRepoFont();
    field.set_defaultTextFormat(TextFormat(font, 16, 0xFFFFFF));
  }
  void TearDown() override { plinth::text::Font::clearRegistry(); }

  // This replaces the field's text, so a test that measures with it must set its own text again
  // afterwards.
  double widthOf(const std::string& text) {
    field.set_text(text);
    return field.get_textWidth();
  }
  // Columns of the first and last pixel with ink in the field.
  std::pair<int32_t, int32_t> inkColumns() {
    int32_t w = 0, h = 0;
    auto px = field.rasterize(w, h);
    // Starting at w and -1 means a raster with no ink comes back as {w, -1}.
    int32_t first = w, last = -1;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (px[static_cast<size_t>(y * w + x)] >> 24) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    return {first, last};
  }

  std::string font;
  TextField field;
};

TEST_F(TextFieldTest, MeasuresWithoutTheGutterAndDrawsInsideIt) {
  double one = widthOf("H");
  EXPECT_GT(one, 0);
  // Two glyphs measure exactly twice one, so the reported width excludes the gutter; the ink still
  // begins at column kGutter.
  EXPECT_EQ(widthOf("HH"), 2 * one);
  field.set_text("H");
  EXPECT_EQ(inkColumns().first, TextField::kGutter);
  EXPECT_EQ(widthOf(""), 0);
  EXPECT_GT(field.get_textHeight(), 0);  // an empty field still has one line
}

TEST_F(TextFieldTest, LinesStackWithLeadingBetweenThem) {
  field.set_text("Hi");
  double line = field.get_textHeight();
  field.set_text("Hi\nthere");
  EXPECT_EQ(field.get_numLines(), 2);
  EXPECT_EQ(field.get_textHeight(), 2 * line);
  // Only the thirteenth argument is set; with two lines it adds 3 once, between the lines, not
  // after the last.
  field.setTextFormat(TextFormat(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, 3.0));
  EXPECT_EQ(field.get_textHeight(), 2 * line + 3);
  // "\r\n" counts as one break and a lone "\r" as another, giving three lines.
  field.set_text("a\r\nb\rc");
  EXPECT_EQ(field.get_numLines(), 3);
}

TEST_F(TextFieldTest, WordWrapBreaksAtSpacesThenInsideLongWords) {
  double full = widthOf("Hi there");
  // One pixel short of the text plus both gutters, so "Hi there" fits only without wrapping.
  field.set_width(full + 2 * TextField::kGutter - 1);
  EXPECT_EQ(field.get_numLines(), 1);  // no wrap until asked
  field.set_wordWrap(true);
  ASSERT_EQ(field.get_numLines(), 2);
  EXPECT_EQ(field.getLineText(0), "Hi ");
  EXPECT_EQ(field.getLineText(1), "there");

  double h = widthOf("H");
  // Room for exactly two H's, so "HHHHH" breaks inside the word as "HH", "HH", "H".
  field.set_width(2 * h + 2 * TextField::kGutter);
  field.set_text("HHHHH");
  ASSERT_EQ(field.get_numLines(), 3);
  EXPECT_EQ(field.getLineText(0), "HH");
  EXPECT_EQ(field.getLineText(2), "H");
}

TEST_F(TextFieldTest, AlignmentPlacesTheLineInsideTheGutters) {
  // A field 7 pixels wider than the line and its gutters: right alignment moves
  // the line by 7, centring by 3.5, drawn from the whole pixel below, 3.
  field.set_width(widthOf("H") + 2 * TextField::kGutter + 7);
  auto left = inkColumns();
  struct Case {
    const char* align;
    int32_t shift;
  };
  for (Case c : {Case{"right", 7}, Case{"center", 3}}) {
    TextFormat f;
    f.align = c.align;
    field.setTextFormat(f);
    EXPECT_EQ(inkColumns().first, left.first + c.shift) << c.align;
  }
}

TEST_F(TextFieldTest, JustifySpreadsAWrappedLineToTheFullWidth) {
  double hhhh = widthOf("HHHH");
  field.set_text("H H HHHH");
  TextFormat f;
  f.align = "justify";
  field.setTextFormat(f);
  field.set_wordWrap(true);
  // Exactly wide enough for "HHHH", so "H H HHHH" wraps into "H H " and "HHHH", and justify
  // stretches only the first.
  field.set_width(hhhh + 2 * TextField::kGutter);
  ASSERT_EQ(field.get_numLines(), 2);
  int32_t w = 0, h = 0;
  auto px = field.rasterize(w, h);
  auto inkAt = [&](int32_t x, int32_t y0, int32_t y1) {
    for (int32_t y = y0; y < y1; ++y)
      if (px[static_cast<size_t>(y * w + x)] >> 24) return true;
    return false;
  };
  // The first line's last H ends where the full second line ends.
  int32_t lineH = TextField::kGutter + static_cast<int32_t>(field.get_textHeight() / 2);
  int32_t lastInkTop = -1, lastInkBottom = -1;
  for (int32_t x = 0; x < w; ++x) {
    if (inkAt(x, 0, lineH)) lastInkTop = x;
    if (inkAt(x, lineH, h)) lastInkBottom = x;
  }
  EXPECT_EQ(lastInkTop, lastInkBottom);
}

TEST_F(TextFieldTest, FormatsApplyByRangeAndTextResetsThem) {
  field.set_text("HH");
  TextFormat red;
  red.color = 0xFF0000;
  // The range [0, 1) covers only the first H, so the range [0, 2) has no common color but still
  // shares the font.
  field.setTextFormat(red, 0, 1);
  EXPECT_EQ(field.getTextFormat(0, 1)->color, 0xFF0000);
  EXPECT_FALSE(field.getTextFormat(0, 2)->color.has_value());
  EXPECT_EQ(field.getTextFormat(0, 2)->font, font);

  int32_t w = 0, h = 0;
  // The raster is taken first because widthOf replaces the text, and that resets the formats, as
  // the final check shows.
  auto px = field.rasterize(w, h);
  double one = widthOf("H");
  field.set_text("HH");
  uint32_t firstInk = 0, secondInk = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint32_t p = px[static_cast<size_t>(y * w + x)];
      if (!(p >> 24)) continue;
      (x < TextField::kGutter + one ? firstInk : secondInk) = p;
    }
  EXPECT_EQ(firstInk, 0xFFFF0000u);
  EXPECT_EQ(secondInk, 0xFFFFFFFFu);
  EXPECT_EQ(field.getTextFormat(0, 1)->color, 0xFFFFFF);
}

TEST_F(TextFieldTest, MembersByName) {
  field.set_text("Hi");
  // Members are looked up by string; "bold" reads as null, and setting it throws rt::Error.
  EXPECT_EQ(rt::getField(field, "textWidth").toReal(), field.get_textWidth());
  rt::setField(field, "wordWrap", true);
  EXPECT_TRUE(field.get_wordWrap());
  rt::setField(field, "text", "abc");
  EXPECT_EQ(field.get_text(), "abc");
  EXPECT_TRUE(rt::getField(field, "bold").isNull());
  EXPECT_THROW(rt::setField(field, "bold", true), rt::Error);
}

}  // namespace
