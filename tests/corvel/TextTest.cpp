/*
 * Tests Text, which lays out a TextField and draws it into an atlas bitmap, or into _buffer in
 * BUFFER mode. FontLibrary serves the repository's pixel font under CV::defaultFont through the
 * "default" asset library. The fixture installs FontLibrary and registers the same font by name
 * for plain fields. measured gives the raw width a TextField reports, without Text's gutters, and
 * version reads the bitmap's version counter so that tests can tell whether a setter redrew. The
 * tests cover defaults, sizing, redrawing only on change, rich text, property fallthrough,
 * StyleType validation, tinting and over-wide lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "corvel/CV.hpp"
#include "corvel/graphics/Text.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "plinth/AssetLibrary.hpp"
#include "plinth/Assets.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"
#include "rt/Trace.hpp"
#include "support/TestFont.hpp"

namespace corvel::graphics {
namespace {

using plinth::text::TextFormat;

// Serves the repository's pixel font under the engine's default font id.
class FontLibrary : public plinth::AssetLibrary {
 public:
  // Claims only the default font id, and only when the caller asks for no type or for FONT.
  bool exists(const std::string& id, std::optional<plinth::AssetType> type) override {
    return id == CV::defaultFont && (!type || *type == plinth::AssetType::FONT);
  }
  bool isLocal(const std::string&, std::optional<plinth::AssetType>) override { return true; }
  std::shared_ptr<plinth::text::Font> getFont(const std::string&) override {
    // The path is built from this source file's location, so it does not depend on the working
    // directory.
    auto path = std::filesystem::path(__FILE__).parent_path() / "../../assets/font/04B_03__.ttf";
    return plinth::text::Font::create(path.string());
  }
};

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::renderMode = RenderMode::HARDWARE;
    plinth::Assets::getLibrary("default");
    plinth::Assets::registerLibrary("default", std::make_shared<FontLibrary>());
    fontName = testing_support::registerRepoFont();
  }
  // A plain field measuring text the way a Text does.
  double measured(const std::string& text, int32_t size = 16) {
    plinth::text::TextField f;
    f.set_defaultTextFormat(TextFormat(fontName, size));
    f.set_text(text);
    return f.get_textWidth();
  }
  // Counts Text redraws through the atlas bitmap's version.
  static uint32_t version(const Text& t) { return t._source->version(); }

  std::string fontName;
};

TEST_F(TextTest, DefaultsAreWrittenIntoTheCallersOptions) {
  auto options = std::make_shared<rt::Record>();
  options->fields["size"] = 8;
  // The caller's record is filled in with every missing default, while the given size of 8 is
  // kept.
  auto text = Text::create("Hi", 0, 0, 0, 0, options);
  EXPECT_EQ(options->fields["font"].str(), CV::defaultFont);
  EXPECT_EQ(options->fields["size"].toInt(), 8);
  EXPECT_EQ(options->fields["align"].str(), "left");
  EXPECT_EQ(options->fields["color"].toInt(), 0xFFFFFF);
  EXPECT_TRUE(options->fields["resizable"].toBool());
  EXPECT_FALSE(options->fields["wordWrap"].toBool());
  EXPECT_EQ(options->fields["leading"].toInt(), 0);
  EXPECT_EQ(text->size, 8);
  EXPECT_EQ(text->_format->font, fontName);
  // In hardware mode the text is drawn into the atlas, not blitted.
  EXPECT_FALSE(text->blit);
}

TEST_F(TextTest, SizesAreTheMeasuredTextPlusTheGutters) {
  auto text = Text::create("Hi there");
  double w = measured("Hi there");
  // The reported width is the measured width plus 4 for the gutters, rounded up. For example, a
  // measured 40.3 gives ceil(44.3) = 45.
  EXPECT_EQ(text->textWidth, static_cast<int32_t>(std::ceil(w + 4)));
  EXPECT_EQ(text->get_width(), text->textWidth);
  EXPECT_GT(text->get_height(), 4);
  EXPECT_EQ(text->_source->width(), text->get_width());
}

TEST_F(TextTest, GrowsForLongerTextAndKeepsItsSizeForShorter) {
  auto text = Text::create("Hi");
  auto firstSource = text->_source;
  text->set_text("Hi there, a longer line");
  int32_t grown = text->get_width();
  EXPECT_GT(grown, firstSource->width());
  // Growing replaces the bitmap. Shrinking back keeps both the grown width and the same bitmap.
  EXPECT_NE(text->_source, firstSource);  // a new bitmap, and a new atlas data over it
  auto grownSource = text->_source;
  text->set_text("Hi");
  EXPECT_EQ(text->get_width(), grown);
  EXPECT_EQ(text->_source, grownSource);
}

TEST_F(TextTest, FixedWidthClipsButReportsTheFullMeasure) {
  auto options = std::make_shared<rt::Record>();
  options->fields["resizable"] = false;
  // With resizable off, the given width of 50 stays fixed while textWidth still reports the full
  // measure plus gutters.
  auto text = Text::create("Hi there, a longer line", 0, 0, 50, 0, options);
  EXPECT_EQ(text->get_width(), 50);
  EXPECT_EQ(text->textWidth, static_cast<int32_t>(std::ceil(measured("Hi there, a longer line") + 4)));
}

TEST_F(TextTest, SettersCompareBeforeRedrawing) {
  auto text = Text::create("Hi");
  uint32_t v = version(*text);
  // Setting the same text or the same alignment leaves the bitmap version unchanged, while a new
  // alignment redraws once.
  text->set_text("Hi");
  EXPECT_EQ(version(*text), v);
  text->set_align("center");
  uint32_t once = version(*text);
  EXPECT_NE(once, v);
  text->set_align("center");
  EXPECT_EQ(version(*text), once);

  auto options = std::make_shared<rt::Record>();
  options->fields["wordWrap"] = true;
  auto wrapped = Text::create("Hi", 0, 0, 0, 0, options);
  EXPECT_FALSE(wrapped->wordWrap);
  wrapped->set_wordWrap(false);
  EXPECT_TRUE(wrapped->_field->get_wordWrap());
}

TEST_F(TextTest, RichTextStripsTagsAndAppliesStylesByPosition) {
  auto text = Text::create("x");
  auto red = std::make_shared<TextFormat>();
  red->color = 0xFF0000;
  text->addStyle("red", StyleType(red));
  // The default color is white, so setting green first makes entering rich mode a change that
  // triggers a redraw.
  text->set_color(0x00FF00);  // so that entering rich mode redraws
  text->set_richText(std::string("<red>Hi</red> there"));
  EXPECT_EQ(text->_field->get_text(), "Hi there");
  EXPECT_EQ(text->_text, "Hi there");
  // Tags are stripped, leaving "Hi there". Characters 0–2 take the red style and 3–8 keep the base
  // green.
  EXPECT_EQ(text->_field->getTextFormat(0, 2)->color, 0xFF0000);
  EXPECT_EQ(text->_field->getTextFormat(3, 8)->color, 0x00FF00);

  text->set_richText(std::string("<red>a/b</red>"));
  // The test expects this tagged string to reach the field verbatim, tags included.
  EXPECT_EQ(text->_field->get_text(), "<red>a/b</red>");
}

TEST_F(TextTest, EnteringRichModeAtWhiteDoesNotRedraw) {
  auto text = Text::create("x");
  uint32_t v = version(*text);
  // At the default white with no styles, entering rich mode changes nothing drawn, yet the tagged
  // source is still returned by get_richText.
  text->set_richText(std::string("<b>y</b>"));
  EXPECT_EQ(version(*text), v);
  EXPECT_EQ(text->get_richText(), "<b>y</b>");
}

TEST_F(TextTest, TextPropertiesFallThroughToTheFieldAndTheFormat) {
  auto text = Text::create("Hi");
  uint32_t v = version(*text);
  // A known property name returns true. size is stored on the Text and redraws, while bold lands
  // in _format. An unknown name returns false on set and null on get.
  EXPECT_TRUE(text->setTextProperty("size", 20));
  EXPECT_EQ(text->size, 20);
  EXPECT_NE(version(*text), v);
  EXPECT_TRUE(text->setTextProperty("bold", true));
  EXPECT_EQ(text->_format->bold, true);
  EXPECT_FALSE(text->setTextProperty("noSuchThing", 1));
  EXPECT_EQ(text->getTextProperty("size").toInt(), 20);
  EXPECT_EQ(text->getTextProperty("bold").toBool(), true);
  EXPECT_TRUE(text->getTextProperty("noSuchThing").isNull());
}

TEST_F(TextTest, StyleTypeFromAnObjectChecksEveryMember) {
  rt::Record options;
  options.fields["color"] = 0x123456;
  options.fields["bold"] = true;
  // Only the members present are set, so size stays empty.
  auto format = StyleType::fromDynamic(options).format();
  EXPECT_EQ(format->color, 0x123456);
  EXPECT_EQ(format->bold, true);
  EXPECT_FALSE(format->size.has_value());
  options.fields["glow"] = 1;
  try {
    // fromTextOptions refuses any key that is not a TextFormat member, naming it in the message.
    StyleType::fromTextOptions(options);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "\"glow\" is not a TextFormat property");
  }
}

TEST_F(TextTest, SoftwarePathTintsWhiteGlyphs) {
  CV::renderMode = RenderMode::BUFFER;
  auto options = std::make_shared<rt::Record>();
  options->fields["color"] = 0xFF0000;
  // In BUFFER mode the text is blitted, and white glyph pixels tinted by 0xFF0000 come out opaque
  // red somewhere in _buffer.
  auto text = Text::create("H", 0, 0, 0, 0, options);
  EXPECT_TRUE(text->blit);
  bool red = false;
  for (int32_t y = 0; y < text->_buffer->height(); ++y)
    for (int32_t x = 0; x < text->_buffer->width(); ++x)
      red = red || text->_buffer->getPixel32(x, y) == 0xFFFF0000u;
  EXPECT_TRUE(red);
}

// A line wider than the drawing library takes is measured and sized as usual
// but left undrawn, with one trace line, instead of ending the process.
TEST_F(TextTest, ALineTooWideToDrawIsLeftBlankWithOneTraceLine) {
  std::vector<std::string> lines;
  // Collects each trace message. The previous handler is put back before the assertions run.
  auto previous =
      rt::setTraceHandler([&lines](const std::string&, int, const std::string& m) { lines.push_back(m); });
  auto options = std::make_shared<rt::Record>();
  options->fields["size"] = 32;
  auto text = Text::create("W", 0, 0, 0, 0, options);
  // Drops any trace output from creation, so only the oversized redraw is counted.
  lines.clear();
  text->set_text(std::string(2000, 'W'));
  rt::setTraceHandler(previous);
  // 2000 W glyphs at size 32 measure past 32767 pixels. The bitmap still takes the full width, but
  // a sampled pixel stays transparent because nothing was drawn.
  EXPECT_GT(text->get_width(), 32767);
  EXPECT_EQ(text->_source->width(), text->get_width());
  EXPECT_EQ(text->_source->getPixel32(5, 10), 0u);
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace corvel::graphics
