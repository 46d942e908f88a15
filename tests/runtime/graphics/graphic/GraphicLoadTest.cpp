/*
 * Loads graphics from PNG and BMP files written into the fixture's folder, from an archive and
 * from memory, and checks sizes, pixels, alpha companions, logs and the restore pass that reloads
 * lost pixels. CountOpens wraps the archive-aware file table so every open is recorded in gOpened
 * before being forwarded through gInner; TearDown uninstalls it. GraphicPixel reads a pixel from a
 * graphic's first part. Restore tests overwrite a graphic with FillGraphic, run
 * RunGraphicsRestore, and check whether the file's pixels came back and that the current folder is
 * unchanged. The last test compares keyed and plain transfers into stores without alpha.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/graphics/graphic/GraphicFileLoad.h"
#include "runtime/graphics/graphic/GraphicFromImage.h"
#include "runtime/graphics/graphic/GraphicsLifeCycle.h"
#include "runtime/platform/archive/ArchiveAwareFiles.h"
#include "runtime/platform/files/FileAccessTable.h"
#include "tests/runtime/graphics/GraphicsFixture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/BmpFileWriter.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FolderNamesOfAnyKind.h"
#include "tests/support/ImageLibraryFixtures.h"
#include "runtime/softrender/MemImgTransfer.h"
#include "tests/support/TestDirectory.h"

namespace {

// Every open of the installed file table, by name.
std::vector<std::string> gOpened;
// Global because CountingOpen is a plain function pointer with no context to carry the wrapped
// table.
FileAccessTable gInner;

FileHandle CountingOpen(const char* name, int cacheFlag, int unused, int threadFlag) {
  gOpened.emplace_back(name);
  return gInner.open(name, cacheFlag, unused, threadFlag);
}

// An RGB PNG whose pixel (x, y) is (x * 4, y * 4, 0x40).
std::string GradientPng(uint32_t width, uint32_t height) {
  PngFixtureFields f;
  f.width = width;
  f.height = height;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // A char keeps only the low byte, so x * 4 would wrap from x 64 on; the images here are at
      // most 40 wide and 32 high.
      f.rows += static_cast<char>(x * 4);
      f.rows += static_cast<char>(y * 4);
      f.rows += static_cast<char>(0x40);
    }
  }
  return EncodePngFixture(f);
}

// The expected 0x00RRGGBB of GradientPng, for example (7, 5) gives 0x1C1440.
uint32_t Gradient(int x, int y) { return (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) | 0x40; }

// A grey PNG: the alpha companion.
std::string GreyPng(uint32_t width, uint32_t height, uint8_t level) {
  PngFixtureFields f;
  f.width = width;
  f.height = height;
  // Grey has one byte per pixel, so the rows are width * height bytes.
  f.colourType = 0;
  f.rows.assign(static_cast<size_t>(width) * height, static_cast<char>(level));
  return EncodePngFixture(f);
}

class GraphicLoadTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    Start(32);
    SetDrawTarget(kBackScreen);
    gOpened.clear();
  }
  void TearDown() override {
    InstallFileAccessTable(nullptr);
    GraphicsFixture::TearDown();
  }

  // The copy of the archive-aware table goes into gInner, and a copy with only open replaced is
  // installed. gOpened is cleared so only opens after this point count.
  void CountOpens() {
    gInner = ArchiveAwareFileTable();
    FileAccessTable counting = gInner;
    counting.open = CountingOpen;
    InstallFileAccessTable(&counting);
    gOpened.clear();
  }

  int OpensOf(const std::string& name) const {
    int n = 0;
    for (const std::string& opened : gOpened) n += opened == name ? 1 : 0;
    return n;
  }

  // A pixel of the graphic's own rectangle, 0x00RRGGBB (or the index of a
  // palette graphic).
  static uint32_t GraphicPixel(int graphic, int x, int y) {
    const GraphicEntry* g = GetGraphicRecord(graphic);
    Surface2DImage part(GetSurface2D(g->parts[0]));
    const MemImg* image = part.Get();
    // The pixel is read with the store's own byte width; a 4-byte pixel is masked to its colour
    // bits, and other widths are returned raw.
    const int bytes = MemImgBytesPerPixel(image->store);
    const uint8_t* at = image->pixels + static_cast<size_t>(y) * image->store->pitch + static_cast<size_t>(x) * bytes;
    const uint32_t value = LoadPixelBytes(at, bytes);
    return bytes == 4 ? value & 0xFFFFFF : value;
  }

  bool Logged(const std::string& line) const {
    for (const std::string& l : NewLogLines()) {
      // A substring match, so a check can name only part of a log line.
      if (l.find(line) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(GraphicLoadTest, APngLoadsWithItsCompanionAsAlphaAndWithoutOneOpaque) {
  dir.Write("pic.png", GradientPng(8, 6));
  const int plain = LoadGraphicFile("pic.png", 1);
  ASSERT_GE(plain, 0);
  const GraphicEntry* g = GetGraphicRecord(plain);
  EXPECT_EQ(g->width, 8);
  EXPECT_EQ(g->height, 6);
  EXPECT_EQ(g->format.alphaChannel, 0);
  EXPECT_STREQ(g->fileName, "pic.png");
  EXPECT_EQ(GraphicPixel(plain, 0, 0), Gradient(0, 0));
  EXPECT_EQ(GraphicPixel(plain, 7, 5), Gradient(7, 5));

  // A "_a" companion written next to the file turns on alpha for the next load of the same name.
  dir.Write("pic_a.png", GreyPng(8, 6, 0x80));
  const int withAlpha = LoadGraphicFile("pic.png", 1);
  ASSERT_GE(withAlpha, 0);
  EXPECT_EQ(GetGraphicRecord(withAlpha)->format.alphaChannel, 1);
}

TEST_F(GraphicLoadTest, LoadsFromAnArchiveWithAndWithoutCompanion) {
  ArchiveWriter writer;
  writer.AddFile("Pic\\one.png", GradientPng(5, 4), true);
  writer.AddFile("Pic\\two.png", GradientPng(6, 3));
  writer.AddFile("Pic\\two_a.png", GreyPng(6, 3, 0xFF));
  dir.Write("Data.mva", writer.Build());
  ResetArchiveState();

  const int one = LoadGraphicFile("Data\\Pic\\one.png", 1);
  ASSERT_GE(one, 0);
  EXPECT_EQ(GetGraphicRecord(one)->format.alphaChannel, 0);
  EXPECT_EQ(GraphicPixel(one, 4, 3), Gradient(4, 3));
  // The second lookup differs in case from the archive's names and still loads.
  const int two = LoadGraphicFile("data\\PIC\\two.png", 1);
  ASSERT_GE(two, 0);
  EXPECT_EQ(GetGraphicRecord(two)->format.alphaChannel, 1);
  EXPECT_EQ(GetGraphicRecord(two)->width, 6);
}

TEST_F(GraphicLoadTest, MissingAndUnreadableFilesAreLogged) {
  EXPECT_EQ(LoadGraphicFile("nothing.png", 1), -1);
  dir.Write("note.txt", "this is no picture at all\r\n");
  EXPECT_EQ(LoadGraphicFile("note.txt", 1), -1);
  // The missing file and the non-image each log their own line, and neither adds a graphic.
  EXPECT_TRUE(Logged("グラフィックファイル nothing.png がありません"));
  EXPECT_TRUE(Logged("右記のグラフィックファイルのロードに失敗しました：note.txt "));
  EXPECT_EQ(GetGraphicCount(), 0);
}

TEST_F(GraphicLoadTest, LoadingNeedsTheGraphicsStarted) {
  dir.Write("pic.png", GradientPng(2, 2));
  EndGraphics();
  EXPECT_EQ(LoadGraphicFile("pic.png", 1), -1);
  InitGraphics();
  EXPECT_GE(LoadGraphicFile("pic.png", 1), 0);
}

TEST_F(GraphicLoadTest, TheForcedLoadMakesABlendImageAndPutsTheSettingBack) {
  dir.Write("pic.png", GradientPng(4, 4));
  const int graphic = LoadGraphicFileForced("pic.png");
  ASSERT_GE(graphic, 0);
  // The forced load leaves the graphic with a blend image, while the global setting reads 0
  // afterwards.
  EXPECT_EQ(GetGraphicRecord(graphic)->blendImageSetting, 1);
  EXPECT_EQ(gDrawState.createBlendGraphicImage, 0);
}

TEST_F(GraphicLoadTest, FromMemoryWithAndWithoutAlphaBuffer) {
  const std::string png = GradientPng(3, 3);
  const std::string grey = GreyPng(3, 3, 0x10);
  const int plain = CreateGraphicFromImage(png.data(), static_cast<uint32_t>(png.size()), nullptr, 0, 1, 0);
  ASSERT_GE(plain, 0);
  EXPECT_EQ(GetGraphicRecord(plain)->format.alphaChannel, 0);
  // A graphic made from memory keeps no file name.
  EXPECT_EQ(GetGraphicRecord(plain)->fileName[0], '\0');
  EXPECT_EQ(GraphicPixel(plain, 2, 1), Gradient(2, 1));
  const int alpha = CreateGraphicFromImage(png.data(), static_cast<uint32_t>(png.size()), grey.data(),
                                           static_cast<uint32_t>(grey.size()), 1, 0);
  ASSERT_GE(alpha, 0);
  EXPECT_EQ(GetGraphicRecord(alpha)->format.alphaChannel, 1);
  EXPECT_EQ(CreateGraphicFromImage("junk", 4, nullptr, 0, 1, 0), -1);
}

// Ten 4x4 cells are cut from row 2 of a 40x8 sheet, and the sheet is blackened. After
// ReinitGraphics, one open of sheet.png must restore them all. Cell i's (3, 1) is sheet (i * 4 +
// 3, 3); for example, cell 9 reads (39, 3).
TEST_F(GraphicLoadTest, AfterALossTenDerivedGraphicsCostOneRead) {
  dir.Write("sheet.png", GradientPng(40, 8));
  const int sheet = LoadGraphicFile("sheet.png", 1);
  ASSERT_GE(sheet, 0);
  std::vector<int> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(DeriveGraphic(i * 4, 2, 4, 4, sheet));
  FillGraphic(sheet, 0, 0, 0, 0);
  ASSERT_EQ(GraphicPixel(cells[9], 3, 3), 0u);

  CountOpens();
  ASSERT_EQ(ReinitGraphics(), 0);  // the full-screen window came back
  EXPECT_EQ(OpensOf("sheet.png"), 1);
  EXPECT_EQ(GraphicPixel(sheet, 39, 7), Gradient(39, 7));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(GraphicPixel(cells[i], 3, 1), Gradient(i * 4 + 3, 3)) << i;
    EXPECT_EQ(GetGraphicRecord(cells[i])->restorePending, 0);
  }
  EXPECT_TRUE(Logged("グラフィックを復帰します"));
}

TEST_F(GraphicLoadTest, ADeletedSourceIsSkippedOnceAndKeepsItsPixels) {
  dir.Write("gone.png", GradientPng(4, 4));
  dir.Write("kept.png", GradientPng(4, 4));
  const int gone = LoadGraphicFile("gone.png", 1);
  const int kept = LoadGraphicFile("kept.png", 1);
  ASSERT_GE(kept, 0);
  // With its file removed, gone.png is tried exactly once, is no longer pending, and keeps the
  // blue it was filled with.
  std::remove(dir.File("gone.png").c_str());
  FillGraphic(gone, 0, 0, 0xFF, 0);
  FillGraphic(kept, 0, 0, 0xFF, 0);
  CountOpens();
  RunGraphicsRestore();
  EXPECT_EQ(OpensOf("gone.png"), 1);
  EXPECT_EQ(GetGraphicRecord(gone)->restorePending, 0);
  EXPECT_EQ(GraphicPixel(gone, 1, 1), 0x0000FFu);
  EXPECT_EQ(GraphicPixel(kept, 1, 1), Gradient(1, 1));
}

TEST_F(GraphicLoadTest, AGraphicIsReloadedFromItsOwnFolderWhateverItsNameAndTheCurrentFolderStays) {
  // The current folder at the restore has a file of the same name.
  dir.Write("pic.png", GreyPng(4, 4, 0x20));
  for (const HostFolderName& c : HostFolderNamesOfAnyKind()) {
    dir.Write(c.name + "/pic.png", GradientPng(4, 4));
    int graphic = -1;
    {
      const ScopedCurrentDirectory inside(dir.File(c.name));
      graphic = LoadGraphicFile("pic.png", 1);
    }
    ASSERT_GE(graphic, 0) << c.name;
    FillGraphic(graphic, 0, 0, 0xFF, 0);
    RunGraphicsRestore();
    EXPECT_EQ(GraphicPixel(graphic, 3, 2), Gradient(3, 2)) << c.name;
    EXPECT_EQ(std::filesystem::current_path().string(), dir.Path()) << c.name;
    DeleteGraphic(graphic, 0);
  }
}

TEST_F(GraphicLoadTest, AGraphicWhoseFolderIsGoneIsNotReadFromTheCurrentFolder) {
  dir.Write("pic.png", GradientPng(4, 4));
  dir.Write("gone/pic.png", GradientPng(4, 4));
  int graphic = -1;
  {
    const ScopedCurrentDirectory inside(dir.File("gone"));
    graphic = LoadGraphicFile("pic.png", 1);
  }
  ASSERT_GE(graphic, 0);
  std::filesystem::remove_all(dir.File("gone"));
  FillGraphic(graphic, 0, 0, 0xFF, 0);
  RunGraphicsRestore();
  // The current folder also holds a gradient pic.png; staying blue shows it was not read.
  EXPECT_EQ(GraphicPixel(graphic, 3, 2), 0x0000FFu);
  EXPECT_EQ(GetGraphicRecord(graphic)->restorePending, 0);
  EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
}

TEST_F(GraphicLoadTest, AGraphicIsReloadedFromItsFolderRenamedOrDeeperThanAPathMayBe) {
  dir.Write("pic.png", GreyPng(4, 4, 0x20));
  dir.Write("before/pic.png", GradientPng(4, 4));
  const DeepFolder deep(dir.Path());
  deep.Write("pic.png", GradientPng(4, 4));
  int renamed = -1;
  int sibling = -1;
  {
    const ScopedCurrentDirectory inside(dir.File("before"));
    renamed = LoadGraphicFile("pic.png", 1);
    sibling = LoadGraphicFile("pic.png", 1);
  }
  int deepest = -1;
  {
    const ScopedCurrentDirectory back(dir.Path());
    deep.Enter();
    deepest = LoadGraphicFile("pic.png", 1);
  }
  ASSERT_GE(renamed, 0);
  ASSERT_GE(deepest, 0);
  // One held folder for the graphics of one folder.
  EXPECT_EQ(GetGraphicRecord(renamed)->hostDirectory, GetGraphicRecord(sibling)->hostDirectory);
  EXPECT_NE(GetGraphicRecord(renamed)->hostDirectory, GetGraphicRecord(deepest)->hostDirectory);
  // After the rename, each graphic must still reload the gradient, not the grey file in the
  // current folder.
  std::filesystem::rename(dir.File("before"), dir.File("after"));
  for (const int graphic : {renamed, sibling, deepest}) FillGraphic(graphic, 0, 0, 0xFF, 0);
  RunGraphicsRestore();
  for (const int graphic : {renamed, sibling, deepest}) EXPECT_EQ(GraphicPixel(graphic, 3, 2), Gradient(3, 2)) << graphic;
  EXPECT_EQ(std::filesystem::current_path().string(), dir.Path());
}

// The folder current at the restore is come back to even where its path
// cannot be read (it was deleted), and where it cannot be held at all (no
// descriptor is left) the program ends before leaving it.
TEST_F(GraphicLoadTest, ARestoreComesBackToTheCurrentFolderOrEndsBeforeLeavingIt) {
  dir.Write("a/pic.png", GradientPng(4, 4));
  int graphic = -1;
  {
    const ScopedCurrentDirectory inside(dir.File("a"));
    graphic = LoadGraphicFile("pic.png", 1);
  }
  ASSERT_GE(graphic, 0);
  std::filesystem::create_directory(dir.File("current"));
  const ScopedCurrentDirectory inCurrent(dir.File("current"));
  std::filesystem::remove(dir.File("current"));
  FillGraphic(graphic, 0, 0, 0xFF, 0);
  RunGraphicsRestore();
  EXPECT_EQ(GraphicPixel(graphic, 3, 2), Gradient(3, 2));
  // readlink does not end its result with a null, so the buffer is zeroed and one byte longer.
  char cwd[PATH_MAX + 1] = {};
  ASSERT_GT(readlink("/proc/self/cwd", cwd, PATH_MAX), 0);
  // The restore came back to the folder it started in, though that folder was deleted, as the
  // kernel's " (deleted)" suffix shows.
  EXPECT_EQ(std::string(cwd), dir.File("current") + " (deleted)");

  // With the descriptor limit set to the lowest free one, no folder can be held. The restore must
  // exit with code 1, naming the folder and the error, before it leaves the folder.
  EXPECT_EXIT(
      {
        // Every descriptor below the limit is taken.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &limit);
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
        RunGraphicsRestore();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^movan-player: cannot go back to the folder '" + dir.Path() + "' \\(Too many open files\\)");
}

TEST_F(GraphicLoadTest, AReplacedSmallerFileIsCutToTheImage) {
  dir.Write("big.png", GradientPng(32, 32));
  const int big = LoadGraphicFile("big.png", 1);
  const int corner = DeriveGraphic(24, 24, 8, 8, big);
  ASSERT_GE(corner, 0);
  // The file is swapped for a 28x26 image. Only that much is copied back, so column 28 and row 26
  // keep the green fill.
  dir.Write("big.png", GradientPng(28, 26));
  FillGraphic(big, 0, 0xFF, 0, 0);
  RunGraphicsRestore();
  EXPECT_EQ(GraphicPixel(big, 27, 25), Gradient(27, 25));
  EXPECT_EQ(GraphicPixel(big, 28, 25), 0x00FF00u);
  // The corner cell starts at (24, 24), so its (3, 1) is the sheet's (27, 25) and its (4, 1) and
  // (3, 2) fall just past the new image.
  EXPECT_EQ(GraphicPixel(corner, 3, 1), Gradient(27, 25));
  EXPECT_EQ(GraphicPixel(corner, 4, 1), 0x00FF00u);
  EXPECT_EQ(GraphicPixel(corner, 3, 2), 0x00FF00u);
}

TEST_F(GraphicLoadTest, TheRegisteredHandlerRunsAfterTheLayersReload) {
  // Static because the handler must be a lambda without captures.
  static int calls = 0;
  calls = 0;
  dir.Write("pic.png", GradientPng(4, 4));
  const int graphic = LoadGraphicFile("pic.png", 1);
  SetGraphicsRestoreHandler([] { ++calls; });
  FillGraphic(graphic, 0, 0, 0, 0);
  RunGraphicsRestore();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GraphicPixel(graphic, 2, 2), Gradient(2, 2));
  SetGraphicsRestoreHandler(nullptr);
}

TEST_F(GraphicLoadTest, ARectangleHalfOutsideTheGraphicCopiesOnlyWhatLiesInside) {
  const int graphic = CreateBlankGraphic(16, 16, 1);
  FillGraphic(graphic, 0, 0, 0xFF, 0);
  GraphImage image = {};
  ASSERT_EQ(CreateXrgbGraphImage(8, 8, &image), 0);
  FillGraphImage(&image, 0xFF, 0, 0, 255);
  // The 8x8 red image at (12, -4) lands only on x 12..15 and y 0..3. The source rectangle
  // (4,4)-(40,40) is cut to a 4x4 piece that, at (-2, 14), lands on x 0..1 and y 14..15.
  EXPECT_EQ(TransferImageRectToGraphic(image, nullptr, nullptr, IntRect{0, 0, 8, 8}, 12, -4, graphic, 0), 0);
  EXPECT_EQ(TransferImageRectToGraphic(image, nullptr, nullptr, IntRect{4, 4, 40, 40}, -2, 14, graphic, 0), 0);
  FreeGraphImage(&image);
  EXPECT_EQ(GraphicPixel(graphic, 12, 0), 0xFF0000u);
  EXPECT_EQ(GraphicPixel(graphic, 15, 3), 0xFF0000u);
  EXPECT_EQ(GraphicPixel(graphic, 15, 4), 0x0000FFu);
  EXPECT_EQ(GraphicPixel(graphic, 11, 0), 0x0000FFu);
  EXPECT_EQ(GraphicPixel(graphic, 0, 14), 0xFF0000u);
  EXPECT_EQ(GraphicPixel(graphic, 1, 15), 0xFF0000u);
  EXPECT_EQ(GraphicPixel(graphic, 2, 15), 0x0000FFu);
}

TEST_F(GraphicLoadTest, APaletteGraphicTakesTheTransparentColoursEntryAsKey) {
  BmpFileFields f;
  f.width = 4;
  f.height = 1;
  f.bitCount = 8;
  f.palette.assign(256, 0x111111);  // the reader wants every entry of the depth
  // Two entries hold the transparent colour; the key taken is entry 1, the lower index.
  f.palette[1] = 0xFF00FF;
  f.palette[7] = 0xFF00FF;
  f.data = PackBmpRows(8, {{0, 1, 2, 3}});
  dir.Write("pal.bmp", BmpFile(f));
  SetTransparentColor(0xFF, 0, 0xFF);
  const int keyed = LoadGraphicFile("pal.bmp", 1);
  ASSERT_GE(keyed, 0);
  ASSERT_EQ(GetGraphicRecord(keyed)->format.paletteImage, 1);
  const Surface2D* s = GetSurface2D(GetGraphicRecord(keyed)->parts[0]);
  EXPECT_EQ(GetImageRecord(s->imageRecord)->image.store->colorKey, 1u);
  // Not in the palette: index 0 becomes transparent.
  SetTransparentColor(1, 2, 3);
  const int other = LoadGraphicFile("pal.bmp", 1);
  const Surface2D* t = GetSurface2D(GetGraphicRecord(other)->parts[0]);
  EXPECT_EQ(GetImageRecord(t->imageRecord)->image.store->colorKey, 0u);
}

}  // namespace

namespace {

// The transfer into a store without alpha skips the key handling (it has no
// alpha to give): the pixels must be those the keyed conversion writes.
TEST(ImageTransferKey, AStoreWithoutAlphaGetsTheKeyedConversionsPixels) {
  // For each store type, the same RGB image goes in once with the key flag and once without, and
  // the rows must match byte for byte. Pixel (3, 3) holds the transparent colour, and both stores
  // are pre-filled with the same value.
  for (int type : {MemImgRgb565, MemImgXrgb8888}) {
    GraphImage image = {};
    ASSERT_EQ(CreateRgb24GraphImage(19, 7, &image), 0);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 19; ++x) SetGraphImagePixel(&image, x, y, x * 13, y * 37, (x * y) & 0xFF, 255);
    }
    SetGraphImagePixel(&image, 3, 3, 0xFF, 0, 0xFF, 255);
    MemImg keyed = {};
    MemImg plain = {};
    ASSERT_EQ(CreateMemImg(&keyed, 19, 7, -1, 0xF81F, type, 0, 0, nullptr), 0);
    ASSERT_EQ(CreateMemImg(&plain, 19, 7, -1, 0xF81F, type, 0, 0, nullptr), 0);
    FillMemImg(&keyed, nullptr, 0x12345678);
    FillMemImg(&plain, nullptr, 0x12345678);
    ASSERT_EQ(TransferGraphImageToMemImg(image, nullptr, &keyed, 0, 0, 19, 7, 0, 0, 1), 0);
    ASSERT_EQ(TransferGraphImageToMemImg(image, nullptr, &plain, 0, 0, 19, 7, 0, 0, 0), 0);
    for (int y = 0; y < 7; ++y) {
      // Only 19 pixels of each row are compared, since the pitch may hold padding past them.
      EXPECT_EQ(std::memcmp(keyed.pixels + static_cast<size_t>(y) * keyed.store->pitch,
                            plain.pixels + static_cast<size_t>(y) * plain.store->pitch,
                            static_cast<size_t>(19) * MemImgBytesPerPixel(keyed.store)),
                0)
          << type << " row " << y;
    }
    ReleaseMemImg(&keyed);
    ReleaseMemImg(&plain);
    FreeGraphImage(&image);
  }
}

}  // namespace
