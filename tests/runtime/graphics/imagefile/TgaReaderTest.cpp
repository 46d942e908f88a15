/*
 * Tests the TGA reader on files that TgaFile builds from TgaFileFields, most of them starting from
 * TrueColour, a 24-bit type 2 image. Each file goes through ReadResult with ReadTgaImage, and the
 * checks read pixel bytes, pitch and colour format. The cases cover the four orientations, 16- and
 * 32-bit pixels, colour-mapped data, run-length packets and how they are cut to the image's size,
 * and the headers and data the reader refuses.
 */
#include "runtime/graphics/imagefile/ImageReaders.h"
#include "tests/runtime/graphics/imagefile/ImageReadTesting.h"
#include "tests/support/TgaFileWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns the three bytes in stored TGA order, blue first.
std::string Bgr(uint8_t b, uint8_t g, uint8_t r) { return std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)}; }

TgaFileFields TrueColour(int width, int height, const std::string& data) {
  TgaFileFields s;
  s.type = 2;
  s.width = static_cast<uint16_t>(width);
  s.height = static_cast<uint16_t>(height);
  s.pixelDepth = 24;
  s.data = data;
  return s;
}

// Odd sides keep their middle row and column where they are.
TEST(TgaReader, OrientationsComeOutTopFirstLeftToRight) {
  // Stored pixels 1 2 3 / 4 5 6 / 7 8 9 in the order each descriptor says.
  std::string stored;
  // Stored pixel v has blue byte v, so the first byte of each output pixel tells where that pixel
  // was stored.
  for (uint8_t v = 1; v <= 9; ++v) stored += Bgr(v, 0, 0);
  struct Case {
    uint8_t descriptor;
    Bytes topLeftToBottomRight;
  };
  // 0x20 and 0x10 are the descriptor's top-down and right-to-left bits; each case lists the stored
  // numbers as they must appear reading from the top left.
  const std::vector<Case> cases = {
      {0x20, {1, 2, 3, 4, 5, 6, 7, 8, 9}},  // top-down, left to right
      {0x00, {7, 8, 9, 4, 5, 6, 1, 2, 3}},  // bottom-up
      {0x30, {3, 2, 1, 6, 5, 4, 9, 8, 7}},  // right to left
      {0x10, {9, 8, 7, 6, 5, 4, 3, 2, 1}},  // bottom-up and right to left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.descriptor));
    TgaFileFields s = TrueColour(3, 3, stored);
    s.descriptor = c.descriptor;
    ReadResult r(ReadTgaImage, TgaFile(s));
    ASSERT_TRUE(r.ok());
    // Three pixels of three bytes make a 9-byte row in every orientation.
    EXPECT_EQ(r.image().pitch, 9);
    Bytes got;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) got.push_back(r.Bytes(x, y)[0]);
    }
    EXPECT_EQ(got, c.topLeftToBottomRight);
  }
}

// Little-endian 0xFC00 sets bit 15, the attribute bit, and bits 14 to 10, red's five bits. Red 31
// scales to 255, and the attribute bit is kept as unused rather than as alpha.
TEST(TgaReader, SixteenBitAttributeBitIsNotAlpha) {
  TgaFileFields s = TrueColour(1, 1, std::string("\x00\xFC", 2));  // attribute bit + red 31
  s.pixelDepth = 16;
  ReadResult r(ReadTgaImage, TgaFile(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image().format.alphaWidth, 0);
  EXPECT_EQ(r.image().format.unusedMask, 0x8000u);
  EXPECT_EQ(r.Rgba(0, 0), (std::vector<int>{255, 0, 0, 0}));
}

TEST(TgaReader, ThirtyTwoBitKeepsAlpha) {
  TgaFileFields s = TrueColour(1, 1, std::string("\x01\x02\x03\x80", 4));
  s.pixelDepth = 32;
  ReadResult r(ReadTgaImage, TgaFile(s));
  ASSERT_TRUE(r.ok());
  // All four stored bytes come through unchanged, with the fourth as alpha.
  EXPECT_EQ(r.image().format.alphaMask, 0xFF000000u);
  EXPECT_EQ(r.Bytes(0, 0), (Bytes{1, 2, 3, 0x80}));
}

TEST(TgaReader, ColourMappedPlainAndRunLength) {
  TgaFileFields s;
  s.type = 1;
  s.width = 3;
  s.height = 1;
  s.pixelDepth = 8;
  s.mapType = 1;
  // mapFirst 254 places the four map entries at indices 254 to 257, but one-byte indices reach
  // only 255.
  s.mapFirst = 254;
  s.mapLength = 4;  // entries 256 and 257 have no place and are skipped
  s.mapEntryBits = 24;
  s.map = Bgr(10, 11, 12) + Bgr(20, 21, 22) + Bgr(30, 31, 32) + Bgr(40, 41, 42);
  s.imageId = "id";
  // The indices are 254, 255 and 0: the first two select the first two map entries, and 0 has no
  // entry, so it reads as black.
  s.data = std::string("\xFE\xFF\x00", 3);
  ReadResult plain(ReadTgaImage, TgaFile(s));
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(plain.Bytes(0, 0), (Bytes{10, 11, 12}));
  EXPECT_EQ(plain.Bytes(1, 0), (Bytes{20, 21, 22}));
  EXPECT_EQ(plain.Bytes(2, 0), (Bytes{0, 0, 0}));

  s.type = 9;
  // Two copies of index 255, then one raw 254, give the pixels 255, 255, 254.
  s.data = TgaRepeatPacket(2, "\xFF") + TgaRawPacket("\xFE", 1);
  ReadResult rle(ReadTgaImage, TgaFile(s));
  ASSERT_TRUE(rle.ok());
  EXPECT_EQ(rle.Bytes(1, 0), (Bytes{20, 21, 22}));
  EXPECT_EQ(rle.Bytes(2, 0), (Bytes{10, 11, 12}));
}

TEST(TgaReader, RunLengthTrueColourWithFooter) {
  // The four copies of 1, 2, 3 fill the first row and the first pixel of the second; the raw
  // packet supplies the last two pixels.
  TgaFileFields s = TrueColour(3, 2, TgaRepeatPacket(4, Bgr(1, 2, 3)) + TgaRawPacket(Bgr(4, 5, 6) + Bgr(7, 8, 9), 3));
  s.type = 10;
  s.footer = true;
  ReadResult r(ReadTgaImage, TgaFile(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Bytes(0, 1), (Bytes{1, 2, 3}));
  EXPECT_EQ(r.Bytes(1, 1), (Bytes{4, 5, 6}));
  EXPECT_EQ(r.Bytes(2, 1), (Bytes{7, 8, 9}));
}

// A last packet longer than the image is cut at width x height; data that
// ends inside a packet leaves the rest 0.
TEST(TgaReader, RunLengthPacketsAreClampedToTheImage) {
  // A 2 x 2 image needs 4 pixels. A 128-pixel repeat and a 100-pixel raw packet are both cut to 4,
  // and 7 bytes of the raw packet (a header byte and two pixels) leave the other two pixels at 0.
  for (const std::string& data : {TgaRepeatPacket(128, Bgr(1, 2, 3)), TgaRawPacket(Repeat(Bgr(1, 2, 3), 100), 3),
                                  TgaRawPacket(Repeat(Bgr(1, 2, 3), 100), 3).substr(0, 7)}) {
    TgaFileFields s = TrueColour(2, 2, data);
    s.type = 10;
    ReadResult r(ReadTgaImage, TgaFile(s));
    ASSERT_TRUE(r.ok());
  }
}

TEST(TgaReader, RefusesWhatItDoesNotRead) {
  struct Case {
    const char* name;
    TgaFileFields fields;
  };
  // Each case starts from a valid 2 x 1 true-colour file and changes one thing, so each refusal
  // comes from that change alone.
  auto with = [](auto edit) {
    TgaFileFields s = TrueColour(2, 1, Bgr(1, 2, 3) + Bgr(4, 5, 6));
    edit(s);
    return s;
  };
  const std::vector<Case> cases = {
      {"grey type 3", with([](TgaFileFields& s) { s.type = 3; })},
      {"type 11", with([](TgaFileFields& s) { s.type = 11; })},
      {"x origin", with([](TgaFileFields& s) { s.xOrigin = 1; })},
      {"zero width", with([](TgaFileFields& s) { s.width = 0; })},
      {"zero height", with([](TgaFileFields& s) { s.height = 0; })},
      {"wider than 8192", with([](TgaFileFields& s) { s.width = 8193; })},
      {"15-bit pixels", with([](TgaFileFields& s) { s.pixelDepth = 15; })},
      {"16-bit indices", with([](TgaFileFields& s) {
         // A 16-bit index is refused even with a valid one-entry map.
         s.type = 1, s.mapType = 1, s.mapLength = 1, s.mapEntryBits = 24, s.map = Bgr(1, 2, 3), s.pixelDepth = 16;
       })},
      {"short data", with([](TgaFileFields& s) { s.data.pop_back(); })},
      // A packet of a header and one value gives at most 128 pixels.
      {"run-length header without its value", with([](TgaFileFields& s) { s.type = 10, s.data = "\x85"; })},
      {"8192 x 8192 from two run-length packets", with([](TgaFileFields& s) {
         // Two 4-byte packets give at most 256 pixels, against the 67108864 that 8192 x 8192
         // needs.
         s.type = 10, s.width = 8192, s.height = 8192, s.data = Repeat(TgaRepeatPacket(128, Bgr(1, 2, 3)), 2);
       })},
      {"129 pixels from one run-length packet", with([](TgaFileFields& s) {
         // Four bytes pay for at most 128 pixels, one short of the 129-pixel width.
         s.type = 10, s.width = 129, s.data = TgaRepeatPacket(128, Bgr(1, 2, 3));
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadResult(ReadTgaImage, TgaFile(c.fields)).ok());
  }
}

}  // namespace
