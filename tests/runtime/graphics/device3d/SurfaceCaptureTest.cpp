// Captures into 2D graphics on the display's surfaces, with 3D drawing
// off: from the back surface into a surface graphic and into a memory
// graphic, and from a memory target into a surface graphic. The layer
// packs its colours with the bits no channel uses set, but what the
// display holds there is the display's business: every captured pixel gets
// them set, so that the transparent colour still matches the graphic's
// colour key and a captured picture drawn transparently leaves its holes
// out as the software path does.

#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/graphics/graphic/ImageRecord.h"
#include "runtime/graphics/graphic/Surface2D.h"
#include "runtime/softrender/shapes/FlatDraw.h"
#include "tests/runtime/graphics/device3d/SoftwareComparisonFixture.h"

namespace {

class SurfaceCaptureTest : public SoftwareComparisonFixture {
 protected:
  void SetUp() override {
    SoftwareComparisonFixture::SetUp();
    Enable3DDrawing(0);
    const uint32_t backdrop = PackColor(70, 140, 210);
    ASSERT_EQ(DrawRectangle(0, 0, 640, 480, backdrop, 1), 0);
    const IntRect whole = {0, 0, 640, 480};
    SoftFillRect(&expected, &whole, backdrop);
  }

  // A blank 2D graphic, its pixels on the display or in memory.
  int Blank(int width, int height, bool inMemory) {
    UseSystemMemorySurfaces(inMemory ? 1 : 0);
    const int graphic = CreateBlankGraphic(width, height, 1);
    UseSystemMemorySurfaces(0);
    graphics.push_back(graphic);
    const GraphicEntry* g = GetGraphicRecord(graphic);
    const ImageRecord* record = g ? GetImageRecord(GetSurface2D(g->parts[0])->imageRecord) : nullptr;
    EXPECT_TRUE(record && record->software == (inMemory ? 1 : 0) && (record->surface != nullptr) != inMemory);
    return graphic;
  }

  // Clears the bits no channel uses in a rectangle of 32-bit pixels, as a
  // display may leave them.
  static void ClearUnusedBits(uint8_t* pixels, int pitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * pitch + x * 4 + 3] = 0;
    }
  }

  // The pixels of a graphic whose unused bits are not all set.
  static int PixelsWithoutUnusedBits(int graphic) {
    const Surface2D* part = GetSurface2D(GetGraphicRecord(graphic)->parts[0]);
    int32_t pitch = 0;
    uint8_t* pixels = nullptr;
    ColorFormat format = {};
    const IntRect rect = {0, 0, part->width, part->height};
    if (LockImageRecordRect(part->imageRecord, rect, 2, &pitch, &pixels, &format) < 0) return -1;
    int missing = 0;
    for (int y = 0; y < part->height; ++y) {
      for (int x = 0; x < part->width; ++x) {
        const uint32_t v = LoadPixelBytes(pixels + static_cast<size_t>(y) * pitch + x * 4, 4);
        missing += (v & format.unusedMask) != format.unusedMask;
      }
    }
    UnlockImageRecord(part->imageRecord, nullptr);
    return missing;
  }
};

TEST_F(SurfaceCaptureTest, EachCaptureBetweenSurfacesAndMemorySetsTheUnusedBits) {
  ASSERT_EQ(GetScreenColorFormat()->unusedMask, 0xFF000000u);
  GraphImage image = ComparisonPattern(60, 40, 4);
  const MemImg* source = nullptr;
  const int pattern = Graphic(image, &source);
  FreeGraphImage(&image);
  ASSERT_FALSE(GetGraphicRecord(pattern)->format.texture);
  // The picture with its holes in black, on the back surface.
  ASSERT_EQ(DrawGraphicAt(10, 10, pattern, 0), 0);
  SoftDrawImage(&expected, source, 10, 10, 0, nullptr);
  const HostRect drawn = {10, 10, 70, 50};
  uint8_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_EQ(HostSurfaceLock(GetBackSurface(), &drawn, 0, &pixels, &pitch), kHostOk);
  ClearUnusedBits(pixels, pitch, 60, 40);
  HostSurfaceUnlock(GetBackSurface());

  const int onDisplay = Blank(60, 40, false);
  ASSERT_EQ(CaptureScreenToGraphic(10, 10, 70, 50, onDisplay), 0);
  const int inMemory = Blank(60, 40, true);
  ASSERT_EQ(CaptureScreenToGraphic(10, 10, 70, 50, inMemory), 0);
  // From a memory target into a graphic on the display.
  const int memoryTarget = Blank(60, 40, true);
  ASSERT_EQ(SetDrawTarget(memoryTarget), 0);
  ASSERT_EQ(DrawGraphicAt(0, 0, pattern, 0), 0);
  const MemImg* target = SettledDrawImage();
  ASSERT_NE(target, nullptr);
  ClearUnusedBits(target->pixels, target->store->pitch, 60, 40);
  const int fromMemory = Blank(60, 40, false);
  ASSERT_EQ(CaptureScreenToGraphic(0, 0, 60, 40, fromMemory), 0);
  ASSERT_EQ(SetDrawTarget(kBackScreen), 0);

  const struct {
    const char* what;
    int graphic;
    int x;
  } captures[] = {{"display to display", onDisplay, 100}, {"display to memory", inMemory, 200},
                  {"memory to display", fromMemory, 300}};
  for (const auto& c : captures) {
    EXPECT_EQ(PixelsWithoutUnusedBits(c.graphic), 0) << c.what;
    ASSERT_EQ(DrawGraphicAt(c.x, 10, c.graphic, 1), 0);
    SoftDrawImage(&expected, source, c.x, 10, 1, nullptr);
  }
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 640u * 480u);
  for (const auto& c : captures) EXPECT_EQ(Compare(shown, IntRect{c.x, 10, c.x + 60, 50}).pixels, 0) << c.what;
}

}  // namespace
