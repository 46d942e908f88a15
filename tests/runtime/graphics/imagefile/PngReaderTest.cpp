/*
 * Tests the PNG reader on files that EncodePngFixture builds from raw samples. Gradient makes
 * sample bytes that differ by pixel and channel, and Fields fills in a PngFixtureFields. Each file
 * goes through ReadResult with ReadPngImage, and the checks cover how each colour type and bit
 * depth is laid out in the resulting image: reversed colour order, stripped 16-bit samples,
 * palettes, grey and keyed grey. The last tests refuse damaged files and headers that promise more
 * rows than the file's bytes could hold.
 */
#include "runtime/graphics/imagefile/ImageReaders.h"
#include "tests/runtime/graphics/imagefile/ImageReadTesting.h"
#include "tests/support/ImageLibraryFixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Channel c of pixel (x, y) is (7x + 13y + 50c) mod 256, so pixel (4, 5) has red 93 and blue 193.
std::string Gradient(int width, int height, int channels) {
  std::string rows;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) rows += static_cast<char>((x * 7 + y * 13 + c * 50) & 0xFF);
    }
  }
  return rows;
}

PngFixtureFields Fields(uint32_t width, uint32_t height, int colourType, int bitDepth, const std::string& rows) {
  PngFixtureFields s;
  s.width = width;
  s.height = height;
  s.colourType = colourType;
  s.bitDepth = bitDepth;
  s.rows = rows;
  return s;
}

TEST(PngReader, RgbAndRgbaComeOutAsBlueGreenRed) {
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced);
    PngFixtureFields rgb = Fields(9, 7, 2, 8, Gradient(9, 7, 3));
    rgb.interlaced = interlaced;
    ReadResult r(ReadPngImage, EncodePngFixture(rgb));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image().format.depth, 24);
    EXPECT_EQ(r.image().pitch, 27);
    // Row 5 starts 5 x 27 bytes in and pixel 4 lies 12 bytes further, at offset 147; the reader
    // must give those three samples in reverse order.
    const uint8_t* want = reinterpret_cast<const uint8_t*>(rgb.rows.data()) + 5 * 27 + 4 * 3;
    EXPECT_EQ(r.Bytes(4, 5), (Bytes{want[2], want[1], want[0]}));

    PngFixtureFields rgba = Fields(5, 3, 6, 8, Gradient(5, 3, 4));
    rgba.interlaced = interlaced;
    ReadResult a(ReadPngImage, EncodePngFixture(rgba));
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.image().format.alphaMask, 0xFF000000u);
    // Four channels make 20-byte rows, so pixel (3, 2) starts at offset 52; alpha stays last after
    // the colours are reversed.
    const uint8_t* w = reinterpret_cast<const uint8_t*>(rgba.rows.data()) + 2 * 20 + 3 * 4;
    EXPECT_EQ(a.Bytes(3, 2), (Bytes{w[2], w[1], w[0], w[3]}));
  }
}

TEST(PngReader, SixteenBitSamplesAreStripped) {
  std::string rows;
  // Pixel 1 holds red 0x1234, green 0xABCD and blue 0xFF00; keeping each high byte and reversing
  // the order gives FF AB 12.
  for (int i = 0; i < 2; ++i) rows += std::string("\x12\x34\xAB\xCD\xFF\x00", 6);
  ReadResult r(ReadPngImage, EncodePngFixture(Fields(2, 1, 2, 16, rows)));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Bytes(1, 0), (Bytes{0xFF, 0xAB, 0x12}));
}

// At bit depth 2 the byte 0x1B packs the four indices 00 01 10 11; the image keeps them one byte
// each.
TEST(PngReader, SmallPaletteGivesBlackEntriesAndPackedIndices) {
  PngFixtureFields s = Fields(4, 1, 3, 2, std::string("\x1B", 1));  // indices 0 1 2 3
  s.palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  ReadResult r(ReadPngImage, EncodePngFixture(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image().format.bytesPerPixel, 1);
  EXPECT_EQ(r.Bytes(1, 0), Bytes{1});
  EXPECT_EQ(r.Bytes(3, 0), Bytes{3});
  // Index 2 maps to the third given colour, and its fourth component comes back 0.
  EXPECT_EQ(r.Rgba(2, 0), (std::vector<int>{0x70, 0x80, 0x90, 0}));
  // Palette entries past the four the file gives are zero.
  for (int i = 4; i < 256; ++i) EXPECT_EQ(r.image().format.palette[i][2], 0);
}

TEST(PngReader, PaletteWithTransparencyExpandsToArgb) {
  PngFixtureFields s = Fields(2, 1, 3, 8, std::string("\x00\x01", 2));
  s.palette = {0x102030, 0x405060};
  // Only entry 0 has a transparency value, 0x80; entry 1, past the end of that list, gets 0xFF.
  // Colours come out blue first.
  s.paletteAlpha = {0x80};
  ReadResult r(ReadPngImage, EncodePngFixture(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Bytes(0, 0), (Bytes{0x30, 0x20, 0x10, 0x80}));
  EXPECT_EQ(r.Bytes(1, 0), (Bytes{0x60, 0x50, 0x40, 0xFF}));
}

TEST(PngReader, GreyLayouts) {
  ReadResult grey(ReadPngImage, EncodePngFixture(Fields(3, 1, 0, 8, "\x01\x80\xFF")));
  ASSERT_TRUE(grey.ok());
  EXPECT_EQ(grey.image().format.bytesPerPixel, 1);
  EXPECT_EQ(grey.Rgba(1, 0), (std::vector<int>{0x80, 0x80, 0x80, 0}));

  // 2-bit grey 1 out of 0 to 3 scales to 85, or 0x55, on the 8-bit range.
  ReadResult low(ReadPngImage, EncodePngFixture(Fields(4, 1, 0, 2, std::string("\x1B", 1))));
  ASSERT_TRUE(low.ok());
  EXPECT_EQ(low.Bytes(1, 0), Bytes{0x55});

  // Transparency makes grey + alpha, read as the 16-bit grey layout without alpha.
  PngFixtureFields t = Fields(2, 1, 0, 8, std::string("\x10\x20", 2));
  t.greyTransparent = 0x10;
  ReadResult keyed(ReadPngImage, EncodePngFixture(t));
  ASSERT_TRUE(keyed.ok());
  EXPECT_EQ(keyed.image().format.depth, 16);
  EXPECT_EQ(keyed.image().format.unusedMask, 0xFF00u);
  EXPECT_EQ(keyed.image().format.alphaWidth, 0);
  // Pixel 1 reads as grey 0x20 with alpha 0, since the layout declares no alpha bits.
  EXPECT_EQ(keyed.Rgba(1, 0), (std::vector<int>{0x20, 0x20, 0x20, 0}));
}

TEST(PngReader, RefusesDamagedAndOversizedFiles) {
  const std::string good = EncodePngFixture(Fields(8, 8, 2, 8, Gradient(8, 8, 3)));
  ASSERT_TRUE(ReadResult(ReadPngImage, good).ok());
  // The file cut in half, the file cut to 20 bytes inside its header chunk, and the file with one
  // middle byte changed are each refused.
  EXPECT_FALSE(ReadResult(ReadPngImage, good.substr(0, good.size() / 2)).ok());
  EXPECT_FALSE(ReadResult(ReadPngImage, good.substr(0, 20)).ok());
  std::string flipped = good;
  flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x55);
  EXPECT_FALSE(ReadResult(ReadPngImage, flipped).ok());
  // A header that claims 32768 x 1 or 16384 x 16384 is refused before the rows are made.
  for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{32768, 1}, {16384, 16384}}) {
    // At one bit a pixel, a 32768-pixel row is 4096 bytes, and 16384 x 16384 is 32 MiB of zeros,
    // which level 9 packs into a small file.
    PngFixtureFields s = Fields(w, h, 0, 1, std::string(((w + 7) / 8) * h, '\0'));
    s.compressionLevel = 9;
    EXPECT_FALSE(ReadResult(ReadPngImage, EncodePngFixture(s)).ok()) << w << "x" << h;
  }
}

// Deflate makes at most 1032 bytes of rows from one: the most compressible
// rows still read, and the same header over a few bytes is refused.
TEST(PngReader, RowsMustFitWhatTheBytesCanInflateTo) {
  PngFixtureFields s = Fields(1024, 1024, 0, 8, std::string(1024 * 1024, '\0'));
  s.compressionLevel = 9;
  const std::string file = EncodePngFixture(s);
  ReadResult whole(ReadPngImage, file);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.image().height, 1024);
  // data points just past the IDAT chunk type. Keeping 64 bytes of it allows at most 64 x 1032 =
  // 66048 bytes of rows, far below the 1024 x 1024 the header states.
  const size_t data = file.find("IDAT") + 4;
  EXPECT_FALSE(ReadResult(ReadPngImage, file.substr(0, data + 64)).ok());
}

}  // namespace
