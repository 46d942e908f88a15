// The plain-draw loops for the SSE2 baseline.
#define SOFTRENDER_ISA softrender_sse2
// 16 leaves the AVX2 paths out: palette entries are read one by one, and the last pixels of a
// mask's row go through the scalar kernel.
#define SOFTRENDER_VECTOR_BYTES 16
#include "runtime/softrender/plain/PlainDrawLoops.h"
#include "runtime/softrender/SoftDrawIsa.h"

void PlainDrawSse2(const PlainDrawSetup& setup) { softrender_sse2::PlainDraw(setup); }
void PlainDrawPiecesSse2(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count) {
  softrender_sse2::PlainDrawPieces(shared, pieces, count);
}
void PlainMaskPiecesSse2(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count) {
  softrender_sse2::MaskPieces(shared, pieces, count);
}
