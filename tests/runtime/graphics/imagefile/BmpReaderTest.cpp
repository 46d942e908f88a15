/*
 * Tests the BMP reader on files built in memory from BmpFileFields, read through ReadResult. The
 * reader always returns top-to-bottom rows whatever the stored order, which the height's sign
 * chooses. Indexed 8-bit and 4-bit pixels come out as one palette index byte per pixel. 1-bit,
 * 16-bit and 32-bit layouts become 24-bit blue, green, red. Run-length data is cut off at the
 * buffer and data bounds rather than refused. Short pixel data, stated sizes the data cannot fill,
 * and damaged header fields are refused.
 */
#include <climits>

#include "runtime/graphics/imagefile/ImageReaders.h"
#include "tests/runtime/graphics/imagefile/ImageReadTesting.h"
#include "tests/support/BmpFileWriter.h"
#include "tests/support/ByteWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

BmpFileFields Fields(int32_t width, int32_t height, int bitCount, uint32_t compression = 0) {
  BmpFileFields s;
  s.width = width;
  s.height = height;
  s.bitCount = bitCount;
  s.compression = compression;
  return s;
}

// Gives each entry a distinct colour: entry i holds i * 0x010203 + 0x10, so entry 1 is 0x010213.
std::vector<uint32_t> Palette(int n) {
  std::vector<uint32_t> p;
  for (int i = 0; i < n; ++i) p.push_back(static_cast<uint32_t>(i * 0x010203 + 0x000010));
  return p;
}

TEST(BmpReader, TwentyFourBitRowsComeOutTopFirstInEitherOrder) {
  BmpFileFields s = Fields(2, 2, 24);
  // BMP rows with a positive height are stored bottom first. So the reader's top row (0, 0) is the
  // second stored row, whose first pixel is 3.
  s.data = PackBmpRows(24, {{0x000001, 0x000002}, {0x000003, 0x000004}});  // bottom row first
  ReadResult up(ReadBmpImage, BmpFile(s));
  ASSERT_TRUE(up.ok());
  // A 2-pixel 24-bit row is 6 bytes, padded to a multiple of 4, which gives 8.
  EXPECT_EQ(up.image().pitch, 8);
  EXPECT_EQ(up.image().format.depth, 24);
  EXPECT_EQ(up.Bytes(0, 0), (Bytes{3, 0, 0}));
  EXPECT_EQ(up.Bytes(1, 1), (Bytes{2, 0, 0}));

  // A negative height means the rows are stored top first. The image height comes out positive.
  s.height = -2;
  ReadResult down(ReadBmpImage, BmpFile(s));
  ASSERT_TRUE(down.ok());
  EXPECT_EQ(down.image().height, 2);
  EXPECT_EQ(down.Bytes(0, 0), (Bytes{1, 0, 0}));
  EXPECT_EQ(down.Bytes(1, 1), (Bytes{4, 0, 0}));
}

TEST(BmpReader, EightBitTakesAllPaletteEntriesWhateverTheCount) {
  BmpFileFields s = Fields(3, 1, 8);
  s.palette = Palette(256);
  s.data = PackBmpRows(8, {{0, 5, 255}});
  std::string file = BmpFile(s);
  // Offset 46 holds the colours-used count. It is set to 2 here, but the reader still takes all
  // 256 entries.
  PatchI32(file, 46, 2);  // colours used
  ReadResult r(ReadBmpImage, file);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image().format.bytesPerPixel, 1);
  EXPECT_EQ(r.image().pitch, 4);
  EXPECT_EQ(r.Bytes(2, 0), (Bytes{255}));
  // c is 0x0101010D, so entry 255 must hold 0x0D in byte 0 and 0x01 in byte 2. The fourth byte
  // comes out as 0 even though c's top byte is 1.
  const uint32_t c = 255 * 0x010203 + 0x10;
  EXPECT_EQ(r.image().format.palette[255][0], c & 0xFF);
  EXPECT_EQ(r.image().format.palette[255][2], (c >> 16) & 0xFF);
  EXPECT_EQ(r.image().format.palette[255][3], 0);
}

// Layouts our converter turns into top-down 24-bit rows.
TEST(BmpReader, OtherLayoutsBecomeTwentyFourBit) {
  struct Case {
    const char* name;
    int bitCount;
    uint32_t compression;
    std::vector<uint32_t> palette;
    bool masks;
    uint32_t maskValues[3];
    std::vector<uint32_t> row;
    Bytes first, second;  // blue, green, red of pixels 0 and 1
  };
  const std::vector<Case> cases = {
      {"1-bit", 1, 0, {0x000000, 0x102030}, false, {}, {1, 0}, {0x30, 0x20, 0x10}, {0, 0, 0}},
      {"16-bit 5-5-5", 16, 0, {}, false, {}, {0x7C00, 0x0210}, {0, 0, 255}, {131, 131, 0}},
      {"16-bit 5-6-5 fields", 16, 3, {}, true, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x07E0}, {0, 0, 255}, {0, 255, 0}},
      {"32-bit", 32, 0, {}, false, {}, {0x11223344, 0x00FF0000}, {0x44, 0x33, 0x22}, {0, 0, 255}},
      {"32-bit fields", 32, 3, {}, true, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x00112233, 0x000000FF}, {0x11, 0x22, 0x33}, {0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFileFields s = Fields(2, 1, c.bitCount, c.compression);
    s.palette = c.palette;
    s.writeMasks = c.masks;
    for (int i = 0; i < 3; ++i) s.masks[i] = c.maskValues[i];
    s.data = PackBmpRows(c.bitCount, {c.row});
    ReadResult r(ReadBmpImage, BmpFile(s));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image().format.depth, 24);
    EXPECT_EQ(r.image().pitch, 8);
    EXPECT_EQ(r.Bytes(0, 0), c.first);
    EXPECT_EQ(r.Bytes(1, 0), c.second);
  }
}

TEST(BmpReader, FourBitUnpacksToOneBytePerPixel) {
  BmpFileFields s = Fields(3, 2, 4);
  s.palette = Palette(16);
  s.data = PackBmpRows(4, {{1, 2, 3}, {4, 5, 15}});
  ReadResult r(ReadBmpImage, BmpFile(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image().pitch, 4);
  // Stored rows are bottom first, so top row (0, 0) holds 4 and row 1 holds 1, 2, 3.
  EXPECT_EQ(r.Bytes(0, 0), (Bytes{4}));
  EXPECT_EQ(r.Bytes(2, 0), (Bytes{15}));
  EXPECT_EQ(r.Bytes(1, 1), (Bytes{2}));
  // The palette has more slots than 16, and the slots past the 16 entries read stay 0.
  EXPECT_EQ(r.image().format.palette[16][2], 0);  // only 16 entries are taken
}

TEST(BmpReader, RunLengthEightWithDeltasAndBothOrders) {
  BmpRunLength rle(false);
  // The bottom row becomes 7, 7, 1, 2, 3. End of line moves up one row, and the delta then moves
  // right 1 and up 1, so 9 lands at top-down (1, 0). Row 1 is never written and stays 0.
  rle.Run(2, 7).Literal({1, 2, 3}).EndOfLine().Delta(1, 1).Run(1, 9).EndOfBitmap();
  BmpFileFields s = Fields(5, 3, 8, 1);
  s.palette = Palette(256);
  s.data = rle.Bytes();
  ReadResult up(ReadBmpImage, BmpFile(s));
  ASSERT_TRUE(up.ok());
  // First stored row is the bottom row; the delta moves one row up and one right.
  EXPECT_EQ(up.Bytes(0, 2), (Bytes{7}));
  EXPECT_EQ(up.Bytes(4, 2), (Bytes{3}));
  EXPECT_EQ(up.Bytes(1, 0), (Bytes{9}));
  EXPECT_EQ(up.Bytes(0, 1), (Bytes{0}));

  s.height = -3;
  ReadResult down(ReadBmpImage, BmpFile(s));
  ASSERT_TRUE(down.ok());
  // With rows stored top first, the same stream fills row 0 first, and the delta puts 9 at (1, 2).
  EXPECT_EQ(down.Bytes(0, 0), (Bytes{7}));
  EXPECT_EQ(down.Bytes(1, 2), (Bytes{9}));
}

TEST(BmpReader, RunLengthFourAlternatesNibbles) {
  BmpRunLength rle(true);
  // A 4-bit run alternates the high and low nibble: 0x12 over 3 pixels gives 1, 2, 1. 6 index
  // bytes are padded to a pitch of 8.
  rle.Run(3, 0x12).Literal({3, 4, 5}).EndOfBitmap();
  BmpFileFields s = Fields(6, 1, 4, 2);
  s.palette = Palette(16);
  s.data = rle.Bytes();
  ReadResult r(ReadBmpImage, BmpFile(s));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.image().pitch, 8);
  const Bytes expected = {1, 2, 1, 3, 4, 5};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(r.Bytes(x, 0), Bytes{expected[x]}) << x;
}

// Runs, literals and deltas that would pass the buffer or the data are cut
// off; the rest of the image stays 0.
TEST(BmpReader, DamagedRunLengthStaysInsideBothBuffers) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"run past the row", BmpRunLength(false).Run(255, 3).Bytes()},
      {"delta below the image", BmpRunLength(false).Delta(0, 200).Run(4, 3).Bytes()},
      {"lines past the top", Repeat(BmpRunLength(false).Run(1, 3).EndOfLine().Bytes(), 10)},
      {"literal past the data", BmpRunLength(false).Bytes() + std::string("\0\xC8\x01\x02", 4)},
      {"delta cut short", std::string("\0\x02\x01", 3)},
      {"odd byte at the end", std::string("\x02\x05\x03", 3)},
  };
  // Every damaged stream must still give a 4-pixel-wide image rather than a failure.
  for (const auto& [name, data] : cases) {
    SCOPED_TRACE(name);
    BmpFileFields s = Fields(4, 2, 8, 1);
    s.palette = Palette(256);
    s.data = data;
    ReadResult r(ReadBmpImage, BmpFile(s));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.image().width, 4);
  }
}

// Stored rows must all be there, in every layout and order; only the last
// row's padding may be missing.
TEST(BmpReader, DataShorterThanItsRowsIsRefused) {
  struct Layout {
    int bitCount;
    uint32_t compression;
  };
  for (const Layout& l : {Layout{1, 0}, Layout{4, 0}, Layout{8, 0}, Layout{16, 0}, Layout{16, 3}, Layout{24, 0},
                          Layout{32, 0}, Layout{32, 3}}) {
    for (const int32_t height : {3, -3}) {
      SCOPED_TRACE(testing::Message() << l.bitCount << " bits, compression " << l.compression << ", height " << height);
      BmpFileFields s = Fields(5, height, l.bitCount, l.compression);
      if (l.bitCount <= 8) s.palette = Palette(1 << l.bitCount);
      s.writeMasks = l.compression == 3;
      // The masks are set for every layout but only written when compression is 3.
      s.masks[0] = 0xF800, s.masks[1] = 0x07E0, s.masks[2] = 0x001F;
      const std::vector<uint32_t> row(5, 1);
      const std::string rows = PackBmpRows(l.bitCount, {row, row, row});
      // The bytes in the last row without padding. For example, 24 bits gives 15 bytes, so of the
      // 48 padded bytes 47 are kept and 46 must be refused.
      const size_t lastRow = (l.bitCount * 5 + 7) / 8;
      const size_t unpadded = rows.size() / 3 * 2 + lastRow;
      s.data = rows.substr(0, unpadded);
      ReadResult whole(ReadBmpImage, BmpFile(s));
      ASSERT_TRUE(whole.ok());
      EXPECT_EQ(whole.image().height, 3);
      s.data.pop_back();
      EXPECT_FALSE(ReadResult(ReadBmpImage, BmpFile(s)).ok());
    }
  }
}

// Headers stating far more than their bytes can make are refused before the
// image is made: the 135-byte file of 14592 x 2349 16-bit pixels over 69
// bytes, and run-length files stating more rows than their line ends reach
// (a run stops at its row's end, so each row after the first costs 2 bytes).
TEST(BmpReader, StatedSizesTheDataCannotFillAreRefused) {
  EXPECT_EQ(OversizedBitFieldsBmp().size(), 135u);
  EXPECT_FALSE(ReadResult(ReadBmpImage, OversizedBitFieldsBmp()).ok());

  for (const bool fourBit : {false, true}) {
    SCOPED_TRACE(fourBit ? "4-bit runs" : "8-bit runs");
    BmpRunLength lines(fourBit);
    for (int i = 0; i < 4; ++i) lines.Run(4, 0x11).EndOfLine();
    lines.Run(4, 0x11);
    BmpFileFields s = Fields(4, 10, fourBit ? 4 : 8, fourBit ? 2 : 1);
    s.palette = Palette(fourBit ? 16 : 256);
    // Each Run and each EndOfLine is 2 bytes: 4 * 4 + 2 = 18.
    s.data = lines.Bytes();  // 18 bytes reach 1 + 18 / 2 rows
    ASSERT_EQ(s.data.size(), 18u);
    // A height of 10 is reachable: the first row plus 9 more at 2 bytes each. A height of -11 asks
    // for one row too many.
    EXPECT_TRUE(ReadResult(ReadBmpImage, BmpFile(s)).ok());
    s.height = -11;
    EXPECT_FALSE(ReadResult(ReadBmpImage, BmpFile(s)).ok());
    // A far larger stated size must also be refused before the image is made.
    s.width = 32767, s.height = 2048;
    EXPECT_FALSE(ReadResult(ReadBmpImage, BmpFile(s)).ok());
  }
}

TEST(BmpReader, RefusesDamagedHeaders) {
  BmpFileFields good = Fields(2, 2, 24);
  good.data = PackBmpRows(24, {{1, 2}, {3, 4}});
  const std::string file = BmpFile(good);
  ASSERT_TRUE(ReadResult(ReadBmpImage, file).ok());

  struct Edit {
    const char* name;
    size_t offset;
    int32_t value;
  };
  const std::vector<Edit> edits = {
      {"height INT_MIN", 22, INT_MIN},
      {"width 2^31", 18, INT_MIN},
      {"product past 2^26", 18, 20000},
      {"zero width", 18, 0},
      {"data offset past the end", kBmpDataOffsetField, 100000},
      {"bit count 7", 28, 7},
      {"compression 4", 30, 4},
      {"run-length at 24 bits", 30, 1},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    std::string bad = file;
    // Only the low byte at offset 28 changes, so the rest of the field keeps its original bytes.
    if (e.offset == 28) {
      bad[28] = static_cast<char>(e.value);
    } else {
      PatchI32(bad, e.offset, e.value);
    }
    if (std::string(e.name) == "product past 2^26") PatchI32(bad, 22, 20000);
    EXPECT_FALSE(ReadResult(ReadBmpImage, bad).ok());
  }
  // Cut to 40 bytes, the file ends inside the header.
  EXPECT_FALSE(ReadResult(ReadBmpImage, file.substr(0, 40)).ok());
  // The first two bytes are the file signature; "BA" does not match it.
  EXPECT_FALSE(ReadResult(ReadBmpImage, "BA" + file.substr(2)).ok());
}

}  // namespace
