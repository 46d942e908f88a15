// Many pieces in one call: a batch of images must leave what drawing them
// one by one leaves, and masks through a palette what drawing the images
// the palette makes of them leaves, for both instruction sets, random
// pieces, keys in runs, modes and regions.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/graphics/state/DrawState.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/SoftDraw.h"
#include "runtime/softrender/SoftDrawIsa.h"
#include "tests/runtime/softrender/DifferentialCases.h"

namespace {

// Every screen has this size. Draw regions stay inside it, while piece positions may reach past
// its edges.
constexpr int kWidth = 96;
constexpr int kHeight = 40;

// Each test runs once for each instruction set in the instantiation at the end.
class BatchedDrawTest : public SoftDrawIsaTest {};

// Compares the whole store, pitch times height, so a write outside the rows' used width also shows
// up as a difference.
std::string Bytes(const MemImg& image) {
  return std::string(reinterpret_cast<const char*>(image.store->pixels),
                     static_cast<size_t>(image.store->pitch) * image.store->height);
}

// A draw state of the kinds the map and the text draw under, and others.
void PickState(std::mt19937& rng) {
  // Each pair is a blend mode and its parameter.
  static const int kModes[][2] = {{0, 0}, {1, 255}, {1, 96}, {2, 255}, {3, 128}, {4, 0}, {10, 77}, {11, 200}};
  const auto& m = kModes[Pick(rng, 0, 7)];
  // The state is reset so that nothing from the previous seed is left in it.
  gDrawState = DrawState{};
  gDrawState.blendMode = m[0];
  gDrawState.blendParameter = m[1];
  gDrawState.blendGraphic = -1;
  gDrawState.brightness = Pick(rng, 0, 2) == 0 ? 0x80C0FFu : 0xFFFFFFu;
  const int left = Pick(rng, 0, 20);
  const int top = Pick(rng, 0, 10);
  // One time in three the region is the full screen. Otherwise its right and bottom are at least
  // its left and top, so the region may be empty.
  gDrawState.drawRegion =
      Pick(rng, 0, 2) == 0 ? IntRect{0, 0, kWidth, kHeight} : IntRect{left, top, Pick(rng, left, kWidth), Pick(rng, top, kHeight)};
}

// Two screens of the same noise.
void TwinScreens(std::mt19937& rng, MemImg* a, MemImg* b) {
  ASSERT_EQ(CreateMemImg(a, kWidth, kHeight, -1, 0, MemImgXrgb8888, 0, 0, nullptr), 0);
  FillRandom(a, rng);
  ASSERT_EQ(CreateMemImg(b, kWidth, kHeight, -1, 0, MemImgXrgb8888, 0, 0, nullptr), 0);
  // The second screen gets the first one's bytes, so both start equal.
  std::memcpy(b->store->pixels, a->store->pixels, static_cast<size_t>(a->store->pitch) * kHeight);
}

// Pixels in runs of eight: all the key, none of it, or a mix.
void FillInRuns(MemImg* image, std::mt19937& rng, uint32_t key) {
  // Each run of eight pixels is filled by kind: 0 makes the whole run the key, 1 leaves the noise,
  // and 2 flips a coin per pixel. The last run is cut at the width.
  FillRandom(image, rng);
  for (int y = 0; y < image->height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image->pixels + static_cast<size_t>(y) * image->store->pitch);
    for (int x = 0; x < image->width; x += 8) {
      const int kind = Pick(rng, 0, 2);
      for (int k = x; k < x + 8 && k < image->width; ++k) {
        if (kind == 0 || (kind == 2 && Pick(rng, 0, 1) == 0)) row[k] = key;
      }
    }
  }
}

TEST_P(BatchedDrawTest, ABatchLeavesWhatDrawingItsPiecesOneByOneLeaves) {
  // The seeds are fixed, so the seed printed with a failure reproduces it.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    PickState(rng);
    MemImg batch{};
    MemImg single{};
    TwinScreens(rng, &batch, &single);
    // Two sheets (one with alpha) cut into pieces, and pieces of the
    // destination itself, which read what earlier pieces wrote.
    const uint32_t key = static_cast<uint32_t>(rng());
    MemImg sheets[2] = {};
    ASSERT_EQ(CreateMemImg(&sheets[0], 64, 32, -1, key, MemImgXrgb8888, 0, 0, nullptr), 0);
    ASSERT_EQ(CreateMemImg(&sheets[1], 48, 24, -1, key, MemImgXrgb8888, 0, 1, nullptr), 0);
    for (MemImg& sheet : sheets) FillInRuns(&sheet, rng, key);
    // `from` 5, one pick in six, takes a piece from the screen itself. Each side reads from its
    // own screen, so it sees what its earlier pieces wrote.
    const int count = Pick(rng, 1, 40);
    std::vector<MemImg> views(static_cast<size_t>(count) * 2);
    std::vector<SoftDrawPiece> onBatch;
    std::vector<SoftDrawPiece> onSingle;
    for (int i = 0; i < count; ++i) {
      const int from = Pick(rng, 0, 5);
      const int w = Pick(rng, 1, 32);
      const int h = Pick(rng, 1, 24);
      const int x = Pick(rng, -8, kWidth);
      const int y = Pick(rng, -8, kHeight);
      MemImg* a = &views[static_cast<size_t>(i) * 2];
      MemImg* b = a + 1;
      const MemImg& whole = from == 5 ? batch : sheets[from % 2];
      const int sx = Pick(rng, 0, whole.width - 1);
      const int sy = Pick(rng, 0, whole.height - 1);
      // The piece is cut to fit its sheet: a 64-wide sheet with `sx` 50 and `w` 32 gives `vw` 14.
      const int vw = std::min(w, whole.width - sx);
      const int vh = std::min(h, whole.height - sy);
      MakeMemImgView(a, &whole, sx, sy, vw, vh);
      MakeMemImgView(b, from == 5 ? &single : &whole, sx, sy, vw, vh);
      onBatch.push_back({a, x, y});
      onSingle.push_back({b, x, y});
    }
    // Pieces are drawn without transparency one time in four.
    const int transparent = Pick(rng, 0, 3) == 0 ? 0 : 1;
    SoftDrawImages(&batch, onBatch.data(), count, transparent);
    // The reference draws the same pieces in the same order, one call each.
    for (const SoftDrawPiece& p : onSingle) SoftDrawImage(&single, p.source, p.x, p.y, transparent, nullptr);
    ASSERT_EQ(Bytes(batch), Bytes(single)) << "seed " << seed;
    // The views are released before the sheets and screens they point into.
    for (MemImg& view : views) ReleaseMemImg(&view);
    for (MemImg& sheet : sheets) ReleaseMemImg(&sheet);
    ReleaseMemImg(&batch);
    ReleaseMemImg(&single);
  }
}

TEST_P(BatchedDrawTest, MasksThroughAPaletteLeaveWhatTheImageItMakesLeaves) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    PickState(rng);
    // Grey text's palette (whole sixteenths of alpha over 16 entries), an
    // edged one (any alpha, some opaque), and noise.
    uint32_t palette[256] = {};
    const int form = Pick(rng, 0, 2);
    const uint32_t colour = static_cast<uint32_t>(rng()) & 0xFFFFFF;
    for (int v = 1; v < 256; ++v) {
      // Form 0 gives entries 1 to 15 the colour with alpha v * 16, so from 16 up to 240, and all
      // other entries 0. Form 1 makes every seventh entry opaque. Only form 2 fills entry 0 as
      // well.
      if (form == 0) palette[v] = v < 16 ? colour | static_cast<uint32_t>(v * 16) << 24 : 0;
      if (form == 1) palette[v] = (static_cast<uint32_t>(rng()) & 0xFFFFFF) | (v % 7 == 0 ? 0xFFu : rng() & 0xFF) << 24;
      if (form == 2) palette[v] = static_cast<uint32_t>(rng());
    }
    if (form == 2) palette[0] = static_cast<uint32_t>(rng());
    const int pitch = 40;
    std::vector<uint8_t> masks(static_cast<size_t>(pitch) * 40);
    for (uint8_t& m : masks) {
      const int roll = Pick(rng, 0, 3);
      // One mask byte in four is 0. Form 0 keeps the others in 0..15, inside the entries its
      // palette fills.
      m = roll == 0 ? 0 : static_cast<uint8_t>(form == 0 ? Pick(rng, 0, 15) : Pick(rng, 0, 255));
    }
    MemImg masked{};
    MemImg drawn{};
    TwinScreens(rng, &masked, &drawn);
    const int count = Pick(rng, 1, 6);
    std::vector<SoftMaskPiece> pieces;
    for (int i = 0; i < count; ++i) {
      const int mx = Pick(rng, 0, pitch - 1);
      const int my = Pick(rng, 0, 39);
      // Every piece stays inside the 40 by 40 mask: `mx` 39 allows only `w` 1.
      const int w = Pick(rng, 1, pitch - mx);
      const int h = Pick(rng, 1, 40 - my);
      pieces.push_back({masks.data() + my * pitch + mx, Pick(rng, -10, kWidth), Pick(rng, -10, kHeight), w, h});
    }
    // All pieces share one pitch and one palette.
    SoftDrawMasks(&masked, pieces.data(), count, pitch, palette);
    for (const SoftMaskPiece& p : pieces) {
      MemImg image{};
      // The reference turns each mask byte into its palette entry in an image with alpha, then
      // draws that image with transparency on.
      ASSERT_EQ(CreateMemImg(&image, p.width, p.height, -1, 0, MemImgXrgb8888, 0, 1, nullptr), 0);
      for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.pixels + static_cast<size_t>(y) * image.store->pitch);
        for (int x = 0; x < p.width; ++x) row[x] = palette[p.mask[y * pitch + x]];
      }
      SoftDrawImage(&drawn, &image, p.x, p.y, 1, nullptr);
      ReleaseMemImg(&image);
    }
    ASSERT_EQ(Bytes(masked), Bytes(drawn)) << "seed " << seed << " form " << form << " mode " << gDrawState.blendMode;
    ReleaseMemImg(&masked);
    ReleaseMemImg(&drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, BatchedDrawTest, ::testing::Values(SoftDrawIsa::Sse2, SoftDrawIsa::Avx2));

}  // namespace
