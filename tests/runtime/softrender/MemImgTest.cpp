/*
 * Exercises the MemImg lifecycle and its transfers. CreateMemImg turns a width, height, pitch,
 * key, pixel type, palette flag, alpha flag and optional caller buffer into a record that points
 * into a store with a use count. Views share that store, and ReleaseMemImg undoes either a record
 * or a view. Allocations are tracked, and each test ends by checking that no block is left, so a
 * test must release every record and free every GraphImage it makes. The later tests move pixels
 * from GraphImage to MemImg, back out, and between two MemImgs, checking palette conversion, keys
 * and clipping.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/graphics/format/GraphImage.h"
#include "runtime/graphics/state/ScreenDevice.h"
#include "runtime/platform/base/TrackedAlloc.h"
#include "runtime/softrender/MemImg.h"
#include "runtime/softrender/MemImgTransfer.h"

namespace {

class MemImgTest : public ::testing::Test {
 protected:
  // Runs after each test; a nonzero count means some create, view or transfer path kept a tracked
  // block after its release.
  void TearDown() override { EXPECT_EQ(TrackedBlockCount(), 0) << "blocks left behind"; }
};

TEST_F(MemImgTest, AutomaticPitchRoundsRowsTo16Bytes) {
  // A pitch of -1 asks for an automatic one: width × bytes per pixel, rounded up to a multiple of
  // 16, with type 1 taking 4 bytes, type 0 two and type 2 one. Width 10 in type 1 needs 40, which
  // rounds to 48; width 17 in type 0 needs 34, also 48; width 0 stays 0; an explicit 1000 is kept
  // unchanged.
  struct Case {
    int width, pitch, type, want;
  } cases[] = {{10, -1, 1, 48}, {16, -1, 1, 64}, {4, -1, 0, 16}, {17, -1, 0, 48}, {1, -1, 2, 16},
               {0, -1, 1, 0},   {10, 1000, 1, 1000}};
  for (const Case& c : cases) {
    MemImg image{};
    ASSERT_EQ(CreateMemImg(&image, c.width, 2, c.pitch, 0, c.type, 0, 0, nullptr), 0);
    EXPECT_EQ(image.store->pitch, c.want) << c.width;
    ReleaseMemImg(&image);
  }
}

TEST_F(MemImgTest, PitchesThatCannotHoldTheImageAreRefused) {
  // Width 10 in type 1 needs 40 bytes a row, so pitches 4 and 39 fail even for one row while 40
  // passes. Explicit pitches are not rounded, so type 0 at width 3 accepts exactly 6. A zero
  // height or width accepts a small pitch. A pitch of 2^30 fails although one row fits, because
  // two rows would need 2^31 bytes, beyond an int. Negative pitches other than -1, and negative
  // widths, fail.
  struct Case {
    int width, height, pitch, type, want;
  } cases[] = {{10, 2, 4, 1, -1},          {10, 2, 39, 1, -1}, {10, 1, 39, 1, -1}, {10, 2, 40, 1, 0},
               {10, 0, 4, 1, 0},           {0, 2, 0, 1, 0},    {3, 2, 5, 0, -1},   {3, 2, 6, 0, 0},
               {4, 2, 0x40000000, 2, -1},  {4, 2, -2, 1, -1},  {-1, 2, -1, 1, -1}};
  for (const Case& c : cases) {
    MemImg image{};
    const int result = CreateMemImg(&image, c.width, c.height, c.pitch, 0, c.type, 0, 0, nullptr);
    EXPECT_EQ(result, c.want) << c.width << " " << c.height << " " << c.pitch;
    // Filling writes every row of each accepted image, so an accepted pitch must really cover the
    // pixels; release follows failures too, so it must accept a record that was never set up.
    if (result == 0) FillMemImg(&image, nullptr, 0xFFFFFFFF);
    ReleaseMemImg(&image);
  }
}

TEST_F(MemImgTest, FlagsPickTheFormat) {
  MemImg alpha{}, palette{}, single{};
  // After the pitch come key, pixel type, palette flag and alpha flag; an alpha flag on 16-bit
  // type 0 widens pixels to 4 bytes, with alpha in the third byte under mask 0x00FF0000.
  ASSERT_EQ(CreateMemImg(&alpha, 4, 1, -1, 0, 0, 0, 1, nullptr), 0);
  EXPECT_EQ(MemImgBytesPerPixel(alpha.store), 4);
  EXPECT_EQ(alpha.store->colorFormat->depth, 32);
  EXPECT_EQ(alpha.store->colorFormat->alphaMask, 0x00FF0000u);
  // The palette flag wins over the alpha flag: 8-bit indices, a palette buffer, and alphaFlag
  // cleared.
  ASSERT_EQ(CreateMemImg(&palette, 4, 1, -1, 0xFFFF, 0, 1, 1, nullptr), 0);
  EXPECT_EQ(palette.store->alphaFlag, 0);
  EXPECT_EQ(MemImgBytesPerPixel(palette.store), 1);
  EXPECT_EQ(palette.store->colorFormat->depth, 8);
  ASSERT_NE(palette.store->palette, nullptr);
  // Type 2 ignores both flags and gets no palette.
  ASSERT_EQ(CreateMemImg(&single, 4, 1, -1, 0, 2, 1, 1, nullptr), 0);
  EXPECT_EQ(single.store->paletteFlag, 0);
  EXPECT_EQ(single.store->alphaFlag, 0);
  EXPECT_EQ(single.store->palette, nullptr);
  ReleaseMemImg(&alpha);
  ReleaseMemImg(&palette);
  ReleaseMemImg(&single);

  // Unknown types give null; formats are shared, so two lookups with the same arguments return one
  // pointer.
  EXPECT_EQ(GetMemImgColorFormat(5, 0, 0), nullptr);
  const ColorFormat* shared = GetMemImgColorFormat(1, 1, 0);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(GetMemImgColorFormat(1, 1, 0), shared);
  EXPECT_EQ(GetMemImgColorFormat(1, 0, 0)->unusedMask, 0xFF000000u);
  EXPECT_EQ(GetMemImgColorFormat(3, 1, 1)->redWidth, 16);
  // The pixel-format lookup answers for types 0 to 2 and returns null for type 4.
  EXPECT_EQ(GetMemImgDDPixelFormat(1, 1, 0)->alphaMask, 0xFF000000u);
  EXPECT_EQ(GetMemImgDDPixelFormat(0, 0, 0)->flags, 0x40u);
  EXPECT_EQ(GetMemImgDDPixelFormat(2, 0, 0)->flags, 0u);
  EXPECT_EQ(GetMemImgDDPixelFormat(2, 0, 0)->blueMask, 0xFFu);
  EXPECT_EQ(GetMemImgDDPixelFormat(4, 0, 0), nullptr);
}

TEST_F(MemImgTest, ValidRecordsAreRefusedAndScreenImagesClearFirst) {
  MemImg image{};
  ASSERT_EQ(CreateMemImg(&image, 4, 4, -1, 0, 1, 0, 0, nullptr), 0);
  MemImgStore* store = image.store;
  // Creating into a record that is still valid fails with -1 and leaves its store in place, so a
  // record must be released before reuse.
  EXPECT_EQ(CreateMemImg(&image, 8, 8, -1, 0, 1, 0, 0, nullptr), -1);
  EXPECT_EQ(image.store, store);
  ReleaseMemImg(&image);

  // Screen images take their pixel type from the global screen depth, where 16 gives type 0 and 32
  // gives type 1; the depth image below is type 3 with the depth at 0.
  gScreenDevice.depth = 16;
  ASSERT_EQ(CreateScreenMemImg(&image, 4, 4, -1), 0);
  EXPECT_EQ(image.store->pixelType, 0);
  ReleaseMemImg(&image);
  gScreenDevice.depth = 32;
  ASSERT_EQ(CreateScreenMemImg(&image, 4, 4, -1), 0);
  EXPECT_EQ(image.store->pixelType, 1);
  ReleaseMemImg(&image);
  gScreenDevice.depth = 0;
  ASSERT_EQ(CreateDepthMemImg(&image, 4, 4), 0);
  EXPECT_EQ(image.store->pixelType, 3);
  ReleaseMemImg(&image);
}

TEST_F(MemImgTest, FailedAllocationsLeaveNothingBehind) {
  for (int failing = 0; failing < 3; ++failing) {
    MemImg image{};
    // Each of the first three tracked allocations is made to fail in turn, with the palette flag
    // set, and the partial image must unwind: the record stays invalid, its store null, and no
    // block remains. -1 stops further injected failures before the checks.
    SetTrackedAllocFailureCountdown(failing);
    EXPECT_EQ(CreateMemImg(&image, 4, 4, -1, 0, 1, 1, 0, nullptr), -1) << failing;
    SetTrackedAllocFailureCountdown(-1);
    EXPECT_EQ(IsMemImgValid(&image), 0);
    EXPECT_EQ(image.store, nullptr);
    EXPECT_EQ(TrackedBlockCount(), 0);
  }
}

TEST_F(MemImgTest, ViewsShareTheStoreUntilTheLastRelease) {
  MemImg image{}, a{}, b{}, untouched{};
  ASSERT_EQ(CreateMemImg(&image, 5, 4, -1, 0, 1, 0, 0, nullptr), 0);
  // View arguments are x, y, width and height: the view at (4, 3) starts 3 pitches plus 4 × 4
  // bytes into the parent. At x 5 on a 5-wide image the view is refused and not counted; a 0×0
  // view at the origin is valid, so the count is parent + a + b = 3.
  MakeMemImgView(&a, &image, 4, 3, 1, 1);
  EXPECT_EQ(IsMemImgValid(&a), 1);
  EXPECT_EQ(a.pixels, image.pixels + 3 * image.store->pitch + 16);
  MakeMemImgView(&untouched, &image, 5, 0, 1, 1);
  EXPECT_EQ(IsMemImgValid(&untouched), 0);
  MakeMemImgView(&b, &image, 0, 0, 0, 0);
  EXPECT_EQ(IsMemImgValid(&b), 1);
  EXPECT_EQ(image.store->useCount, 3);

  // Releasing the parent drops only its own reference; a still writes into live pixels.
  ReleaseMemImg(&image);
  EXPECT_EQ(IsMemImgValid(&image), 0);
  a.pixels[0] = 1;  // still alive
  ReleaseMemImg(&a);
  // A second release of the same record does nothing. If it dropped the count again, the store
  // would reach 0 while b still holds it, and the block count would be 0.
  ReleaseMemImg(&a);
  EXPECT_GT(TrackedBlockCount(), 0);
  // The last release frees the store, which TearDown checks.
  ReleaseMemImg(&b);
}

TEST_F(MemImgTest, CallerBuffersStayTheCallers) {
  uint8_t buffer[64];
  MemImg image{};
  // With a caller buffer the 32-byte pitch is taken as given, though 4 pixels need 16. The pixels
  // point straight at the buffer, and after the release no tracked block remains.
  ASSERT_EQ(CreateMemImg(&image, 4, 2, 32, 0, 1, 0, 0, buffer), 0);
  EXPECT_EQ(image.pixels, buffer);
  ReleaseMemImg(&image);
  EXPECT_EQ(TrackedBlockCount(), 0);
}

TEST_F(MemImgTest, FillClipsToTheView) {
  MemImg image{};
  ASSERT_EQ(CreateMemImg(&image, 4, 2, -1, 0, 0, 0, 0, nullptr), 0);
  // Type 0 pixels are 2 bytes, so the fill keeps only the low 16 bits, 0x1234.
  FillMemImg(&image, nullptr, 0xABCD1234);
  const IntRect outside{10, 0, 20, 2};
  // A rectangle wholly outside the image changes nothing.
  FillMemImg(&image, &outside, 0);
  // The overhanging rectangle is clipped to columns 2 and 3 of row 1.
  const IntRect overhang{2, 1, 9, 9};
  FillMemImg(&image, &overhang, 0x5555);
  uint16_t row1[4];
  std::memcpy(row1, image.pixels + image.store->pitch, 8);
  EXPECT_EQ(row1[0], 0x1234);
  EXPECT_EQ(row1[2], 0x5555);
  EXPECT_EQ(row1[3], 0x5555);
  ReleaseMemImg(&image);
}

// Transfers.

GraphImage PaletteImage(int width, int height) {
  // Zeroing the record first leaves every field not set below at 0. The pitch equals the width
  // because palette pixels are one byte, and the pixels come from the tracked allocator, so
  // TearDown counts them until FreeGraphImage.
  GraphImage image;
  std::memset(&image, 0, sizeof image);
  MakePaletteColorFormat(&image.format);
  image.width = width, image.height = height, image.pitch = width;
  image.pixels = static_cast<uint8_t*>(TrackedAllocZero(static_cast<size_t>(width) * height));
  return image;
}

TEST_F(MemImgTest, PaletteTransferCountsColoursAndConvertsAllEntries) {
  GraphImage image = PaletteImage(4, 2);
  // Index 17 at row 1, column 1 is the highest index used, so the transfer below sets the colour
  // count to 18.
  image.pixels[5] = 17;
  image.format.palette[1][0] = 255, image.format.palette[1][1] = 255, image.format.palette[1][2] = 255;
  image.format.palette[2][0] = 7, image.format.palette[2][1] = 3, image.format.palette[2][2] = 7;
  // No pixel uses entry 255, but it must still be converted: its third channel, 0x80, lands in
  // bits 16 to 23, giving 0x00800000.
  image.format.palette[255][2] = 0x80;

  MemImg p32{}, p16{};
  ASSERT_EQ(CreateMemImg(&p32, 4, 2, -1, 0xFFFF, 1, 1, 0, nullptr), 0);
  ASSERT_EQ(CreateMemImg(&p16, 4, 2, -1, 0xFFFF, 0, 1, 0, nullptr), 0);
  EXPECT_EQ(TransferGraphImageToMemImg(image, nullptr, &p32, 0, 0, 4, 2, 0, 0, 0), 0);
  EXPECT_EQ(p32.store->paletteColorCount, 18);
  uint32_t entry;
  std::memcpy(&entry, p32.store->palette + 4, 4);
  EXPECT_EQ(entry, 0x00FFFFFFu);
  std::memcpy(&entry, p32.store->palette + 4 * 255, 4);
  EXPECT_EQ(entry, 0x00800000u);
  EXPECT_EQ(p32.pixels[p32.store->pitch + 1], 17);

  EXPECT_EQ(TransferGraphImageToMemImg(image, nullptr, &p16, 0, 0, 4, 2, 0, 0, 0), 0);
  uint16_t word;
  std::memcpy(&word, p16.store->palette + 2, 2);
  EXPECT_EQ(word, 0xFFFF);
  // In the 16-bit palette, entry 2's channels 7, 3 and 7 are each below one step of 5, 6 and 5
  // bits, so all truncate to 0.
  std::memcpy(&word, p16.store->palette + 4, 2);
  EXPECT_EQ(word, 0);

  // With an alpha image the count stays, the palette is still converted.
  GraphImage alpha = PaletteImage(4, 2);
  // Clearing entry 1's third channel shows the palette is converted again, now to 0x0000FFFF,
  // while the preset count of 3 survives because an alpha image is passed.
  image.format.palette[1][2] = 0;
  p32.store->paletteColorCount = 3;
  EXPECT_EQ(TransferGraphImageToMemImg(image, &alpha, &p32, 0, 0, 4, 2, 0, 0, 0), 0);
  EXPECT_EQ(p32.store->paletteColorCount, 3);
  std::memcpy(&entry, p32.store->palette + 4, 4);
  EXPECT_EQ(entry, 0x0000FFFFu);

  // Width 0: -1 for direct stores, 0 for single-channel ones.
  MemImg direct{}, single{};
  ASSERT_EQ(CreateMemImg(&direct, 4, 2, -1, 0, 1, 0, 0, nullptr), 0);
  ASSERT_EQ(CreateMemImg(&single, 4, 2, -1, 0, 2, 0, 0, nullptr), 0);
  p32.store->paletteColorCount = 3;
  // A zero-width transfer returns -1 for palette and direct stores and leaves the count alone, but
  // returns 0 for single-channel type 2.
  EXPECT_EQ(TransferGraphImageToMemImg(image, nullptr, &p32, 0, 0, 0, 2, 0, 0, 0), -1);
  EXPECT_EQ(p32.store->paletteColorCount, 3);
  EXPECT_EQ(TransferGraphImageToMemImg(image, nullptr, &direct, 0, 0, 0, 2, 0, 0, 0), -1);
  EXPECT_EQ(TransferGraphImageToMemImg(image, nullptr, &single, 0, 0, 0, 2, 0, 0, 0), 0);

  for (MemImg* m : {&p32, &p16, &direct, &single}) ReleaseMemImg(m);
  FreeGraphImage(&image);
  FreeGraphImage(&alpha);
}

TEST_F(MemImgTest, KeyFlagMakesKeyPixelsClear) {
  GraphImage image;
  ASSERT_EQ(CreateXrgbGraphImage(2, 1, &image), 0);
  // The first pixel's low 24 bits equal the key 0x00FE00FE, so with the last argument set its top
  // byte is cleared, while the second pixel keeps 0xFF.
  const uint32_t pixels[2] = {0xFFFE00FE, 0xFF102030};
  std::memcpy(image.pixels, pixels, 8);
  MemImg a32{}, a16{};
  ASSERT_EQ(CreateMemImg(&a32, 2, 1, -1, 0x00FE00FE, 1, 0, 1, nullptr), 0);
  // 0xF81F is 0x00FE00FE in R5G6B5 (0xFE >> 3 = 0x1F for red and blue, green 0), so the key
  // pixel's alpha byte becomes 0 and the other's becomes 0xFF.
  ASSERT_EQ(CreateMemImg(&a16, 2, 1, -1, 0xF81F, 0, 0, 1, nullptr), 0);
  TransferGraphImageToMemImg(image, nullptr, &a32, 0, 0, 2, 1, 0, 0, 1);
  TransferGraphImageToMemImg(image, nullptr, &a16, 0, 0, 2, 1, 0, 0, 1);
  uint32_t got[2];
  std::memcpy(got, a32.pixels, 8);
  EXPECT_EQ(got[0], 0x00FE00FEu);
  EXPECT_EQ(got[1], 0xFF102030u);
  std::memcpy(got, a16.pixels, 8);
  EXPECT_EQ(got[0] & 0x00FF0000, 0u);
  EXPECT_EQ(got[1] & 0x00FF0000, 0x00FF0000u);
  ReleaseMemImg(&a32);
  ReleaseMemImg(&a16);
  FreeGraphImage(&image);
}

TEST_F(MemImgTest, OutOfMemoryImagesAndRectCopies) {
  MemImg screen{}, other{};
  ASSERT_EQ(CreateMemImg(&screen, 3, 2, -1, 0, 1, 0, 0, nullptr), 0);
  FillMemImg(&screen, nullptr, 0x00123456);
  GraphImage out;
  ASSERT_EQ(CreateXrgbGraphImage(3, 2, &out), 0);
  std::memset(out.pixels, 0x11, static_cast<size_t>(out.pitch) * 2);
  // Every screen pixel equals the key 0x00123456 and the last argument enables keying, so nothing
  // is written and the 0x11 bytes stay.
  TransferMemImgToGraphImage(&out, &screen, 0, 0, 3, 2, 0, 0, 0x00123456, 1);
  EXPECT_EQ(out.pixels[0], 0x11);
  // A zero width writes nothing either.
  TransferMemImgToGraphImage(&out, &screen, 0, 0, 0, 2, 0, 0, 0, 0);
  EXPECT_EQ(out.pixels[0], 0x11);
  // A 2 × 1 block taken at (1, 1) lands at the output's origin.
  TransferMemImgToGraphImage(&out, &screen, 1, 1, 2, 1, 0, 0, 0, 0);
  uint32_t first;
  std::memcpy(&first, out.pixels, 4);
  EXPECT_EQ(first, 0x00123456u);

  ASSERT_EQ(CreateMemImg(&other, 5, 5, -1, 0, 1, 0, 0, nullptr), 0);
  FillMemImg(&other, nullptr, 0);
  // With no rectangle the whole source goes to (2, 3): row 3, byte 8, which is 2 pixels × 4 bytes.
  EXPECT_EQ(CopyMemImgRect(&other, &screen, nullptr, 2, 3), 0);
  std::memcpy(&first, other.pixels + 3 * other.store->pitch + 8, 4);
  EXPECT_EQ(first, 0x00123456u);
  const IntRect empty{0, 0, 0, 2};
  // An empty source rectangle returns -1.
  EXPECT_EQ(CopyMemImgRect(&other, &screen, &empty, 0, 0), -1);
  ReleaseMemImg(&screen);
  ReleaseMemImg(&other);
  FreeGraphImage(&out);
}

}  // namespace
