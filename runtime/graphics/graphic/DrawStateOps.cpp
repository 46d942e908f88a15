/*
 * Keeps the global draw state gDrawState. Most setters return early when the value is unchanged,
 * and pass a change on to the 3D device when one exists. The draw region is cut to the current
 * target: the back screen, the front screen's part on the desktop, or a graphic. It is stored both
 * as asked for and as cut, so ReapplyDrawRegion can cut the request again after the target
 * changes. Colour packing and unpacking call CurrentPacking each time, which chooses between
 * palette indices and a channel format from the display depth and the software-screen setting.
 */
#include "runtime/graphics/graphic/DrawStateOps.h"

#include "runtime/Movan.h"

#include <algorithm>

#include "runtime/graphics/device3d/Device3DOps.h"
#include "runtime/graphics/device3d/DrawState3D.h"
#include "runtime/graphics/format/PixelCodec.h"
#include "runtime/graphics/graphic/DrawTarget.h"
#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/ScreenDevice.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/system/PlatformQueries.h"
#include "runtime/platform/window/MainWindow.h"
#include "runtime/platform/window/MessagePump.h"
#include "runtime/softrender/BlendTables.h"
#include "runtime/softrender/MemImg.h"

namespace {

int Clamp255(int value) { return std::clamp(value, 0, 255); }

// Only the depth is asked for; width and height are passed as null.
int DisplayDepth() {
  int depth = 0;
  GetScreenMetrics(nullptr, nullptr, &depth);
  return depth;
}

// How colours are packed and unpacked now, the state looked at once:
// palette indices on an 8-bit display drawn on its own surfaces; with
// software screens packed in the memory-image format of the screen depth
// (and unpacked in it where the display's depth differs); else in the
// display's format.
struct ColourPacking {
  bool palette;  // an 8-bit display drawn on its own surfaces: palette indices
  // The format PackColor writes in; null in the palette case.
  const ColorFormat* pack;
  // The format UnpackWith reads from; null in the palette case.
  const ColorFormat* unpack;
};

// For example, an 8-bit display without software screens gives palette indices. A 32-bit display
// with 16-bit software screens packs and unpacks in the 565 memory format. Software screens whose
// depth matches the display pack in the memory format and unpack in the screen format.
ColourPacking CurrentPacking() {
  const bool software = IsSoftwareScreens() != 0;
  const int display = DisplayDepth();
  if (display == 8 && !software) return {true, nullptr, nullptr};
  if (!software) return {false, &gScreen.screenFormat, &gScreen.screenFormat};
  const int depth = GetScreenDepth();
  const ColorFormat* memory = GetMemImgColorFormat(depth == 16 ? MemImgRgb565 : MemImgXrgb8888, 0, 0);
  return {false, memory, display != depth ? memory : &gScreen.screenFormat};
}

// The part of a value a channel of the given width keeps; widths outside
// 1..8 keep nothing.
uint32_t Narrow(int value, int width) {
  if (width <= 0 || width > 8) return 0;
  // The value is masked to 8 bits first, then its high bits are kept: 200 at width 5 is 200 >> 3 =
  // 25.
  return static_cast<uint32_t>(value & 0xFF) >> (8 - width);
}

// Scales a channel back to 0..255 by its full value. Width 5, channel 25 gives 25 * 255 / 31 =
// 205, so 200 packs and unpacks to 205. A shift of 32 or more returns 0 rather than shifting.
int Widen(uint32_t value, uint32_t mask, int shift, int width) {
  if (width <= 0 || width > 8 || shift >= 32) return 0;
  const uint32_t channel = (value & mask) >> shift;
  // Eight bits are already the channel; the division is the cost of every
  // text colour.
  if (width == 8 && channel <= 0xFF) return static_cast<int>(channel);
  // For width 5, full is 31.
  const uint32_t full = (1u << width) - 1;
  return static_cast<int>(channel * 255 / full);
}

// The format's unused bits are always set, which is why ScalePackedColor masks off the bits of
// black.
uint32_t PackWith(const ColorFormat& f, int red, int green, int blue) {
  return Narrow(red, f.redWidth) << f.redShift | Narrow(green, f.greenWidth) << f.greenShift |
         Narrow(blue, f.blueWidth) << f.blueShift | f.unusedMask;
}

// The nearest entry of the screen palette, each channel taken modulo 256.
uint32_t PaletteIndex(int red, int green, int blue) {
  return static_cast<uint32_t>(NearestPaletteIndex(gScreen.screenFormat, red & 0xFF, green & 0xFF, blue & 0xFF));
}

// The channels of a packed value; false (channels untouched) for a palette
// index past the palette.
bool UnpackWith(const ColourPacking& packing, uint32_t value, int* red, int* green, int* blue) {
  // Indices above 255 are refused before the palette is read. Entries hold blue at 0, green at 1
  // and red at 2.
  if (packing.palette) {
    if (value > 255) return false;
    *red = gScreen.screenFormat.palette[value][2];
    *green = gScreen.screenFormat.palette[value][1];
    *blue = gScreen.screenFormat.palette[value][0];
    return true;
  }
  const ColorFormat& f = *packing.unpack;
  *red = Widen(value, f.redMask, f.redShift, f.redWidth);
  *green = Widen(value, f.greenMask, f.greenShift, f.greenWidth);
  *blue = Widen(value, f.blueMask, f.blueShift, f.blueWidth);
  return true;
}

}  // namespace

// The restore function survives the reset; every other field starts again from the literal.
int ResetDrawState() {
  const GraphicsRestoreFunction restore = gDrawState.restoreFunction;
  gDrawState = DrawState{{0, 0, 0, 0}, BlendCopy, 0, -1, 0, 0, 0};
  gDrawState.restoreFunction = restore;
  gDrawState.blendGraphic = -1;
  // Brightness is zeroed first, so SetDrawBrightness(255, 255, 255) sees 0xFFFFFF as a change and
  // does not return early.
  gDrawState.brightness = 0;
  SetDrawBrightness(255, 255, 255);
  // Setting -2 first makes -2 the old target that SetDrawTarget(-4) records and may fall back to.
  gDrawState.drawTarget = -2;
  SetDrawTarget(-4);
  int width = 0;
  int height = 0;
  // The size is read from whatever target SetDrawTarget left, which is the old one if the switch
  // failed.
  GetGraphicSize(gDrawState.drawTarget, &width, &height);
  SetDrawRegion(0, 0, width, height);
  return 0;
}

int SetBlendMode(int mode, int parameter) {
  // The comparison uses the raw parameter, so a parameter of 300 is stored as 255 and is not
  // matched as unchanged when given again.
  if (mode == gDrawState.blendMode && parameter == gDrawState.blendParameter) return 0;
  WaitWhileInactive();
  gDrawState.blendMode = mode;
  gDrawState.blendParameter = Clamp255(parameter);
  UpdateVertexColor3D();
  return 0;
}

int SetDrawBrightness(int red, int green, int blue) {
  // Packs as 0xRRGGBB after clamping each channel: (300, 128, -5) gives 0xFF8000.
  const uint32_t value = static_cast<uint32_t>(Clamp255(red)) << 16 | static_cast<uint32_t>(Clamp255(green)) << 8 |
                         static_cast<uint32_t>(Clamp255(blue));
  if (value == gDrawState.brightness) return 0;
  gDrawState.brightness = value;
  if (HasDevice3D()) UpdateVertexColor3D();
  return 0;
}

int SetDrawBrightnessPacked(uint32_t rgb) {
  // The top byte is ignored both in the comparison and in the stored value.
  if ((rgb & 0xFFFFFF) == gDrawState.brightness) return 0;
  gDrawState.brightness = rgb & 0xFFFFFF;
  if (HasDevice3D()) UpdateVertexColor3D();
  return 0;
}

int SetDrawFilter(int mode) {
  if (mode == gDrawState.filterMode) return 0;
  gDrawState.filterMode = mode;
  if (HasDevice3D()) SetDrawFilter3D(mode);
  return 0;
}

int SetBlendGraphic(int graphic, int border, int range) {
  DrawState& s = gDrawState;
  if (graphic == s.blendGraphic && border == s.blendGraphicBorder && range == s.blendGraphicRange) return 0;
  // -1 clears the blend graphic; an unknown handle returns -1 and leaves the state as it was.
  if (graphic != -1 && !GetGraphicRecord(graphic)) return -1;
  s.blendGraphic = graphic;
  WaitWhileInactive();
  s.blendGraphicBorder = Clamp255(border);
  s.blendGraphicRange = Clamp255(range);
  if (HasDevice3D()) SetBlendGraphic3D(GetGraphicRecord(graphic), s.blendGraphicBorder, s.blendGraphicRange);
  // The blend table is rebuilt from the clamped border and range on every accepted change.
  BuildBlendGraphicTable(s.blendGraphicBorder, s.blendGraphicRange);
  return 0;
}

int SetTransparentColor(int red, int green, int blue) {
  // At a screen depth of 8 the transparent colour is left unchanged; elsewhere it is stored as
  // 0xRRGGBB.
  if (GetScreenDepth() == 8) return 0;
  gDrawState.transparentColor = static_cast<uint32_t>(red & 0xFF) << 16 | static_cast<uint32_t>(green & 0xFF) << 8 |
                                static_cast<uint32_t>(blue & 0xFF);
  return 0;
}

int SetDrawRegion(int left, int top, int right, int bottom) {
  DrawState& s = gDrawState;
  int width = 0;
  int height = 0;
  int minLeft = 0;
  int minTop = 0;
  // -2 and -4 both start from the screen size; any other target uses its graphic's size.
  if (s.drawTarget == -2) {
    GetScreenSize(&width, &height);
  } else if (s.drawTarget == -4) {
    GetScreenSize(&width, &height);
    // Only a window lies on the desktop: full screen shows the whole screen
    // fitted into the window, whatever the desktop's size.
    if (IsWindowMode()) {
      IntRect client = {0, 0, width, height};
      GetClientScreenRect(&client);
      int desktopWidth = 0;
      int desktopHeight = 0;
      GetDesktopMetrics(&desktopWidth, &desktopHeight, nullptr);
      // The cut keeps the part of the client area on the desktop. A client at left 1800 with width
      // 640 on a 1920-wide desktop gives width 120.
      if (static_cast<int64_t>(client.left) + width > desktopWidth) width = std::max(0, desktopWidth - client.left);
      if (static_cast<int64_t>(client.top) + height > desktopHeight) height = std::max(0, desktopHeight - client.top);
      // A client starting off the desktop at left -100 gives minLeft 100, so the region begins at
      // the first column that is on the desktop.
      if (client.left < 0) minLeft = std::min(width, -client.left);
      if (client.top < 0) minTop = std::min(height, -client.top);
    }
  } else {
    const GraphicEntry* g = GetGraphicRecord(s.drawTarget);
    // An unknown graphic target returns 0 with both the request and the region unchanged.
    if (!g) return 0;
    width = g->width;
    height = g->height;
  }
  // Only a request the target took: a refused one would come back at the
  // next re-apply.
  s.requestedRegion = IntRect{left, top, right, bottom};
  // Reversed edges are swapped: (100, 0, 20, 50) becomes left 20, right 100.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // Each edge is kept within the visible span. For a 640-wide target, left -10 becomes 0 and right
  // 700 becomes 640.
  left = std::clamp(left, minLeft, width);
  right = std::clamp(right, minLeft, width);
  top = std::clamp(top, minTop, height);
  bottom = std::clamp(bottom, minTop, height);
  s.drawRegion = IntRect{left, top, right, bottom};
  s.drawRegionF[0] = static_cast<float>(left);
  s.drawRegionF[1] = static_cast<float>(top);
  s.drawRegionF[2] = static_cast<float>(right);
  s.drawRegionF[3] = static_cast<float>(bottom);
  // A region with no width or no height is flagged as empty, and no viewport is set for it.
  s.emptyRegion = left == right || top == bottom ? 1 : 0;
  if (!s.emptyRegion && HasDevice3D() && SetViewportFromRect3D(s.drawRegion) != 0) {
    // The log line names the kind of target whose viewport failed; the region itself is kept.
    const char* kind = s.drawTarget == -4 ? "Front Buffer" : s.drawTarget == -2 ? "Back Buffer" : "Image Buffer";
    LogFormat("ビューポートの設定に失敗しました %s", kind);
  }
  return 0;
}

int ReapplyDrawRegion() {
  const IntRect r = gDrawState.requestedRegion;
  return SetDrawRegion(r.left, r.top, r.right, r.bottom);
}

int GetDrawRegion(IntRect* rect) {
  *rect = gDrawState.drawRegion;
  return 0;
}

int GetDrawTarget() { return gDrawState.drawTarget; }

int SetFrontScreenRect(const IntRect& rect) {
  gDrawState.frontScreenRect = rect;
  return 0;
}

int SetWaitVsync(int flag) {
  // Stored inverted: any nonzero flag means wait, and 0 means no wait.
  gDrawState.noVsync = flag ? 0 : 1;
  return 0;
}

int GetWaitVsync() { return gDrawState.noVsync ? 0 : 1; }

int Enable3DDrawing(int flag) {
  gDrawState.enable3D = flag;
  // While no display object exists, turning 3D off requests software drawing and turning it on
  // withdraws that request.
  if (!gScreen.displayObject) SetSoftwareDrawingRequested(flag ? 0 : 1);
  return 0;
}

// Gives 1 only when 3D drawing is enabled, a 3D device exists, and software screens are off.
int IsDirect3DPathActive() { return gDrawState.enable3D && HasDevice3D() && !IsSoftwareScreens() ? 1 : 0; }

int SetCreateColorDepth(int depth) {
  gDrawState.createColorDepth = depth;
  return 0;
}
int GetCreateColorDepth() { return gDrawState.createColorDepth; }
int SetCreateDrawableGraphics(int flag) {
  gDrawState.createDrawable = flag;
  return 0;
}
int SetCreateAlphaTest(int flag) {
  gDrawState.createAlphaTest = flag;
  return 0;
}
int GetCreateAlphaTest() { return gDrawState.createAlphaTest; }
int SetCreateBlankAlpha(int flag) {
  gDrawState.createBlankAlpha = flag;
  return 0;
}
int GetCreateBlankAlpha() { return gDrawState.createBlankAlpha; }
int SetCreateUnmanagedTexture(int flag) {
  gDrawState.createUnmanagedTexture = flag;
  return 0;
}
int GetCreateUnmanagedTexture() { return gDrawState.createUnmanagedTexture; }
int GetCreateSystemMemory() { return gDrawState.createSystemMemory; }

int UseSystemMemorySurfaces(int flag) {
  // Without DirectDraw, surfaces always go to system memory whatever the flag.
  gDrawState.createSystemMemory = IsDirectDrawOn() ? flag : 1;
  return 0;
}

int SetSurfaceMemoryPreference(int flag) {
  // With DirectDraw, a flag of 1 selects video memory (0) and any other value selects system
  // memory (1).
  gDrawState.createSystemMemory = IsDirectDrawOn() ? (flag != 1 ? 1 : 0) : 1;
  return 0;
}

int HasGraphicsRestoreHandler() { return gDrawState.restoreFunction ? 1 : 0; }

// No mask screen is ever made.
int EnableMaskDrawing(int) { return -1; }
// Always 0, matching EnableMaskDrawing's refusal.
int GetMaskDrawingFlag() { return 0; }

uint32_t PackColor(int red, int green, int blue) {
  const ColourPacking packing = CurrentPacking();
  // For example, in a format with red at shift 11 width 5, green at shift 5 width 6 and blue at
  // shift 0 width 5, (255, 128, 0) packs to 31 << 11 | 32 << 5 = 0xFC00, plus the unused bits.
  return packing.palette ? PaletteIndex(red, green, blue) : PackWith(*packing.pack, red, green, blue);
}

int UnpackColor(uint32_t value, int* red, int* green, int* blue) {
  int r = 0;
  int g = 0;
  int b = 0;
  // A palette index above 255 returns -1 and writes nothing; null outputs are skipped.
  if (!UnpackWith(CurrentPacking(), value, &r, &g, &b)) return -1;
  if (red) *red = r;
  if (green) *green = g;
  if (blue) *blue = b;
  return 0;
}

uint32_t ScalePackedColor(uint32_t packed, uint32_t brightness) {
  const ColourPacking packing = CurrentPacking();
  int r = 0;
  int g = 0;
  int b = 0;
  UnpackWith(packing, packed, &r, &g, &b);
  // Each channel is scaled by its brightness byte: red 200 with brightness 0x80xxxx becomes 200 *
  // 128 / 255 = 100.
  r = r * static_cast<int>(brightness >> 16 & 0xFF) / 255;
  g = g * static_cast<int>(brightness >> 8 & 0xFF) / 255;
  b = b * static_cast<int>(brightness & 0xFF) / 255;
  // Clears the bits that black also sets: the format's unused mask, or the bits of black's palette
  // index.
  if (packing.palette) return PaletteIndex(r, g, b) & ~PaletteIndex(0, 0, 0);
  return PackWith(*packing.pack, r, g, b) & ~PackWith(*packing.pack, 0, 0, 0);
}

void RestoreDrawRegionExactly(const IntRect& region, const float (&floats)[4]) {
  // requestedRegion, emptyRegion and the 3D viewport keep their current values.
  gDrawState.drawRegion = region;
  std::copy(floats, floats + 4, gDrawState.drawRegionF);
}
