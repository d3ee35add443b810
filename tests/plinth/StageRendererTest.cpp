#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plinth/cairo/ShapeRaster.hpp"
#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "plinth/geom/Rectangle.hpp"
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
  platform::ShapeRaster raster = cairo::rasteriseShapes(g.commands(), 0, g.commands().size());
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

// 4 × 2 texture, one colour per column: tile 0 is columns 0-1, tile 1 columns 2-3.
constexpr uint32_t kColumns[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
std::shared_ptr<Tilesheet> columnSheet() {
  auto bitmap = std::make_shared<BitmapData>(4, 2, true, 0);
  for (int32_t x = 0; x < 4; ++x) bitmap->fillRect(geom::Rectangle(x, 0, 1, 2), 0xFF000000 | kColumns[x]);
  auto sheet = std::make_shared<Tilesheet>(bitmap);
  sheet->addTileRect(geom::Rectangle(0, 0, 2, 2));
  sheet->addTileRect(geom::Rectangle(2, 0, 2, 2));
  return sheet;
}

// One record of tile 1 at (x, y) with the transform (a, b, c, d).
std::vector<double> tileAt(double x, double y, double a = 1, double b = 0, double c = 0, double d = 1) {
  return {x, y, 1, a, b, c, d, 1, 1, 1, 1};
}

TEST_F(StageRendererTest, TilesSampleTheirOwnTexelsUpToTheTexturesEdge) {
  struct Case {
    const char* name;
    std::vector<double> record;
    int x2, x3, y;  // where columns 2 and 3 land, on row y
  };
  const std::vector<Case> cases = {
      {"as is", tileAt(10, 10), 10, 11, 10},
      {"half turn", tileAt(30, 30, -1, 0, 0, -1), 29, 28, 29},
      {"doubled", tileAt(40, 40, 2, 0, 0, 2), 41, 43, 41},
  };
  auto sheet = columnSheet();
  for (const Case& c : cases) sheet->drawTiles(*sprite->graphics, c.record, false, 28);
  draw();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pixel(c.x2, c.y), kColumns[2]);
    EXPECT_EQ(pixel(c.x3, c.y), kColumns[3]);
  }
}

TEST_F(StageRendererTest, ARunOfTilesIsOneCallUntilTextureBlendOrSmoothingChanges) {
  struct Case {
    const char* name;
    bool smooth;
    int32_t flags;
    bool otherTexture;
    uint32_t calls;
  };
  const std::vector<Case> cases = {
      {"same", false, 28, false, 1},
      {"smoothed", true, 28, false, 2},
      {"added", false, 28 | Tilesheet::TILE_BLEND_ADD, false, 2},
      {"another texture", false, 28, true, 2},
  };
  auto sheet = columnSheet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sprite->graphics->clear();
    sprite->removeChildren();
    // Two batches in one sprite, a third in its child.
    sheet->drawTiles(*sprite->graphics, tileAt(0, 0), false, 28);
    sheet->drawTiles(*sprite->graphics, tileAt(4, 0), false, 28);
    auto child = std::make_shared<display::Sprite>();
    (c.otherTexture ? columnSheet() : sheet)->drawTiles(*child->graphics, tileAt(8, 0), c.smooth, c.flags);
    sprite->addChild(child);
    draw();
    EXPECT_EQ(stageRenderer->stats().submissions, c.calls);
    EXPECT_EQ(stageRenderer->stats().tiles, 3u);
  }
}

TEST_F(StageRendererTest, DrawingBetweenTileBatchesKeepsStageOrder) {
  auto sheet = columnSheet();
  // Tiles, a bitmap over them, then tiles of the same texture over the bitmap.
  sheet->drawTiles(*sprite->graphics, tileAt(0, 0, 4, 0, 0, 4), false, 28);
  auto bitmap = std::make_shared<display::Bitmap>(std::make_shared<BitmapData>(4, 4, false, 0xFFFFFFFF));
  bitmap->x = 2;
  bitmap->y = 2;
  sprite->addChild(bitmap);
  auto above = std::make_shared<display::Sprite>();
  sheet->drawTiles(*above->graphics, tileAt(4, 4, 4, 0, 0, 4), false, 28);
  stage->addChild(above);
  draw();
  draw();  // a steady frame: no texture is uploaded on the way
  EXPECT_EQ(pixel(1, 1), kColumns[2]);
  EXPECT_EQ(pixel(3, 3), 0xFFFFFFu);
  EXPECT_EQ(pixel(5, 5), kColumns[2]);
}

}  // namespace
}  // namespace plinth::sdl

namespace plinth::sdl {
namespace {

// A stage renderer whose textures are padded, or not, whatever the renderer.
class PaddingRenderer : public StageRenderer {
 public:
  PaddingRenderer(SDL_Renderer* renderer, bool padTextures) : StageRenderer(renderer, padTextures) {}
};

// SDL's software triangles read outside their buffers for some window-sized
// quads of large textures: such tiles must still draw, copied one by one,
// whether or not textures are padded for the triangles' other fault.
TEST(StageRendererLargeTest, AWindowSizedTileIsCopiedOnTheSoftwareRendererPaddedOrNot) {
  for (bool padded : {true, false}) {
    SCOPED_TRACE(padded ? "padded" : "not padded");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1200, 700, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
      auto stage = std::make_shared<display::Stage>(1200, 700, 60, 0x000000);
      auto sprite = std::make_shared<display::Sprite>();
      stage->addChild(sprite);
      auto bitmap = std::make_shared<BitmapData>(1200, 700, false, 0xFF336699);
      bitmap->fillRect(geom::Rectangle(1199, 699, 1, 1), 0xFFFFFFFF);
      auto sheet = std::make_shared<Tilesheet>(bitmap);
      sheet->addTileRect(geom::Rectangle(0, 0, 1200, 700));
      sheet->drawTiles(*sprite->graphics, {0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1}, true, 28);
      PaddingRenderer stageRenderer(renderer, padded);
      stageRenderer.render(*stage);
      SDL_RenderFlush(renderer);
      EXPECT_EQ(stageRenderer.stats().tiles, 0u);  // none went to a geometry call
      auto pixel = [&](int x, int y) {
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
      };
      EXPECT_EQ(pixel(0, 0), 0x336699u);
      EXPECT_EQ(pixel(1199, 699), 0xFFFFFFu);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

// Only the pictures whose tiles are copied one by one (those too large for
// the software renderer's triangles) are read whole for a flat colour; the
// others would be read at each change of their pixels for nothing.
TEST_F(StageRendererTest, OnlyPicturesCopiedTileByTileAreScannedForAFlatColour) {
  struct Case {
    int width, height;
    uint32_t scans;
  };
  for (const Case& c : {Case{64, 64, 0}, Case{512, 512, 0}, Case{513, 8, 1}, Case{8, 600, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    auto picture = std::make_shared<BitmapData>(c.width, c.height, false, 0xFF336699);
    sprite->addChild(std::make_shared<display::Bitmap>(picture));
    draw();
    EXPECT_EQ(stageRenderer->stats().colourScans, c.scans);
    draw();
    EXPECT_EQ(stageRenderer->stats().colourScans, 0u);  // unchanged pixels are not read again
    sprite->removeChildren();
  }
}

// A renderer whose largest texture is 18 pixels wide (room for a 16-pixel
// bitmap and the edge column the software renderer adds); counts what it is
// asked for.
class SmallTextureRenderer : public StageRenderer {
 public:
  using StageRenderer::StageRenderer;
  int asked = 0;

 protected:
  SDL_Texture* createTexture(int width, int height) override {
    ++asked;
    if (width > 18) {
      SDL_SetError("Texture dimensions are limited to 18x18");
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
