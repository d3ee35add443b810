/*
 * Tests Draw's immediate-mode helpers in both render modes. In hardware mode shapes become vector
 * commands on an overlay sprite's Graphics, which describe turns into short strings. In buffer
 * mode shapes become pixels in a small CV::buffer, which painted gathers as a coordinate set. The
 * fixture builds a headless stage and calls useMode, which picks the mode and buffer and then runs
 * Draw::init and Draw::resetTarget in that order. Draw keeps shared state (target, camera, blend,
 * graphics) that setTarget changes and resetTarget restores, so each case resets before it draws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/utils/Draw.hpp"
#include "plinth/AssetLibrary.hpp"
#include "plinth/Assets.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "support/TestFont.hpp"

namespace corvel::utils {
namespace {

using plinth::display::BitmapData;
using plinth::display::BlendMode;
using plinth::display::Graphics;
using Pixels = std::set<std::pair<int32_t, int32_t>>;

// Formats one command as its kind plus fields. Colours print in hex without leading zeros, so
// BeginFill 0x00FF00 at alpha 0.25 reads "fill ff00 0.25". The stream returns to decimal before
// the alpha so later numbers are not hex. Kinds not listed give "other".
std::string describe(const Graphics::Command& command) {
  std::ostringstream out;
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, Graphics::BeginFill>)
          out << "fill " << std::hex << c.color << std::dec << " " << c.alpha;
        else if constexpr (std::is_same_v<C, Graphics::LineStyle>)
          out << "line " << c.thickness << " " << std::hex << c.color << std::dec << " " << c.alpha;
        else if constexpr (std::is_same_v<C, Graphics::MoveTo>)
          out << "move " << c.x << " " << c.y;
        else if constexpr (std::is_same_v<C, Graphics::LineTo>)
          out << "to " << c.x << " " << c.y;
        else if constexpr (std::is_same_v<C, Graphics::CurveTo>)
          out << "curve " << c.controlX << " " << c.controlY << " " << c.anchorX << " " << c.anchorY;
        else if constexpr (std::is_same_v<C, Graphics::DrawRect>)
          out << "rect " << c.x << " " << c.y << " " << c.width << " " << c.height;
        else if constexpr (std::is_same_v<C, Graphics::DrawCircle>)
          out << "circle " << c.x << " " << c.y << " " << c.radius;
        else if constexpr (std::is_same_v<C, Graphics::EndFill>)
          out << "end";
        else
          out << "other";
      },
      command);
  return out.str();
}

std::vector<std::string> describe(const Graphics& g) {
  std::vector<std::string> out;
  for (const auto& c : g.commands()) out.push_back(describe(c));
  return out;
}

// Every pixel that differs from the bitmap's transparent black.
Pixels painted(const BitmapData& b) {
  // A std::set orders points by x then y, so comparisons ignore the order pixels were drawn in.
  Pixels out;
  for (int32_t y = 0; y < b.height(); ++y)
    for (int32_t x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) != 0) out.insert({x, y});
  return out;
}

// Records both ways of drawing, with the points it was given.
class ProbeGraphic : public Graphic {
 public:
  // Each override appends one line to calls. render notes only whether a target bitmap was passed,
  // and at formats point and camera as "x,y cam cx,cy", so tests compare whole call lists.
  void render(const std::shared_ptr<BitmapData>& target, plinth::geom::Point& point,
              plinth::geom::Point& camera) override {
    calls.push_back("render " + std::string(target ? "target" : "none") + at(point, camera));
  }
  void renderAtlas(int32_t layer, plinth::geom::Point& point, plinth::geom::Point& camera) override {
    calls.push_back("atlas " + std::to_string(layer) + at(point, camera));
  }
  static std::string at(const plinth::geom::Point& p, const plinth::geom::Point& c) {
    std::ostringstream out;
    out << " " << p.x << "," << p.y << " cam " << c.x << "," << c.y;
    return out.str();
  }
  std::vector<std::string> calls;
};

class DrawTest : public ::testing::Test {
 protected:
  // The stage is headless and 320 by 240, and CV::stage points at it before useMode runs
  // Draw::init, which places the hardware overlay on that stage.
  void SetUp() override {
    plinth::Lib::createHeadless([] {}, 320, 240);
    CV::stage = plinth::Lib::stage();
    useMode(RenderMode::HARDWARE);
  }
  // Only buffer mode gets a 12 by 12 transparent CV::buffer; hardware mode sets it to null.
  // resetTarget runs after init and takes CV::buffer as the default target, so mode switches go
  // through this order.
  void useMode(RenderMode mode) {
    CV::renderMode = mode;
    CV::buffer = mode == RenderMode::BUFFER ? std::make_shared<BitmapData>(12, 12, true, 0) : nullptr;
    Draw::init();
    Draw::resetTarget();
  }
  // Reads whichever Graphics Draw records into: the overlay in hardware mode, CV::sprite's in
  // buffer mode.
  std::vector<std::string> commands() const { return describe(*Draw::_graphics); }
};

TEST_F(DrawTest, HardwareInitPutsAnOverlaySpriteOnTopOfTheStage) {
  // The overlay is the stage's last child, the one drawn on top.
  auto top = CV::stage->getChildAt(CV::stage->numChildren() - 1);
  auto overlay = std::dynamic_pointer_cast<plinth::display::Sprite>(top);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->graphics, Draw::_graphics);
  EXPECT_EQ(Draw::_rect, CV::rect);

  int32_t before = CV::stage->numChildren();
  // Buffer mode records into CV::sprite's Graphics and adds no second overlay, so the child count
  // is unchanged.
  useMode(RenderMode::BUFFER);
  EXPECT_EQ(Draw::_graphics, CV::sprite->graphics);
  EXPECT_EQ(CV::stage->numChildren(), before);
}

TEST_F(DrawTest, HardwareShapesRecordVectorCommandsRelativeToTheCamera) {
  // With the camera at (10, 5) every coordinate is shifted by it: line(11, 6, 20, 25) records move
  // 1 1 and to 10 20.
  CV::camera->x = 10;
  CV::camera->y = 5;
  auto e = std::make_shared<Entity>(30, 40);
  e->setHitbox(6, 7, 2, 3);
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"line",
       [] { Draw::line(11, 6, 20, 25, 0x123456); },
       {"line 1 123456 1", "move 1 1", "to 10 20", "line 0 0 1"}},
      {"linePlus default colour",
       [] { Draw::linePlus(10, 5, 12, 5); },
       {"line 1 0 1", "move 0 0", "to 2 0", "line 0 0 1"}},
      {"linePlus",
       [] { Draw::linePlus(10, 5, 12, 5, 0xFF00FF, 0.5, 3); },
       {"line 3 ff00ff 0.5", "move 0 0", "to 2 0", "line 0 0 1"}},
      {"rect", [] { Draw::rect(12, 8, 4, 5, 0x00FF00, 0.25); }, {"fill ff00 0.25", "rect 2 3 4 5", "end"}},
      {"rectPlus filled",
       [] { Draw::rectPlus(10.5, 5, 4, 5, 0xAA112233, 0.5); },
       {"fill 112233 0.5", "rect 0.5 0 4 5", "end", "line 0 0 1"}},
      {"rectPlus outlined",
       [] { Draw::rectPlus(10, 5, 4, 5, 0x112233, 1, false, 2); },
       {"line 2 112233 1", "rect 0 0 4 5", "end", "line 0 0 1"}},
      {"circle", [] { Draw::circle(13, 9, 4, 0xABCDEF); }, {"line 1 abcdef 1", "circle 3 4 4", "line 0 0 1"}},
      {"circlePlus filled",
       [] { Draw::circlePlus(13, 9, 2.5, 0xFF123456, 0.75); },
       {"fill 123456 0.75", "circle 3 4 2.5", "end"}},
      {"circlePlus outlined",
       [] { Draw::circlePlus(13, 9, 2.5, 0x123456, 1, false, 3); },
       {"line 3 123456 1", "circle 3 4 2.5", "line 0 0 1"}},
      {"curve",
       [] { Draw::curve(10, 5, 15, 0, 20, 5); },
       {"line 1 0 1", "move 0 0", "curve 5 -5 10 0", "line 0 0 1"}},
      {"hitbox outlined",
       [e] { Draw::hitbox(*e, true, 0xFF0000, 0.5); },
       {"fill ff0000 0.5", "rect 18 32 6 7", "end"}},
      {"hitbox filled",
       [e] { Draw::hitbox(*e, false, 0xFF0000, 0.5); },
       {"fill ff0000 0.5", "rect 18 32 6 7", "end"}},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty overlay, since resetTarget clears the recorded commands.
    Draw::resetTarget();
    c.draw();
    EXPECT_EQ(commands(), c.expected) << c.name;
  }
}

TEST_F(DrawTest, ResetTargetRestoresTheDefaultsAndClearsTheOverlay) {
  auto bitmap = std::make_shared<BitmapData>(4, 4, true, 0);
  // A null camera falls back to CV::zero, so this target ignores the scene camera: with the camera
  // at x 100, line(1, 2, ...) still records move 1 2.
  Draw::setTarget(bitmap, nullptr, BlendMode::ADD);
  EXPECT_EQ(Draw::_target, bitmap);
  EXPECT_EQ(Draw::_camera, CV::zero);
  EXPECT_EQ(Draw::blend, BlendMode::ADD);

  CV::camera->x = 100;
  Draw::line(1, 2, 3, 4);
  EXPECT_EQ(commands()[1], "move 1 2");

  // resetTarget puts back CV::buffer (null in hardware mode), the scene camera and no blend mode,
  // and empties the overlay.
  Draw::resetTarget();
  EXPECT_EQ(Draw::_target, CV::buffer);
  EXPECT_EQ(Draw::_camera, CV::camera);
  EXPECT_FALSE(Draw::blend.has_value());
  EXPECT_TRUE(commands().empty());

  // The camera itself, not a copy: later moves show.
  CV::camera->x = 7;
  Draw::line(1, 2, 3, 4);
  // x 1 minus camera x 7 gives -6.
  EXPECT_EQ(commands()[1], "move -6 2");
}

TEST_F(DrawTest, GraphicDrawsWhenVisibleAtItsPointWithTheSceneCamera) {
  CV::camera->x = 3;
  CV::camera->y = 4;
  auto bitmap = std::make_shared<BitmapData>(4, 4, true, 0);
  // The target camera is not the one graphics get.
  Draw::setTarget(bitmap, std::make_shared<plinth::geom::Point>(50, 50));
  ProbeGraphic g;
  // The layer 2 and point (5, 6) pass through, and the camera is the scene's (3, 4), not the
  // target's (50, 50). With relative false the point is (0, 0), and the invisible graphic is not
  // drawn, so three calls leave two entries.
  Draw::graphic(g, 5, 6, 2);
  g.relative = false;
  Draw::graphic(g, 5, 6);
  g.set_visible(false);
  Draw::graphic(g, 5, 6);
  EXPECT_EQ(g.calls, (std::vector<std::string>{"atlas 2 5,6 cam 3,4", "atlas 0 0,0 cam 3,4"}));

  useMode(RenderMode::BUFFER);
  g.set_visible(true);
  g.relative = true;
  // In buffer mode the same graphic goes through render with the buffer as target instead of
  // renderAtlas.
  Draw::graphic(g, 1, 2);
  EXPECT_EQ(g.calls.back(), "render target 1,2 cam 3,4");
}

TEST_F(DrawTest, EntityDrawsItsGraphicUnlessInvisibleOrBare) {
  auto g = std::make_shared<ProbeGraphic>();
  auto e = std::make_shared<Entity>(2.6, -3.5, g);
  // The point is truncated toward zero. Plain, 1.7 and 1 give 1,1. With the flag the entity
  // position is added first: 2.6 + 1.7 = 4.3 gives 4, and -3.5 + 1 = -2.5 gives -2, where a floor
  // would give -3.
  Draw::entity(*e, 1.7, 1);
  Draw::entity(*e, 1.7, 1, true);
  e->visible = false;
  Draw::entity(*e, 1.7, 1);
  EXPECT_EQ(g->calls, (std::vector<std::string>{"atlas 0 1,1 cam 0,0", "atlas 0 4,-2 cam 0,0"}));

  auto bare = std::make_shared<Entity>(0, 0);
  // An entity with no graphic draws nothing and leaves the overlay empty.
  Draw::entity(*bare);
  EXPECT_TRUE(commands().empty());
}

TEST_F(DrawTest, BufferLinePlotsSteppedOpaquePixels) {
  useMode(RenderMode::BUFFER);
  struct Case {
    int32_t x1, y1, x2, y2;
    Pixels expected;
  };
  // Each case lists exactly the cells touched. From 0,0 to 4,2 y steps at x 1 and x 3, straight
  // lines fill every cell between their ends, and a single point still plots one pixel.
  std::vector<Case> cases = {
      {3, 4, 3, 4, {{3, 4}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      // The error term starts at the first end, so a reversed line may take other pixels.
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {2, 5, 2, 2, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
      {1, 1, 4, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
      {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
  };
  for (const auto& c : cases) {
    // Clears the buffer to transparent black between cases so painted sees only this line.
    CV::buffer->fillRect(*CV::buffer->get_rect(), 0);
    Draw::line(c.x1, c.y1, c.x2, c.y2, 0x102030);
    EXPECT_EQ(painted(*CV::buffer), c.expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
  // The colour is written with a full alpha byte: 0x102030 becomes 0xFF102030.
  EXPECT_EQ(CV::buffer->getPixel32(0, 0), 0xFF102030u);
}

TEST_F(DrawTest, BufferShapesShiftByTheWholePartsOfTheCamera) {
  useMode(RenderMode::BUFFER);
  // Only whole parts of the camera count, truncated toward zero: 2.9 gives 2 and -1.5 gives -1. So
  // point (5, 5) lands on (3, 6), and a radius 0 circle at (7, 4) lands on (5, 5).
  CV::camera->x = 2.9;
  CV::camera->y = -1.5;
  Draw::line(5, 5, 5, 5);
  EXPECT_EQ(painted(*CV::buffer), (Pixels{{3, 6}}));

  CV::buffer->fillRect(*CV::buffer->get_rect(), 0);
  Draw::circle(7, 4, 0);
  EXPECT_EQ(painted(*CV::buffer), (Pixels{{5, 5}}));
}

TEST_F(DrawTest, BufferCircleFollowsTheMidpointAlgorithm) {
  useMode(RenderMode::BUFFER);
  Draw::circle(5, 5, 2, 0xFF);
  // Radius 2 about (5, 5) gives the four axis points and the eight cells one step beside them,
  // twelve in all, with no corner such as (7, 7).
  Pixels expected{{5, 7}, {5, 3}, {7, 5}, {3, 5}, {6, 7}, {4, 7},
                  {6, 3}, {4, 3}, {7, 6}, {3, 6}, {7, 4}, {3, 4}};
  EXPECT_EQ(painted(*CV::buffer), expected);
  EXPECT_EQ(CV::buffer->getPixel32(5, 7), 0xFF0000FFu);
}

TEST_F(DrawTest, BufferRectWritesOpaquePixelsOrBlendsThroughTheSprite) {
  useMode(RenderMode::BUFFER);
  // The buffer starts opaque black so blending shows. Alpha 1 writes the colour straight in and
  // records nothing on the sprite, and (3, 3) staying black shows the 2 by 2 rect covers only x
  // and y 1 to 2.
  CV::buffer->fillRect(*CV::buffer->get_rect(), 0xFF000000);
  Draw::rect(1, 1, 2, 2, 0xFFFFFF, 1);
  EXPECT_EQ(CV::buffer->getPixel32(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(CV::buffer->getPixel32(3, 3), 0xFF000000u);
  EXPECT_TRUE(CV::sprite->graphics->commands().empty());

  // Alpha 0.5 blends white over black to about 128 per channel while the alpha byte stays full.
  // This case also records the rect on CV::sprite's Graphics.
  Draw::rect(5, 5, 2, 2, 0xFFFFFF, 0.5);
  uint32_t half = CV::buffer->getPixel32(5, 5);
  EXPECT_EQ(half >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 2);
  EXPECT_EQ(CV::buffer->getPixel32(7, 7), 0xFF000000u);
  EXPECT_EQ(describe(*CV::sprite->graphics),
            (std::vector<std::string>{"fill ffffff 0.5", "rect 5 5 2 2", "end"}));
}

TEST_F(DrawTest, BufferHitboxOutlineFillsFourBands) {
  useMode(RenderMode::BUFFER);
  // Position 3.5, 4 less origin 1, 1 puts the box at (2.5, 3), whose whole parts give x 2 to 5 and
  // y 3 to 5. The default outline paints the top and bottom rows and both side columns, leaving
  // (3, 4) and (4, 4) empty.
  auto e = std::make_shared<Entity>(3.5, 4);
  e->setHitbox(4, 3, 1, 1);
  Draw::hitbox(*e);
  Pixels expected{{2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {2, 4}, {5, 4}};
  EXPECT_EQ(painted(*CV::buffer), expected);

  // Filled, the inside gets the default colour as opaque white.
  Draw::hitbox(*e, false);
  EXPECT_EQ(CV::buffer->getPixel32(3, 4), 0xFFFFFFFFu);
}

TEST_F(DrawTest, SetTargetWithoutCameraDrawsUnshiftedUntilTheNextReset) {
  useMode(RenderMode::BUFFER);
  CV::camera->x = 2;
  auto bitmap = std::make_shared<BitmapData>(6, 6, true, 0);
  // Without a camera the target draws unshifted, so the camera's x 2 has no effect. After
  // resetTarget brings the scene camera back, point 3 maps to 1.
  Draw::setTarget(bitmap);
  Draw::line(1, 1, 1, 1);
  EXPECT_EQ(painted(*bitmap), (Pixels{{1, 1}}));
  EXPECT_TRUE(painted(*CV::buffer).empty());

  Draw::resetTarget();
  Draw::line(3, 1, 3, 1);
  EXPECT_EQ(painted(*CV::buffer), (Pixels{{1, 1}}));
}

// Serves the repository's pixel font under the engine's default font id.
class FontLibrary : public plinth::AssetLibrary {
 public:
  bool exists(const std::string& id, std::optional<plinth::AssetType> type) override {
    // Answers yes only for CV::defaultFont, when no type is asked or the type is FONT.
    return id == CV::defaultFont && (!type || *type == plinth::AssetType::FONT);
  }
  bool isLocal(const std::string&, std::optional<plinth::AssetType>) override { return true; }
  std::shared_ptr<plinth::text::Font> getFont(const std::string&) override {
    // The path is built from this source file's directory as __FILE__ gives it.
    auto path = std::filesystem::path(__FILE__).parent_path() / "../../assets/font/04B_03__.ttf";
    return plinth::text::Font::create(path.string());
  }
};

class DrawTextTest : public DrawTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the stage and hardware mode exist before the font library is
    // registered under "default".
    DrawTest::SetUp();
    plinth::Assets::getLibrary("default");
    plinth::Assets::registerLibrary("default", std::make_shared<FontLibrary>());
    testing_support::registerRepoFont();
  }
};

TEST_F(DrawTextTest, TextIsDrawnIntoTheTargetAndKeepsNoAtlasData) {
  auto bitmap = std::make_shared<BitmapData>(40, 20, true, 0);
  Draw::setTarget(bitmap);
  // Drawing text must leave the AtlasData pool at the size it had before.
  size_t pooled = graphics::atlas::AtlasData::poolSize();
  Draw::text("Hi", 1, 1);
  EXPECT_FALSE(painted(*bitmap).empty());
  EXPECT_EQ(graphics::atlas::AtlasData::poolSize(), pooled);

  // Hardware mode's default target is no bitmap: nothing to draw into.
  Draw::resetTarget();
  Draw::text("Hi");
  EXPECT_EQ(graphics::atlas::AtlasData::poolSize(), pooled);

  useMode(RenderMode::BUFFER);
  Draw::text("Hi", 2, 2);
  EXPECT_FALSE(painted(*CV::buffer).empty());
}

TEST_F(DrawTest, HitboxDebugDrawOutlinesOnlyMembersOfAListOfTwoOrMore) {
  CV::camera->x = 1;
  CV::camera->y = 2;
  // Debug drawing goes into its own Graphics, not Draw's overlay.
  Graphics g;
  auto lone = std::make_shared<masks::Hitbox>(5, 6, 1, 1);
  auto owner = std::make_shared<Entity>(10, 20, nullptr, lone);
  // A single Hitbox used as an entity's mask draws nothing.
  lone->debugDraw(g, 2, 2);
  EXPECT_TRUE(g.commands().empty());

  auto a = std::make_shared<masks::Hitbox>(4, 3, 1, 2);
  auto b = std::make_shared<masks::Hitbox>(2, 2, -1, 0);
  auto list = std::make_shared<masks::Masklist>(std::vector<std::shared_ptr<Mask>>{a, b});
  auto e = std::make_shared<Entity>(10, 20, nullptr, list);
  // Each member's box is shifted by the entity and camera, then scaled by 2 in x and 0.5 in y. a,
  // 4 by 3 at offset 1, 2, gives (10 + 1 - 1) * 2 = 20, (20 + 2 - 2) * 0.5 = 10 and size 8 by 1.5.
  // b gives (10 - 1 - 1) * 2 = 16, (20 + 0 - 2) * 0.5 = 9 and size 4 by 1. Only rects are
  // recorded, with no fill or line style.
  list->debugDraw(g, 2, 0.5);
  EXPECT_EQ(describe(g), (std::vector<std::string>{"rect 20 10 8 1.5", "rect 16 9 4 1"}));

  Graphics none;
  Mask plain;
  // A base Mask records no commands.
  plain.debugDraw(none, 1, 1);
  EXPECT_TRUE(none.commands().empty());
}

}  // namespace
}  // namespace corvel::utils
