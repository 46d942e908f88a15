#pragma once
// Scenes drawn twice: by the layer through the 3D path (read back from the
// window) and by the software renderer into a memory image with the same
// draw state. The window must show what the memory image holds, within the
// tolerance each case states.

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "runtime/graphics/format/PixelCodec.h"
#include "runtime/softrender/MemImgTransfer.h"
#include "runtime/softrender/SoftDraw.h"
#include "tests/runtime/graphics/device3d/Layer3DFixture.h"

// A picture whose every pixel differs from its neighbours; pixels of the
// transparent colour (black here) make a few holes.
inline GraphImage ComparisonPattern(int width, int height, int seed) {
  GraphImage image = {};
  CreateXrgbGraphImage(width, height, &image);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x + y * 3) % 17 == 0) {
        SetGraphImagePixel(&image, x, y, 0, 0, 0, 255);
      } else {
        SetGraphImagePixel(&image, x, y, (x * 3 + seed) & 0xFF, (y * 5 + seed * 7) & 0xFF, (x * y + seed) & 0xFF, 255);
      }
    }
  }
  return image;
}

class SoftwareComparisonFixture : public Layer3DFixture {
 protected:
  void SetUp() override {
    Layer3DFixture::SetUp();
    SetDrawTarget(kBackScreen);
    ClearDrawTarget();
    ASSERT_EQ(CreateScreenMemImg(&expected, 640, 480, MemImgXrgb8888), 0);
    FillMemImg(&expected, nullptr, 0);
  }
  void TearDown() override {
    for (int g : graphics) DeleteGraphic(g);
    for (MemImg& m : sources) ReleaseMemImg(&m);
    ReleaseMemImg(&expected);
    Layer3DFixture::TearDown();
  }

  // The graphic of an image, for the layer, and its memory image, for the
  // software renderer.
  int Graphic(const GraphImage& image, const MemImg** source) {
    const int graphic = MakeGraphicFromGraphImage(const_cast<GraphImage*>(&image));
    graphics.push_back(graphic);
    sources.emplace_back();
    MemImg& m = sources.back();
    // Keyed as the layer keys its graphics: the transparent colour packed
    // with the bits no channel uses.
    const uint32_t key = EncodePixel(*GetMemImgColorFormat(MemImgXrgb8888, 0, 0), 0, 0, 0, 255);
    CreateMemImg(&m, image.width, image.height, -1, key, MemImgXrgb8888, 0, 0, nullptr);
    TransferGraphImageToMemImg(image, nullptr, &m, 0, 0, image.width, image.height, 0, 0, 0);
    *source = &m;
    return graphic;
  }

  // The largest difference of one channel between the window and the
  // expected image inside a rectangle, and how many pixels differ at all.
  struct Difference {
    int largest = 0;
    int pixels = 0;
  };
  Difference Compare(const std::vector<uint32_t>& shown, const IntRect& r) const {
    Difference d;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const int worst = ChannelDistance(ExpectedAt(x, y), shown[static_cast<size_t>(y) * 640 + x]);
        d.largest = std::max(d.largest, worst);
        d.pixels += worst != 0;
      }
    }
    return d;
  }

  // The pixels of a rectangle of the window that are farther than
  // `tolerance` per channel from the same pixel of the expected image and,
  // with `reach` 1, from its eight neighbours too (for draws that resample:
  // the GPU samples at pixel centres, the software path steps from the
  // corners, so a texel edge may fall one pixel apart).
  int StrayPixels(const std::vector<uint32_t>& shown, const IntRect& r, int tolerance, int reach) const {
    int stray = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy) {
          for (int dx = -reach; dx <= reach && !near; ++dx) {
            near = ChannelDistance(shown[static_cast<size_t>(y) * 640 + x], ExpectedAt(x + dx, y + dy)) <= tolerance;
          }
        }
        stray += !near;
      }
    }
    return stray;
  }

  uint32_t ExpectedAt(int x, int y) const {
    x = std::clamp(x, 0, 639);
    y = std::clamp(y, 0, 479);
    return LoadPixelBytes(expected.pixels + static_cast<size_t>(y) * expected.store->pitch + x * 4, 4) & 0xFFFFFF;
  }

  static int ChannelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
  }

  MemImg expected = {};
  std::vector<int> graphics;
  std::deque<MemImg> sources;
};
