#include "plinth/sdl/StageRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/HitTest.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "plinth/platform/Painter.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/text/TextField.hpp"
#include "rt/Trace.hpp"

namespace plinth::sdl {

namespace {

// The nearest byte to unit × 255, halves up, with the unit clamped to [0, 1]
// (NaN gives 0); without branches, as every tile takes four.
Uint8 toByte(double unit) {
  return static_cast<Uint8>(static_cast<int>(std::max(0.0, std::min(unit, 1.0)) * 255 + 0.5));
}

SDL_Vertex vertex(const geom::Matrix& m, double x, double y, SDL_Color color, float u, float v) {
  return SDL_Vertex{
      {static_cast<float>(m.transformX(x, y)), static_cast<float>(m.transformY(x, y))}, color, {u, v}};
}

SDL_BlendMode blendOf(int32_t flags) {
  if (flags & display::Tilesheet::TILE_BLEND_ADD) return SDL_BLENDMODE_ADD;
  if (flags & display::Tilesheet::TILE_BLEND_MULTIPLY) return SDL_BLENDMODE_MUL;
  if (flags & display::Tilesheet::TILE_BLEND_SCREEN)
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  return SDL_BLENDMODE_BLEND;
}

// The software rasteriser turns positions into fixed-point integers: a corner
// that is not finite, or far outside any window, would wrap and make it read
// outside its buffers. Such a quad covers nothing drawable anyway.
bool drawable(const std::array<double, 8>& coordinates) {
  constexpr double kLimit = 1e6;
  bool inside = true;
  for (double v : coordinates) inside &= std::fabs(v) <= kLimit;
  return inside;
}

bool drawable(const SDL_Vertex (&corners)[4]) {
  std::array<double, 8> coordinates;
  for (int i = 0; i < 4; ++i)
    coordinates[2 * i] = corners[i].position.x, coordinates[2 * i + 1] = corners[i].position.y;
  return drawable(coordinates);
}

constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

// Whether the software renderer's triangles fall short of a texture's last
// texel: SDL 2.26 maps u in [0, 1] onto texels 0 to w - 1 and reaches the
// last one only at u = 1 exactly, so a tile drawn at scale 1 repeats a texel
// and shows one of its neighbour's instead of its own last. A texture one
// texel wider and higher, whose extra column and row repeat the last ones,
// is then sampled where it should be with the same coordinates. Probed once
// on a private two-pixel renderer, so that an SDL without the fault is taken
// as it is.
bool softwareTrianglesFallShort() {
  static const bool fallShort = [] {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool result = false;
    if (SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface)) {
      if (SDL_Texture* texture =
              SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 1)) {
        const Uint32 texels[2] = {0xFF000000u, 0xFFFFFFFFu};
        SDL_UpdateTexture(texture, nullptr, texels, sizeof texels);
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex quad[4] = {{{0, 0}, white, {0, 0}},
                                    {{2, 0}, white, {1, 0}},
                                    {{0, 1}, white, {0, 1}},
                                    {{2, 1}, white, {1, 1}}};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (SDL_RenderGeometry(renderer, texture, quad, 4, kQuadIndices, 6) == 0) {
          SDL_RenderFlush(renderer);
          // The right pixel's centre lies on the second texel.
          result = (static_cast<const Uint32*>(surface->pixels)[1] & 0xFFFFFF) != 0xFFFFFF;
        }
        SDL_DestroyTexture(texture);
      }
      SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return result;
  }();
  return fallShort;
}

uint64_t counterNanos() {
  const Uint64 ticks = SDL_GetPerformanceCounter();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  // Split so that the product cannot overflow.
  return ticks / frequency * 1000000000ULL + ticks % frequency * 1000000000ULL / frequency;
}

// That same rasteriser fails outright (reads outside its buffers) on some
// quads of textures larger than this, a window wide, whether or not its
// triangles fall short; their tiles are copied one by one there instead, as
// SDL's copies sample exactly and safely.
constexpr int kSoftwareTrianglesMaxTexture = 512;

// Whether the renderer is SDL's own software one, which draws on the CPU with
// the rasteriser above.
bool softwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Adds the time spent inside SDL's drawing calls to the stats.
class SubmitClock {
 public:
  SubmitClock(uint64_t (*clock)(), uint64_t& total) : clock_(clock), total_(total), start_(clock()) {}
  ~SubmitClock() { total_ += clock_() - start_; }
  SubmitClock(const SubmitClock&) = delete;
  SubmitClock& operator=(const SubmitClock&) = delete;

 private:
  uint64_t (*clock_)();
  uint64_t& total_;
  uint64_t start_;
};

// An opaque texel's colour as the copy tints it (each channel times the
// tint's, divided by 255 and truncated), opaque.
uint32_t tint(uint32_t texel, SDL_Color color) {
  auto channel = [texel](int shift, Uint8 by) { return ((texel >> shift) & 0xFF) * by / 255 << shift; };
  return 0xFF000000u | channel(16, color.r) | channel(8, color.g) | channel(0, color.b);
}

// The one colour of pixels that are all the same and opaque.
std::optional<uint32_t> opaqueColourOf(const std::vector<uint32_t>& pixels) {
  if (pixels.empty() || (pixels[0] >> 24) != 0xFF) return std::nullopt;
  const uint32_t first = pixels[0];
  for (uint32_t p : pixels)
    if (p != first) return std::nullopt;
  return first;
}

}  // namespace

StageRenderer::StageRenderer(SDL_Renderer* renderer)
    : StageRenderer(renderer, softwareRenderer(renderer) && softwareTrianglesFallShort()) {}

StageRenderer::StageRenderer(SDL_Renderer* renderer, bool padTextures)
    : renderer_(renderer),
      padTextures_(padTextures),
      software_(softwareRenderer(renderer)),
      clock_(counterNanos) {}

StageRenderer::~StageRenderer() {
  if (flat_) SDL_DestroyTexture(flat_);
  for (auto& [key, entry] : bitmaps_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : shapes_)
    for (auto& segment : entry.segments) SDL_DestroyTexture(segment.texture);
}

size_t StageRenderer::bitmapTextureCount() const {
  size_t n = 0;
  for (const auto& [key, entry] : bitmaps_) n += entry.texture ? 1 : 0;
  return n;
}

size_t StageRenderer::shapeTextureCount() const {
  size_t n = 0;
  for (const auto& [key, entry] : shapes_)
    for (const auto& segment : entry.segments) n += segment.texture ? 1 : 0;
  return n;
}

void StageRenderer::render(const display::Stage& stage) {
  stats_ = Stats{};
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(renderer_, (stage.color >> 16) & 0xFF, (stage.color >> 8) & 0xFF, stage.color & 0xFF,
                         0xFF);
  {
    SubmitClock clock(clock_, stats_.submitNanos);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  for (const auto& child : stage.children()) renderObject(*child, stage.localMatrix(), stage.alpha);
  submitTiles();
  // After the last submission: collecting may destroy a texture of the run.
  collect();
}

void StageRenderer::renderObject(const display::DisplayObject& object, const geom::Matrix& parent,
                                 double parentAlpha) {
  if (!object.visible) return;
  geom::Matrix m = object.localMatrix();
  m.concat(parent);
  double alpha = parentAlpha * object.alpha;
  if (const auto* bitmap = dynamic_cast<const display::Bitmap*>(&object)) {
    drawBitmap(*bitmap, m, alpha);
    return;
  }
  // A mask narrows the clip to its box for this object and its children.
  bool clipped = false;
  SDL_Rect previous{};
  if (object.mask) {
    clipped = true;
    bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    if (hadClip) SDL_RenderGetClipRect(renderer_, &previous);
    SDL_Rect clip{0, 0, 0, 0};
    if (auto box = display::stageBounds(*object.mask)) {
      double x0 = std::floor(box->x), y0 = std::floor(box->y);
      double x1 = std::ceil(box->right()), y1 = std::ceil(box->bottom());
      if (hadClip) {
        x0 = std::max(x0, static_cast<double>(previous.x));
        y0 = std::max(y0, static_cast<double>(previous.y));
        x1 = std::min(x1, static_cast<double>(previous.x + previous.w));
        y1 = std::min(y1, static_cast<double>(previous.y + previous.h));
      }
      constexpr double kLimit = 1 << 24;
      if (x1 > x0 && y1 > y0 && x0 > -kLimit && y0 > -kLimit && x1 < kLimit && y1 < kLimit)
        clip = SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
    }
    if (clip.w <= 0 || clip.h <= 0) {
      // Nothing of the object is inside its mask.
      return;
    }
    submitTiles();
    SDL_RenderFlush(renderer_);
    SDL_RenderSetClipRect(renderer_, &clip);
    if (!hadClip) previous = SDL_Rect{0, 0, 0, 0};
  }
  if (const auto* field = dynamic_cast<const text::TextField*>(&object)) drawText(*field, m, alpha);
  if (const auto* sprite = dynamic_cast<const display::Sprite*>(&object))
    drawGraphics(sprite->graphics, m, alpha);
  if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
    // Drawing runs no user code, but hold each child while it is drawn anyway.
    for (size_t i = 0; i < container->children().size(); ++i) {
      std::shared_ptr<display::DisplayObject> child = container->children()[i];
      if (child == object.mask) continue;
      renderObject(*child, m, alpha);
    }
  }
  if (clipped) {
    submitTiles();
    SDL_RenderFlush(renderer_);
    SDL_RenderSetClipRect(renderer_, previous.w > 0 ? &previous : nullptr);
  }
}

void StageRenderer::drawText(const text::TextField& field, const geom::Matrix& m, double alpha) {
  TextTexture& entry = texts_[&field];
  auto known = entry.source.lock();
  auto self = field.weak_from_this().lock();
  if (!entry.pixels || known != self || entry.version != field.version()) {
    int32_t w = 0, h = 0;
    std::vector<uint32_t> pixels = field.rasterize(w, h);
    entry.source = self;
    entry.version = field.version();
    entry.pixels = std::make_shared<display::BitmapData>(w, h, true, 0);
    for (int32_t y = 0; y < h && w > 0; ++y)
      for (int32_t x = 0; x < w; ++x)
        entry.pixels->setPixel32(
            x, y, pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]);
  }
  SDL_Texture* texture = textureOf(entry.pixels);
  if (!texture) return;
  submitTiles();
  setScaleMode(texture, false);
  drawQuad(texture, 0, 0, entry.pixels->width(), entry.pixels->height(), m, alpha);
}

void StageRenderer::collect() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (it->second.source.expired())
      it = texts_.erase(it);
    else
      ++it;
  }
  for (auto it = bitmaps_.begin(); it != bitmaps_.end();) {
    auto source = it->second.source.lock();
    if (!source || source->width() == 0 || source->height() == 0) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = bitmaps_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    if (it->second.source.expired()) {
      for (auto& segment : it->second.segments) SDL_DestroyTexture(segment.texture);
      it = shapes_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* StageRenderer::textureOf(const std::shared_ptr<display::BitmapData>& bitmap) {
  if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return nullptr;
  const int pad = padTextures_ ? 1 : 0;
  BitmapTexture& entry = bitmaps_[bitmap.get()];
  auto known = entry.source.lock();
  if (entry.refused && known == bitmap && entry.version == bitmap->version()) return nullptr;
  entry.refused = false;
  if (entry.texture && (known != bitmap || entry.version != bitmap->version())) {
    // Another bitmap at a reused address, or new pixels, maybe a new size.
    int w = 0, h = 0;
    SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
    if (known != bitmap || w != bitmap->width() + pad || h != bitmap->height() + pad) {
      // Tiles waiting for their call may use it.
      submitTiles();
      SDL_DestroyTexture(entry.texture);
      entry.texture = nullptr;
    }
  }
  if (!entry.texture) {
    entry.texture = createTexture(bitmap->width() + pad, bitmap->height() + pad);
    if (!entry.texture) {
      // Asking again every frame would fail again every frame: wait for new pixels.
      rt::trace("plinth/sdl/StageRenderer.cpp", __LINE__,
                "StageRenderer: the renderer gives no " + std::to_string(bitmap->width()) + " x " +
                    std::to_string(bitmap->height()) + " texture (" + SDL_GetError() +
                    "); the bitmap is not drawn until it changes");
      entry.source = bitmap;
      entry.version = bitmap->version();
      entry.refused = true;
      return nullptr;
    }
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    entry.version = bitmap->version() - 1;  // forces the upload below
  }
  entry.source = bitmap;
  if (entry.version != bitmap->version()) {
    upload(entry.texture, *bitmap);
    entry.version = bitmap->version();
    // Only the tile-by-tile copies use the colour: other pictures are not read for it.
    entry.opaqueColour = std::nullopt;
    if (copiesTiles(*bitmap)) {
      entry.opaqueColour = opaqueColourOf(bitmap->pixels());
      ++stats_.colourScans;
    }
  }
  return entry.texture;
}

void StageRenderer::upload(SDL_Texture* texture, const display::BitmapData& bitmap) {
  submitTiles();
  const int w = bitmap.width(), h = bitmap.height();
  if (!padTextures_) {
    SDL_UpdateTexture(texture, nullptr, bitmap.pixels().data(), w * 4);
    return;
  }
  // The extra column and row repeat the last ones.
  const size_t pw = static_cast<size_t>(w) + 1;
  padded_.resize(pw * (static_cast<size_t>(h) + 1));
  const uint32_t* from = bitmap.pixels().data();
  for (size_t y = 0; y <= static_cast<size_t>(h); ++y) {
    const uint32_t* row = from + std::min(y, static_cast<size_t>(h) - 1) * static_cast<size_t>(w);
    std::copy(row, row + w, padded_.begin() + static_cast<std::ptrdiff_t>(y * pw));
    padded_[y * pw + static_cast<size_t>(w)] = row[w - 1];
  }
  SDL_UpdateTexture(texture, nullptr, padded_.data(), static_cast<int>(pw * 4));
}

SDL_Texture* StageRenderer::createTexture(int width, int height) {
  return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
}

void StageRenderer::setScaleMode(SDL_Texture* texture, bool smooth) {
  SDL_ScaleMode wanted = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current;
  if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == wanted) return;
  // Queued draws read the texture's mode when they run: let them run first.
  {
    SubmitClock clock(clock_, stats_.submitNanos);
    SDL_RenderFlush(renderer_);
  }
  SDL_SetTextureScaleMode(texture, wanted);
}

void StageRenderer::drawQuad(SDL_Texture* texture, double x, double y, double w, double h,
                             const geom::Matrix& m, double alpha) {
  submitTiles();
  SDL_Color color{255, 255, 255, toByte(alpha)};
  if (color.a == 0) return;
  SubmitClock clock(clock_, stats_.submitNanos);
  ++stats_.submissions;
  if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
    // Unrotated quads take the copy path, which samples texels exactly; the
    // software renderer's triangles stretch a texture by about one texel.
    SDL_FRect dst{static_cast<float>(m.transformX(x, y)), static_cast<float>(m.transformY(x, y)),
                  static_cast<float>(w * m.a), static_cast<float>(h * m.d)};
    // The whole picture, without the padding of a padded texture.
    SDL_Rect src{0, 0, static_cast<int>(w), static_cast<int>(h)};
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    SDL_SetTextureAlphaMod(texture, 255);
    return;
  }
  const SDL_Vertex corners[4] = {vertex(m, x, y, color, 0, 0), vertex(m, x + w, y, color, 1, 0),
                                 vertex(m, x, y + h, color, 0, 1), vertex(m, x + w, y + h, color, 1, 1)};
  if (drawable(corners)) SDL_RenderGeometry(renderer_, texture, corners, 4, kQuadIndices, 6);
}

void StageRenderer::drawBitmap(const display::Bitmap& bitmap, const geom::Matrix& m, double alpha) {
  SDL_Texture* texture = textureOf(bitmap.bitmapData);
  if (!texture) return;
  submitTiles();
  geom::Matrix placed = m;
  bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
  if (bitmap.pixelSnapping == display::PixelSnapping::ALWAYS ||
      (bitmap.pixelSnapping == display::PixelSnapping::AUTO && plain)) {
    placed.tx = std::floor(m.tx + 0.5);
    placed.ty = std::floor(m.ty + 0.5);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  setScaleMode(texture, bitmap.smoothing);
  drawQuad(texture, 0, 0, bitmap.bitmapData->width(), bitmap.bitmapData->height(), placed, alpha);
}

void StageRenderer::drawGraphics(const std::shared_ptr<display::Graphics>& graphics, const geom::Matrix& m,
                                 double alpha) {
  if (!graphics || graphics->commands().empty()) return;
  GraphicsTextures& cache = shapes_[graphics.get()];
  if (cache.source.lock() != graphics || cache.version != graphics->version() || cache.segments.empty()) {
    for (auto& segment : cache.segments) SDL_DestroyTexture(segment.texture);
    cache.segments.clear();
    cache.source = graphics;
    cache.version = graphics->version();
    buildSegments(*graphics, cache);
  }
  // Vector runs and tile batches interleave in command order.
  const auto& commands = graphics->commands();
  size_t segment = 0;
  bool inRun = false;
  for (const auto& command : commands) {
    if (const auto* batch = std::get_if<display::Graphics::DrawTiles>(&command)) {
      if (inRun) ++segment, inRun = false;
      drawTiles(*batch, m, alpha);
      continue;
    }
    if (!inRun) {
      inRun = true;
      if (segment < cache.segments.size()) {
        const ShapeTexture& s = cache.segments[segment];
        if (s.texture) {
          submitTiles();
          bool plain = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1;
          setScaleMode(s.texture, !plain);
          drawQuad(s.texture, s.x, s.y, s.width, s.height, m, alpha);
        }
      }
    }
  }
}

void StageRenderer::buildSegments(const display::Graphics& graphics, GraphicsTextures& cache) {
  const auto& commands = graphics.commands();
  size_t i = 0;
  while (i < commands.size()) {
    if (std::holds_alternative<display::Graphics::DrawTiles>(commands[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < commands.size() && !std::holds_alternative<display::Graphics::DrawTiles>(commands[end]))
      ++end;
    platform::ShapeRaster raster = platform::current().painter->rasteriseShapes(commands, i, end);
    ShapeTexture segment;
    if (raster.width > 0 && raster.height > 0) {
      segment.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          raster.width, raster.height);
      if (segment.texture) {
        SDL_SetTextureBlendMode(segment.texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(segment.texture, nullptr, raster.pixels.data(), raster.width * 4);
      }
      segment.x = raster.x;
      segment.y = raster.y;
      segment.width = raster.width;
      segment.height = raster.height;
    }
    cache.segments.push_back(segment);
    i = end;
  }
}

void StageRenderer::drawTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m,
                              double alpha) {
  if (!batch.sheet || batch.data.empty()) return;
  SDL_Texture* texture = textureOf(batch.sheet->bitmap());
  if (!texture) return;
  if (copiesTiles(*batch.sheet->bitmap())) {
    submitTiles();
    copyTiles(batch, m, alpha, texture);
    return;
  }
  const TileRun run{texture, blendOf(batch.flags), batch.smooth};
  if (!(run == run_)) {
    submitTiles();
    run_ = run;
  }
  appendTiles(batch, m, alpha);
}

void StageRenderer::appendTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m,
                                double alpha) {
  using display::Tilesheet;
  const display::Tilesheet& sheet = *batch.sheet;
  const double texW = sheet.bitmap()->width(), texH = sheet.bitmap()->height();
  const std::vector<Tilesheet::Tile>& tiles = sheet.tiles();
  const double tileCount = static_cast<double>(tiles.size());
  const int32_t flags = batch.flags;
  const bool matrix = flags & Tilesheet::TILE_TRANS_2x2;
  const bool scaled = !matrix && (flags & Tilesheet::TILE_SCALE);
  const bool turned = !matrix && (flags & Tilesheet::TILE_ROTATION);
  const bool tinted = flags & Tilesheet::TILE_RGB;
  const bool faded = flags & Tilesheet::TILE_ALPHA;
  const size_t size = static_cast<size_t>(Tilesheet::recordSize(flags));
  const size_t records = batch.data.size() / size;
  if (vertices_.size() < vertexCount_ + 4 * records) vertices_.resize(vertexCount_ + 4 * records);
  SDL_Vertex* out = vertices_.data() + vertexCount_;

  // What a tile index gives, kept while the records repeat it (a sprite batch
  // draws one tile over and over): the part of its rectangle on the texture,
  // from (u0, v0) by (du, dv) in tile space, and its texture coordinates.
  double lastTile = -1;
  bool onTexture = false;
  double u0 = 0, v0 = 0, du = 0, dv = 0;
  float s0 = 0, s1 = 0, t0 = 0, t1 = 0;

  for (const double *r = batch.data.data(), *end = r + records * size; r != end; r += size) {
    if (!(r[2] >= 0 && r[2] < tileCount)) continue;
    if (r[2] != lastTile) {
      lastTile = r[2];
      const Tilesheet::Tile& tile = tiles[static_cast<size_t>(r[2])];
      const geom::Rectangle& rect = tile.rect;
      const double left = std::max(rect.x, 0.0), top = std::max(rect.y, 0.0);
      const double right = std::min(rect.x + rect.width, texW), bottom = std::min(rect.y + rect.height, texH);
      onTexture = right > left && bottom > top;
      u0 = left - rect.x - tile.center.x, v0 = top - rect.y - tile.center.y;
      du = right - left, dv = bottom - top;
      s0 = static_cast<float>(left / texW), s1 = static_cast<float>(right / texW);
      t0 = static_cast<float>(top / texH), t1 = static_cast<float>(bottom / texH);
    }
    // Only the part of the rectangle on the texture is drawn, where it would lie.
    if (!onTexture) continue;
    size_t k = 3;
    double a = 1, b = 0, c = 0, d = 1;
    if (matrix) {
      a = r[3], b = r[4], c = r[5], d = r[6];
      k = 7;
    } else if (scaled || turned) {
      double scale = scaled ? r[k++] : 1;
      double turn = turned ? r[k++] : 0;
      a = std::cos(turn) * scale, b = std::sin(turn) * scale, c = -b, d = a;
    }
    double red = 1, green = 1, blue = 1, opacity = 1;
    if (tinted) red = r[k], green = r[k + 1], blue = r[k + 2], k += 3;
    if (faded) opacity = r[k];
    const SDL_Color color{toByte(red), toByte(green), toByte(blue), toByte(opacity * alpha)};
    if (color.a == 0) continue;
    // The tile's transform followed by the object's: the corners come straight from it.
    const double ta = a * m.a + b * m.c, tb = a * m.b + b * m.d;
    const double tc = c * m.a + d * m.c, td = c * m.b + d * m.d;
    const double tx = r[0] * m.a + r[1] * m.c + m.tx, ty = r[0] * m.b + r[1] * m.d + m.ty;
    const double x0 = tx + ta * u0 + tc * v0, y0 = ty + tb * u0 + td * v0;
    const double x1 = x0 + ta * du, y1 = y0 + tb * du;
    const double x2 = x0 + tc * dv, y2 = y0 + td * dv;
    const double x3 = x1 + tc * dv, y3 = y1 + td * dv;
    if (!drawable({x0, y0, x1, y1, x2, y2, x3, y3})) continue;
    out[0] = SDL_Vertex{{static_cast<float>(x0), static_cast<float>(y0)}, color, {s0, t0}};
    out[1] = SDL_Vertex{{static_cast<float>(x1), static_cast<float>(y1)}, color, {s1, t0}};
    out[2] = SDL_Vertex{{static_cast<float>(x2), static_cast<float>(y2)}, color, {s0, t1}};
    out[3] = SDL_Vertex{{static_cast<float>(x3), static_cast<float>(y3)}, color, {s1, t1}};
    out += 4;
  }
  vertexCount_ = static_cast<size_t>(out - vertices_.data());
}

void StageRenderer::copyTiles(const display::Graphics::DrawTiles& batch, const geom::Matrix& m, double alpha,
                              SDL_Texture* texture) {
  const double texW = batch.sheet->bitmap()->width(), texH = batch.sheet->bitmap()->height();
  const int32_t flags = batch.flags;
  const size_t size = static_cast<size_t>(display::Tilesheet::recordSize(flags));
  if (SDL_SetTextureBlendMode(texture, blendOf(flags)) != 0)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  std::optional<uint32_t> opaqueColour;
  SDL_BlendMode blend = SDL_BLENDMODE_INVALID;
  if (SDL_GetTextureBlendMode(texture, &blend) == 0 && blend == SDL_BLENDMODE_BLEND)
    opaqueColour = bitmaps_[batch.sheet->bitmap().get()].opaqueColour;
  setScaleMode(texture, batch.smooth);
  for (size_t at = 0; at + size <= batch.data.size(); at += size) {
    const double* r = batch.data.data() + at;
    if (!(r[2] >= 0 && r[2] < static_cast<double>(batch.sheet->tiles().size()))) continue;
    const display::Tilesheet::Tile& tile = batch.sheet->tiles()[static_cast<size_t>(r[2])];
    size_t k = 3;
    double a = 1, b = 0, c = 0, d = 1;
    if (flags & display::Tilesheet::TILE_TRANS_2x2) {
      a = r[k], b = r[k + 1], c = r[k + 2], d = r[k + 3];
      k += 4;
    } else {
      double scale = (flags & display::Tilesheet::TILE_SCALE) ? r[k++] : 1;
      double turn = (flags & display::Tilesheet::TILE_ROTATION) ? r[k++] : 0;
      a = std::cos(turn) * scale, b = std::sin(turn) * scale, c = -b, d = a;
    }
    double red = 1, green = 1, blue = 1, opacity = 1;
    if (flags & display::Tilesheet::TILE_RGB) red = r[k], green = r[k + 1], blue = r[k + 2], k += 3;
    if (flags & display::Tilesheet::TILE_ALPHA) opacity = r[k];
    SDL_Color color{toByte(red), toByte(green), toByte(blue), toByte(opacity * alpha)};
    if (color.a == 0) continue;
    const geom::Rectangle& rect = tile.rect;
    double left = std::max(rect.x, 0.0), top = std::max(rect.y, 0.0);
    double right = std::min(rect.x + rect.width, texW), bottom = std::min(rect.y + rect.height, texH);
    if (!(right > left && bottom > top)) continue;
    double u0 = left - rect.x - tile.center.x, v0 = top - rect.y - tile.center.y;
    double u1 = right - rect.x - tile.center.x, v1 = bottom - rect.y - tile.center.y;
    geom::Matrix t(a, b, c, d, r[0], r[1]);
    t.concat(m);
    SubmitClock clock(clock_, stats_.submitNanos);
    ++stats_.submissions;
    if (copyTile(texture, t, color,
                 SDL_Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                          static_cast<int>(bottom - top)},
                 u0, v0, opaqueColour))
      continue;
    auto fu = [&](double x) { return static_cast<float>(x / texW); };
    auto fv = [&](double y) { return static_cast<float>(y / texH); };
    const SDL_Vertex corners[4] = {
        vertex(t, u0, v0, color, fu(left), fv(top)), vertex(t, u1, v0, color, fu(right), fv(top)),
        vertex(t, u0, v1, color, fu(left), fv(bottom)), vertex(t, u1, v1, color, fu(right), fv(bottom))};
    if (drawable(corners)) SDL_RenderGeometry(renderer_, texture, corners, 4, kQuadIndices, 6);
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

// A tile whose transform is a rotation with positive scales (no shear, no
// mirror) is copied: the copy samples texels exactly.
bool StageRenderer::copyTile(SDL_Texture* texture, const geom::Matrix& t, SDL_Color color,
                             const SDL_Rect& src, double u0, double v0,
                             std::optional<uint32_t> opaqueColour) {
  double sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
  double det = t.a * t.d - t.b * t.c;
  if (!(sx > 0 && sy > 0 && det > 0)) return false;
  if (std::fabs(t.a * t.c + t.b * t.d) > 1e-9 * sx * sy) return false;
  float x = static_cast<float>(t.transformX(u0, v0)), y = static_cast<float>(t.transformY(u0, v0));
  SDL_FRect dst{x, y, static_cast<float>(src.w * sx), static_cast<float>(src.h * sy)};
  constexpr float kLimit = 1e6f;
  if (!(std::fabs(dst.x) <= kLimit && std::fabs(dst.y) <= kLimit && dst.w <= kLimit && dst.h <= kLimit))
    return true;
  double angle = std::atan2(t.b, t.a) * 180.0 / M_PI;  // clockwise on screen, as SDL turns
  if (angle != 0 && outsideTarget(t, u0, v0, u0 + src.w, v0 + src.h)) return true;
  if (opaqueColour && angle == 0) {
    fillTile(dst, color, *opaqueColour);
    return true;
  }
  if (opaqueColour && color.a == 255 && turnFlatTile(texture, dst, angle, color, *opaqueColour)) return true;
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  if (angle == 0) {
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  } else {
    SDL_FPoint pivot{0, 0};
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, &pivot, SDL_FLIP_NONE);
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

// A turned copy works through its whole turned box wherever it lies (an
// unturned one is dropped by SDL when it misses the target). The box of the
// four corners, widened by a few pixels for SDL's whole-pixel rounding of the
// copy's place and size, tells a quad that cannot touch the target.
bool StageRenderer::outsideTarget(const geom::Matrix& t, double u0, double v0, double u1, double v1) const {
  constexpr double kSlack = 4;
  SDL_Rect target{};
  SDL_RenderGetViewport(renderer_, &target);
  double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
  for (auto [u, v] : {std::pair{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}) {
    const double x = t.transformX(u, v), y = t.transformY(u, v);
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  return right < -kSlack || bottom < -kSlack || left > target.w + kSlack || top > target.h + kSlack;
}

// A flat-coloured picture (a background, a band, a bar) costs a whole blend
// of every pixel when copied; the same pixels come from a fill. The copy
// covers the destination rectangle as truncated to whole pixels (none when a
// side truncates to 0) with the texel modulated by the tint, then blended
// with its alpha: what an opaque fill, or a blended one of that colour, gives.
void StageRenderer::fillTile(const SDL_FRect& dst, SDL_Color color, uint32_t texel) {
  if (static_cast<int>(dst.w) <= 0 || static_cast<int>(dst.h) <= 0) return;
  const uint32_t tinted = tint(texel, color);
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
  SDL_GetRenderDrawBlendMode(renderer_, &blend);
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, (tinted >> 16) & 0xFF, (tinted >> 8) & 0xFF, tinted & 0xFF, color.a);
  SDL_RenderFillRectF(renderer_, &dst);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  SDL_SetRenderDrawBlendMode(renderer_, blend);
}

// A turned copy blends every pixel of the turned box with the tint, its
// largest cost. An opaque tint can be put in the texel instead: a copy of one
// texel of the tinted colour, stretched and turned the same way, covers the
// same pixels with the same colour (its alpha is all or nothing once turned
// without smoothing), and is blended without a tint. Smoothed turns blend
// their edges: they keep the plain copy.
bool StageRenderer::turnFlatTile(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_Color color,
                                 uint32_t texel) {
  if (!software_) return false;
  SDL_ScaleMode mode;
  if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeNearest) return false;
  const uint32_t tinted = tint(texel, color);
  if (!flat_) {
    flat_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!flat_) return false;
    SDL_SetTextureBlendMode(flat_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(flat_, SDL_ScaleModeNearest);
    flatColour_ = ~tinted;
  }
  if (flatColour_ != tinted) {
    SDL_UpdateTexture(flat_, nullptr, &tinted, 4);
    flatColour_ = tinted;
  }
  SDL_FPoint pivot{0, 0};
  SDL_RenderCopyExF(renderer_, flat_, nullptr, &dst, angle, &pivot, SDL_FLIP_NONE);
  return true;
}

bool StageRenderer::copiesTiles(const display::BitmapData& picture) const {
  return software_ &&
         (picture.width() > kSoftwareTrianglesMaxTexture || picture.height() > kSoftwareTrianglesMaxTexture);
}

void StageRenderer::submitTiles() {
  if (vertexCount_ == 0) return;
  SDL_Texture* texture = run_.texture;
  const size_t quads = vertexCount_ / 4;
  for (size_t q = quadIndices_.size() / 6; q < quads; ++q)
    for (int i : kQuadIndices) quadIndices_.push_back(static_cast<int>(4 * q) + i);
  if (SDL_SetTextureBlendMode(texture, run_.blend) != 0)
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  setScaleMode(texture, run_.smooth);
  {
    SubmitClock clock(clock_, stats_.submitNanos);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertexCount_),
                       quadIndices_.data(), static_cast<int>(6 * quads));
  }
  ++stats_.submissions;
  stats_.tiles += static_cast<uint32_t>(quads);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  vertexCount_ = 0;
  run_ = TileRun{};
}

}  // namespace plinth::sdl
