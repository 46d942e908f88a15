/*
 * Picks the instruction set the software draws run with, from the set asked for by SetSoftDrawIsa
 * and the processor's AVX2 support, and hands out that set's record of entry points.
 */
#include "runtime/softrender/SoftDrawIsa.h"

namespace {

SoftDrawIsa gRequested = SoftDrawIsa::Automatic;

}  // namespace

bool ProcessorHasAvx2() {
  // Tested on the first call only; later calls reuse the answer.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

void SetSoftDrawIsa(SoftDrawIsa isa) { gRequested = isa; }

SoftDrawIsa CurrentSoftDrawIsa() {
  // Automatic and Avx2 both give Avx2 where the processor has it; Sse2 is used when forced or when
  // the processor lacks AVX2.
  if (gRequested == SoftDrawIsa::Sse2 || !ProcessorHasAvx2()) return SoftDrawIsa::Sse2;
  return SoftDrawIsa::Avx2;
}

const SoftDrawEntryPoints& CurrentSoftDrawEntryPoints() {
  static const SoftDrawEntryPoints sse2{
      .plainDraw = &PlainDrawSse2,
      .plainDrawPieces = &PlainDrawPiecesSse2,
      .plainMaskPieces = &PlainMaskPiecesSse2,
      .scaledDraw = &ScaledDrawSse2,
      .flatFillBox = &FlatFillBoxSse2,
      .flatDrawLine = &FlatDrawLineSse2,
      .mappedDraw = &MappedDrawSse2,
  };
  static const SoftDrawEntryPoints avx2{
      .plainDraw = &PlainDrawAvx2,
      .plainDrawPieces = &PlainDrawPiecesAvx2,
      .plainMaskPieces = &PlainMaskPiecesAvx2,
      .scaledDraw = &ScaledDrawAvx2,
      .flatFillBox = &FlatFillBoxAvx2,
      .flatDrawLine = &FlatDrawLineAvx2,
      .mappedDraw = &MappedDrawAvx2,
  };
  // The set is chosen again on each call, so a later SetSoftDrawIsa takes effect on the next draw.
  return CurrentSoftDrawIsa() == SoftDrawIsa::Avx2 ? avx2 : sse2;
}
