// The plain-draw loops for processors with AVX2 (compiled with -mavx2).
#define SOFTRENDER_ISA softrender_avx2
// 32 turns on the loops' AVX2 paths: eight-pixel palette gathers, the sixteen-entry register
// lookup, the vector copy by alpha and masked row tails.
#define SOFTRENDER_VECTOR_BYTES 32
#include "runtime/softrender/plain/PlainDrawLoops.h"
#include "runtime/softrender/SoftDrawIsa.h"

void PlainDrawAvx2(const PlainDrawSetup& setup) { softrender_avx2::PlainDraw(setup); }
void PlainDrawPiecesAvx2(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count) {
  softrender_avx2::PlainDrawPieces(shared, pieces, count);
}
// Mask pieces run the copy-by-alpha rows directly, without choosing a route.
void PlainMaskPiecesAvx2(const PlainDrawSetup& shared, const PlainDrawPiece* pieces, int count) {
  softrender_avx2::MaskPieces(shared, pieces, count);
}
