/*
 * Tests for the text display object: its default size, colour, alignment, position and angle, the
 * moment the default font is resolved, and setters that chain. The fixture switches to hardware
 * rendering, points the default font at a single id, and registers a library that serves only that
 * id from the repository's font file. It then records the name the asset system reports for that
 * font, since that name, not the id, is what a text stores.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "engine/KText.hpp"
#include "plinth/AssetLibrary.hpp"
#include "plinth/Assets.hpp"
#include "plinth/text/Font.hpp"

namespace engine {
namespace {

// Serves the repository's pixel font under one id only.
class OneFontLibrary : public plinth::AssetLibrary {
 public:
  static constexpr const char* kId = "font/04B_03__.ttf";
  bool exists(const std::string& id, std::optional<plinth::AssetType> type) override {
    // Only this id, with no type or FONT, counts as present; any other id, such as font/none.ttf
    // later on, is absent.
    return id == kId && (!type || *type == plinth::AssetType::FONT);
  }
  bool isLocal(const std::string&, std::optional<plinth::AssetType>) override { return true; }
  std::shared_ptr<plinth::text::Font> getFont(const std::string&) override {
    // The font file is located relative to this source file's folder, so the test does not depend
    // on the working directory.
    auto path = std::filesystem::path(__FILE__).parent_path() / "../../assets/font/04B_03__.ttf";
    return plinth::text::Font::create(path.string());
  }
};

class KTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvel::CV::renderMode = corvel::RenderMode::HARDWARE;
    corvel::CV::defaultFont = OneFontLibrary::kId;
    plinth::Assets::getLibrary("default");
    plinth::Assets::registerLibrary("default", std::make_shared<OneFontLibrary>());
    fontName = plinth::Assets::getFont(OneFontLibrary::kId)->fontName;
  }
  std::string fontName;
};

TEST_F(KTextTest, Defaults) {
  // Unless given, size is 20, colour white, alignment left, angle 0 and the font is the default
  // one.
  auto t = KText::create("HELLO", 3, 4);
  EXPECT_EQ(t->get_text(), "HELLO");
  EXPECT_EQ(t->size, 20);
  EXPECT_EQ(t->get_color(), 0xFFFFFF);
  EXPECT_EQ(t->align, "left");
  EXPECT_EQ(t->font, fontName);
  EXPECT_FALSE(fontName.empty());
  EXPECT_EQ(t->x, 3);
  EXPECT_EQ(t->y, 4);
  EXPECT_EQ(t->angle, 0);

  auto u = KText::create("A", 0, 0, 12, 0x336699);
  EXPECT_EQ(u->size, 12);
  EXPECT_EQ(u->get_color(), 0x336699);
}

TEST_F(KTextTest, TheDefaultFontIsTakenWhenTheTextIsMade) {
  // An empty font argument takes the default font as it stands when the text is made; changing the
  // default later affects only texts made afterwards, and an explicit id is used as given.
  auto before = KText::create("A", 0, 0, 20, 0xFFFFFF, "");
  corvel::CV::defaultFont = "font/none.ttf";
  auto after = KText::create("A");
  EXPECT_EQ(before->font, fontName);
  EXPECT_NE(after->font, fontName);
  auto chosen = KText::create("A", 0, 0, 20, 0xFFFFFF, OneFontLibrary::kId);
  EXPECT_EQ(chosen->font, fontName);
}

TEST_F(KTextTest, SettersChain) {
  auto t = KText::create("A", 10, 20);
  // Every setter returns the same object: two rotateBy(10) add up to 20, moveBy(5,-5) takes
  // (10,20) to (15,15), lineSpacing sets leading and center sets align.
  KText& same = t->rotateBy(10).rotateBy(10).moveBy(5, -5).lineSpacing(3).center();
  EXPECT_EQ(&same, t.get());
  EXPECT_EQ(t->angle, 20);
  EXPECT_EQ(t->x, 15);
  EXPECT_EQ(t->y, 15);
  EXPECT_EQ(t->leading, 3);
  EXPECT_EQ(t->align, "center");
  // rotate and moveTo set absolute values rather than adding to the current ones.
  t->right().rotate(-45).moveTo(1, 2);
  EXPECT_EQ(t->align, "right");
  EXPECT_EQ(t->angle, -45);
  EXPECT_EQ(t->x, 1);
  EXPECT_EQ(t->y, 2);
  EXPECT_EQ(t->left().align, "left");
}

}  // namespace
}  // namespace engine
