// The mapped draws (triangles, quads, rotated draws): the worked examples of
// their rules, the cross-checks between them, refusals and mended faults.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "runtime/graphics/state/DrawState.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/shapes/MappedDraw.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/SoftDrawIsa.h"

namespace {

using Pixel = std::pair<int, int>;

// A source whose texel (u, v) is 0xFF000000 | v << 12 | u + 1, so a drawn
// pixel names its texel.
uint32_t Texel(int u, int v) { return 0xFF000000u | static_cast<uint32_t>(v) << 12 | static_cast<uint32_t>(u + 1); }

// Runs under whatever instruction set is current. SetUp builds the blend tables and resets the
// state to a plain copy over a 200 by 200 region.
class MappedDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSoftBlendTables();
    State(0, 0);
  }
  void TearDown() override {
    ReleaseMemImg(&destination_);
    ReleaseMemImg(&source_);
  }
  // Sets full brightness; tests that need another value set gDrawState.brightness after calling
  // this.
  static void State(int mode, int parameter, IntRect region = {0, 0, 200, 200}) {
    gDrawState.blendMode = mode;
    gDrawState.blendParameter = parameter;
    gDrawState.brightness = 0xFFFFFF;
    gDrawState.drawRegion = region;
  }
  // Creates a 32-bit destination cleared to 0. Every texel value has top byte 0xFF, so any pixel a
  // draw reaches becomes nonzero and Drawn finds it.
  MemImg* Destination(int width = 200, int height = 200) {
    ReleaseMemImg(&destination_);
    EXPECT_EQ(CreateMemImg(&destination_, width, height, -1, 0, 1, 0, 0, nullptr), 0);
    FillMemImg(&destination_, nullptr, 0);
    return &destination_;
  }
  // Creates a 32-bit source with key 0xFFFFFFFF whose texels carry their own position (Texel).
  MemImg* Source(int width, int height) {
    ReleaseMemImg(&source_);
    EXPECT_EQ(CreateMemImg(&source_, width, height, -1, 0xFFFFFFFF, 1, 0, 0, nullptr), 0);
    for (int v = 0; v < height; ++v)
      for (int u = 0; u < width; ++u) {
        const uint32_t t = Texel(u, v);
        std::memcpy(source_.pixels + static_cast<size_t>(v) * source_.store->pitch + 4 * u, &t, 4);
      }
    return &source_;
  }
  uint32_t At(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, destination_.pixels + static_cast<size_t>(y) * destination_.store->pitch + 4 * x, 4);
    return v;
  }
  // Every changed pixel and what it shows.
  std::map<Pixel, uint32_t> Drawn() const {
    std::map<Pixel, uint32_t> out;
    for (int y = 0; y < destination_.height; ++y)
      for (int x = 0; x < destination_.width; ++x)
        if (At(x, y) != 0) out[{x, y}] = At(x, y);
    return out;
  }
  // The covered columns of each row.
  std::map<int, std::pair<int, int>> Spans() const {
    std::map<int, std::pair<int, int>> out;
    // Drawn is ordered by x and then y. For each row the first pixel met is therefore its leftmost
    // and the last its rightmost; gaps inside a row go unseen.
    for (const auto& [p, v] : Drawn()) {
      auto it = out.find(p.second);
      if (it == out.end())
        out[p.second] = {p.first, p.first};
      else
        it->second.second = p.first;
    }
    return out;
  }
  // Draws the fixture's source onto its destination with keying off and no blend graphic.
  void Triangle(const TexturedVertex (&v)[3]) { SoftDrawTriangle(&destination_, &source_, v, 0, nullptr); }
  void Quad(const QuadCorner (&c)[4]) { SoftDrawQuad(&destination_, &source_, c, 0, nullptr); }

  MemImg destination_{};
  MemImg source_{};
};

TEST_F(MappedDrawTest, TriangleSpansAndTexels) {
  struct Case {
    TexturedVertex v[3];
    std::map<int, std::pair<int, int>> spans;
  };
  // Each vertex maps to the texel at its own position. In the first triangle, row y spans 0..4 - y
  // with the right end included, and the bottom vertex's row 4 is not drawn. The second triangle,
  // with its apex at (2, 0), widens to 1..4 by row 3.
  const Case cases[] = {
      {{{0, 0, 0, 0}, {4, 0, 4, 0}, {0, 4, 0, 4}}, {{0, {0, 4}}, {1, {0, 3}}, {2, {0, 2}}, {3, {0, 1}}}},
      {{{2, 0, 2, 0}, {0, 4, 0, 4}, {4, 4, 4, 4}}, {{0, {2, 2}}, {1, {2, 3}}, {2, {1, 3}}, {3, {1, 4}}}},
  };
  for (const Case& c : cases) {
    Destination();
    Source(64, 64);
    Triangle(c.v);
    EXPECT_EQ(Spans(), c.spans);
    for (const auto& [p, v] : Drawn()) EXPECT_EQ(v, Texel(p.first, p.second));
  }
}

// There are twice as many pixels as texels across and down. Pixel x of row 0 shows texel x / 2,
// and (3, 1) shows texel (1, 0) because 1.5 and 0.5 truncate.
TEST_F(MappedDrawTest, MagnifiedTriangleTakesHalfATexelPerPixel) {
  Destination();
  Source(64, 64);
  Triangle({{0, 0, 0, 0}, {8, 0, 4, 0}, {0, 8, 0, 4}});
  const auto spans = Spans();
  EXPECT_EQ(spans.at(0), std::make_pair(0, 8));
  EXPECT_EQ(spans.at(1), std::make_pair(0, 7));
  EXPECT_EQ(spans.at(7), std::make_pair(0, 1));
  for (int x = 0; x <= 8; ++x) EXPECT_EQ(At(x, 0), Texel(x / 2, 0));
  EXPECT_EQ(At(3, 1), Texel(1, 0));
}

TEST_F(MappedDrawTest, TexelPositionAtTheSourceEdgeIsOutside) {
  Destination();
  Source(4, 4);
  // u reaches 4, the source width, at pixel 4. That position counts as outside, so (4, 0) stays 0
  // while (3, 0) shows texel 3.
  Triangle({{0, 0, 0, 0}, {4, 0, 4, 0}, {0, 4, 0, 4}});
  EXPECT_EQ(At(4, 0), 0u);
  EXPECT_EQ(At(3, 0), Texel(3, 0));
  // Positions beyond the source on one side: only the inside changes.
  Destination();
  // Here u = x - 3, so pixels 0..2 map to negative u and stay 0.
  Triangle({{0, 0, -3, 0}, {10, 0, 7, 0}, {0, 10, -3, 10}});
  for (const auto& [p, v] : Drawn()) EXPECT_EQ(v, Texel(p.first - 3, p.second)) << p.first;
  EXPECT_EQ(At(2, 0), 0u);
}

TEST_F(MappedDrawTest, ZeroAreaDrawsNothing) {
  Destination();
  Source(8, 8);
  // The first triangle has three collinear vertices and the second two coincident ones; neither
  // has any area.
  Triangle({{0, 0, 0, 0}, {4, 4, 4, 4}, {8, 8, 8, 8}});
  Triangle({{3, 3, 0, 0}, {3, 3, 4, 0}, {9, 1, 0, 4}});
  EXPECT_TRUE(Drawn().empty());
}

// Truncation toward zero at negative coordinates, kept as the rule states it.
TEST_F(MappedDrawTest, NegativeCoordinatesTruncateTowardZero) {
  Destination();
  Source(8, 8);
  // Pixel (0, 0) shows texel 2, although u is exactly 3 there.
  Triangle({{-3, 0, 0, 0}, {4, 0, 7, 0}, {-3, 7, 0, 7}});
  EXPECT_EQ(At(0, 0), Texel(2, 0));
  EXPECT_NE(At(0, 5), 0u);
  EXPECT_EQ(Spans().count(6), 0u);

  // Top vertex above row 0, middle vertex on the left: row 4 is covered
  // twice. A one-texel source added at full strength counts the covers.
  State(2, 255);
  Destination();
  Source(1, 1);
  const uint32_t one = 1;
  std::memcpy(source_.pixels, &one, 4);
  // Row 4 expects 2 at x 4..17 and 1 at x 3 and x 18.
  Triangle({{10, -3, 0, 0}, {3, 4, 0, 0}, {25, 10, 0, 0}});
  for (int x = 0; x < 30; ++x) {
    const uint32_t covers = At(x, 4) & 0xFF;
    EXPECT_EQ(covers, x >= 4 && x <= 17 ? 2u : x == 3 || x == 18 ? 1u : 0u) << x;
  }
}

TEST_F(MappedDrawTest, ClippedSpanStartsWithTheTexelTheWalkReaches) {
  Destination();
  Source(64, 64);
  State(0, 0, {5, 0, 200, 200});
  // The triangle is magnified twice across. Clipping does not restart the walk: pixel 5 shows
  // texel 2 (5 / 2 truncated), and pixel 7 shows texel 3.
  Triangle({{0, 0, 0, 0}, {20, 0, 10, 0}, {0, 20, 0, 10}});
  EXPECT_EQ(At(4, 0), 0u);
  EXPECT_EQ(At(5, 0), Texel(2, 0));
  EXPECT_EQ(At(7, 0), Texel(3, 0));
}

// Quad corners run top-left, top-right, bottom-left, bottom-right. An 8 by 6 source on (2, 2)-(10,
// 8) gives 48 pixels, one per texel, with the right and bottom edges excluded.
TEST_F(MappedDrawTest, AxisAlignedAndMirroredQuads) {
  Destination();
  Source(8, 6);
  Quad({{2, 2}, {10, 2}, {2, 8}, {10, 8}});
  auto drawn = Drawn();
  EXPECT_EQ(drawn.size(), 48u);
  for (const auto& [p, v] : drawn) EXPECT_EQ(v, Texel(p.first - 2, p.second - 2));
  Destination();
  // Swapping left and right mirrors u, so pixel x shows texel 10 - x. The drawn columns are 3..10,
  // and column 2, which would need texel 8, stays 0.
  Quad({{10, 2}, {2, 2}, {10, 8}, {2, 8}});
  drawn = Drawn();
  EXPECT_EQ(drawn.size(), 48u);
  for (const auto& [p, v] : drawn) EXPECT_EQ(v, Texel(10 - p.first, p.second - 2));
  EXPECT_EQ(At(2, 4), 0u);
}

// The diagonal the two triangles share is drawn twice, as documented.
TEST_F(MappedDrawTest, QuadDrawsItsSharedDiagonalTwice) {
  // Additive mode at full strength over a source of all ones means a pixel holding 2 was drawn by
  // both triangles.
  State(2, 255);
  Destination();
  Source(8, 6);
  for (int v = 0; v < 6; ++v)
    for (int u = 0; u < 8; ++u) {
      const uint32_t one = 1;
      std::memcpy(source_.pixels + v * source_.store->pitch + 4 * u, &one, 4);
    }
  Quad({{2, 2}, {10, 2}, {2, 8}, {10, 8}});
  std::set<Pixel> twice;
  for (const auto& [p, v] : Drawn())
    if ((v & 0xFF) == 2) twice.insert(p);
  // The listed pixels lie on the diagonal from (10, 2) towards (2, 8); the corner (2, 2) is drawn
  // only once.
  for (const Pixel& p : {Pixel{9, 3}, Pixel{7, 4}, Pixel{6, 5}, Pixel{5, 6}, Pixel{3, 7}}) EXPECT_EQ(twice.count(p), 1u);
  EXPECT_EQ(At(2, 2) & 0xFF, 1u);
}

TEST_F(MappedDrawTest, QuadEarlyOutAndDegenerateCorners) {
  Source(8, 6);
  State(0, 0, {0, 0, 30, 30});
  Destination();
  // One quad lies right of the 30 by 30 region, one has all four corners on one point, and one
  // lies wholly outside the destination; none of them draws.
  Quad({{31, 2}, {39, 2}, {31, 8}, {39, 8}});
  Quad({{5, 5}, {5, 5}, {5, 5}, {5, 5}});
  Quad({{100, 100}, {108, 100}, {100, 106}, {108, 106}});
  EXPECT_TRUE(Drawn().empty());
  // Corners beyond the fixed point's reach are refused whole.
  Quad({{-9000, 2}, {10, 2}, {2, 8}, {10, 8}});
  Quad({{2, 2}, {8200, 2}, {2, 8}, {10, 8}});
  Quad({{INT32_MIN, INT32_MIN}, {INT32_MAX, 2}, {2, INT32_MAX}, {10, 8}});
  EXPECT_TRUE(Drawn().empty());
}

// At angle 0 and scale 1 the source's top-left lands at (cx - w / 2, cy - h / 2), with halves
// rounded down. So 5 by 3 around (20, 10) starts at (18, 9), and 4 by 2 around (20, 15) starts at
// (18, 14).
TEST_F(MappedDrawTest, RotatedAtAngleZero) {
  struct Case {
    int w, h, cx, cy, left, top;
  };
  for (const Case& c : {Case{5, 3, 20, 10, 18, 9}, Case{4, 2, 20, 15, 18, 14}}) {
    Destination();
    Source(c.w, c.h);
    SoftDrawImageRotated(&destination_, &source_, c.cx, c.cy, 0.0f, 1.0f, 0, 0, nullptr);
    const auto drawn = Drawn();
    EXPECT_EQ(drawn.size(), static_cast<size_t>(c.w * c.h));
    for (const auto& [p, v] : drawn) EXPECT_EQ(v, Texel(p.first - c.left, p.second - c.top));
  }
  Destination();
  Source(4, 4);
  // At scale 2 the 4 by 4 source covers 96..103 in each direction around (100, 100), 64 pixels in
  // all. Pixel p shows texel (p - 96) / 2, and 104 lies outside.
  SoftDrawImageRotated(&destination_, &source_, 100, 100, 0.0f, 2.0f, 0, 0, nullptr);
  const auto drawn = Drawn();
  EXPECT_EQ(drawn.size(), 64u);
  for (const auto& [p, v] : drawn) EXPECT_EQ(v, Texel((p.first - 96) / 2, (p.second - 96) / 2));
  EXPECT_EQ(At(104, 100), 0u);
  EXPECT_EQ(At(100, 104), 0u);
}

TEST_F(MappedDrawTest, RotatedQuarterTurn) {
  Destination();
  Source(4, 2);
  const int cx = 50, cy = 60;
  // After a quarter turn about (50, 60) the centre shows texel (2, 1). Source row 0 lands in
  // column cx + 1, and source column 0 (low field 1) lands in row cy - 2.
  SoftDrawImageRotated(&destination_, &source_, cx, cy, static_cast<float>(M_PI / 2), 1.0f, 0, 0, nullptr);
  EXPECT_EQ(At(cx, cy), Texel(2, 1));
  for (const auto& [p, v] : Drawn()) {
    // Bits 12 and up of Texel give v, and the low field gives u + 1.
    if (((v & 0xFFF000) >> 12) == 0) {
      EXPECT_EQ(p.first, cx + 1);
    }
    if ((v & 0xFFF) == 1) {
      EXPECT_EQ(p.second, cy - 2);
    }
  }
}

// Turned by half a turn by a negative scale: the same as the angle pi.
TEST_F(MappedDrawTest, NegativeScaleTurnsByHalf) {
  Destination();
  Source(5, 3);
  // With scale -1, pixel (40, 40) shows texel (2, 1) and the rest of the image runs backwards in
  // both directions.
  SoftDrawImageRotated(&destination_, &source_, 40, 40, 0.0f, -1.0f, 0, 0, nullptr);
  const auto drawn = Drawn();
  EXPECT_EQ(drawn.size(), 15u);
  for (const auto& [p, v] : drawn) EXPECT_EQ(v, Texel(2 - (p.first - 40), 1 - (p.second - 40)));
}

TEST_F(MappedDrawTest, TurnFlagMirrorsThroughTheQuad) {
  Destination();
  Source(4, 2);
  // The flag argument 1 mirrors the draw: pixels 19..22 of row 14 show texels 3 down to 0.
  // Unturned, the draw covers 18..21 starting from texel 0. The turned result equals the quad with
  // its left and right corners swapped.
  SoftDrawImageRotated(&destination_, &source_, 20, 15, 0.0f, 1.0f, 0, 1, nullptr);
  const auto turned = Drawn();
  EXPECT_EQ(turned.size(), 8u);
  EXPECT_EQ(At(19, 14), Texel(3, 0));
  EXPECT_EQ(At(22, 14), Texel(0, 0));
  Destination();
  Quad({{22, 14}, {18, 14}, {22, 16}, {18, 16}});
  EXPECT_EQ(Drawn(), turned);
  Destination();
  SoftDrawImageRotated(&destination_, &source_, 20, 15, 0.0f, 1.0f, 0, 0, nullptr);
  EXPECT_EQ(At(18, 14), Texel(0, 0));
  EXPECT_EQ(At(22, 14), 0u);
}

TEST_F(MappedDrawTest, RefusedScalesAnglesAndSizes) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  Destination();
  Source(8, 8);
  // Each pair must draw nothing: zero scale, NaN or infinite angles and scales, scales too small
  // (1e-30, -1e-38) and a scale too large (1e30).
  for (const auto& [angle, scale] : std::vector<std::pair<float, float>>{
           {0.0f, 0.0f}, {nan, 1.0f}, {inf, 1.0f}, {0.5f, nan}, {0.5f, inf}, {0.5f, -inf}, {0.3f, 1e-30f},
           {0.3f, -1e-38f}, {0.0f, 1e30f}})
    SoftDrawImageRotated(&destination_, &source_, 50, 50, angle, scale, 0, 0, nullptr);
  EXPECT_TRUE(Drawn().empty());
  MemImg empty{};
  ASSERT_EQ(CreateMemImg(&empty, 8, 8, -1, 0, 1, 0, 0, nullptr), 0);
  MemImg view{};
  // A view of the 8 by 8 image made with a last argument of 0 draws nothing either.
  MakeMemImgView(&view, &empty, 0, 0, 8, 0);
  SoftDrawImageRotated(&destination_, &view, 50, 50, 0.0f, 1.0f, 0, 0, nullptr);
  EXPECT_TRUE(Drawn().empty());
  ReleaseMemImg(&view);
  ReleaseMemImg(&empty);
}

// Blend modes: translucent at 255 is the copy, at 0 nothing; subtractive at
// 0 draws nothing, palette sources included; a blend graphic smaller than
// the source refuses the draw.
TEST_F(MappedDrawTest, ParameterExitsAndSmallBlendGraphics) {
  const TexturedVertex kTriangle[3] = {{0, 0, 0, 0}, {12, 0, 6, 0}, {0, 8, 0, 4}};
  Source(6, 4);
  std::vector<std::map<Pixel, uint32_t>> results;
  // Mode 1 at 255 must match mode 0, the plain copy, for both the triangle and the rotated draw.
  for (const int mode : {0, 1}) {
    State(mode, 255);
    Destination();
    Triangle({{0, 0, 0, 0}, {12, 0, 6, 0}, {0, 8, 0, 4}});
    SoftDrawImageRotated(&destination_, &source_, 40, 40, 0.4f, 1.7f, 0, 0, nullptr);
    results.push_back(Drawn());
  }
  EXPECT_EQ(results[0], results[1]);
  MemImg palette{};
  // The palette source's key 0x100 lies above any 8-bit index, so no index is keyed; every byte of
  // its palette is 0x55.
  ASSERT_EQ(CreateMemImg(&palette, 6, 4, -1, 0x100, 1, 1, 0, nullptr), 0);
  std::memset(palette.store->palette, 0x55, kMemImgPaletteBytes);
  // This covers translucent, additive and subtractive modes at 0, plus modes 7 and 12. Every draw,
  // from either source, must leave the fill 0x01020304 in place.
  for (const auto& [mode, parameter] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {7, 99}, {12, 9}}) {
    State(mode, parameter);
    Destination();
    FillMemImg(&destination_, nullptr, 0x01020304);
    Triangle({{0, 0, 0, 0}, {12, 0, 6, 0}, {0, 8, 0, 4}});
    SoftDrawTriangle(&destination_, &palette, kTriangle, 0, nullptr);
    SoftDrawImageRotated(&destination_, &palette, 40, 40, 0.4f, 1.7f, 0, 0, nullptr);
    for (const auto& [p, v] : Drawn()) EXPECT_EQ(v, 0x01020304u) << mode;
  }
  ReleaseMemImg(&palette);
  MemImg graphic{};
  // The graphic has 3 rows against the source's 4, so both draws are refused.
  ASSERT_EQ(CreateMemImg(&graphic, 6, 3, -1, 0, 2, 0, 0, nullptr), 0);
  State(0, 0);
  Destination();
  SoftDrawTriangle(&destination_, &source_, kTriangle, 0, &graphic);
  SoftDrawImageRotated(&destination_, &source_, 40, 40, 0.4f, 1.7f, 0, 0, &graphic);
  EXPECT_TRUE(Drawn().empty());
  ReleaseMemImg(&graphic);
}

// The rotated draw reads the store's palette: every entry, whatever the count.
TEST_F(MappedDrawTest, RotatedPaletteReadsTheStoresEntries) {
  MemImg palette{};
  ASSERT_EQ(CreateMemImg(&palette, 2, 1, -1, 0x100, 1, 1, 0, nullptr), 0);
  // The count says one entry, yet index 200 still reads its entry at byte 4 * 200.
  palette.store->paletteColorCount = 1;
  palette.pixels[0] = 0;
  palette.pixels[1] = 200;
  const uint32_t first = 0x00112233, late = 0x00445566;
  std::memcpy(palette.store->palette, &first, 4);
  std::memcpy(palette.store->palette + 4 * 200, &late, 4);
  Destination();
  // The 2 by 1 source around (10, 10) starts at column 9, so index 0 lands at (9, 10) and index
  // 200 at (10, 10).
  SoftDrawImageRotated(&destination_, &palette, 10, 10, 0.0f, 1.0f, 0, 0, nullptr);
  EXPECT_EQ(At(9, 10), first);
  EXPECT_EQ(At(10, 10), late);
  ReleaseMemImg(&palette);
}

// Sources taller than 4096 rows and wider than 8192 columns.
TEST_F(MappedDrawTest, TallAndWideSources) {
  Destination(64, 64);
  Source(2, 5000);
  // The 5000-row source around row -1990 starts at row -4490. Destination row 10 therefore shows
  // texel row 4500, row 63 shows 4553, and column 9 has u 0.
  SoftDrawImageRotated(&destination_, &source_, 10, 10 - 2000, 0.0f, 1.0f, 0, 0, nullptr);
  EXPECT_EQ(At(9, 10), Texel(0, 4500));
  EXPECT_EQ(At(10, 63), Texel(1, 4553));
  Destination(64, 64);
  Source(9000, 1);
  // Along row 0, u = 8500 + x.
  Triangle({{0, 0, 8500, 0}, {20, 0, 8520, 0}, {0, 4, 8500, 1}});
  EXPECT_EQ(At(0, 0), Texel(8500, 0));
  EXPECT_EQ(At(7, 0), Texel(8507, 0));
}

// Texel gradients that saturate, and vertices far outside: only pixels whose
// exact position lies in the source are drawn, never a wrapped one.
TEST_F(MappedDrawTest, SaturatedGradientsAndFarVertices) {
  // 25000 texels a pixel: of rows 0 and 1 only column 0 lies in the source.
  Destination(64, 8);
  Source(4, 1);
  Triangle({{0, 0, 0, 0}, {0, 2, 0, 0}, {40, 1, 1000000, 0}});
  EXPECT_EQ(Drawn(), (std::map<Pixel, uint32_t>{{{0, 0}, Texel(0, 0)}, {{0, 1}, Texel(0, 0)}}));
  // Vertices at the limit: the triangle covers the whole destination.
  Destination(64, 64);
  Source(16, 16);
  const int far = kTriangleCoordinateLimit;
  Triangle({{-far, -far, 0, 0}, {far, -far, 16, 0}, {0, far, 8, 16}});
  const std::map<Pixel, uint32_t> drawn = Drawn();
  EXPECT_EQ(drawn.size(), 64u * 64u);
  for (const auto& [p, v] : drawn) {
    // Decodes Texel: u is the low 12 bits less 1, and v is bits 12 to 23.
    const int u = static_cast<int>(v & 0xFFF) - 1, t = static_cast<int>((v >> 12) & 0xFFF);
    EXPECT_TRUE(u >= 0 && u < 16 && t >= 0 && t < 16) << p.first << "," << p.second;
  }
  // One past the limit the draw is refused, though it would cover pixels here.
  Destination(64, 64);
  Triangle({{-far - 1, 0, 0, 0}, {10, 0, 16, 0}, {0, 10, 8, 16}});
  EXPECT_TRUE(Drawn().empty()) << Drawn().size() << " pixels drawn";
}

// Cross-checks: at angle 0 and scale 1 the rotated draw equals the quad on
// the same place, with every mode and modifier, except on the quad's
// diagonal where a mix is applied twice. The triangle and rotated leaves
// thereby agree pixel for pixel.
TEST_F(MappedDrawTest, AxisAlignedQuadEqualsTheRotatedDraw) {
  // The fixed seed 5 makes a failing round reproducible.
  std::mt19937 rng(5);
  MemImg graphic{};
  // The 9 by 7 graphic is as large as any source below (at most 9 by 7), so it never makes a draw
  // refuse.
  ASSERT_EQ(CreateMemImg(&graphic, 9, 7, -1, 0, 2, 0, 0, nullptr), 0);
  for (int i = 0; i < graphic.store->pitch * 7; ++i) graphic.store->pixels[i] = static_cast<uint8_t>(rng());
  BuildBlendGraphicTable(40, 200);
  for (int round = 0; round < 200; ++round) {
    const int w = 1 + static_cast<int>(rng() % 9), h = 1 + static_cast<int>(rng() % 7);
    const int modes[] = {0, 1, 2, 3, 4, 10, 11};
    State(modes[rng() % 7], static_cast<int>(rng() % 256));
    gDrawState.brightness = rng() % 2 ? 0xFFFFFF : rng() & 0xFFFFFF;
    const bool useGraphic = rng() % 3 == 0;
    const int transparent = static_cast<int>(rng() % 2);
    MemImg src{};
    ASSERT_EQ(CreateMemImg(&src, w, h, -1, 0, 1, 0, rng() % 2, nullptr), 0);
    for (int i = 0; i < src.store->pitch * h; ++i) src.store->pixels[i] = static_cast<uint8_t>(rng());
    // The quad's corners match the rotated draw's placement at angle 0 (RotatedAtAngleZero).
    const int cx = 30, cy = 30, left = cx - (w >> 1), top = cy - (h >> 1);
    const MemImg* g = useGraphic ? &graphic : nullptr;
    // The diagonal: pixels the two triangles both cover.
    std::set<Pixel> diagonal;
    {
      // Saves the drawn mode, parameter and brightness, finds the diagonal with an additive probe
      // over a source of ones, then restores them for the real draws.
      const int saved = gDrawState.blendMode, savedP = gDrawState.blendParameter;
      const uint32_t savedB = gDrawState.brightness;
      State(2, 255);
      MemImg ones{};
      ASSERT_EQ(CreateMemImg(&ones, w, h, -1, 0, 1, 0, 0, nullptr), 0);
      FillMemImg(&ones, nullptr, 1);
      Destination(64, 64);
      const QuadCorner c[4] = {{left, top}, {left + w, top}, {left, top + h}, {left + w, top + h}};
      SoftDrawQuad(&destination_, &ones, c, 0, nullptr);
      for (const auto& [p, v] : Drawn())
        if ((v & 0xFF) == 2) diagonal.insert(p);
      ReleaseMemImg(&ones);
      gDrawState.blendMode = saved, gDrawState.blendParameter = savedP, gDrawState.brightness = savedB;
    }
    // A copy that mixes nothing writes the same value twice there.
    const bool idempotent = gDrawState.blendMode == 0 && !useGraphic && src.store->alphaFlag == 0;
    std::vector<uint32_t> results[2];
    for (int which = 0; which < 2; ++which) {
      Destination(64, 64);
      // Both draws start from the same patterned destination, byte i holding i * 7 modulo 256, so
      // the mixing modes meet varied inputs.
      for (int i = 0; i < destination_.store->pitch * 64; ++i) destination_.store->pixels[i] = static_cast<uint8_t>(i * 7);
      if (which == 0) {
        SoftDrawImageRotated(&destination_, &src, cx, cy, 0.0f, 1.0f, transparent, 0, g);
      } else {
        const QuadCorner c[4] = {{left, top}, {left + w, top}, {left, top + h}, {left + w, top + h}};
        SoftDrawQuad(&destination_, &src, c, transparent, g);
      }
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) results[which].push_back(At(x, y));
    }
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if (idempotent || !diagonal.count({x, y})) {
          ASSERT_EQ(results[0][y * 64 + x], results[1][y * 64 + x]) << "round " << round << " w " << w << " h " << h << " mode " << gDrawState.blendMode << " p " << gDrawState.blendParameter << " alpha " << src.store->alphaFlag << " key " << transparent << " graphic " << useGraphic << " at " << x << "," << y;
        }
    ReleaseMemImg(&src);
  }
  ReleaseMemImg(&graphic);
}

}  // namespace

namespace {

// One texel onto one pixel through the quad (both triangles cover the pixel
// (0, 0) once: the diagonal does not pass it).
struct PixelCase {
  // pixelType 1 means 32-bit pixels and 0 means 16-bit words; mode, parameter and brightness go
  // into gDrawState.
  int pixelType, mode, parameter;
  uint32_t brightness;
  bool alpha, keyed, graphic;  // graphic: weight 255 everywhere
  uint32_t source;             // 32-bit pixel, or 16-bit word | alpha << 16
  uint32_t destination, want;
};

// Grey(c) repeats c in all three channels, so Grey(9) is 0x090909. Fields packs 5-6-5 fields like
// Rgb16.
uint32_t Grey(int c) { return static_cast<uint32_t>(c) * 0x010101u; }
uint32_t Fields(int r, int g, int b) { return static_cast<uint32_t>(r << 11 | g << 5 | b); }

// Runs once per instruction set, with the blend tables and the blend-graphic table built first.
class MappedPixelTest : public ::testing::TestWithParam<SoftDrawIsa> {
 protected:
  void SetUp() override {
    BuildSoftBlendTables();
    BuildBlendGraphicTable(0, 0);
    if (GetParam() == SoftDrawIsa::Avx2 && !ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    SetSoftDrawIsa(GetParam());
  }
  void TearDown() override { SetSoftDrawIsa(SoftDrawIsa::Automatic); }
};

TEST_P(MappedPixelTest, WorkedExamplesOfEveryMode) {
  const uint32_t W = 0xFFFFFF;
  // Some worked numbers from the rows below. Alpha 0x80 mixes white over black to 127. The copy at
  // brightness 0xFEFFFF turns 0x12FFFFFF over 0x34000000 into 0x34FEFFFF, keeping the
  // destination's top byte. For 16-bit pixels, brightness 0xFF80FF takes green 63 to 31, and
  // 0x80FFFF takes red 31 to 15.
  const PixelCase cases[] = {
      // Copy: alpha with and without the flag, the blend-graphic weight.
      {1, 0, 0, W, true, true, false, 0x80000000 | Grey(255), Grey(0), Grey(127)},
      {1, 0, 0, W, true, true, false, 0x80000000 | Grey(0), Grey(255), Grey(127)},
      {1, 0, 0, W, true, false, false, 0xFF000000 | Grey(255), Grey(0), Grey(254)},
      {1, 0, 0, W, true, false, false, 0xFF000000 | Grey(0), Grey(255), Grey(0)},
      {1, 0, 0, W, true, true, false, 0xFF000000 | Grey(9), Grey(0), 0xFF000000 | Grey(9)},
      {1, 0, 0, W, false, false, true, Grey(255), Grey(0), Grey(254)},
      {1, 0, 0, W, false, false, true, Grey(0), Grey(255), Grey(0)},
      {1, 0, 0, W, true, false, true, 0xFF000000 | Grey(255), Grey(0), Grey(253)},
      {1, 0, 0, W, true, false, true, 0xFF000000 | Grey(0), Grey(255), Grey(1)},
      {1, 0, 0, 0xFEFFFF, false, false, false, 0x12000000 | Grey(255), 0x34000000, 0x34FEFFFF},
      // Translucent and inverted.
      {1, 1, 128, W, false, false, false, Grey(255), Grey(0), Grey(127)},
      {1, 10, 255, W, false, false, false, Grey(0), Grey(0), Grey(254)},
      {1, 10, 200, W, true, true, false, Grey(0), Grey(9), Grey(9)},
      // Additive: alpha 255 with the flag takes the short form.
      {1, 2, 255, W, false, false, false, 0x00010203, 0x00102030, 0x00112233},
      {1, 2, 255, W, true, true, false, 0xFF000000 | Grey(255), Grey(0), Grey(255)},
      {1, 2, 255, W, true, false, false, 0xFF000000 | Grey(255), Grey(0), Grey(253)},
      {1, 2, 255, W, false, false, false, 0, 0xAB102030, 0x00102030},
      // Subtractive.
      {1, 3, 255, W, false, false, false, Grey(64), Grey(128), 0x00414140},
      {1, 3, 255, W, true, true, false, 0xFF000000 | Grey(255), Grey(255), 0x00010100},
      {1, 3, 255, W, true, false, false, 0xFF000000 | Grey(255), Grey(255), 0x00030302},
      // Multiply.
      {1, 4, 0, W, false, false, false, Grey(255), 0x77FF01FF, 0x77FE00FE},
      {1, 4, 77, W, false, false, false, Grey(128), Grey(200), Grey(100)},
      {1, 4, 0, W, false, false, true, Grey(255), Grey(255), Grey(253)},
      {1, 4, 0, W, true, true, false, 0xFF000000 | Grey(255), Grey(255), Grey(254)},
      {1, 4, 0, W, true, false, false, 0xFF000000 | Grey(255), Grey(255), Grey(253)},
      {1, 4, 0, W, true, true, false, 0x80000000 | Grey(255), Grey(255), Grey(127)},
      {1, 4, 0, W, true, true, false, 0x00000000 | Grey(255), Grey(255), Grey(0)},
      {1, 4, 0, W, true, false, true, 0xFE000000 | Grey(255), Grey(255), Grey(251)},
      {1, 4, 0, W, true, true, true, 0xFF000000 | Grey(255), Grey(255), Grey(253)},
      {1, 4, 0, W, true, false, true, 0xFF000000 | Grey(255), Grey(255), Grey(252)},
      // Multiply translucent.
      {1, 11, 255, W, false, false, false, Grey(255), Grey(255), Grey(254)},
      {1, 11, 0, W, false, false, false, Grey(0), 0x5A123456, 0x5A123456},
      // 16-bit pixels.
      {0, 0, 0, 0xFF80FF, false, false, false, Fields(31, 63, 31), 0, Fields(31, 31, 31)},
      {0, 0, 0, 0x80FFFF, false, false, false, Fields(31, 63, 31), 0, Fields(15, 63, 31)},
      {0, 2, 255, W, false, false, false, Fields(15, 31, 15), Fields(15, 31, 15), Fields(29, 61, 30)},
      {0, 2, 255, W, true, true, false, 0xFF0000 | Fields(31, 0, 0), 0, Fields(31, 0, 0)},
      {0, 2, 255, W, true, false, false, 0xFF0000 | Fields(31, 0, 0), 0, Fields(30, 0, 0)},
      {0, 2, 255, 0xAAFFFF, true, false, false, 0x800000 | Fields(3, 0, 0), 0, 0},
      {0, 3, 255, W, false, false, false, 0, Fields(31, 63, 31), Fields(31, 62, 31)},
      {0, 3, 255, W, false, false, false, Fields(8, 16, 8), Fields(16, 32, 16), Fields(9, 16, 8)},
      {0, 3, 255, W, false, false, true, Fields(31, 63, 31), Fields(31, 63, 31), Fields(1, 0, 1)},
      {0, 4, 0, W, false, false, false, Fields(31, 63, 31), Fields(31, 63, 31), Fields(30, 62, 30)},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.pixelType << " mode " << c.mode << " p " << c.parameter
                                    << " source " << std::hex << c.source << " destination " << c.destination);
    const bool wide = c.pixelType == 1;
    MemImg source{}, destination{}, graphic{};
    // The key 0x7FFFFFFF equals none of the sources, so keyed changes only how alpha is applied.
    // Unkeyed, an opaque white texel copies as 254; keyed, an opaque texel is copied whole, alpha
    // byte included.
    ASSERT_EQ(CreateMemImg(&source, 1, 1, -1, 0x7FFFFFFF, c.pixelType, 0, c.alpha, nullptr), 0);
    ASSERT_EQ(CreateMemImg(&destination, 2, 2, -1, 0, c.pixelType, 0, 0, nullptr), 0);
    ASSERT_EQ(CreateMemImg(&graphic, 1, 1, -1, 0, 2, 0, 0, nullptr), 0);
    // A 16-bit source with alpha takes 4 bytes, the word followed by its alpha, as the source
    // field packs it.
    std::memcpy(source.pixels, &c.source, wide || c.alpha ? 4 : 2);
    FillMemImg(&destination, nullptr, c.destination);
    gDrawState.blendMode = c.mode;
    gDrawState.blendParameter = c.parameter;
    gDrawState.brightness = c.brightness;
    gDrawState.drawRegion = {0, 0, 2, 2};
    // A 1 by 1 quad on pixel (0, 0), inside the 2 by 2 region.
    const QuadCorner corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    SoftDrawQuad(&destination, &source, corners, c.keyed, c.graphic ? &graphic : nullptr);
    uint32_t got = 0;
    std::memcpy(&got, destination.pixels, wide ? 4 : 2);
    EXPECT_EQ(got, c.want);
    // The rotated draw gives the same pixel.
    FillMemImg(&destination, nullptr, c.destination);
    // A 1 by 1 source around (0, 0) starts at (0, 0), so it lands on the same pixel as the quad.
    SoftDrawImageRotated(&destination, &source, 0, 0, 0.0f, 1.0f, c.keyed, 0, c.graphic ? &graphic : nullptr);
    got = 0;
    std::memcpy(&got, destination.pixels, wide ? 4 : 2);
    EXPECT_EQ(got, c.want);
    ReleaseMemImg(&source);
    ReleaseMemImg(&destination);
    ReleaseMemImg(&graphic);
  }
}

INSTANTIATE_TEST_SUITE_P(Isa, MappedPixelTest, ::testing::Values(SoftDrawIsa::Sse2, SoftDrawIsa::Avx2),
                         [](const auto& info) { return info.param == SoftDrawIsa::Sse2 ? "Sse2" : "Avx2"; });

}  // namespace
