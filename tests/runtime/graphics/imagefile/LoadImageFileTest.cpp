/*
 * Checks how images are found and loaded, using a 3 x 1 image written in six formats whose pixels
 * carry blue bytes 1, 2, 3, so reading one byte shows which reader ran and in what order the
 * pixels came out. ReadResult with a null reader goes through the reader table. LoadImageFile and
 * LoadImageFileWithAlpha fill GraphImage values that each test frees with FreeGraphImage. For
 * LoadImageFileWithAlpha the return value is 0 when image and companion both load, 1 when only the
 * image loads and -1 when the image fails. TrackedBlockCount, taken before and after, shows that
 * failed loads keep no blocks.
 */
#include "runtime/graphics/imagefile/LoadImageFile.h"

#include <filesystem>

#include "runtime/graphics/imagefile/ImageReaders.h"
#include "runtime/platform/files/FileAccessTable.h"
#include "tests/runtime/graphics/imagefile/ImageReadTesting.h"
#include "tests/support/BgraFileWriter.h"
#include "tests/support/BmpFileWriter.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/DdsFileWriter.h"
#include "tests/support/ImageLibraryFixtures.h"
#include "tests/support/TestDirectory.h"
#include "tests/support/TgaFileWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 3 x 1 image whose pixels have blue bytes 1, 2, 3, in each format.
std::string Bmp24() {
  BmpFileFields s;
  s.width = 3, s.height = 1, s.bitCount = 24;
  s.data = PackBmpRows(24, {{1, 2, 3}});
  return BmpFile(s);
}
// The 256-entry palette is all zero, so the pixel bytes 1, 2, 3 can only come back as one-byte
// indices, which the mirror test reads as they stand.
std::string Bmp8() {
  BmpFileFields s;
  s.width = 3, s.height = 1, s.bitCount = 8;
  s.palette.assign(256, 0);
  s.data = PackBmpRows(8, {{1, 2, 3}});
  return BmpFile(s);
}
// TGA stores pixels blue, green, red, so the first byte of each stored pixel is its blue.
std::string Tga24() {
  TgaFileFields s;
  s.width = 3, s.height = 1;
  s.data = std::string("\x01\0\0\x02\0\0\x03\0\0", 9);
  return TgaFile(s);
}
std::string Bgra() { return BgraFile(kBgraEightBit, 3, 1, std::string("\x01\0\0\0\x02\0\0\0\x03\0\0\0", 12)); }
// PNG samples run red, green, blue, so the blue values 1, 2, 3 are the third byte of each 3-byte
// pixel.
std::string Png24() {
  PngFixtureFields s;
  s.width = 3, s.height = 1, s.colourType = 2;
  s.rows = std::string("\0\0\x01\0\0\x02\0\0\x03", 9);
  return EncodePngFixture(s);
}
// The masks put blue in the low byte, so the first of each pixel's four little-endian bytes is its
// blue.
std::string Dds32() {
  DdsFileFields s;
  s.width = 3, s.height = 1, s.formatFlags = 0x41, s.bitCount = 32;
  s.masks[0] = 0xFF0000, s.masks[1] = 0xFF00, s.masks[2] = 0xFF, s.masks[3] = 0xFF000000;
  s.data = std::string("\x01\0\0\0\x02\0\0\0\x03\0\0\0", 12);
  return DdsFile(s);
}

// Every format reaches its reader through the table: the readers before it
// refuse and the stream is rewound for each.
TEST(ImageReaderTable, EveryFormatIsFoundWhateverItsPlace) {
  // The JPEG is 8 x 8 and lossy, so only whether it reads is checked, not its width or pixel
  // values.
  const std::vector<std::pair<const char*, std::string>> files = {
      {"BMP", Bmp24()}, {"PNG", Png24()}, {"BGRA", Bgra()}, {"TGA", Tga24()}, {"DDS", Dds32()},
      {"JPEG", EncodeJpegFixture(8, 8, 3, std::string(192, '\x40'))}};
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // A null reader makes ReadResult go through the table rather than call one reader directly.
    ReadResult r(nullptr, bytes);
    ASSERT_TRUE(r.ok());
    if (std::string(name) != "JPEG") {
      EXPECT_EQ(r.image().width, 3);
      EXPECT_EQ(r.Bytes(2, 0)[0], 3);
    }
  }
  // Plain text, empty input and a grey TGA of type 3, which the TGA reader also refuses, match no
  // reader.
  EXPECT_FALSE(ReadResult(nullptr, "not an image at all").ok());
  EXPECT_FALSE(ReadResult(nullptr, "").ok());
  TgaFileFields grey;
  grey.type = 3, grey.width = 1, grey.height = 1, grey.pixelDepth = 8, grey.data = "x";
  EXPECT_FALSE(ReadResult(nullptr, TgaFile(grey)).ok());
}

TEST(LoadImageFile, MirrorReversesRowsOfEveryFormat) {
  for (const std::string& bytes : {Bmp24(), Bmp8(), Bgra(), Png24()}) {
    GraphImage image{};
    // Each case loads from memory with both number arguments at 1; a return of 0 means the image
    // was made.
    ASSERT_EQ(LoadImageFile(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 1, 1, &image), 0);
    const int bpp = image.format.bytesPerPixel;
    // With blues 1, 2, 3, reversed order puts 3 first; stepping by bpp lands on whole pixels
    // whether the format keeps 1, 3 or 4 bytes a pixel.
    EXPECT_EQ(image.pixels[0], 3);
    EXPECT_EQ(image.pixels[bpp], 2);
    EXPECT_EQ(image.pixels[2 * bpp], 1);
    FreeGraphImage(&image);
  }
}

TEST(LoadImageFile, CompanionNames) {
  char name[kCompanionNameSize];
  struct Case {
    std::string in, out;
  };
  // "_a" goes in before the last dot anywhere in the string, even a dot inside a folder part as in
  // data.old\pic, and at the end when there is no dot.
  for (const Case& c : std::vector<Case>{{"pic.png", "pic_a.png"},
                                         {"pic", "pic_a"},
                                         {"data.old\\pic", "data_a.old\\pic"},
                                         {"a.b.c", "a.b_a.c"},
                                         {std::string(257, 'x'), std::string(257, 'x') + "_a"}}) {
    // A 257-character name still fits once its two added characters are counted.
    ASSERT_TRUE(AlphaCompanionName(c.in.c_str(), name)) << c.in;
    EXPECT_EQ(std::string(name), c.out);
  }
  // From 258 characters on, the result no longer fits and the call returns false.
  EXPECT_FALSE(AlphaCompanionName(std::string(258, 'x').c_str(), name));
  EXPECT_FALSE(AlphaCompanionName(std::string(5000, 'x').c_str(), name));
}

// Each test runs with a fresh folder as the current directory, so bare names such as Pic.bmp are
// written and read there.
class LoadImageFileFromDisk : public ::testing::Test {
 protected:
  void SetUp() override { InstallFileAccessTable(nullptr); }
  // dir is declared before cwd because cwd's initializer reads dir.Path(). Members are built in
  // declaration order and destroyed in reverse, so the old directory is restored before the folder
  // goes away.
  TestDirectory dir;
  ScopedCurrentDirectory cwd{dir.Path()};
};

TEST_F(LoadImageFileFromDisk, FileWithAndWithoutCompanion) {
  dir.Write("Pic.bmp", Bmp24());
  GraphImage image{}, alpha{};
  // No companion file exists yet, so the image loads alone, the call returns 1 and alpha stays
  // empty.
  EXPECT_EQ(LoadImageFileWithAlpha("Pic.bmp", nullptr, 0, 0, nullptr, 0, 0, &image, &alpha, 0), 1);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(alpha.pixels, nullptr);
  FreeGraphImage(&image);

  // The companion name comes from AlphaCompanionName's rule, so Pic.bmp looks for Pic_a.bmp.
  dir.Write("Pic_a.bmp", Tga24());  // any format serves as the companion
  EXPECT_EQ(LoadImageFileWithAlpha("Pic.bmp", nullptr, 0, 0, nullptr, 0, 0, &image, &alpha, 1), 0);
  EXPECT_EQ(alpha.pixels[0], 3);  // mirrored like the image
  FreeGraphImage(&image);
  FreeGraphImage(&alpha);

  // A missing image gives -1; with the earlier results freed, no tracked block is left over.
  EXPECT_EQ(LoadImageFileWithAlpha("Missing.bmp", nullptr, 0, 0, nullptr, 0, 0, &image, &alpha, 0), -1);
  EXPECT_EQ(TrackedBlockCount(), 0);
}

// The 244-character name still gets its companion, as the 0 return shows, while the 258-character
// one is past AlphaCompanionName's limit.
TEST_F(LoadImageFileFromDisk, LongNameHasNoCompanion) {
  const std::string name = std::string(240, 'p') + ".bmp";
  const std::string longer = std::string(254, 'q') + ".bmp";  // 258: it does not
  dir.Write(name, Bmp24());
  dir.Write(name.substr(0, 240) + "_a.bmp", Bmp24());
  GraphImage image{}, alpha{};
  EXPECT_EQ(LoadImageFileWithAlpha(name.c_str(), nullptr, 0, 0, nullptr, 0, 0, &image, &alpha, 0), 0);
  FreeGraphImage(&image);
  FreeGraphImage(&alpha);
  // The file system would refuse the long name anyway; from memory the loader still gets no companion.
  const std::string bytes = Bmp24();
  EXPECT_EQ(LoadImageFileWithAlpha(longer.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()), 1, nullptr, 0, 0,
                                   &image, &alpha, 0),
            1);
  FreeGraphImage(&image);
}

// A readable companion given in memory is loaded in its own format, here four bytes a pixel; junk
// is dropped, the image is kept and the call returns 1.
TEST(LoadImageFile, MemoryCompanion) {
  const std::string bytes = Bmp24(), companion = Bgra();
  GraphImage image{}, alpha{};
  EXPECT_EQ(LoadImageFileWithAlpha(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 1, companion.data(),
                                   static_cast<uint32_t>(companion.size()), 1, &image, &alpha, 0),
            0);
  EXPECT_EQ(alpha.format.bytesPerPixel, 4);
  FreeGraphImage(&image);
  FreeGraphImage(&alpha);
  EXPECT_EQ(LoadImageFileWithAlpha(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 1, "junk", 4, 1, &image,
                                   &alpha, 0),
            1);
  FreeGraphImage(&image);
  // The same good companion with its seventh argument at 2 instead of 1 is not loaded, so only the
  // image comes back.
  EXPECT_EQ(LoadImageFileWithAlpha(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 1, companion.data(),
                                   static_cast<uint32_t>(companion.size()), 2, &image, &alpha, 0),
            1);
  FreeGraphImage(&image);
}

// A companion stating 14592 x 2349 pixels over a few bytes is refused before
// it is made and the image stays; the same file as the image is refused.
TEST(LoadImageFile, OversizedCompanionIsRefusedImageKept) {
  // Both orders are tried with the last argument, mirroring, at 0 and at 1.
  const std::string bytes = Bmp24(), oversized = OversizedBitFieldsBmp();
  for (const int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    // The block count taken here must be reached again after each pass, so neither refusal keeps
    // memory.
    const int blocks = TrackedBlockCount();
    GraphImage image{}, alpha{};
    EXPECT_EQ(LoadImageFileWithAlpha(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()), 1, oversized.data(),
                                     static_cast<uint32_t>(oversized.size()), 1, &image, &alpha, mirror),
              1);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(alpha.pixels, nullptr);
    FreeGraphImage(&image);
    // Swapped round, the oversized file is now the image, and the whole load fails with -1 even
    // though the companion is good.
    EXPECT_EQ(LoadImageFileWithAlpha(nullptr, oversized.data(), static_cast<uint32_t>(oversized.size()), 1,
                                     bytes.data(), static_cast<uint32_t>(bytes.size()), 1, &image, &alpha, mirror),
              -1);
    EXPECT_EQ(TrackedBlockCount(), blocks);
  }
}

}  // namespace
