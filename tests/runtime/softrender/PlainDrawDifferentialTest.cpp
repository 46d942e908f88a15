// Randomised comparison of every fast plain-draw loop with the reference:
// every source kind, modes, modifiers, special parameters, clipping, odd and one-pixel widths,
// views with padding and views that overlap their destination. A bounded
// number of cases runs by default; MOVAN_SOFTRENDER_CASES asks for more.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "runtime/graphics/state/DrawState.h"
#include "runtime/platform/system/PlatformState.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/SoftDraw.h"
#include "runtime/softrender/SoftDrawIsa.h"
#include "tests/runtime/softrender/DifferentialCases.h"
#include "tests/runtime/softrender/ReferencePlainDraw.h"

namespace {

int CaseCount() {
  const char* text = std::getenv("MOVAN_SOFTRENDER_CASES");
  return text ? std::atoi(text) : 20000;
}

struct Scenario {
  MemImg destinationImage{};
  MemImg sourceImage{};  // the store the source view belongs to
  MemImg destination{};
  MemImg source{};
  MemImg graphic{};
  bool hasGraphic = false;
  int x = 0, y = 0, transparent = 0;
  bool mmx = false;
  DrawState state{};
  std::string description;

  ~Scenario() {
    ReleaseMemImg(&source);
    ReleaseMemImg(&destination);
    ReleaseMemImg(&sourceImage);
    ReleaseMemImg(&destinationImage);
    // Two scenarios built from one seed are equal byte for byte, so each draw gets its own copy.
    ReleaseMemImg(&graphic);
  }
};

// Builds the same scenario for the same seed, so the fast draw and the
// reference each get their own copy.
void Build(Scenario& sc, uint32_t seed) {
  // Every choice comes from this generator in a fixed order. Adding, removing or reordering a
  // single Pick therefore changes every later choice for the same seed, and a failure reported by
  // seed is only reproducible while that order holds.
  std::mt19937 rng(seed);
  // The two direct kinds appear twice each, so each is picked twice as often as any other kind.
  static const Kind kKinds[] = {Kind::Direct32, Kind::Direct32,  Kind::Direct16, Kind::Direct16,
                                Kind::Alpha16,  Kind::Palette32, Kind::Palette16};
  const Kind kind = kKinds[Pick(rng, 0, static_cast<int>(std::size(kKinds)) - 1)];
  const bool wide = kind == Kind::Direct32 || kind == Kind::Palette32;
  const bool palette = kind == Kind::Palette32 || kind == Kind::Palette16;
  // The pixel type passed to CreateMemImg goes with the destination width: 1 for the 4-byte kinds
  // and 0 for the 2-byte kinds.
  const int pixelType = wide ? 1 : 0;
  const int destinationBytes = wide ? 4 : 2;
  // A third of the cases aim at the special paths: no blend graphic, white
  // brightness and a source without alpha.
  const bool special = kind != Kind::Alpha16 && Pick(rng, 0, 2) == 0;
  // Overlap is picked for one case in five, and only for direct kinds. In that case the source is
  // a view of the destination store itself, so it has to share the destination's format.
  const bool overlap = !palette && kind != Kind::Alpha16 && Pick(rng, 0, 4) == 0;
  // Alpha16 always has alpha. A 32-bit direct source gets alpha half the time, but only when the
  // case is neither an overlap nor a special one.
  const bool alpha = kind == Kind::Alpha16 || (kind == Kind::Direct32 && !overlap && !special && Pick(rng, 0, 1) == 0);
  // A source pixel takes 1 byte for a palette index, 4 bytes for 32-bit or any alpha source, and 2
  // bytes otherwise. So an Alpha16 pixel takes 4 bytes, and the fill loop below relies on that
  // stride.
  const int sourceBytes = palette ? 1 : (wide || alpha ? 4 : 2);
  const int dw = Pick(rng, 1, 72), dh = Pick(rng, 1, 10);
  // Half the time the pitch is passed as -1. Otherwise it is the row bytes plus 0 to 12 bytes of
  // padding. For example, dw 5 at 2 bytes with a padding pick of 3 gives 5*2 + 12 = 22.
  const int dpitch = Pick(rng, 0, 1) ? -1 : dw * destinationBytes + 4 * Pick(rng, 0, 3);
  EXPECT_EQ(CreateMemImg(&sc.destinationImage, dw, dh, dpitch, 0, pixelType, 0, 0, nullptr), 0);
  FillRandom(&sc.destinationImage, rng);
  // The view starts inside the store and is at least one pixel in each direction. Views that are
  // offset and narrower than their store are therefore common.
  const int vx = Pick(rng, 0, dw - 1), vy = Pick(rng, 0, dh - 1);
  MakeMemImgView(&sc.destination, &sc.destinationImage, vx, vy, Pick(rng, 1, dw - vx), Pick(rng, 1, dh - vy));
  const MemImg& dest = sc.destination;

  const uint32_t key = PickKey(rng, kind);
  if (overlap) {
    MakeMemImgView(&sc.sourceImage, &sc.destinationImage, 0, 0, dw, dh);
    // The key is set on the destination store because, in an overlap, that is the store the source
    // view reads from.
    sc.destinationImage.store->colorKey = key;
  } else {
    const int sw = Pick(rng, 1, 72), sh = Pick(rng, 1, 10);
    EXPECT_EQ(CreateMemImg(&sc.sourceImage, sw, sh, Pick(rng, 0, 1) ? -1 : sw * sourceBytes + 8, key, pixelType,
                           palette, alpha, nullptr),
              0);
    FillRandom(&sc.sourceImage, rng);
    if (palette) {
      MemImgStore* store = sc.sourceImage.store;
      for (int i = 0; i < kMemImgPaletteBytes; ++i) store->palette[i] = static_cast<uint8_t>(rng());
      // The draw reads every entry, whatever the count says.
      store->paletteColorCount = Pick(rng, 0, 256);
    }
  }
  const MemImg& whole = sc.sourceImage;
  // The source view is also at least one pixel each way and lies within the whole source store.
  const int sx = Pick(rng, 0, whole.width - 1), sy = Pick(rng, 0, whole.height - 1);
  MakeMemImgView(&sc.source, &whole, sx, sy, Pick(rng, 1, whole.width - sx), Pick(rng, 1, whole.height - sy));

  // Source pixels: keys, near-keys, clear and opaque alpha, extremes.
  const MemImgStore* ss = whole.store;
  // Every pixel of the whole store is rewritten, not only the pixels in the view. A roll of 0 to 3
  // sets the key, 4 a near-key, 5 to 8 clear alpha, 9 to 12 opaque alpha, 13 an alpha of 1 or 254,
  // and 14 all-ones or zero. Rolls 15 to 19 leave the random value.
  for (int row = 0; row < whole.height; ++row) {
    for (int col = 0; col < whole.width; ++col) {
      uint8_t* at = whole.pixels + row * ss->pitch + col * sourceBytes;
      uint32_t v = 0;
      std::memcpy(&v, at, sourceBytes);
      const int roll = Pick(rng, 0, 19);
      if (wide && !palette) {
        if (roll < 4) v = key;
        // This differs from the key only in the top byte, so a comparison that looks at 24 bits
        // alone would wrongly treat it as a hit.
        if (roll == 4) v = key ^ 0x01000000;
        if (alpha && roll >= 5 && roll < 9) v &= 0x00FFFFFF;
        if (alpha && roll >= 9 && roll < 13) v |= 0xFF000000;
        if (alpha && roll == 13) v = (v & 0x00FFFFFF) | (Pick(rng, 0, 1) ? 0x01000000 : 0xFE000000);
        if (roll == 14) v = Pick(rng, 0, 1) ? 0xFFFFFFFF : 0;
      } else if (palette) {
        if (roll < 4) v = key & 0xFF;
        if (roll == 4) v = 255;
      } else {
        // For 2-byte kinds only the low 16 bits are the colour. With Alpha16 the third byte is the
        // alpha, so key and near-key rolls touch the low half and alpha rolls touch bits 16 to 23.
        if (roll < 4) v = (v & ~0xFFFFu) | (key & 0xFFFF);
        if (roll == 4) v ^= 1;
        if (alpha && roll >= 5 && roll < 9) v &= 0xFF00FFFF;
        if (alpha && roll >= 9 && roll < 13) v |= 0x00FF0000;
        if (alpha && roll == 13) v = (v & 0xFF00FFFF) | (Pick(rng, 0, 1) ? 0x00010000 : 0x00FE0000);
        if (roll == 14) v = (v & ~0xFFFFu) | (Pick(rng, 0, 1) ? 0xFFFF : 0);
      }
      std::memcpy(at, &v, sourceBytes);
    }
  }

  // Tiles and sprites: whole runs of eight key pixels or of none.
  if (Pick(rng, 0, 3) == 0) {
    for (int row = 0; row < whole.height; ++row) {
      for (int col = 0; col < whole.width; col += 8) {
        const int run = Pick(rng, 0, 1);
        for (int k = col; k < col + 8 && k < whole.width; ++k) {
          uint8_t* at = whole.pixels + row * ss->pitch + k * sourceBytes;
          uint32_t v = 0;
          std::memcpy(&v, at, sourceBytes);
          const uint32_t keyBits = wide && !palette ? key : palette ? key & 0xFF : (v & ~0xFFFFu) | (key & 0xFFFF);
          const uint32_t mask = wide && !palette ? 0xFFFFFFFFu : palette ? 0xFFu : 0xFFFFu;
          if (run == 0) v = keyBits;
          // In a run with no key, a pixel that already equals the key under the mask has its low
          // bit flipped, so no key survives in that run.
          if (run == 1 && (v & mask) == (keyBits & mask)) v ^= 1;
          std::memcpy(at, &v, sourceBytes);
        }
      }
    }
  }

  // One non-special case in three gets a blend graphic of pixel type 2. It is the size of the
  // source view plus up to 3 pixels each way, so it always covers the view.
  sc.hasGraphic = !special && Pick(rng, 0, 2) == 0;
  if (sc.hasGraphic) {
    EXPECT_EQ(CreateMemImg(&sc.graphic, sc.source.width + Pick(rng, 0, 3), sc.source.height + Pick(rng, 0, 3), -1, 0, 2,
                           0, 0, nullptr),
              0);
    FillRandom(&sc.graphic, rng);
  }

  // Modes 0 to 4, 10 and 11 appear three times each. Modes 5, 9, 12 and -1 appear once each;
  // PlainDrawTest expects those to draw nothing.
  static const int kModes[] = {0, 1, 2, 3, 4, 10, 11, 0, 1, 2, 3, 4, 10, 11, 0, 1, 2, 3, 4, 10, 11, 5, 9, 12, -1};
  static const int kParameters[] = {0, 1, 2, 127, 128, 129, 254, 255};
  sc.state.blendMode = kModes[Pick(rng, 0, static_cast<int>(std::size(kModes)) - 1)];
  // Half the parameters come from the edge list around 0, 128 and 255, and the other half are
  // uniform over 0 to 255.
  sc.state.blendParameter = Pick(rng, 0, 1) ? kParameters[Pick(rng, 0, 7)] : Pick(rng, 0, 255);
  sc.state.brightness = 0xFFFFFF;
  // Half the cases replace each of the three low brightness bytes. Each byte is 255 one time in
  // four, so brightness that is white in only some channels comes up often.
  if (Pick(rng, 0, 1)) {
    for (int c = 0; c < 3; ++c) {
      const uint32_t level = Pick(rng, 0, 3) == 0 ? 255 : static_cast<uint32_t>(Pick(rng, 0, 255));
      sc.state.brightness = (sc.state.brightness & ~(0xFFu << (8 * c))) | level << (8 * c);
    }
  }
  // A special case overrides the mode, the parameter and the brightness. This forces one of the
  // listed pairs, always with white brightness and, from the choices above, without a graphic or
  // alpha.
  if (special) {
    static const int kSpecial[][2] = {{0, 7}, {1, 255}, {1, 128}, {2, 255}, {3, 255}};
    const auto& modeAndParameter = kSpecial[Pick(rng, 0, 4)];
    sc.state.blendMode = modeAndParameter[0];
    sc.state.blendParameter = modeAndParameter[1];
    sc.state.brightness = 0xFFFFFF;
  }
  sc.state.brightness |= static_cast<uint32_t>(Pick(rng, 0, 255)) << 24;  // takes no part
  // Both region corners are picked between 0 and the view size, with right >= left and bottom >=
  // top. So one region in four is the whole view, and regions of zero width or height also occur.
  const int rl = Pick(rng, 0, dest.width), rt = Pick(rng, 0, dest.height);
  sc.state.drawRegion = Pick(rng, 0, 3) == 0 ? IntRect{0, 0, dest.width, dest.height}
                                             : IntRect{rl, rt, Pick(rng, rl, dest.width), Pick(rng, rt, dest.height)};
  // Positions run from two pixels past fully off the left or top up to one pixel past the right or
  // bottom edge. Clipping on every side, and draws that land fully off-screen, are both covered.
  sc.x = Pick(rng, -sc.source.width - 2, dest.width + 1);
  sc.y = Pick(rng, -sc.source.height - 2, dest.height + 1);
  if (overlap && Pick(rng, 0, 3) != 0) {
    // Shift by a few pixels so the destination overlaps its own source,
    // mostly to the right within the same rows.
    const bool right = Pick(rng, 0, 3) != 0;
    // An offset of sx - vx puts each source pixel back over itself. Adding 1 to 5 makes each
    // destination pixel i take source pixel i - shift, so a left-to-right pass reads pixels it has
    // already written.
    sc.x = sx - vx + (right ? Pick(rng, 1, 5) : Pick(rng, -3, 0));
    sc.y = sy - vy + (right ? 0 : Pick(rng, -1, 1));
    // The full region keeps the overlap from being clipped away.
    sc.state.drawRegion = IntRect{0, 0, dest.width, dest.height};
  }
  // Half the cases draw without the key flag; the rest pass a transparent value of 1, 2 or 3.
  sc.transparent = Pick(rng, 0, 1) ? Pick(rng, 1, 3) : 0;
  sc.mmx = Pick(rng, 0, 1);
  sc.description = "seed " + std::to_string(seed) + " " + KindName(kind) + " key " + std::to_string(key) + " mode " +
                   std::to_string(sc.state.blendMode) + " p " + std::to_string(sc.state.blendParameter) +
                   " brightness " + std::to_string(sc.state.brightness) + (alpha ? " alpha" : "") +
                   (overlap ? " overlap" : "") + (sc.hasGraphic ? " graphic" : "") + (sc.transparent ? " keyed" : "") +
                   (sc.mmx ? " mmx" : "");
}

class PlainDrawDifferentialTest : public ::testing::TestWithParam<SoftDrawIsa> {
 protected:
  void SetUp() override {
    // The tables are built before each test, because the reference reads
    // gSoftBlendTables.blendGraphic directly.
    BuildSoftBlendTables();
    // AVX2 cases are skipped rather than failed on a processor that lacks AVX2.
    if (GetParam() == SoftDrawIsa::Avx2 && !ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    SetSoftDrawIsa(GetParam());
  }
  void TearDown() override {
    SetSoftDrawIsa(SoftDrawIsa::Automatic);
    // The ISA choice and the MMX flag are globals, so they are reset here to keep them from
    // leaking into other tests.
    gPlatform.mmxUsable = 0;
  }
};

TEST_P(PlainDrawDifferentialTest, FastLoopsMatchTheReference) {
  const int cases = CaseCount();
  for (int i = 0; i < cases; ++i) {
    const uint32_t seed = 1000u + static_cast<uint32_t>(i);
    // A second generator on the same seed picks the blend graphic table. The table therefore
    // differs from case to case but is the same for both draws within a case.
    std::mt19937 tableRng(seed);
    BuildBlendGraphicTable(Pick(tableRng, 0, 255), Pick(tableRng, 0, 255));

    Scenario fast, reference;
    Build(fast, seed);
    Build(reference, seed);
    // The fast draw reads the global state and MMX flag, while the reference receives the state
    // and flag as arguments. The globals must be set before SoftDrawImage is called.
    gDrawState = fast.state;
    gPlatform.mmxUsable = fast.mmx ? 1 : 0;
    SoftDrawImage(&fast.destination, &fast.source, fast.x, fast.y, fast.transparent,
                  fast.hasGraphic ? &fast.graphic : nullptr);
    ReferenceSoftDrawImage(&reference.destination, &reference.source, reference.x, reference.y, reference.transparent,
                           reference.hasGraphic ? &reference.graphic : nullptr, reference.state,
                           gSoftBlendTables.blendGraphic, reference.mmx);

    const MemImgStore* a = fast.destinationImage.store;
    const MemImgStore* b = reference.destinationImage.store;
    // The whole store is compared, including padding and everything outside the view. Any write
    // outside the clipped area therefore fails the case.
    const size_t bytes = static_cast<size_t>(a->pitch) * a->height;
    if (std::memcmp(a->pixels, b->pixels, bytes) != 0) {
      size_t at = 0;
      while (a->pixels[at] == b->pixels[at]) ++at;
      const size_t pixelBytes = static_cast<size_t>(MemImgBytesPerPixel(a));
      // The byte offset is rounded down to the start of its pixel. For example, byte 7 of a 4-byte
      // image reports the pixel at byte 4.
      const size_t pixel = at / pixelBytes * pixelBytes;
      uint32_t got = 0, want = 0;
      std::memcpy(&got, a->pixels + pixel, pixelBytes);
      std::memcpy(&want, b->pixels + pixel, pixelBytes);
      FAIL() << fast.description << ": byte " << at << " (row " << at / a->pitch << ") got " << std::hex << got
             << " want " << want;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Isa, PlainDrawDifferentialTest, ::testing::Values(SoftDrawIsa::Sse2, SoftDrawIsa::Avx2),
                         [](const auto& info) { return info.param == SoftDrawIsa::Sse2 ? "Sse2" : "Avx2"; });

}  // namespace
