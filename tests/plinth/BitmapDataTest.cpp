/*
 * Checks BitmapData's pixel storage through its public methods: sizes and fill colours at
 * construction, alpha handling on opaque bitmaps, reads and writes out of range, dispose, decoding
 * of image bytes with loadFromBytes, fillRect clipping, and clone. Each test builds its own bitmap
 * and reads it back with getPixel32, width, height and pixels, so no state passes between tests.
 * The two embedded images feed the decoding tests, which compare against the colours noted beside
 * them. The version counter is only checked for a change, never for a particular value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "plinth/display/BitmapData.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/utils/ByteArray.hpp"
#include "rt/Error.hpp"

using plinth::display::BitmapData;
using plinth::utils::ByteArray;

namespace {
// 2 × 2 RGBA: red, half-transparent green / blue, fully transparent black.
const std::vector<uint8_t> kRgbaPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x16, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x08, 0x1b, 0x18, 0x80, 0x34, 0x90, 0xcd, 0xc0, 0x00, 0x00, 0x3a, 0xdc, 0x05, 0x7c, 0x7d,
    0x0b, 0x6b, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// 3 × 1 palette with a transparency chunk: transparent, white, red.
const std::vector<uint8_t> kPalettePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0x2c,
    0x3e, 0xe4, 0x86, 0x00, 0x00, 0x00, 0x09, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff,
    0xff, 0xff, 0xff, 0x00, 0x00, 0xcd, 0x5e, 0xb7, 0x9c, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52,
    0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54,
    0x78, 0xda, 0x63, 0x60, 0x60, 0x64, 0x02, 0x00, 0x00, 0x08, 0x00, 0x04, 0x08, 0x1d, 0x63,
    0x0a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}  // namespace

// A buffer exists only when both sides are at least 1; otherwise both width and height read 0, so
// {0, 5} gives 0 × 0 rather than 0 × 5, and {-1, 4} behaves like zero.
TEST(BitmapDataTest, BufferOnlyWhenBothSizesAreAtLeastOne) {
  struct Case {
    int32_t w, h, expectW, expectH;
  };
  for (Case c : {Case{3, 2, 3, 2}, Case{0, 5, 0, 0}, Case{5, 0, 0, 0}, Case{-1, 4, 0, 0}}) {
    BitmapData b(c.w, c.h);
    EXPECT_EQ(b.width(), c.expectW);
    EXPECT_EQ(b.height(), c.expectH);
    // The pixel count must equal width times height, e.g. 3 × 2 gives 6 entries, and every refused
    // size leaves an empty vector.
    EXPECT_EQ(b.pixels().size(), static_cast<size_t>(c.expectW * c.expectH));
  }
}

TEST(BitmapDataTest, FillColourAndOpaqueBitmapsKeepFullAlpha) {
  BitmapData transparent(2, 2, true, 0x11223344);
  EXPECT_EQ(transparent.getPixel32(1, 1), 0x11223344u);
  // An opaque bitmap replaces the fill's alpha byte with 0xFF and keeps the colour bytes, so
  // 0x11223344 reads back as 0xFF223344.
  BitmapData opaque(2, 2, false, 0x11223344);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF223344u);
  // setPixel32 follows the same rule: alpha 0x00 written to an opaque bitmap is stored as 0xFF.
  opaque.setPixel32(0, 0, 0x00ABCDEF);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFFABCDEFu);
}

TEST(BitmapDataTest, PixelsOutsideAreZeroAndIgnored) {
  BitmapData b(2, 2, true, 0);
  // x = 2 equals the width, so it is outside just as x = -1 is; both writes must be dropped rather
  // than landing on a neighbouring row.
  b.setPixel32(2, 0, 0xFFFFFFFF);
  b.setPixel32(-1, 0, 0xFFFFFFFF);
  EXPECT_EQ(b.getPixel32(2, 0), 0u);
  EXPECT_EQ(b.getPixel32(0, -1), 0u);
  // Every stored pixel must still hold the fill of 0, which shows that neither write reached the
  // buffer.
  for (uint32_t p : b.pixels()) EXPECT_EQ(p, 0u);
}

TEST(BitmapDataTest, DisposeLeavesAnEmptyBitmap) {
  BitmapData b(4, 4);
  b.dispose();
  EXPECT_EQ(b.width(), 0);
  EXPECT_EQ(b.height(), 0);
  // After dispose, a read takes the out-of-range path and returns 0.
  EXPECT_EQ(b.getPixel32(0, 0), 0u);
}

TEST(BitmapDataTest, DecodesStraightAlphaAtTheImagesOwnSize) {
  // The starting 10 × 10 opaque bitmap differs from the image in both size and transparency, so
  // the checks below show that decoding replaces both rather than fitting the image into the old
  // buffer.
  BitmapData b(10, 10, false);
  uint32_t before = b.version();
  b.loadFromBytes(ByteArray(kRgbaPng));
  EXPECT_EQ(b.width(), 2);
  EXPECT_EQ(b.height(), 2);
  EXPECT_TRUE(b.transparent());
  EXPECT_NE(b.version(), before);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u);
  // Straight alpha: the half-transparent green keeps its full 0xFF channel next to an alpha of
  // 0x80 instead of being scaled down by it.
  EXPECT_EQ(b.getPixel32(1, 0), 0x8000FF00u);
  EXPECT_EQ(b.getPixel32(0, 1), 0xFF0000FFu);
  // Only the alpha byte is compared; the colour bytes of a fully transparent pixel are not pinned
  // down.
  EXPECT_EQ(b.getPixel32(1, 1) >> 24, 0u);
}

TEST(BitmapDataTest, PaletteTransparencyBecomesAlpha) {
  // Loading into a 0 × 0 bitmap shows that decoding also works when no buffer exists yet.
  BitmapData b(0, 0);
  b.loadFromBytes(ByteArray(kPalettePng));
  // ASSERT ends the test if the width is wrong, so the pixel reads below never run on a bitmap of
  // another size.
  ASSERT_EQ(b.width(), 3);
  EXPECT_TRUE(b.transparent());
  EXPECT_EQ(b.getPixel32(0, 0) >> 24, 0u);
  EXPECT_EQ(b.getPixel32(1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(b.getPixel32(2, 0), 0xFFFF0000u);
}

TEST(BitmapDataTest, UndecodableBytesRaiseAndLeaveTheBitmapAsItWas) {
  BitmapData b(3, 3, true, 0x12345678);
  // Only the first 20 bytes of the valid image are kept, which is too short to decode.
  std::vector<uint8_t> broken(kRgbaPng.begin(), kRgbaPng.begin() + 20);
  // The failure must surface as rt::Error, and the bitmap must keep its 3 × 3 size and its fill,
  // so a failed load may not alter any existing state.
  EXPECT_THROW(b.loadFromBytes(ByteArray(broken)), rt::Error);
  EXPECT_EQ(b.width(), 3);
  EXPECT_EQ(b.getPixel32(2, 2), 0x12345678u);
}

// Each case fills a 4 × 3 bitmap and lists exactly the pixels that should change; every other
// pixel must stay 0.
TEST(BitmapDataTest, FillRectIsClippedAndTruncatedToWholePixels) {
  struct Case {
    plinth::geom::Rectangle rect;
    std::vector<std::pair<int32_t, int32_t>> filled;
  };
  // x, y, width and height are each truncated toward zero on their own, then clipped: {0.9, 0,
  // 1.9, 1} becomes x 0, width 1 and fills only (0, 0), whereas adding the edges first (0.9 + 1.9
  // = 2.8) would also fill (1, 0); {-0.5, 1, 2, 1.5} truncates x to 0, not -1, so both (0, 1) and
  // (1, 1) fill.
  const std::vector<Case> cases = {
      {{1, 1, 2, 2}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
      {{-2, -2, 3, 3}, {{0, 0}}},
      {{3, 2, 10, 10}, {{3, 2}}},
      {{0.9, 0, 1.9, 1}, {{0, 0}}},
      {{-0.5, 1, 2, 1.5}, {{0, 1}, {1, 1}}},
      {{1, 2.9, 2.9, 5}, {{1, 2}, {2, 2}}},
      {{4, 0, 1, 1}, {}},
      {{0, 0, 0, 3}, {}},
      {{2147483000.0, 0, 2147483000.0, 1}, {}},
  };
  // In the last case x + width is about 4.29e9, past the int32 range; since nothing may be filled,
  // that sum must not wrap around into the bitmap.
  for (const Case& c : cases) {
    BitmapData b(4, 3, true, 0);
    b.fillRect(c.rect, 0x80112233);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x) {
        // std::pair{x, y} deduces pair<int32_t, int32_t>, the element type of filled, so find
        // compares like with like.
        bool inside = std::find(c.filled.begin(), c.filled.end(), std::pair{x, y}) != c.filled.end();
        // The message names the rectangle and the pixel, because one loop reports failures for all
        // nine cases.
        EXPECT_EQ(b.getPixel32(x, y), inside ? 0x80112233u : 0u)
            << "rect " << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " at "
            << x << "," << y;
      }
  }
}

TEST(BitmapDataTest, FillRectOnAnOpaqueBitmapKeepsFullAlpha) {
  // 0x00FFFFFF has alpha 0, but on an opaque bitmap the filled pixels read back with alpha forced
  // to 0xFF, giving 0xFFFFFFFF.
  BitmapData b(2, 2, false, 0);
  uint32_t before = b.version();
  b.fillRect({0, 0, 2, 2}, 0x00FFFFFF);
  EXPECT_EQ(b.getPixel32(1, 1), 0xFFFFFFFFu);
  // fillRect must change the version, just as loadFromBytes does.
  EXPECT_NE(b.version(), before);
}

TEST(BitmapDataTest, FillRectOnADisposedBitmapDoesNothing) {
  BitmapData b(2, 2);
  b.dispose();
  // fillRect on a bitmap without a buffer must neither fail nor create pixels again.
  b.fillRect({0, 0, 2, 2}, 0xFF000000);
  EXPECT_TRUE(b.pixels().empty());
}

TEST(BitmapDataTest, CloneCopiesPixelsIndependently) {
  BitmapData b(3, 2, true, 0x11223344);
  b.setPixel32(2, 1, 0xAABBCCDD);
  auto copy = b.clone();
  EXPECT_EQ(copy->width(), 3);
  EXPECT_EQ(copy->height(), 2);
  EXPECT_TRUE(copy->transparent());
  EXPECT_EQ(copy->pixels(), b.pixels());
  // Changing the source after cloning must not reach the copy, so the clone owns a separate
  // buffer.
  b.setPixel32(0, 0, 0);
  EXPECT_EQ(copy->getPixel32(0, 0), 0x11223344u);

  BitmapData opaque(1, 1, false);
  EXPECT_FALSE(opaque.clone()->transparent());
  opaque.dispose();
  // Cloning a disposed bitmap yields an empty bitmap rather than failing.
  EXPECT_EQ(opaque.clone()->width(), 0);
}
