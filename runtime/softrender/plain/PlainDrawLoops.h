#pragma once
// The plain draw family: the walker over the clipped area and the choice of
// span kernel for each source kind (32-bit, 16-bit with or without alpha,
// palette onto 32 or 16 bits). Compiled once per instruction set inside that
// set's namespace.

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/softrender/plain/PlainDrawSetup.h"
#include "runtime/softrender/SpanKernels.h"

#ifndef SOFTRENDER_ISA
#error "define SOFTRENDER_ISA to the namespace of the instruction set"
#endif

namespace SOFTRENDER_ISA {

// The kernel a draw runs, and how many source pixels each of its steps
// reads before it writes when the source may be overwritten under it.
struct SpanPlan {
  SpanFn span;
  int group;
  // The whole area of a direct source without overlap, the kernel inlined:
  // small pieces (tiles) then pay no call a row. Null where there is none.
  void (*rows)(const PlainDrawSetup& p, const PixelContext& c) = nullptr;
};

template <class Kernel, class Vector, bool kKeyed>
__attribute__((flatten)) void DirectRows32(const PlainDrawSetup& p, const PixelContext& c) {
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  for (int y = 0; y < p.height; ++y, d += p.destinationPitch, s += p.sourcePitch)
    Span32<Kernel, Vector, RawPixel32, false, kKeyed>(d, s, s, nullptr, p.width, c);
}

// Palette colours of a chunk gathered into a temporary span. The palette is
// the store's 1,024 bytes, so a 4-byte read at any 2-byte entry stays inside.
template <int kDestinationBytes>
static inline void FetchPalette(uint8_t* colours, const uint8_t* indices, int n, const uint8_t* palette) {
  int i = 0;
#if SOFTRENDER_VECTOR_BYTES == 32
  for (; i + 8 <= n; i += 8) {
    const __m256i at = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + i)));
    const __m256i entries = _mm256_i32gather_epi32(reinterpret_cast<const int*>(palette), at, kDestinationBytes);
    if constexpr (kDestinationBytes == 4)
      StorePixels(colours + 4 * i, (VPixels)entries);
    else
      StoreWords(colours + 2 * i, (VPixels)entries);
  }
#endif
  using Entry = std::conditional_t<kDestinationBytes == 4, uint32_t, uint16_t>;
  auto entry = [&](uint32_t index) {
    Entry e;
    std::memcpy(&e, palette + kDestinationBytes * index, kDestinationBytes);
    return e;
  };
  for (; i + 4 <= n; i += 4) {
    uint32_t four;
    std::memcpy(&four, indices + i, 4);
    if constexpr (kDestinationBytes == 4) {
      // One store for the four.
      const __m128i e =
          _mm_setr_epi32(static_cast<int>(entry(four & 0xFF)), static_cast<int>(entry((four >> 8) & 0xFF)),
                         static_cast<int>(entry((four >> 16) & 0xFF)), static_cast<int>(entry(four >> 24)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + 4 * i), e);
    } else {
      const uint64_t e = uint64_t{entry(four & 0xFF)} | uint64_t{entry((four >> 8) & 0xFF)} << 16 |
                         uint64_t{entry((four >> 16) & 0xFF)} << 32 | uint64_t{entry(four >> 24)} << 48;
      std::memcpy(colours + 2 * i, &e, 8);
    }
  }
  for (; i < n; ++i) {
    const Entry e = entry(indices[i]);
    std::memcpy(colours + kDestinationBytes * i, &e, kDestinationBytes);
  }
}

// Rows top to bottom, each in chunks of a temporary span's length (palette
// sources) or whole (direct sources). With overlap, groups of plan.group
// source pixels are read before they are written, then the rest of the row
// one by one, as the loops of the one-pass order do.
template <int kDestinationBytes, int kSourceBytes, bool kPalette>
void WalkPlain(const PlainDrawSetup& p, const PixelContext& c, SpanPlan plan) {
  constexpr int kChunk = 256;  // even, so pairs never straddle two chunks
  alignas(64) uint8_t colours[kChunk * kDestinationBytes];
  auto run = [&](uint8_t* d, const uint8_t* s, const uint8_t* g, int n) {
    if constexpr (kPalette) {
      FetchPalette<kDestinationBytes>(colours, s, n, p.palette);
      plan.span(d, colours, s, g, n, c);
    } else {
      plan.span(d, s, s, g, n, c);
    }
  };
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  const uint8_t* g = p.graphic;
  const int n = p.width;
  if (plan.rows && !p.overlap) return plan.rows(p, c);
  for (int y = 0; y < p.height; ++y) {
    auto graphicAt = [&](int i) { return g ? g + i : nullptr; };
    if (!p.overlap) {
      const int step = kPalette ? kChunk : n;
      for (int i = 0; i < n; i += step)
        run(d + kDestinationBytes * i, s + kSourceBytes * i, graphicAt(i), n - i < step ? n - i : step);
    } else {
      uint8_t group[16];  // four pixels of at most 4 bytes; never fewer than a fetch reads
      int i = 0;
      for (; i + plan.group <= n; i += plan.group) {
        std::memcpy(group, s + kSourceBytes * i, static_cast<size_t>(kSourceBytes) * plan.group);
        run(d + kDestinationBytes * i, group, graphicAt(i), plan.group);
      }
      for (; i < n; ++i) {
        std::memcpy(group, s + kSourceBytes * i, kSourceBytes);
        run(d + kDestinationBytes * i, group, graphicAt(i), 1);
      }
    }
    d += p.destinationPitch;
    s += p.sourcePitch;
    if (g) g += p.graphicPitch;
  }
}

#if SOFTRENDER_VECTOR_BYTES == 32
// The vector form of the copy by the source alpha under the transparency
// flag, written for AVX2: each channel d + floor(a (s - d) / 256) as
// (a s + (256 - a) d) >> 8 in 16-bit lanes, the top byte kept, and alpha
// 255 the source pixel whole. Bytes widen and narrow within each 128-bit
// half, so no lanes cross.
static inline __m256i CopyByAlphaAvx2(__m256i s, __m256i d) {
  // Grey text has alphas of whole sixteenths, a = 16 g: then the sum is 16
  // (g s + (16 - g) d), which byte pairs multiply and add in one step.
  if (_mm256_testz_si256(s, _mm256_set1_epi32(0x0F000000))) {
    const __m256i g = _mm256_srli_epi32(s, 28);
    const __m256i pair = _mm256_or_si256(g, _mm256_slli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(16), g), 8));
    // (g, 16 - g) for the channels, (0, 16) for the top byte: it stays.
    const __m256i top = _mm256_set1_epi64x(0x1000000000000000ll);
    const __m256i low = _mm256_or_si256(
        _mm256_shuffle_epi8(pair, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1, 0, 1, 0, 1, 0,
                                                   1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1)),
        top);
    const __m256i high = _mm256_or_si256(
        _mm256_shuffle_epi8(pair, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1, 8, 9, 8,
                                                   9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1)),
        top);
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(s, d), low), 4),
                               _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(s, d), high), 4));
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i channels = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
  const __m256i whole = _mm256_set1_epi16(256);
  auto half = [&](__m256i s16, __m256i d16) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m256i w = _mm256_and_si256(a, channels);
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(w, s16), _mm256_mullo_epi16(_mm256_sub_epi16(whole, w), d16));
    return _mm256_srli_epi16(sum, 8);
  };
  const __m256i low = half(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
  const __m256i high = half(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
  const __m256i mixed = _mm256_packus_epi16(low, high);
  const __m256i opaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(255));
  return _mm256_blendv_epi8(mixed, s, opaque);
}

// Eight palette colours by their indices: the first sixteen entries are
// held in registers (grey text uses no others), the rest gathered.
class PaletteLookup {
 public:
  explicit PaletteLookup(const uint8_t* palette)
      : palette_(reinterpret_cast<const int*>(palette)),
        low_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette))),
        high_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette + 32))) {}

  __m256i Fetch(uint64_t indices) const {
    const __m256i lanes = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(indices)));
    if (indices & 0xF0F0F0F0F0F0F0F0ull) return _mm256_i32gather_epi32(palette_, lanes, 4);
    const __m256i upper = _mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low_, lanes), _mm256_permutevar8x32_epi32(high_, lanes),
                              upper);
  }

 private:
  const int* palette_;
  __m256i low_;
  __m256i high_;
};
#endif

// Palette colours with alpha copied over the destination by their alpha,
// where entry 0 is clear: a run of index 0 keeps the destination, and the
// last pixels of a row go through the vector form too where masked loads
// and stores exist (masks of text are rows of a few vectors).
template <class Kernel, class Vector>
__attribute__((flatten)) void PaletteAlphaRows32(const PlainDrawSetup& p, const PixelContext& c) {
  [[maybe_unused]] const VectorContext v(c);
  [[maybe_unused]] alignas(64) uint8_t colours[4 * kVectorPixels];
#if SOFTRENDER_VECTOR_BYTES == 32
  const PaletteLookup first16(p.palette);
#endif
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  const int n = p.width;
  for (int y = 0; y < p.height; ++y, d += p.destinationPitch, s += p.sourcePitch) {
    int i = 0;
    for (; i + kVectorPixels <= n; i += kVectorPixels) {
      uint8_t none[kVectorPixels] = {};
      if (std::memcmp(s + i, none, kVectorPixels) == 0) continue;
#if SOFTRENDER_VECTOR_BYTES == 32
      uint64_t eight;
      std::memcpy(&eight, s + i, 8);
      __m256i* at = reinterpret_cast<__m256i*>(d + 4 * i);
      _mm256_storeu_si256(at, CopyByAlphaAvx2(first16.Fetch(eight), _mm256_loadu_si256(at)));
#else
      FetchPalette<4>(colours, s + i, kVectorPixels, p.palette);
      StorePixels(d + 4 * i, Vector::Apply(v, LoadPixels(colours), LoadPixels(d + 4 * i), VPixels{}));
#endif
    }
#if SOFTRENDER_VECTOR_BYTES == 32
    if (i < n) {
      const int rest = n - i;
      uint64_t indices = 0;
      if (i >= kVectorPixels) {
        // The last eight bytes of the row, shifted down to the rest: no
        // read past the row, and no loop of a varying count.
        std::memcpy(&indices, s + n - 8, 8);
        indices >>= 8 * (8 - rest);
      } else {
        for (int k = 0; k < rest; ++k) indices |= uint64_t{s[i + k]} << (8 * k);
      }
      if (indices == 0) continue;
      const __m256i entries = first16.Fetch(indices);
      const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
      int* at = reinterpret_cast<int*>(d + 4 * i);
      _mm256_maskstore_epi32(at, inside, CopyByAlphaAvx2(entries, _mm256_maskload_epi32(at, inside)));
    }
#else
    for (; i < n; ++i) {
      uint32_t colour;
      std::memcpy(&colour, p.palette + 4 * s[i], 4);
      StoreWord32(d + 4 * i, Kernel::Apply(c, colour, LoadWord32(d + 4 * i), 0, false));
    }
#endif
  }
}

static void MaskByAlphaRows32(const PlainDrawSetup& p, const PixelContext& c) {
  PaletteAlphaRows32<BlendKernel32<Op32::Copy, false, false, true, true>,
                     BlendVector32<Op32::Copy, false, false, true, true>>(p, c);
}

static void CopyRows(const PlainDrawSetup& p, int bytesPerPixel) {
  uint8_t* d = p.destination;
  const uint8_t* s = p.source;
  for (int y = 0; y < p.height; ++y, d += p.destinationPitch, s += p.sourcePitch)
    std::memmove(d, s, static_cast<size_t>(p.width) * bytesPerPixel);
}

template <Op32 kOp, class Raw>
static SpanPlan General32(const PlainDrawSetup& p) {
  return {ChooseSpan32<kOp, Raw>(p.graphic != nullptr, !p.whiteBrightness, p.sourceAlpha, p.transparent), 1};
}

template <Op32 kOp, class Raw>
static SpanPlan Plain32(bool keyed, int group) {
  SpanPlan plan{ChooseSpan32<kOp, Raw>(false, false, false, keyed), group};
  if constexpr (std::is_same_v<Raw, RawPixel32>) {
    Pick(keyed, [&](auto ke) {
      constexpr bool K = decltype(ke)::value;
      plan.rows = &DirectRows32<BlendKernel32<kOp, false, false, false, K>, BlendVector32<kOp, false, false, false, K>, K>;
    });
  }
  return plan;
}

// The 32-bit destination's loops for direct (Raw = the pixel) and palette
// (Raw = the index) sources. A null span: nothing to draw.
template <class Raw>
static SpanPlan Choose32(const PlainDrawSetup& p) {
  const bool plain = p.graphic == nullptr && p.whiteBrightness;
  const bool plainOpaque = plain && !p.sourceAlpha;
  const bool k = p.transparent;
  switch (p.blendMode) {
    case 0:
      if (plain && !k) return Plain32<Op32::CopyWhole, Raw>(false, 1);
      if (plainOpaque) return Plain32<Op32::CopyWhole, Raw>(true, 4);
      return General32<Op32::Copy, Raw>(p);
    case 1:
      if (plainOpaque && p.parameter == 128) return Plain32<Op32::Halve, Raw>(k, k && !p.mmx ? 1 : 2);
      return General32<Op32::Translucent, Raw>(p);
    case 2:
      // At 255 the source is the amount: the exact bytewise form (two pixels
      // a step with the flag, four without) where the MMX-usable flag is set,
      // the packed form otherwise.
      if (plainOpaque && p.parameter == 255)
        return p.mmx ? Plain32<Op32::SaturatingAdd, Raw>(k, k ? 2 : 4) : Plain32<Op32::PackedAddWhole, Raw>(k, 1);
      return General32<Op32::Additive, Raw>(p);
    case 3:
      if (plainOpaque && p.parameter == 255)
        return p.mmx ? Plain32<Op32::SaturatingSub, Raw>(k, k ? 2 : 4) : Plain32<Op32::PackedSubWhole, Raw>(k, 1);
      return General32<Op32::Subtractive, Raw>(p);
    case 4:
      return General32<Op32::Multiply, Raw>(p);
    case 10:
      return General32<Op32::InvertedTranslucent, Raw>(p);
    case 11:
      return General32<Op32::MultiplyTranslucent, Raw>(p);
    default:
      return {nullptr, 1};
  }
}

template <Op16 kOp, class Colour, class Raw>
static SpanPlan General16(const PlainDrawSetup& p) {
  return {ChooseSpan16<kOp, Colour, Raw>(p.graphic != nullptr, !p.whiteBrightness, p.transparent), 1};
}

// The 16-bit destination's loops for the colour word, the word with alpha
// and the palette entry.
template <class Colour, class Raw>
static SpanPlan Choose16(const PlainDrawSetup& p) {
  const bool plain = p.graphic == nullptr && p.whiteBrightness;
  const bool plainOpaque = plain && !p.sourceAlpha;
  const bool k = p.transparent;
  switch (p.blendMode) {
    case 0:
      if (plain && !k) return {ChooseSpan16<Op16::CopyWhole, Colour, Raw>(false, false, false), 1};
      // The keyed copy by pairs.
      if (plainOpaque) return {ChooseSpan16<Op16::CopyWhole, Colour, Raw>(false, false, true), 2};
      return General16<Op16::Copy, Colour, Raw>(p);
    case 1:
      if (plainOpaque && p.parameter == 128) return {ChooseSpan16<Op16::Halve, Colour, Raw>(false, false, k), 2};
      if (plainOpaque) return {ChooseSpan16<Op16::Lerp, Colour, Raw>(false, false, k), 1};
      return General16<Op16::Translucent, Colour, Raw>(p);
    case 2:
      if (plainOpaque && p.parameter == 255) return {ChooseSpan16<Op16::AddWhole, Colour, Raw>(false, false, k), 2};
      return General16<Op16::Additive, Colour, Raw>(p);
    case 3:
      if (plainOpaque && p.parameter == 255) return {ChooseSpan16<Op16::SubWhole, Colour, Raw>(false, false, k), 2};
      return General16<Op16::Subtractive, Colour, Raw>(p);
    case 4:
      return General16<Op16::Multiply, Colour, Raw>(p);
    case 10:
      return General16<Op16::InvertedTranslucent, Colour, Raw>(p);
    case 11:
      return General16<Op16::MultiplyTranslucent, Colour, Raw>(p);
    default:
      return {nullptr, 1};
  }
}

// How a draw's pixels are walked, chosen from its source kind and blend
// fields; whether its rows may move as blocks depends on the overlap and is
// decided per draw.
struct PlainRoute {
  SpanPlan plan;
  void (*walk)(const PlainDrawSetup& p, const PixelContext& c, SpanPlan plan);
  int copyBytes;  // rows move as blocks (4 or 2 per pixel); 0 never
  bool copyOnlyWithoutOverlap;
};

static PlainRoute ChoosePlainRoute(const PlainDrawSetup& p) {
  const PlainRowCopy copy = RowCopyOf(p);
  if (p.destinationBytes == 4) {
    if (p.palette) {
      SpanPlan plan = Choose32<RawIndex8>(p);
      if (CopiesMaskByAlpha(p)) plan.rows = &MaskByAlphaRows32;
      return {plan, &WalkPlain<4, 1, true>, 0, false};
    }
    // Without overlap, a row moved as a block is the same as pixel by pixel.
    return {Choose32<RawPixel32>(p), &WalkPlain<4, 4, false>, copy.bytes, copy.onlyWithoutOverlap};
  }
  if (p.palette) return {Choose16<ColourWord16, RawIndex8>(p), &WalkPlain<2, 1, true>, 0, false};
  if (p.sourceAlpha) return {Choose16<ColourWord16Alpha, RawWord16>(p), &WalkPlain<2, 4, false>, 0, false};
  return {Choose16<ColourWord16, RawWord16>(p), &WalkPlain<2, 2, false>, copy.bytes, copy.onlyWithoutOverlap};
}

static inline void RunPlainRoute(const PlainRoute& route, const PlainDrawSetup& p, const PixelContext& c) {
  if (route.copyBytes != 0 && (!route.copyOnlyWithoutOverlap || !p.overlap)) return CopyRows(p, route.copyBytes);
  if (route.plan.span) route.walk(p, c, route.plan);
}

static inline PixelContext PlainPixelContext(const PlainDrawSetup& p) {
  return PixelContext{p.colorKey, p.parameter, {p.brightness[0], p.brightness[1], p.brightness[2]}, p.graphicWeights};
}

// The plain draw after its entry has clipped and prepared it.
static void PlainDraw(const PlainDrawSetup& p) { RunPlainRoute(ChoosePlainRoute(p), p, PlainPixelContext(p)); }

// Runs draw(setup, context) for each piece under the shared setup.
template <typename Draw>
static inline void EachPiece(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count, Draw draw) {
  const PixelContext c = PlainPixelContext(shared);
  PlainDrawSetup p = shared;
  for (int i = 0; i < count; ++i) {
    p.destination = pieces[i].destination;
    p.source = pieces[i].source;
    p.width = pieces[i].width;
    p.height = pieces[i].height;
    p.overlap = pieces[i].overlap;
    draw(p, c);
  }
}

// Pieces under one setup: the route is chosen once for all of them.
static void PlainDrawPieces(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count) {
  const PlainRoute route = ChoosePlainRoute(shared);
  EachPiece(shared, pieces, count,
            [&route](const PlainDrawSetup& p, const PixelContext& c) { RunPlainRoute(route, p, c); });
}

// Masks that copy by alpha (see CopiesMaskByAlpha), none overlapping its
// source: nothing to choose per draw.
static void MaskPieces(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count) {
  EachPiece(shared, pieces, count, &MaskByAlphaRows32);
}

}  // namespace SOFTRENDER_ISA
