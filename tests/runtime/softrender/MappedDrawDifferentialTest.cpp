// Randomised comparison of the mapped draws (triangles, rotated draws) with
// their literal walkers: every source kind, mode and modifier, clipping,
// vertices and texel positions beyond the source. A bounded number of cases
// runs by default; MOVAN_SOFTRENDER_CASES asks for more.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "runtime/graphics/state/DrawState.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/shapes/MappedDraw.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/SoftDrawIsa.h"
#include "tests/runtime/softrender/DifferentialCases.h"
#include "tests/runtime/softrender/ReferenceMappedDraw.h"

namespace {

// The environment value is the total number of cases wanted. Each of the four runs (two tests on
// two instruction sets) takes a quarter of it. Without the variable each run does 3000 cases; a
// value that atoi reads as 0 or less runs none.
int CaseCount() {
  const char* text = std::getenv("MOVAN_SOFTRENDER_CASES");
  return text ? std::atoi(text) / 4 : 3000;
}

// Holds all inputs of one draw. Two scenes are built from one seed, one for the draw under test
// and one for the reference walker, so both start byte for byte alike. The destructor releases the
// three images.
struct Scene {
  MemImg destination{};
  MemImg source{};
  MemImg graphic{};
  bool hasGraphic = false;
  int transparent = 0;
  DrawState state{};
  TexturedVertex vertices[3]{};
  int cx = 0, cy = 0;
  float angle = 0, scale = 1;
  std::string description;
  ~Scene() {
    ReleaseMemImg(&destination);
    ReleaseMemImg(&source);
    ReleaseMemImg(&graphic);
  }
};

// The same scene for the same seed.
void Build(Scene& sc, uint32_t seed) {
  // Every random choice comes from this generator in a fixed order. That is why the two Build
  // calls for one seed produce equal scenes.
  std::mt19937 rng(seed);
  const bool wide = Pick(rng, 0, 1);
  const int kind = Pick(rng, 0, 2);  // direct, direct with alpha, palette
  const bool palette = kind == 2, alpha = kind == 1;
  // A palette index takes 1 byte. A 32-bit source, or any source with alpha, takes 4 bytes (a
  // 16-bit word keeps its alpha at byte 2). Any other source takes 2 bytes.
  const int sourceBytes = palette ? 1 : (wide || alpha) ? 4 : 2;
  const int dw = Pick(rng, 1, 48), dh = Pick(rng, 1, 40);
  EXPECT_EQ(CreateMemImg(&sc.destination, dw, dh, -1, 0, wide, 0, 0, nullptr), 0);
  FillRandom(&sc.destination, rng);
  const int sw = Pick(rng, 1, 20), sh = Pick(rng, 1, 20);
  uint32_t key = static_cast<uint32_t>(rng());
  // The key is cut to the width of the raw value, 8 bits for palette indices and 16 for 16-bit
  // words, so that pixels set to it can match.
  if (!wide || palette) key &= palette ? 0xFF : 0xFFFF;
  EXPECT_EQ(CreateMemImg(&sc.source, sw, sh, -1, key, wide, palette, alpha, nullptr), 0);
  FillRandom(&sc.source, rng);
  const MemImgStore* ss = sc.source.store;
  if (palette)
    for (int i = 0; i < kMemImgPaletteBytes; ++i) ss->palette[i] = static_cast<uint8_t>(rng());
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      uint8_t* at = ss->pixels + y * ss->pitch + x * sourceBytes;
      // Two texels in ten are set to the key. With alpha, one in ten gets alpha 0 and one in ten
      // alpha 255, the extremes the worked examples single out.
      const int roll = Pick(rng, 0, 9);
      // Copies the key's first 1, 4 or 2 bytes, which are its low bytes on a little-endian host.
      if (roll < 2) std::memcpy(at, &key, palette ? 1 : wide ? 4 : 2);
      if (alpha && roll == 2) at[wide ? 3 : 2] = 0;
      if (alpha && roll == 3) at[wide ? 3 : 2] = 255;
    }
  sc.hasGraphic = Pick(rng, 0, 3) == 0;
  if (sc.hasGraphic) {
    // One scene in four gets a graphic of pixel type 2. It is 0 to 2 texels larger than the source
    // in each direction and never smaller, since a smaller graphic makes the draw refuse
    // (ParameterExitsAndSmallBlendGraphics).
    EXPECT_EQ(CreateMemImg(&sc.graphic, sw + Pick(rng, 0, 2), sh + Pick(rng, 0, 2), -1, 0, 2, 0, 0, nullptr), 0);
    FillRandom(&sc.graphic, rng);
  }
  // The seven main modes appear twice each, so they come up fourteen times in sixteen; modes 5 and
  // 12 appear once each.
  static const int kModes[] = {0, 1, 2, 3, 4, 10, 11, 0, 1, 2, 3, 4, 10, 11, 5, 12};
  static const int kParameters[] = {0, 1, 128, 254, 255};
  sc.state.blendMode = kModes[Pick(rng, 0, 15)];
  // Half the time the parameter is an edge value (0, 1, 128, 254 or 255); otherwise it is any
  // value in 0..255.
  sc.state.blendParameter = Pick(rng, 0, 1) ? kParameters[Pick(rng, 0, 4)] : Pick(rng, 0, 255);
  sc.state.brightness = 0xFFFFFF;
  if (Pick(rng, 0, 1))
    for (int c = 0; c < 3; ++c) {
      // In half the scenes brightness varies. Each channel is 255 with a chance of one in three
      // and random otherwise, and is spliced into its own byte.
      const uint32_t level = Pick(rng, 0, 2) == 0 ? 255 : static_cast<uint32_t>(Pick(rng, 0, 255));
      sc.state.brightness = (sc.state.brightness & ~(0xFFu << (8 * c))) | level << (8 * c);
    }
  const int rl = Pick(rng, 0, dw - 1), rt = Pick(rng, 0, dh - 1);
  // One scene in three draws over the whole destination. Otherwise the region is a random
  // rectangle inside it, at least one pixel wide and high.
  sc.state.drawRegion = Pick(rng, 0, 2) == 0 ? IntRect{0, 0, dw, dh}
                                             : IntRect{rl, rt, Pick(rng, rl + 1, dw), Pick(rng, rt + 1, dh)};
  sc.transparent = Pick(rng, 0, 1);
  for (TexturedVertex& v : sc.vertices) {
    // Vertices reach 12 pixels past the destination and texel positions 4 past the source. One
    // vertex in four has u exactly 0 or the source width, an edge position that counts as outside.
    v = {Pick(rng, -12, dw + 12), Pick(rng, -12, dh + 12), Pick(rng, -4, sw + 4), Pick(rng, -4, sh + 4)};
    if (Pick(rng, 0, 3) == 0) v.u = Pick(rng, 0, 1) ? 0 : sw;
  }
  sc.cx = Pick(rng, -8, dw + 8);
  sc.cy = Pick(rng, -8, dh + 8);
  sc.angle = std::uniform_real_distribution<float>(-7.0f, 7.0f)(rng);
  // One angle in five is a whole number of quarter turns from -4 to 4; 1.5707964 is pi / 2 as a
  // float.
  if (Pick(rng, 0, 4) == 0) sc.angle = static_cast<float>(Pick(rng, -4, 4)) * 1.5707964f;
  // Scale runs from 0.3 to 3 and is negated in one scene of six; a negative scale turns the image
  // by half (NegativeScaleTurnsByHalf).
  sc.scale = std::uniform_real_distribution<float>(0.3f, 3.0f)(rng) * (Pick(rng, 0, 5) == 0 ? -1.0f : 1.0f);
  // Describes the scene in failure messages, with the seed first so the case can be rerun.
  sc.description = "seed " + std::to_string(seed) + (wide ? " 32" : " 16") + (palette ? " palette" : "") +
                   (alpha ? " alpha" : "") + " mode " + std::to_string(sc.state.blendMode) + " p " +
                   std::to_string(sc.state.blendParameter) + (sc.hasGraphic ? " graphic" : "") +
                   (sc.transparent ? " keyed" : "") + " brightness " + std::to_string(sc.state.brightness);
}

// Compares the full stores, row padding included. On a mismatch it finds the first differing byte,
// rounds it down to the start of its pixel, and reports that pixel's position and both values.
// Later differences go unreported.
void ExpectSame(const Scene& fast, const Scene& reference) {
  const MemImgStore* a = fast.destination.store;
  const MemImgStore* b = reference.destination.store;
  const size_t bytes = static_cast<size_t>(a->pitch) * a->height;
  if (std::memcmp(a->pixels, b->pixels, bytes) == 0) return;
  size_t at = 0;
  while (a->pixels[at] == b->pixels[at]) ++at;
  const size_t pixelBytes = static_cast<size_t>(MemImgBytesPerPixel(a));
  // For example, with 4-byte pixels byte 10 lies in the pixel starting at byte 8.
  const size_t pixel = at / pixelBytes * pixelBytes;
  uint32_t got = 0, want = 0;
  std::memcpy(&got, a->pixels + pixel, pixelBytes);
  std::memcpy(&want, b->pixels + pixel, pixelBytes);
  ADD_FAILURE() << fast.description << ": pixel (" << at % a->pitch / pixelBytes << ", " << at / a->pitch << ") got "
                << std::hex << got << " want " << want;
}

// Takes the per-instruction-set setup and teardown of SoftDrawIsaTest.
class MappedDrawDifferentialTest : public SoftDrawIsaTest {};

TEST_P(MappedDrawDifferentialTest, TrianglesMatchTheLiteralWalker) {
  // The loop stops at the first failing case, so one fault yields one message.
  for (int i = 0; i < CaseCount() && !HasFailure(); ++i) {
    const uint32_t seed = 7000u + static_cast<uint32_t>(i);
    std::mt19937 tableRng(seed);
    // A second generator from the same seed sets the blend-graphic table. The reference receives
    // that table explicitly, while the draw under test uses the global tables.
    BuildBlendGraphicTable(Pick(tableRng, 0, 255), Pick(tableRng, 0, 255));
    Scene fast, reference;
    Build(fast, seed);
    Build(reference, seed);
    // The draw under test reads gDrawState, while the reference takes the state as an argument;
    // this assignment makes both see the same settings.
    gDrawState = fast.state;
    SoftDrawTriangle(&fast.destination, &fast.source, fast.vertices, fast.transparent,
                     fast.hasGraphic ? &fast.graphic : nullptr);
    ReferenceSoftDrawTriangle(&reference.destination, &reference.source, reference.vertices, reference.transparent,
                              reference.hasGraphic ? &reference.graphic : nullptr, reference.state,
                              gSoftBlendTables.blendGraphic);
    ExpectSame(fast, reference);
  }
}

TEST_P(MappedDrawDifferentialTest, RotatedDrawsMatchTheLiteralWalker) {
  for (int i = 0; i < CaseCount() && !HasFailure(); ++i) {
    // Seeds start at 9000, so these scenes differ from the triangle test's.
    const uint32_t seed = 9000u + static_cast<uint32_t>(i);
    std::mt19937 tableRng(seed);
    BuildBlendGraphicTable(Pick(tableRng, 0, 255), Pick(tableRng, 0, 255));
    Scene fast, reference;
    Build(fast, seed);
    Build(reference, seed);
    gDrawState = fast.state;
    SoftDrawImageRotated(&fast.destination, &fast.source, fast.cx, fast.cy, fast.angle, fast.scale, fast.transparent,
                         0, fast.hasGraphic ? &fast.graphic : nullptr);
    ReferenceSoftDrawImageRotated(&reference.destination, &reference.source, reference.cx, reference.cy,
                                  reference.angle, reference.scale, reference.transparent,
                                  reference.hasGraphic ? &reference.graphic : nullptr, reference.state,
                                  gSoftBlendTables.blendGraphic);
    ExpectSame(fast, reference);
  }
}

INSTANTIATE_TEST_SUITE_P(Isa, MappedDrawDifferentialTest, ::testing::Values(SoftDrawIsa::Sse2, SoftDrawIsa::Avx2),
                         [](const auto& info) { return info.param == SoftDrawIsa::Sse2 ? "Sse2" : "Avx2"; });

}  // namespace
