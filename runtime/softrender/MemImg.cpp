/*
 * Creates, views, fills and releases memory images. A MemImg is a handle on a MemImgStore that
 * counts the handles using it. CreateMemImg allocates the store, the optional palette and the
 * pixels, and sets the count to 1. MakeMemImgView points a further handle into the same store and
 * raises the count. ReleaseMemImg lowers the count and frees everything once it reaches zero,
 * except pixels the caller supplied. Colour and pixel formats come from shared preset tables,
 * built once and chosen by pixel type, alpha and palette.
 */
#include "runtime/softrender/MemImg.h"

#include <array>
#include <cstring>
#include <cwchar>

#include "runtime/graphics/state/ClipRect.h"
#include "runtime/graphics/format/RowLayout.h"
#include "runtime/graphics/state/ScreenDevice.h"
#include "runtime/platform/base/MemoryHelpers.h"
#include "runtime/platform/base/TrackedAlloc.h"

namespace {

// 32-bit pixels are filled as wide characters.
static_assert(sizeof(wchar_t) == 4);

struct PresetMasks {
  int depth;
  uint32_t red, green, blue, alpha;
};

constexpr int kPresetCount = 10;

// Index: pixel type x 4 + alpha x 2 + palette for types 0 and 1; 8 and 9 for
// the single-channel types 2 and 3, whose one channel fills every mask.
constexpr PresetMasks kPresetMasks[kPresetCount] = {
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {8, 0xF800, 0x07E0, 0x001F, 0},
    {32, 0xF800, 0x07E0, 0x001F, 0x00FF0000},
    {8, 0xF800, 0x07E0, 0x001F, 0x00FF0000},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {8, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {8, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {8, 0xFF, 0xFF, 0xFF, 0xFF},
    {16, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
};

// For example, type 1 with alpha and no palette gives 1*4+2+0 = 6. Types 2 and 3 give 8 and 9
// whatever the flags.
int PresetIndex(int pixelType, int alphaFlag, int paletteFlag) {
  if (pixelType >= 2) return 6 + pixelType;
  return pixelType * 4 + (alphaFlag ? 2 : 0) + (paletteFlag ? 1 : 0);
}

// Callers must pass a type in 0..3, because the table has four entries; CreateMemImg checks this
// before calling.
int BytesPerPixelOf(int pixelType, int paletteFlag, int alphaFlag) {
  if (paletteFlag) return 1;
  if (pixelType == MemImgRgb565 && alphaFlag) return 4;
  constexpr int kBytes[4] = {2, 4, 1, 2};
  return kBytes[pixelType];
}

}  // namespace

const ColorFormat* GetMemImgColorFormat(int pixelType, int alphaFlag, int paletteFlag) {
  if (pixelType < 0 || pixelType > 3) return nullptr;
  // Built on the first call and kept, so every caller with the same type and flags gets the same
  // pointer.
  static const std::array<ColorFormat, kPresetCount> presets = [] {
    std::array<ColorFormat, kPresetCount> all{};
    for (int i = 0; i < kPresetCount; ++i) {
      const PresetMasks& m = kPresetMasks[i];
      MakeColorFormatFromMasks(&all[i], m.depth, m.red, m.green, m.blue, m.alpha);
    }
    return all;
  }();
  return &presets[PresetIndex(pixelType, alphaFlag, paletteFlag)];
}

const DDPixelFormat* GetMemImgDDPixelFormat(int pixelType, int alphaFlag, int paletteFlag) {
  if (pixelType < 0 || pixelType > 3) return nullptr;
  static const std::array<DDPixelFormat, kPresetCount> presets = [] {
    std::array<DDPixelFormat, kPresetCount> all{};
    for (int i = 0; i < kPresetCount; ++i) {
      const PresetMasks& m = kPresetMasks[i];
      FillDDPixelFormat(&all[i], m.depth, m.red, m.green, m.blue, m.alpha);
    }
    // The single-channel formats are no RGB formats: no size, no flags.
    for (int i : {PresetIndex(MemImgGrey8, 0, 0), PresetIndex(MemImgDepth16, 0, 0)}) all[i].size = all[i].flags = 0;
    return all;
  }();
  return &presets[PresetIndex(pixelType, alphaFlag, paletteFlag)];
}

int CreateMemImg(MemImg* image, int width, int height, int pitch, uint32_t colorKey, int pixelType,
                 int paletteFlag, int alphaFlag, void* callerPixels) {
  // A handle that is still valid is refused; it has to be released first.
  if (image->check == kMemImgValid) return -1;
  if (pixelType < 0 || pixelType > 3) return -1;
  if (pixelType >= 2) paletteFlag = alphaFlag = 0;
  paletteFlag = paletteFlag ? 1 : 0;
  // Palette and alpha exclude each other, and the palette wins: palette 1 with alpha 1 is stored
  // as palette only.
  alphaFlag = paletteFlag ? 0 : (alphaFlag ? 1 : 0);
  // Sizes and pitches no store can describe are refused like a failed
  // allocation; a pitch shorter than a row would lead every pixel loop out of
  // the buffer.
  RowLayout rows;
  if (!LayOutRows(width, height, BytesPerPixelOf(pixelType, paletteFlag, alphaFlag), pitch, 16, &rows)) return -1;

  // image->store is set before the null check, so a failed allocation leaves it null.
  auto* store = static_cast<MemImgStore*>(TrackedAllocZero(sizeof(MemImgStore), "", 0));
  image->store = store;
  if (!store) return -1;
  store->width = width;
  store->height = height;
  store->colorKey = colorKey;
  store->pixelType = pixelType;
  store->paletteFlag = paletteFlag;
  store->alphaFlag = alphaFlag;
  // The new handle is the store's only user.
  store->useCount = 1;
  if (paletteFlag) {
    store->palette = static_cast<uint8_t*>(TrackedAllocZero(kMemImgPaletteBytes, "", 0));
    if (!store->palette) {
      TrackedFree(store);
      image->store = nullptr;
      return -1;
    }
  }
  store->pitch = rows.pitch;
  store->colorFormat = GetMemImgColorFormat(pixelType, alphaFlag, paletteFlag);
  if (callerPixels) {
    store->pixels = static_cast<uint8_t*>(callerPixels);
    // The flag stops ReleaseMemImg from freeing this buffer; its rows use the pitch LayOutRows
    // gave.
    store->callerBufferFlag = 1;
  } else {
    store->pixels = static_cast<uint8_t*>(TrackedAlloc(static_cast<size_t>(rows.size), "", 0));
    if (!store->pixels) {
      if (store->palette) TrackedFree(store->palette);
      TrackedFree(store);
      image->store = nullptr;
      return -1;
    }
  }
  // check becomes valid only after every allocation has succeeded, so a failed create leaves the
  // handle invalid.
  image->check = kMemImgValid;
  image->width = width;
  image->height = height;
  image->pixels = store->pixels;
  return 0;
}

void MakeMemImgView(MemImg* view, const MemImg* source, int x, int y, int width, int height) {
  // A negative size would let the view reach outside its source.
  if (x < 0 || y < 0 || width < 0 || height < 0) return;
  // The sums are taken in 64 bits so that a large x plus width cannot wrap. In a 640-wide source,
  // x 600 with width 40 is accepted and width 41 returns leaving the view unchanged.
  if (static_cast<int64_t>(x) + width > source->width || static_cast<int64_t>(y) + height > source->height) return;
  MemImgStore* store = source->store;
  view->width = width;
  view->height = height;
  view->check = kMemImgValid;
  view->pixels = source->pixels + static_cast<intptr_t>(y) * store->pitch +
                 static_cast<intptr_t>(x) * MemImgBytesPerPixel(store);
  view->store = store;
  // The view shares the store, so the store outlives whichever of the source and the view is
  // released first.
  ++store->useCount;
}

int IsMemImgValid(const MemImg* image) { return image->check == kMemImgValid && image->store != nullptr; }

void ReleaseMemImg(MemImg* image) {
  if (image->check != kMemImgValid) return;
  MemImgStore* store = image->store;
  if (--store->useCount == 0) {
    if (!store->callerBufferFlag) TrackedFree(store->pixels);
    if (store->palette) {
      TrackedFree(store->palette);
      store->palette = nullptr;
    }
    TrackedFree(store);
  }
  image->store = nullptr;
  image->check = 0;
}

void FillMemImg(MemImg* image, const IntRect* rect, uint32_t value) {
  // A null rect fills the whole image; any given rect is first clipped to it.
  IntRect area{0, 0, image->width, image->height};
  if (rect) {
    IntRect clipped = *rect;
    ClipRect(&clipped, area);
    area = clipped;
  }
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return;
  const MemImgStore* store = image->store;
  const int bytes = MemImgBytesPerPixel(store);
  uint8_t* row = image->pixels + static_cast<intptr_t>(area.top) * store->pitch +
                 static_cast<intptr_t>(area.left) * bytes;
  // The C library's fills write a screen at the memory's speed: a value of
  // one repeated byte (the far depth) by bytes, 32-bit pixels (black with
  // its top byte set) as wide characters. Rows that follow each other
  // without a gap are one block.
  const bool sameBytes = (bytes == 2 && (value & 0xFF) == ((value >> 8) & 0xFF)) ||
                         (bytes == 4 && value == (value & 0xFF) * 0x01010101u);
  if (sameBytes || bytes == 4) {
    const size_t rowPixels = static_cast<size_t>(width);
    // A fill from column 0 whose row bytes equal the pitch is one contiguous block. For example,
    // 640 pixels of 4 bytes at pitch 2560 fills all rows in a single call.
    const bool block = area.left == 0 && rowPixels * static_cast<size_t>(bytes) == static_cast<size_t>(store->pitch);
    const size_t pixels = block ? rowPixels * static_cast<size_t>(height) : rowPixels;
    for (int y = 0; y < (block ? 1 : height); ++y, row += store->pitch) {
      if (sameBytes) {
        std::memset(row, static_cast<int>(value & 0xFF), pixels * static_cast<size_t>(bytes));
      } else {
        // wchar_t is 4 bytes (asserted above), so each wide character is one whole 32-bit pixel.
        std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(value), pixels);
      }
    }
    return;
  }
  for (int y = 0; y < height; ++y, row += store->pitch) {
    switch (bytes) {
      case 1:
        std::memset(row, static_cast<int>(value & 0xFF), static_cast<size_t>(width));
        break;
      case 2: {
        const uint16_t v = static_cast<uint16_t>(value);
        // memcpy writes each pixel, so rows that are not aligned to 2 bytes still work.
        for (int x = 0; x < width; ++x) std::memcpy(row + 2 * x, &v, 2);
        break;
      }
      default:
        return;
    }
  }
}

int CreateScreenMemImg(MemImg* image, int width, int height, int pixelType) {
  // Zeroing the handle first clears check, so CreateMemImg never refuses it as already valid.
  MemFill(image, 0, sizeof *image);
  // -1 chooses RGB565 on a 16-bit screen and XRGB8888 on any other depth.
  if (pixelType == -1) pixelType = GetScreenDepth() == 16 ? MemImgRgb565 : MemImgXrgb8888;
  return CreateMemImg(image, width, height, -1, 0, pixelType, 0, 0, nullptr);
}

// A 16-bit depth image with key 0 and no palette or alpha. Its handle is zeroed first, as in
// CreateScreenMemImg.
int CreateDepthMemImg(MemImg* image, int width, int height) {
  MemFill(image, 0, sizeof *image);
  return CreateMemImg(image, width, height, -1, 0, MemImgDepth16, 0, 0, nullptr);
}
