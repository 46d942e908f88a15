// Free-form draws of texture graphics onto four corners through the 3D
// path, against the software renderer's quad: one quad where the corners
// make a parallelogram, a grid of triangle strips where they do not, the
// tiles of a graphic cut in several, and the draw under a blend graphic.
//
// On a uniform backdrop a pixel that blends the neighbouring texel is
// compared with the neighbouring pixel of the software path, which blends
// that texel with the same backdrop.

#include "runtime/graphics/device3d/Device3DOps.h"
#include "runtime/graphics/device3d/Graphic3D.h"
#include "runtime/graphics/graphic/DrawOperations.h"
#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/softrender/shapes/FlatDraw.h"
#include "runtime/softrender/shapes/MappedDraw.h"
#include "tests/runtime/graphics/device3d/SoftwareComparisonFixture.h"

namespace {

struct Quad {
  QuadCorner c[4];  // for the graphic's top-left, top-right, bottom-left, bottom-right

  Quad Moved(int x, int y) const {
    Quad m = *this;
    for (QuadCorner& k : m.c) {
      k.x += x;
      k.y += y;
    }
    return m;
  }

  // The corners' bounding box, a pixel wider on every side, on the screen.
  IntRect Area() const {
    IntRect r = {c[0].x, c[0].y, c[0].x, c[0].y};
    for (const QuadCorner& k : c) {
      r.left = std::min(r.left, k.x);
      r.top = std::min(r.top, k.y);
      r.right = std::max(r.right, k.x);
      r.bottom = std::max(r.bottom, k.y);
    }
    return IntRect{std::max(r.left - 1, 0), std::max(r.top - 1, 0), std::min(r.right + 1, 640),
                   std::min(r.bottom + 1, 480)};
  }

  // The pixels of the diagonal that the software quad's two triangles
  // share, and so draw twice.
  int DiagonalPixels() const { return std::max(std::abs(c[1].x - c[2].x), std::abs(c[1].y - c[2].y)) + 1; }
};

// The same scale in x and y: one quad of two triangles.
const Quad kSquare = {{{0, 0}, {60, 0}, {0, 40}, {60, 40}}};
// The bottom-right corner (3, 2) off the parallelogram: a grid, whose
// mapping bends less than a pixel away from the software quad's.
const Quad kTrapezoid = {{{2, 0}, {62, 2}, {0, 40}, {63, 44}}};

class FreeFormTest : public SoftwareComparisonFixture {
 protected:
  void SetUp() override {
    SoftwareComparisonFixture::SetUp();
    const uint32_t backdrop = PackColor(70, 140, 210);
    ASSERT_EQ(DrawRectangle(0, 0, 640, 480, backdrop, 1), 0);
    const IntRect whole = {0, 0, 640, 480};
    SoftFillRect(&expected, &whole, backdrop);
  }

  // The layer's free-form draw, whose corners run clockwise from the
  // top-left, and the software quad of the same corners.
  void DrawBoth(const Quad& q, int graphic, const MemImg* source, const MemImg* blend = nullptr) {
    auto f = [](int v) { return static_cast<float>(v); };
    ASSERT_EQ(DrawGraphicFreeForm(f(q.c[0].x), f(q.c[0].y), f(q.c[1].x), f(q.c[1].y), f(q.c[3].x), f(q.c[3].y),
                                  f(q.c[2].x), f(q.c[2].y), graphic, 1),
              0);
    SoftDrawQuad(&expected, source, q.c, 1, blend);
  }

  int PatternGraphic(int width, int height, int seed, const MemImg** source) {
    GraphImage image = ComparisonPattern(width, height, seed);
    const int graphic = Graphic(image, source);
    FreeGraphImage(&image);
    return graphic;
  }
};

struct BlendStep {
  int mode;
  int parameter;
  uint32_t brightness;
  int tolerance;  // per channel, as for the plain draw
};

TEST_F(FreeFormTest, EveryBlendModeOfAQuadAndOfAGridMatchesTheSoftwareQuad) {
  const BlendStep steps[] = {
      {0, 0, 0xFFFFFF, 0},   {1, 128, 0xFFFFFF, 2}, {1, 255, 0xFFFFFF, 0}, {2, 200, 0xFFFFFF, 2},
      {3, 255, 0xFFFFFF, 2}, {3, 100, 0xFFFFFF, 3}, {4, 0, 0xFFFFFF, 2},   {10, 100, 0xFFFFFF, 2},
      {11, 150, 0xFFFFFF, 2}, {0, 0, 0xC86432, 2},  {1, 90, 0x80FF40, 2},  {2, 255, 0x404040, 2},
  };
  const MemImg* source = nullptr;
  const int graphic = PatternGraphic(60, 40, 5, &source);
  struct Drawn {
    Quad quad;
    int reach;
  };
  std::vector<Drawn> drawn;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const BlendStep& s = steps[i];
    SetBlendMode(s.mode, s.parameter);
    SetDrawBrightness(s.brightness >> 16, (s.brightness >> 8) & 0xFF, s.brightness & 0xFF);
    const int x = 5 + static_cast<int>(i % 4) * 158;
    const int y = 5 + static_cast<int>(i / 4) * 60;
    for (const Drawn& d : {Drawn{kSquare.Moved(x, y), 0}, Drawn{kTrapezoid.Moved(x + 75, y), 1}}) {
      DrawBoth(d.quad, graphic, source);
      drawn.push_back(d);
    }
  }
  SetBlendMode(0, 0);
  SetDrawBrightness(255, 255, 255);
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 640u * 480u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const BlendStep& s = steps[i / 2];
    const Quad& q = drawn[i].quad;
    const IntRect r = q.Area();
    // The software quad draws its shared diagonal twice, which shows where
    // the draw blends (a copy writes the same value again); the GPU draws
    // every pixel once. At scale 1 the quad is exact; the grid bends its
    // mapping a little away from the two triangles'.
    const bool blends = s.tolerance != 0;
    const int area = (r.right - r.left) * (r.bottom - r.top);
    const int allowed = (blends ? q.DiagonalPixels() : 0) + (drawn[i].reach ? area / 40 : 0);
    EXPECT_LE(StrayPixels(shown, r, s.tolerance, drawn[i].reach), allowed)
        << "mode " << s.mode << " parameter " << s.parameter << (drawn[i].reach ? " grid" : " quad");
  }
}

struct ShapeStep {
  const char* what;
  Quad quad;
  bool wide;  // the graphic of two tiles
  int tolerance;  // per channel
  int reach;
  int strayPixels;  // in thousandths of the area
};

TEST_F(FreeFormTest, ShearedMirroredTiledAndBlendGraphicQuadsMatchTheSoftwareQuad) {
  const MemImg* source = nullptr;
  const int graphic = PatternGraphic(60, 40, 7, &source);
  // 640 pixels wide: two tiles, 512 and 128.
  const MemImg* wideSource = nullptr;
  const int wide = PatternGraphic(640, 40, 8, &wideSource);
  ASSERT_EQ(GetGraphicRecord(wide)->partCount, 2);
  SetBlendMode(0, 0);
  std::vector<ShapeStep> steps = {
      // Texel edges that fall on pixel centres: the software path's
      // stepping lands on either side of them.
      {"sheared", {{{10, 10}, {70, 22}, {25, 50}, {85, 62}}}, false, 0, 1, 0},
      // The GPU's pixels on a mirrored quad's edges are those of its other
      // side: the picture lies a pixel apart.
      {"mirrored", {{{160, 10}, {100, 10}, {160, 50}, {100, 50}}}, false, 0, 1, 0},
      {"two tiles sheared", {{{0, 80}, {640, 86}, {0, 120}, {640, 126}}}, true, 0, 1, 0},
      {"two tiles in a grid", {{{0, 140}, {640, 142}, {2, 180}, {638, 186}}}, true, 0, 1, 25},
  };
  for (const ShapeStep& s : steps) DrawBoth(s.quad, s.wide ? wide : graphic, s.wide ? wideSource : source);

  // Under a blend graphic (grey rising 4 a column, a hard edge at 130) the
  // corners are rounded, moved half a pixel up and left and mapped by the
  // graphic's two triangles. The software path's hard edge mixes in a
  // 256th of the backdrop; the half pixel puts a few texel edges on the
  // other side of a pixel centre in both directions at once.
  GraphImage ramp = {};
  CreateXrgbGraphImage(64, 64, &ramp);
  MemImg rampSource = {};
  ASSERT_EQ(CreateMemImg(&rampSource, 64, 64, -1, 0, MemImgGrey8, 0, 0, nullptr), 0);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      SetGraphImagePixel(&ramp, x, y, x * 4, x * 4, x * 4, 255);
      rampSource.pixels[static_cast<size_t>(y) * rampSource.store->pitch + x] = static_cast<uint8_t>(x * 4);
    }
  }
  gDrawState.createBlendGraphicImage = 1;
  const int blend = MakeGraphicFromGraphImage(&ramp);
  gDrawState.createBlendGraphicImage = 0;
  FreeGraphImage(&ramp);
  graphics.push_back(blend);
  ASSERT_EQ(SetBlendGraphic(blend, 130, 0), 0);
  const ShapeStep underBlend = {"under a blend graphic", {{{200, 200}, {260, 212}, {215, 240}, {275, 252}}}, false, 2, 1, 25};
  DrawBoth(underBlend.quad, graphic, source, &rampSource);
  steps.push_back(underBlend);
  ASSERT_EQ(SetBlendGraphic(-1, 0, 0), 0);
  ReleaseMemImg(&rampSource);

  // Corners of a rectangle through the integer draw: the stretched draw.
  const ShapeStep rectangle = {"rectangle", {{{320, 200}, {380, 200}, {320, 240}, {380, 240}}}, false, 0, 0, 0};
  const QuadCorner* c = rectangle.quad.c;
  ASSERT_EQ(DrawGraphicQuad3D(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, GetGraphicRecord(graphic),
                              1),
            0);
  SoftDrawQuad(&expected, source, c, 1, nullptr);
  steps.push_back(rectangle);

  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 640u * 480u);
  for (const ShapeStep& s : steps) {
    const IntRect r = s.quad.Area();
    const int area = (r.right - r.left) * (r.bottom - r.top);
    EXPECT_LE(StrayPixels(shown, r, s.tolerance, s.reach) * 1000, s.strayPixels * area) << s.what;
  }
}

TEST_F(FreeFormTest, AGridLongerThanOneIndexListIsDrawnInParts) {
  // A 40 x 30 grid laid over a graphic at scale 1: 29 strips of 80 indices
  // and their joins make three lists of at most 1000.
  const MemImg* source = nullptr;
  const int graphic = PatternGraphic(78, 58, 9, &source);
  const GraphicEntry* g = GetGraphicRecord(graphic);
  // A draw of the graphic sets the device's state and texture for the grid.
  ASSERT_EQ(DrawGraphicAt(400, 300, graphic, 0), 0);
  SoftDrawImage(&expected, source, 400, 300, 0, nullptr);
  const Surface3DData* tile = GetSurface3DData(g->parts[0]);
  ASSERT_NE(tile, nullptr);
  constexpr int kColumns = 40;
  constexpr int kRows = 30;
  std::vector<VertexTextured> grid(kColumns * kRows);
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k < kColumns; ++k) {
      VertexTextured& v = grid[static_cast<size_t>(r * kColumns + k)];
      // Graphic pixels 0, 2, ..., 78 across and 0, 2, ..., 58 down, drawn
      // from (100, 50), pixel edges half a pixel up and left.
      v.x = 100.0f + 2.0f * k - 0.5f;
      v.y = 50.0f + 2.0f * r - 0.5f;
      v.z = 0.0f;
      v.rhw = 1.0f;
      v.diffuse = gD3D.vertexColor;
      v.u = tile->vertices[0].u + (tile->vertices[1].u - tile->vertices[0].u) * (2.0f * k) / 78.0f;
      v.v = tile->vertices[0].v + (tile->vertices[2].v - tile->vertices[0].v) * (2.0f * r) / 58.0f;
    }
  }
  HostResetGlCounts();
  ASSERT_EQ(DrawGridStrips3D(gD3D.currentDevice, kColumns, kRows, grid.data()), 0);
  EXPECT_EQ(HostGlCounts().primitives, 4u) << "the queued draw, then three lists";
  SoftDrawImage(&expected, source, 100, 50, 0, nullptr);
  // Grids of fewer than two columns or rows, or of more than one list can
  // hold in one strip, are refused.
  EXPECT_EQ(DrawGridStrips3D(gD3D.currentDevice, 1, kRows, grid.data()), -1);
  EXPECT_EQ(DrawGridStrips3D(gD3D.currentDevice, kColumns, 1, grid.data()), -1);
  EXPECT_EQ(DrawGridStrips3D(gD3D.currentDevice, 501, 2, grid.data()), -1);
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 640u * 480u);
  EXPECT_EQ(Compare(shown, IntRect{90, 40, 190, 120}).pixels, 0);
}

}  // namespace
