#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/sdl/ShapeRaster.hpp"
#include "plinth/sdl/StageRenderer.hpp"
#include "rt/Trace.hpp"

namespace plinth::sdl {
namespace {

using display::BitmapData;
using display::Tilesheet;

// A software renderer over a memory surface, read back pixel by pixel.
class StageRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    stage = std::make_shared<display::Stage>(64, 64, 60, 0x000000);
    sprite = std::make_shared<display::Sprite>();
    stage->addChild(sprite);
  }
  void TearDown() override {
    stageRenderer.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void draw() {
    if (!stageRenderer) stageRenderer = std::make_unique<StageRenderer>(renderer);
    stageRenderer->render(*stage);
    SDL_RenderFlush(renderer);
  }
  uint32_t pixel(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::shared_ptr<display::Stage> stage;
  std::shared_ptr<display::Sprite> sprite;
  std::unique_ptr<StageRenderer> stageRenderer;
};

// 4 × 2 texture: a red 2 × 2 tile on the left, a green one on the right.
std::shared_ptr<Tilesheet> twoTileSheet() {
  auto bitmap = std::make_shared<BitmapData>(4, 2, true, 0xFFFF0000);
  bitmap->fillRect(geom::Rectangle(2, 0, 2, 2), 0xFF00FF00);
  auto sheet = std::make_shared<Tilesheet>(bitmap);
  sheet->addTileRect(geom::Rectangle(0, 0, 2, 2));
  sheet->addTileRect(geom::Rectangle(2, 0, 2, 2));
  return sheet;
}

TEST_F(StageRendererTest, TileBatchPlacesScalesAndTintsTiles) {
  auto sheet = twoTileSheet();
  std::vector<double> data = {
      10, 10, 1, 2, 0, 0, 2, 1, 1, 1, 1,    // green, doubled: (10..14, 10..14)
      30, 10, 0, 1, 0, 0, 1, 1, 0, 0, 1,    // red as is
      40, 10, 0, 1, 0, 0, 1, 1, 1, 1, 0.5,  // red at half opacity over black
  };
  sheet->drawTiles(*sprite->graphics, data, false, 28, static_cast<int32_t>(data.size()));
  data[0] = 50;  // the batch kept its own copy
  draw();
  EXPECT_EQ(pixel(10, 10), 0x00FF00u);
  EXPECT_EQ(pixel(13, 13), 0x00FF00u);
  EXPECT_EQ(pixel(14, 14), 0x000000u);
  EXPECT_EQ(pixel(30, 10), 0xFF0000u);
  EXPECT_EQ(pixel(50, 10), 0x000000u);
  uint32_t half = pixel(40, 10) >> 16;
  EXPECT_NEAR(static_cast<int>(half), 128, 2);
}

TEST_F(StageRendererTest, QuarterTurnPutsTheTileAboveItsPoint) {
  auto sheet = twoTileSheet();
  // a = d = 0, b = -1, c = 1: u runs up the screen, v to the right.
  std::vector<double> data = {20, 20, 1, 0, -1, 1, 0, 1, 1, 1, 1};
  sheet->drawTiles(*sprite->graphics, data, false, 28);
  draw();
  EXPECT_EQ(pixel(20, 18), 0x00FF00u);
  EXPECT_EQ(pixel(21, 19), 0x00FF00u);
  EXPECT_EQ(pixel(20, 20), 0x000000u);
}

TEST_F(StageRendererTest, VectorRectangleUnderChildrenAndMovedWithTheSprite) {
  sprite->graphics->beginFill(0x0000FF);
  sprite->graphics->drawRect(0, 0, 8, 4);
  sprite->graphics->endFill();
  sprite->x = 5;
  sprite->y = 6;
  auto child = std::make_shared<display::Bitmap>(std::make_shared<BitmapData>(2, 2, false, 0xFFFFFFFF));
  child->x = 1;
  sprite->addChild(child);
  draw();
  EXPECT_EQ(pixel(5, 9), 0x0000FFu);
  EXPECT_EQ(pixel(12, 9), 0x0000FFu);
  EXPECT_EQ(pixel(13, 6), 0x000000u);
  EXPECT_EQ(pixel(6, 6), 0xFFFFFFu);  // the child is drawn on top
  EXPECT_EQ(pixel(4, 6), 0x000000u);
}

TEST_F(StageRendererTest, ChangedPixelsAreUploadedAgainAndDisposedOnesFreed) {
  auto bitmap = std::make_shared<BitmapData>(2, 2, false, 0xFFFF0000);
  auto shown = std::make_shared<display::Bitmap>(bitmap);
  sprite->addChild(shown);
  draw();
  EXPECT_EQ(pixel(0, 0), 0xFF0000u);
  bitmap->setPixel32(0, 0, 0xFF00FF00);
  draw();
  EXPECT_EQ(pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(stageRenderer->bitmapTextureCount(), 1u);
  bitmap->dispose();
  draw();
  EXPECT_EQ(stageRenderer->bitmapTextureCount(), 0u);
}

TEST(ShapeRasterTest, TranslucentFillIsStraightAlpha) {
  display::Graphics g;
  g.beginFill(0xFF8000, 0.5);
  g.drawRect(0, 0, 4, 4);
  ShapeRaster raster = rasteriseShapes(g.commands(), 0, g.commands().size());
  ASSERT_GT(raster.width, 0);
  uint32_t p = raster.pixels[static_cast<size_t>((2 - raster.y) * raster.width + (2 - raster.x))];
  EXPECT_NEAR(static_cast<int>(p >> 24), 128, 1);
  EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 1);
}

}  // namespace
}  // namespace plinth::sdl

namespace plinth::sdl {
namespace {

TEST_F(StageRendererTest, AMaskClipsTheObjectAndIsNotDrawnItself) {
  sprite->graphics->beginFill(0x0000FF);
  sprite->graphics->drawRect(0, 0, 20, 20);
  sprite->graphics->endFill();
  auto clip = std::make_shared<display::Sprite>();
  clip->graphics->beginFill(0xFF0000);
  clip->graphics->drawRect(0, 0, 10, 10);
  clip->graphics->endFill();
  sprite->addChild(clip);
  sprite->mask = clip;
  sprite->x = 4;
  draw();
  EXPECT_EQ(pixel(5, 5), 0x0000FFu);
  EXPECT_EQ(pixel(15, 5), 0x000000u);
  EXPECT_EQ(pixel(5, 15), 0x000000u);
}

}  // namespace
}  // namespace plinth::sdl

namespace plinth::sdl {
namespace {

// A renderer whose largest texture is 16 pixels wide; counts what it is asked for.
class SmallTextureRenderer : public StageRenderer {
 public:
  using StageRenderer::StageRenderer;
  int asked = 0;

 protected:
  SDL_Texture* createTexture(int width, int height) override {
    ++asked;
    if (width > 16) {
      SDL_SetError("Texture dimensions are limited to 16x16");
      return nullptr;
    }
    return StageRenderer::createTexture(width, height);
  }
};

// A texture the renderer refused is asked for once per version of its
// bitmap's pixels, not once a frame; the rest of the stage is still drawn.
TEST_F(StageRendererTest, ARefusedTextureIsAskedForOnlyWhenItsBitmapChanges) {
  std::vector<std::string> lines;
  auto previous =
      rt::setTraceHandler([&lines](const std::string&, int, const std::string& m) { lines.push_back(m); });
  auto wide = std::make_shared<BitmapData>(20, 2, false, 0xFFFF0000);
  auto shown = std::make_shared<display::Bitmap>(wide);
  sprite->addChild(shown);
  auto sheet = std::make_shared<Tilesheet>(wide);  // the same bitmap drawn as a tile too
  sheet->addTileRect(geom::Rectangle(0, 0, 2, 2));
  std::vector<double> tile = {0, 10, 0};
  sheet->drawTiles(*sprite->graphics, tile, false, 0, 3);
  auto small = std::make_shared<display::Bitmap>(std::make_shared<BitmapData>(2, 2, false, 0xFF0000FF));
  small->y = 20;
  sprite->addChild(small);
  SmallTextureRenderer limited(renderer);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) limited.render(*stage);
    SDL_RenderFlush(renderer);
  };

  frames(3);
  EXPECT_EQ(limited.asked, 2);  // the wide bitmap once, the small one once
  EXPECT_EQ(pixel(0, 20), 0x0000FFu);
  EXPECT_EQ(pixel(0, 0), 0x000000u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("20 x 2"), std::string::npos) << lines[0];

  wide->setPixel32(0, 0, 0xFF00FF00);  // new pixels: one more try
  frames(3);
  EXPECT_EQ(limited.asked, 3);
  EXPECT_EQ(lines.size(), 2u);

  shown->bitmapData = std::make_shared<BitmapData>(16, 2, false, 0xFF00FF00);  // one it takes
  frames(2);
  EXPECT_EQ(limited.asked, 4);
  EXPECT_EQ(pixel(15, 1), 0x00FF00u);
  EXPECT_EQ(lines.size(), 2u);
  rt::setTraceHandler(previous);
}

}  // namespace
}  // namespace plinth::sdl
