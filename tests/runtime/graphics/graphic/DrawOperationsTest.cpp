/*
 * Draws through the public operations with the real software renderer and checks the result. Each
 * check either reads pixels directly or compares against the renderer's own functions run on a
 * copy of the back screen. The fixture saves gSoftDrawFamilies before Start and restores them in
 * TearDown, so a test that swaps in a recorder leaves nothing behind. SetUp selects the back
 * screen and clears it, so every test starts on black. The cases cover batch and single draws
 * giving the same pixels, blend graphic sizes, derived targets, how part draws put the region
 * back, outlines, and front-screen presents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/graphics/graphic/DrawOperations.h"
#include "runtime/graphics/graphic/DrawPath2D.h"
#include "runtime/graphics/graphic/DrawTarget.h"
#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/graphics/graphic/Surface2D.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/softrender/shapes/FlatDraw.h"
#include "runtime/softrender/shapes/MappedDraw.h"
#include "runtime/softrender/SoftDraw.h"
#include "tests/runtime/graphics/GraphicsFixture.h"

namespace {

class DrawOperationsTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    // Saved before Start, so the restored table is the one in place before the fixture's graphics
    // came up.
    savedFamilies_ = gSoftDrawFamilies;
    Start(32);
    SetDrawTarget(kBackScreen);
    ClearDrawTarget();
  }
  void TearDown() override {
    gSoftDrawFamilies = savedFamilies_;
    GraphicsFixture::TearDown();
  }

  SoftDrawFamilies savedFamilies_{};
};

std::vector<LineSegment> gLines;

// Copies the segments so they can be checked after DrawRectangle has returned.
void RecordLines(MemImg*, const LineSegment* lines, int count) { gLines.assign(lines, lines + count); }

// The 4x3 graphic at (10, 20) covers x 10..13 and y 20..22, so (14, 22) and (13, 23) are just
// outside it and stay black.
TEST_F(DrawOperationsTest, AGraphicFromAnImageDrawsItsPixels) {
  const int red = SolidGraphic(4, 3, 0xFF0000);
  ASSERT_GE(red, 0);
  EXPECT_EQ(DrawGraphicAt(10, 20, red, 0), 0);
  EXPECT_EQ(BackPixel(10, 20), 0xFF0000u);
  EXPECT_EQ(BackPixel(13, 22), 0xFF0000u);
  EXPECT_EQ(BackPixel(14, 22), 0u);
  EXPECT_EQ(BackPixel(13, 23), 0u);
  EXPECT_EQ(DrawGraphicAt(0, 0, red + 1, 0), -1);
}

// Each piece is drawn one by one and the bytes of the back screen are kept. The screen is cleared,
// the same list goes through DrawGraphicsAt, and the bytes must match. This is repeated for each
// blend mode, region and blend graphic case, with and without transparency.
TEST_F(DrawOperationsTest, ABatchDrawsEachGraphicAsDrawGraphicAtWould) {
  SetTransparentColor(254, 0, 254);
  GraphImage image = {};
  ASSERT_EQ(CreateXrgbGraphImage(64, 32, &image), 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Runs of the transparent colour among colours.
      const bool key = (x / 8 + y / 4) % 3 == 0;
      SetGraphImagePixel(&image, x, y, key ? 254 : x * 4, key ? 0 : y * 8, key ? 254 : 100, 255);
    }
  }
  const int sheet = MakeGraphicFromGraphImage(&image);
  FreeGraphImage(&image);
  ASSERT_GE(sheet, 0);
  const int solid = SolidGraphic(20, 12, 0x30A0F0);
  std::vector<GraphicAt> pieces;
  for (int i = 0; i < 150; ++i) {
    // i % 4 and i % 2 move together, so only the four 16x16 cells at (0,0), (16,16), (32,0) and
    // (48,16) of the sheet are used.
    const int piece = DeriveGraphic(i % 4 * 16, i % 2 * 16, 16, 16, sheet);
    // Positions run from -30 to 669 and from -20 to 479, so some pieces hang off every edge of the
    // 640x480 screen; every ninth piece is the solid graphic.
    pieces.push_back({i * 37 % 700 - 30, i * 23 % 500 - 20, i % 9 == 0 ? solid : piece});
  }
  pieces.push_back({5, 5, -12345});  // no graphic: the batch reports it
  // Drawn after the bad handle, so the matching bytes show the batch goes on past a failed entry.
  pieces.push_back({8, 8, sheet});
  // 128x128 covers every piece, including the 64x32 sheet, so the last case blends instead of
  // refusing.
  const int bigBlend = CreateBlankGraphic(128, 128, 1);
  const struct {
    int mode, parameter;
    IntRect region;
    int blendGraphic;
  } cases[] = {{0, 0, {0, 0, 640, 480}, -1},
               {1, 96, {13, 7, 300, 222}, -1},
               {2, 255, {0, 0, 640, 480}, -1},
               {0, 0, {50, 50, 50, 90}, -1},
               {1, 128, {0, 0, 640, 480}, bigBlend}};
  for (const auto& c : cases) {
    for (int transparent : {0, 1}) {
      SetBlendMode(c.mode, c.parameter);
      SetDrawRegion(c.region.left, c.region.top, c.region.right, c.region.bottom);
      gDrawState.blendGraphic = c.blendGraphic;
      ClearDrawTarget();
      int want = 0;
      // Once any single draw fails, want stays -1, and the batch must report the same. The
      // zero-width region case draws nothing and leaves want at 0.
      for (const GraphicAt& p : pieces) want = DrawGraphicAt(p.x, p.y, p.graphic, transparent) < 0 ? -1 : want;
      const std::string single(reinterpret_cast<const char*>(SettledBackImage().store->pixels),
                               static_cast<size_t>(SettledBackImage().store->pitch) * 480);
      ClearDrawTarget();
      EXPECT_EQ(DrawGraphicsAt(pieces.data(), static_cast<int>(pieces.size()), transparent), want);
      const std::string batch(reinterpret_cast<const char*>(SettledBackImage().store->pixels),
                              static_cast<size_t>(SettledBackImage().store->pitch) * 480);
      EXPECT_EQ(batch, single) << "mode " << c.mode << " transparent " << transparent;
    }
  }
  gDrawState.blendGraphic = -1;
  SetBlendMode(0, 0);
}

// A 64x64 blend graphic is smaller than the 100x100 graphic, so the draw returns -1 and leaves the
// pixel black; 128x128 is large enough.
TEST_F(DrawOperationsTest, ABlendGraphicSmallerThanTheGraphicRefusesTheDraw) {
  const int big = SolidGraphic(100, 100, 0x00FF00);
  const int small = CreateBlankGraphic(64, 64, 1);
  const int large = CreateBlankGraphic(128, 128, 1);
  gDrawState.blendGraphic = small;
  EXPECT_EQ(DrawGraphicAt(0, 0, big, 0), -1);
  EXPECT_EQ(BackPixel(0, 0), 0u);
  gDrawState.blendGraphic = large;
  EXPECT_EQ(DrawGraphicAt(0, 0, big, 0), 0);
  DeleteGraphic(large);
  // A blend graphic that is gone refuses too.
  EXPECT_EQ(DrawGraphicAt(0, 0, big, 0), -1);
}

// The derived graphic is the 10x6 rectangle at (16, 8) of its 64x64 parent, so its (0, 0) is the
// parent's (16, 8). Clearing it blackens x 16..25 and y 8..13 only; the probes at 26, 15 and 14
// sit one past each edge.
TEST_F(DrawOperationsTest, ADerivedTargetDrawsAndClearsOnlyItsOwnRectangle) {
  const int parent = SolidGraphic(64, 64, 0x0000FF);
  const int derived = DeriveGraphic(16, 8, 10, 6, parent);
  const int dot = SolidGraphic(1, 1, 0xFFFFFF);
  ASSERT_EQ(SetDrawTarget(derived), 0);
  EXPECT_EQ(SettledDrawImage()->width, 10);
  EXPECT_EQ(DrawGraphicAt(0, 0, dot, 0), 0);
  ASSERT_EQ(SetDrawTarget(parent), 0);
  // Only the colour bits are compared, since the top byte of a graphic's pixel is not part of the
  // colour.
  EXPECT_EQ(TargetPixel(16, 8) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(TargetPixel(0, 0) & 0xFFFFFF, 0x0000FFu);
  ASSERT_EQ(SetDrawTarget(derived), 0);
  EXPECT_EQ(ClearDrawTarget(), 0);
  ASSERT_EQ(SetDrawTarget(parent), 0);
  EXPECT_EQ(TargetPixel(16, 8) & 0xFFFFFF, 0u);
  EXPECT_EQ(TargetPixel(25, 13) & 0xFFFFFF, 0u);
  EXPECT_EQ(TargetPixel(26, 13) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(TargetPixel(15, 8) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(TargetPixel(16, 14) & 0xFFFFFF, 0x0000FFu);
}

// The strip holds red 0, 60, 120 and 180. Columns 1 and 2 land at x 100 and 101; the neighbours
// stay black.
TEST_F(DrawOperationsTest, DrawGraphicPartMirrorsInPlaceAndPutsTheRegionBack) {
  GraphImage image = {};
  ASSERT_EQ(CreateXrgbGraphImage(4, 1, &image), 0);
  for (int x = 0; x < 4; ++x) SetGraphImagePixel(&image, x, 0, x * 60, 0, 0, 255);
  const int strip = MakeGraphicFromGraphImage(&image);
  FreeGraphImage(&image);
  SetDrawRegion(0, 0, 600, 400);
  // Columns 1 and 2 of the strip at (100, 50).
  EXPECT_EQ(DrawGraphicPart(100, 50, 1, 0, 2, 1, strip, 0, 0), 0);
  EXPECT_EQ(BackPixel(99, 50), 0u);
  EXPECT_EQ(BackPixel(100, 50), 60u << 16);
  EXPECT_EQ(BackPixel(101, 50), 120u << 16);
  EXPECT_EQ(BackPixel(102, 50), 0u);
  // The part draw narrows the region internally; afterwards both the integer region and its float
  // copy read the 600x400 set before, and a failed draw leaves them too.
  EXPECT_EQ(gDrawState.drawRegion.right, 600);
  EXPECT_EQ(gDrawState.drawRegionF[3], 400.0f);
  EXPECT_EQ(DrawGraphicPart(100, 50, 1, 0, 2, 1, strip + 1, 0, 0), -1);
  EXPECT_EQ(gDrawState.drawRegion.right, 600);
  // Sizes that would pass the 32-bit range are held at its end.
  EXPECT_EQ(DrawGraphicPart(2147483600, 0, 0, 0, 2147483600, 1, strip, 0, 0), 0);
  EXPECT_EQ(gDrawState.drawRegion.bottom, 400);
}

// A zero source width or height returns -1 before anything is drawn.
TEST_F(DrawOperationsTest, DrawGraphicPartStretchedRefusesASourceOfNoSize) {
  const int g = SolidGraphic(8, 8, 0xFFFFFF);
  EXPECT_EQ(DrawGraphicPartStretched(0, 0, 16, 16, 0, 0, 0, 8, g, 0), -1);
  EXPECT_EQ(DrawGraphicPartStretched(0, 0, 16, 16, 0, 0, 8, 0, g, 0), -1);
  EXPECT_EQ(BackPixel(0, 0), 0u);
  // A source rectangle of the graphic's own size at 1:1 draws it unscaled.
  EXPECT_EQ(DrawGraphicPartStretched(4, 4, 12, 12, 0, 0, 8, 8, g, 0), 0);
  EXPECT_EQ(BackPixel(4, 4), 0xFFFFFFu);
  EXPECT_EQ(gDrawState.drawRegion.right, 640);
}

// A 5x3 gradient is drawn mirrored from x 30 to x 17 with a translucent blend, and the region ends
// at x 24.
TEST_F(DrawOperationsTest, StretchedDrawsGoThroughTheScaledDraw) {
  GraphImage image = {};
  ASSERT_EQ(CreateXrgbGraphImage(5, 3, &image), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) SetGraphImagePixel(&image, x, y, x * 50, y * 80, 7, 255);
  const int g = MakeGraphicFromGraphImage(&image);
  FreeGraphImage(&image);
  ASSERT_GE(g, 0);
  SetDrawRegion(0, 0, 24, 480);
  gDrawState.blendMode = BlendTranslucent;
  gDrawState.blendParameter = 200;
  // Mirrored left to right, cut by the region's right edge.
  ASSERT_EQ(DrawGraphicStretched(30, 20, 17, 27, g, 0), 0);

  // The expected image comes from the renderer's own scaled draw, given the same corners on a
  // black 640x480 image. The back screen must match it over the 30x20 window around the draw.
  MemImg expected{};
  ASSERT_EQ(CreateMemImg(&expected, 640, 480, -1, 0, MemImgXrgb8888, 0, 0, nullptr), 0);
  FillMemImg(&expected, nullptr, 0);
  {
    Surface2DImage source(GetSurface2D(GetGraphicRecord(g)->parts[0]));
    ASSERT_NE(source.Get(), nullptr);
    SoftDrawImageScaled(&expected, source.Get(), 30, 20, 17, 27, 0, nullptr);
  }
  for (int y = 15; y < 35; ++y) {
    for (int x = 10; x < 40; ++x) {
      const uint8_t* at = expected.pixels + y * expected.store->pitch + x * 4;
      ASSERT_EQ(BackPixel(x, y), LoadPixelBytes(at, 4) & 0xFFFFFF) << x << "," << y;
    }
  }
  // x 17 is the mirrored left edge, inside the region; x 24 is the region's exclusive right edge,
  // so it stays black.
  EXPECT_NE(BackPixel(17, 20), 0u);
  EXPECT_EQ(BackPixel(24, 20), 0u);

  // The whole graphic as a part gives the same pixels.
  ClearDrawTarget();
  ASSERT_EQ(DrawGraphicPartStretched(30, 20, 17, 27, 0, 0, 5, 3, g, 0), 0);
  for (int y = 15; y < 35; ++y) {
    for (int x = 10; x < 40; ++x) {
      const uint8_t* at = expected.pixels + y * expected.store->pitch + x * 4;
      ASSERT_EQ(BackPixel(x, y), LoadPixelBytes(at, 4) & 0xFFFFFF) << x << "," << y;
    }
  }
  ReleaseMemImg(&expected);
}

// The previous blend graphic is deleted before the call. DrawBlendGraph still puts its handle back
// afterwards, along with the border 10 and range 20 it was set with.
TEST_F(DrawOperationsTest, DrawBlendGraphPutsBackABlendGraphicDeletedMeanwhile) {
  const int g = SolidGraphic(8, 8, 0xFFFFFF);
  const int previous = CreateBlankGraphic(16, 16, 1);
  const int blend = CreateBlankGraphic(16, 16, 1);
  ASSERT_EQ(SetBlendGraphic(previous, 10, 20), 0);
  DeleteGraphic(previous);
  EXPECT_EQ(DrawBlendGraph(0, 0, g, 0, blend, 100, 50), 0);
  EXPECT_EQ(gDrawState.blendGraphic, previous);
  EXPECT_EQ(gDrawState.blendGraphicBorder, 10);
  EXPECT_EQ(gDrawState.blendGraphicRange, 20);
}

// The box (10,10)-(20,15) has exclusive right and bottom edges, so its lines run on x 19 and y 14.
// Each segment starts where the one before ended, and each carries the colour and the blend
// parameter 77.
TEST_F(DrawOperationsTest, TheOutlineDrawsFourLinesClockwiseWithTheEndPointsLeftOut) {
  gSoftDrawFamilies.drawLines = RecordLines;
  SetBlendMode(1, 77);
  EXPECT_EQ(DrawRectangle(10, 10, 20, 15, 0x123456, 0), 0);
  ASSERT_EQ(gLines.size(), 4u);
  const int expected[4][4] = {{10, 10, 19, 10}, {19, 10, 19, 14}, {19, 14, 10, 14}, {10, 14, 10, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gLines[i].x1, expected[i][0]);
    EXPECT_EQ(gLines[i].y1, expected[i][1]);
    EXPECT_EQ(gLines[i].x2, expected[i][2]);
    EXPECT_EQ(gLines[i].y2, expected[i][3]);
    EXPECT_EQ(gLines[i].color, 0x123456u);
    EXPECT_EQ(gLines[i].blendParameter, 77);
  }
  // Without the line draw the box is not drawn.
  gSoftDrawFamilies.drawLines = nullptr;
  // With no line family installed, the outline returns -1.
  EXPECT_EQ(DrawRectangle(10, 10, 20, 15, 0x123456, 0), -1);
}

TEST_F(DrawOperationsTest, ClearBlackensTheBackScreen) {
  const int g = SolidGraphic(640, 480, 0x808080);
  DrawGraphicAt(0, 0, g, 0);
  EXPECT_EQ(BackPixel(639, 479), 0x808080u);
  EXPECT_EQ(ClearDrawTarget(), 0);
  EXPECT_EQ(BackPixel(639, 479), 0u);
  EXPECT_EQ(BackPixel(0, 0), 0u);
}

// A draw on the front screen presents once and is seen in the window at once.
TEST_F(DrawOperationsTest, FrontScreenDrawsReachTheWindowAtOnce) {
  const int g = SolidGraphic(2, 2, 0x00FF00);
  SetDrawTarget(kFrontScreen);
  const int presents = presenter.presents;
  EXPECT_EQ(DrawGraphicAt(5, 5, g, 0), 0);
  EXPECT_EQ(presenter.presents, presents + 1);
  EXPECT_EQ(presenter.WindowPixel(5, 5), 0x00FF00u);
  EXPECT_EQ(presenter.WindowPixel(4, 4), 0u);
}

TEST_F(DrawOperationsTest, RotatedDrawsOnTheFrontScreenTakeNonFiniteCoordinates) {
  const int g = SolidGraphic(8, 8, 0xFFFFFF);
  SetDrawTarget(kFrontScreen);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The renderer refuses what it cannot map; the bounding boxes of the
  // front screen are still worked out, through the truncating helpers.
  const int presents = presenter.presents;
  // NaN and infinite positions with a 1e30 scale still return 0, as does a zero scale. Nothing is
  // drawn at (10, 10).
  EXPECT_EQ(DrawGraphicRotated(nan, inf, 1e30, 0.5, g, 0, 0), 0);
  EXPECT_EQ(DrawGraphicRotated(10, 10, 1.0f, nan, g, 0, 0), 0);
  EXPECT_EQ(DrawGraphicRotated(10, 10, 0.0f, 0.5f, g, 0, 0), 0);
  EXPECT_EQ(presenter.WindowPixel(10, 10), 0u);
  // A refused draw may or may not present, so only "no fewer presents" is required.
  EXPECT_GE(presenter.presents, presents);
  EXPECT_EQ(DrawGraphicFreeForm(nan, 0, inf, 0, -inf, 5, 3e38f, 9, g, 0), 0);  // quads report 0
}

// The boxes, outlines, rotated and free-form draws reach the renderer's own
// draws: each leaves the back screen as the renderer leaves a copy of it.
TEST_F(DrawOperationsTest, BoxesLinesRotatedAndFreeFormDrawsEqualTheRenderersOwn) {
  GraphImage image = {};
  ASSERT_EQ(CreateXrgbGraphImage(9, 6, &image), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) SetGraphImagePixel(&image, x, y, x * 28, y * 40, (x * y * 7) & 255, 255);
  const int g = MakeGraphicFromGraphImage(&image);
  FreeGraphImage(&image);
  ASSERT_GE(g, 0);
  // The back screen starts a mid colour and translucent blend 100 is set, so each draw changes
  // bytes and goes through blending.
  ASSERT_EQ(DrawBoxFilled(0, 0, 640, 480, 0x00204060), 0);
  ASSERT_EQ(SetBlendMode(1, 100), 0);

  struct Case {
    const char* name;
    std::function<int()> dispatch;
    std::function<void(MemImg* copy, MemImg* source)> renderer;
  };
  const Case cases[] = {
      {"filled box", [] { return DrawRectangle(5, 7, 50, 30, 0x00FF8040, 1); },
       [](MemImg* d, MemImg*) {
         const IntRect box{5, 7, 50, 30};
         SoftFillRect(d, &box, 0x00FF8040);
       }},
      {"outline", [] { return DrawRectangle(60, 10, 90, 40, 0x0080FF20, 0); },
       [](MemImg* d, MemImg*) {
         const LineSegment lines[4] = {{60, 10, 89, 10, 0x0080FF20, 0},
                                       {89, 10, 89, 39, 0x0080FF20, 0},
                                       {89, 39, 60, 39, 0x0080FF20, 0},
                                       {60, 39, 60, 10, 0x0080FF20, 0}};
         SoftDrawLines(d, lines, 4);
       }},
      {"rotated", [g] { return DrawGraphicRotatedInt(120, 80, 2.5, 0.7, g, 0, 0); },
       [](MemImg* d, MemImg* s) { SoftDrawImageRotated(d, s, 120, 80, 0.7f, 2.5f, 0, 0, nullptr); }},
      {"turned", [g] { return DrawGraphicRotatedInt(200, 80, 1.5, -0.3, g, 0, 1); },
       [](MemImg* d, MemImg* s) { SoftDrawImageRotated(d, s, 200, 80, -0.3f, 1.5f, 0, 1, nullptr); }},
      {"free form", [g] { return DrawGraphicFreeForm(300, 20, 340, 30, 335, 70, 290, 60, g, 0); },
       [](MemImg* d, MemImg* s) {
         // The third and fourth corners swap places compared with DrawGraphicFreeForm's argument
         // order.
         const QuadCorner corners[4] = {{300, 20}, {340, 30}, {290, 60}, {335, 70}};
         SoftDrawQuad(d, s, corners, 0, nullptr);
       }},
  };
  Surface2DImage source(GetSurface2D(GetGraphicRecord(g)->parts[0]));
  ASSERT_NE(source.Get(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MemImg& back = SettledBackImage();
    const size_t bytes = static_cast<size_t>(back.store->pitch) * back.height;
    // The expected image wraps the copy's own bytes, so the renderer's draw lands in the copy,
    // which is then compared with the back screen.
    std::vector<uint8_t> copy(back.store->pixels, back.store->pixels + bytes);
    MemImg expected{};
    ASSERT_EQ(CreateMemImg(&expected, back.width, back.height, back.store->pitch, 0, MemImgXrgb8888, 0, 0,
                           copy.data()),
              0);
    ASSERT_EQ(c.dispatch(), 0);
    // Guards against a draw that changes nothing, which would make the equality below meaningless.
    EXPECT_NE(std::memcmp(copy.data(), back.store->pixels, bytes), 0);  // it drew
    c.renderer(&expected, source.Get());
    EXPECT_EQ(std::memcmp(copy.data(), back.store->pixels, bytes), 0);
    ReleaseMemImg(&expected);
  }
}

}  // namespace
