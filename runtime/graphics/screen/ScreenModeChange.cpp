/*
 * Switches the display and rebuilds everything drawn on it. ChangeScreenMode is the hub: it stores
 * the requested mode in gScreenDevice and tears down graphics, 3D and the screen surfaces. It then
 * sets the display through FirstModeSet before gScreen.started is set, or RebuildModeSet
 * afterwards. Finally it reads the pixel format and rebuilds the screen surfaces (host surfaces,
 * or memory images when gScreen.softwareScreens is set), 3D, graphics and the default font.
 * InitDirectDraw creates the display object and forces that first change, and EndDirectDraw undoes
 * it in reverse. ReleaseDirectDraw and RecreateDirectDraw drop and rebuild only the display object
 * and the 2D image surfaces, keeping the memory images.
 */
#include "runtime/graphics/screen/ScreenModeChange.h"

#include "runtime/Movan.h"

#include "runtime/graphics/device3d/Device3DOps.h"
#include "runtime/graphics/format/PixelCodec.h"
#include "runtime/graphics/graphic/DrawOperations.h"
#include "runtime/graphics/graphic/DrawStateOps.h"
#include "runtime/graphics/graphic/DrawTarget.h"
#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/graphics/graphic/GraphicsLifeCycle.h"
#include "runtime/graphics/graphic/ImageRecord.h"
#include "runtime/graphics/graphic/Surface2D.h"
#include "runtime/graphics/screen/EmulatedFrontScreen.h"
#include "runtime/graphics/screen/Present.h"
#include "runtime/graphics/screen/OwedClear.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/screen/SurfaceCopy.h"
#include "runtime/graphics/state/ScreenDevice.h"
#include "runtime/host/device3d/Device3D.h"
#include "runtime/host/screen/Display.h"
#include "runtime/host/screen/Presenter.h"
#include "runtime/host/system/Clock.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/base/ScreenLog.h"
#include "runtime/platform/system/LayerLifeCycle.h"
#include "runtime/platform/system/PlatformQueries.h"
#include "runtime/platform/system/PlatformState.h"
#include "runtime/platform/window/MainWindow.h"
#include "runtime/platform/window/MessagePump.h"
#include "runtime/softrender/BlendTables.h"

namespace {

// One display mode as kept in gScreenDevice; a refresh of 0 is what is stored when a mode is
// accepted only without a specific rate.
struct Mode {
  int width;
  int height;
  int depth;
  int refresh;
};

// All four fields count, so a request that differs only in refresh rate is a change.
bool SameMode(const Mode& a, const Mode& b) {
  return a.width == b.width && a.height == b.height && a.depth == b.depth && a.refresh == b.refresh;
}

// Uses the display depth, not the drawing depth in gScreenDevice.depth.
Mode StoredMode() {
  return Mode{gScreenDevice.width, gScreenDevice.height, gScreenDevice.displayDepth, gScreenDevice.refreshRate};
}

void StoreMode(const Mode& m) {
  gScreenDevice.width = m.width;
  gScreenDevice.height = m.height;
  gScreenDevice.displayDepth = m.depth;
  gScreenDevice.refreshRate = m.refresh;
}

// The area is multiplied in 64 bits, so two sides that each pass the side limit cannot wrap around
// before being compared with kMaxGraphicArea.
bool SizeAllowed(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxGraphicSide && height <= kMaxGraphicSide &&
         static_cast<int64_t>(width) * height <= kMaxGraphicArea;
}

// The display object stands for the device that gives the vertical blank
// and the display modes.
int CreateDisplayObject() {
  LogWrite("DirectDraw オブジェクトの取得を行います....  ");
  LogWrite("成功\n");
  LogWrite("引き続き初期化処理... ");
  LogWrite("初期化に成功しました\n");
  LogWrite("ビデオカードの情報\n");
  LogIndentIn();
  gSystemInfo.displayDriverName[0] = '\0';
  gSystemInfo.displayDriverDescription[0] = '\0';
  LogIndentOut();
  // The drawing hardware is wanted in DirectDraw mode only; software mode
  // uses the object for the vertical blank alone.
  HostDisplayObjectCreate(!gScreen.directDrawDisabled);
  // This flag is what the rest of the code tests for a live display object: InitDirectDraw refuses
  // a second start on it, and ReleaseScreenSurfaces returns -1 without it outside software mode.
  gScreen.displayObject = 1;
  return 0;
}

// Only drops the object; unlike ReleaseDirectDraw it leaves the display mode and the 2D image
// surfaces alone.
void ReleaseDisplayObject() {
  LogWrite("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放します\n");
  HostDisplayObjectRelease();
  gScreen.displayObject = 0;
  LogWrite("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放しました\n");
}

// Fields of the description other than the size and caps keep the values HostSurfaceDesc is
// constructed with.
HostSurface* MakeSurface(int width, int height, uint32_t caps) {
  HostSurfaceDesc desc;
  desc.width = width;
  desc.height = height;
  desc.caps = caps;
  return HostSurfaceCreate(desc, nullptr);
}

const char* MemoryKind(HostSurface* surface) {
  return (HostSurfaceCaps(surface) & kHostSurfaceVideoMemory) ? "VIDEOMEMORY" : "SYSTEMMEMORY";
}

// Nulls the pointer as well, so calling it on an already released or never created surface does
// nothing.
void ReleaseSurface(HostSurface*& surface) {
  if (surface) HostSurfaceRelease(surface);
  surface = nullptr;
}

// The screen surfaces of DirectDraw mode: the window (with a flip chain in
// full screen), the back screen, the work surfaces and the depth buffer.
void CreateDisplaySurfaces() {
  int width = 0;
  int height = 0;
  GetScreenSize(&width, &height);
  // In this mode the drawing depth follows the display's depth.
  gScreenDevice.depth = gScreenDevice.displayDepth;
  const uint32_t black = PackColor(0, 0, 0);
  if (IsWindowMode()) {
    gScreen.primary = MakeSurface(0, 0, kHostSurfacePrimary | kHostSurface3DDevice);
    if (!gScreen.primary) FatalErrorExit("プライマリサーフェスの作成に失敗しました");
    // In window mode the back screen is a separate surface; PresentScreen blits it into the
    // window's client rectangle.
    gScreen.backSurface = MakeSurface(width, height, kHostSurfaceOffscreen | kHostSurface3DDevice);
    if (!gScreen.backSurface) FatalErrorExit("バックサーフェスの作成に失敗しました");
    HostSurfaceColorFill(gScreen.backSurface, nullptr, black);
  } else {
    HostSurfaceDesc desc;
    desc.caps = kHostSurfacePrimary | kHostSurfaceFlip | kHostSurface3DDevice;
    desc.backBuffers = 1;
    gScreen.primary = HostSurfaceCreate(desc, nullptr);
    if (!gScreen.primary) FatalErrorExit("プライマリサーフェスの作成に失敗しました");
    // This buffer belongs to the flip chain, which is why ReleaseScreenSurfaces does not release
    // it on its own.
    gScreen.backSurface = HostSurfaceBackBuffer(gScreen.primary);
    if (!gScreen.backSurface) FatalErrorExit("バックバッファのポインタ取得に失敗しました");
    // Filling before each flip blacks the buffers of the chain in turn, so the first frames do not
    // show old video memory.
    for (int i = 0; i < 3; ++i) {
      HostSurfaceColorFill(gScreen.backSurface, nullptr, black);
      HostSurfaceFlip(gScreen.primary);
    }
  }
  // A separate work surface is made only when the front screen is emulated.
  if (gScreen.emulateFront) {
    gScreen.frontWork = MakeSurface(width, height, kHostSurfaceOffscreen | kHostSurface3DDevice);
    if (!gScreen.frontWork) FatalErrorExit("テンポラリプライマリサーフェスの作成に失敗しました");
    HostSurfaceColorFill(gScreen.frontWork, nullptr, black);
  }
  gScreen.work1 = MakeSurface(width, height, kHostSurfaceOffscreen | kHostSurfaceSystemMemory);
  if (!gScreen.work1) FatalErrorExit("作業用サーフェスの作成に失敗しました");
  // Both work surfaces are system-memory copies of the screen size, with color key 0.
  HostSurfaceSetColorKey(gScreen.work1, 0);
  gScreen.work2 = MakeSurface(width, height, kHostSurfaceOffscreen | kHostSurfaceSystemMemory);
  if (!gScreen.work2) FatalErrorExit("作業用サーフェス２の作成に失敗しました");
  HostSurfaceSetColorKey(gScreen.work2, 0);
  HostSurfaceDesc depth;
  depth.width = width;
  depth.height = height;
  depth.caps = kHostSurfaceZBuffer | kHostSurfaceVideoMemory;
  depth.hasFormat = true;
  depth.format = HostPixelFormat{sizeof(HostPixelFormat), kHostPixelZBuffer, 0, 16, 0, 0, 0, 0};
  gScreen.zbuffer = HostSurfaceCreate(depth, nullptr);
  // A missing depth buffer is logged but not fatal; the back surface is then left without a depth
  // attachment.
  if (!gScreen.zbuffer) {
    LogWrite("Ｚバッファの作成に失敗しました\n");
  } else {
    HostSurfaceAttachDepth(gScreen.backSurface, gScreen.zbuffer);
  }
}

// Frame timing of DirectDraw mode: the display's refresh gives the frame.
void MeasureFrameTime() {
  // Example: 60 Hz gives refreshEstimate 60, frameTime 1000/60 = 16 ms and minVsyncInterval (32 -
  // 4) / 3 = 9 ms. At 50 Hz the estimate is -1, the frame is 20 ms and the interval 12 ms. A
  // refresh of 0 leaves all three at -1, so WaitVerticalBlankPaced never sleeps out an interval.
  const int refresh = HostDisplayDesktopMode().refreshRate;
  gScreen.refreshEstimate = refresh >= 60 ? refresh : -1;
  gScreen.frameTime = refresh > 0 ? 1000 / refresh : -1;
  if (gScreen.frameTime > 0) LogFormat("１フレーム当たりの時間は %d msecです", gScreen.frameTime);
  gScreen.minVsyncInterval = gScreen.frameTime > 0 ? (2 * gScreen.frameTime - 4) / 3 : -1;
}

// Sets the display for the stored mode: the desktop in window mode, a
// full-screen mode otherwise. 0, or -1 (24-bit desktops, refused modes).
int ApplyDisplayMode(int desktopWidth, int desktopHeight, int* depthOut) {
  LogFormat("画面モードの変更処理を開始します %u x %u  %u bit ", static_cast<unsigned>(gScreenDevice.width),
            static_cast<unsigned>(gScreenDevice.height), static_cast<unsigned>(gScreenDevice.displayDepth));
  LogIndentIn();
  if (IsWindowMode()) {
    LogWrite("ウインドウモードにします\n");
    // A window larger than the desktop ends the program instead of returning -1.
    if (gScreenDevice.width > desktopWidth || gScreenDevice.height > desktopHeight) {
      FatalErrorExit("デスクトップ画面のサイズが足りません、ソフトを終了します");
    }
    // Leaving full screen first puts the desktop's own mode back.
    if (gScreen.fullScreenModeSet) {
      LogWrite("フルスクリーンモードから抜けます\n");
      HostDisplayRestoreMode();
      gScreen.fullScreenModeSet = 0;
    }
    // In window mode the reported depth is the desktop's, not the requested one.
    const int desktopDepth = HostDisplayDesktopMode().depth;
    if (desktopDepth == 24) {
      LogIndentOut();
      return -1;
    }
    if (depthOut) *depthOut = desktopDepth;
  } else {
    if (gScreenDevice.displayDepth == 24) {
      LogIndentOut();
      return -1;
    }
    LogWrite("画面解像度を変更します... ");
    bool set = HostDisplaySetMode(gScreenDevice.width, gScreenDevice.height, gScreenDevice.displayDepth,
                                  gScreenDevice.refreshRate);
    // The exact refresh rate is tried first; if only the rate-free mode is accepted, the stored
    // rate becomes 0.
    if (!set) {
      set = HostDisplaySetMode(gScreenDevice.width, gScreenDevice.height, gScreenDevice.displayDepth, 0);
      if (set) gScreenDevice.refreshRate = 0;
    }
    if (!set) {
      LogWrite("画面モードの変更に失敗しました\n");
      LogIndentOut();
      return -1;
    }
    if (depthOut) *depthOut = gScreenDevice.displayDepth;
    // Remembered so that a later switch to window mode, and ReleaseDirectDraw, restore the desktop
    // mode.
    gScreen.fullScreenModeSet = 1;
    LogWrite("成功しました\n");
  }
  LogIndentOut();
  LogWrite("画面モードの変更は正常に終了しました \n");
  return 0;
}

// The first mode set: the display mode, with the old mode and then
// 640 x 480 x 16 as fallbacks.
int FirstModeSet(const Mode& old, const Mode& requested) {
  // Full screen needs the window style applied before the mode is set.
  if (!IsWindowMode()) ApplyWindowStyle();
  int desktopWidth = 0;
  int desktopHeight = 0;
  GetDesktopMetrics(&desktopWidth, &desktopHeight, nullptr);
  if (gScreenDevice.width == 0) gScreenDevice.width = 640;
  if (gScreenDevice.height == 0) gScreenDevice.height = 480;
  if (gScreenDevice.displayDepth == 0) gScreenDevice.displayDepth = 16;
  // Seeded with the stored depth; ApplyDisplayMode overwrites it only on success.
  int depth = gScreenDevice.displayDepth;
  if (ApplyDisplayMode(desktopWidth, desktopHeight, &depth) == 0) {
    gScreenDevice.displayDepth = depth;
    return 0;
  }
  // Fallback one: the mode in force before the call, returning -1 when it succeeds.
  StoreMode(old);
  if (!IsWindowMode()) ApplyWindowStyle();
  // The old mode is compared with its refresh dropped; if that equals the request, retrying would
  // repeat the same refusal. Example: old 800 x 600 x 16 at 60 Hz against a request of 800 x 600 x
  // 16 at 0 is skipped.
  const Mode oldNoRefresh = {old.width, old.height, old.depth, 0};
  if (!SameMode(oldNoRefresh, requested) && ApplyDisplayMode(desktopWidth, desktopHeight, &depth) == 0) {
    gScreenDevice.displayDepth = depth;
    return -1;
  }
  // The last fallback forces window mode as well; if even this fails the program ends.
  StoreMode(Mode{640, 480, 16, 0});
  if (!IsWindowMode()) {
    SetWindowModeFlag(1);
    ApplyWindowStyle();
  }
  if (ApplyDisplayMode(desktopWidth, desktopHeight, &depth) != 0) {
    FatalErrorExit("予期せぬ画面モード変更不能現象が起きました\n");
  }
  gScreenDevice.displayDepth = depth;
  return -2;
}

// A later mode set in software mode.
int RebuildModeSet(const Mode& old) {
  // Cleared first; only a successful full-screen set turns it back on.
  gScreen.fullScreenModeSet = 0;
  // Window mode needs no mode set here, only the desktop mode restored.
  if (IsWindowMode()) {
    HostDisplayRestoreMode();
    return 0;
  }
  LogWrite("画面解像度を変更します... ");
  const Mode requested = StoredMode();
  // Tried in order: the request, the request at any refresh, the old mode, then 640 x 480 x 16.
  // Example: 1024 x 768 x 32 at 75 Hz refused but accepted at 0 stores refresh 0 and returns 0.
  const Mode tries[4] = {requested,
                         Mode{requested.width, requested.height, requested.depth, 0},
                         old,
                         Mode{640, 480, 16, 0}};
  for (int i = 0; i < 4; ++i) {
    if (!HostDisplaySetMode(tries[i].width, tries[i].height, tries[i].depth, tries[i].refresh)) continue;
    StoreMode(tries[i]);
    LogWrite("成功しました\n");
    gScreen.fullScreenModeSet = 1;
    // Only the last fallback reports -2; landing on the old mode still returns 0.
    return i == 3 ? -2 : 0;
  }
  FatalErrorExit("予期せぬ画面モード変更不能現象が起きました2\n");
}

// Spaces mode changes: after the first one, a change within 2000 ms of the last waits until 2060
// ms after it, otherwise it waits 60 ms. Example: last change at 1000, now 1500 sleeps 1560 ms.
// The unsigned subtraction stays correct across tick wraparound.
void PaceModeChange() {
  const uint32_t now = HostTickMs();
  if (gScreen.modeChangedOnce && now - gScreen.lastModeChangeMs < 2000) {
    HostSleepMs(gScreen.lastModeChangeMs + 2060 - now);
  } else {
    HostSleepMs(60);
  }
  gScreen.lastModeChangeMs = HostTickMs();
  gScreen.modeChangedOnce = 1;
}

}  // namespace

int InitDirectDraw() {
  // A second start while the object exists returns -1.
  if (gScreen.displayObject) return -1;
  LogWrite("DirectDraw 関連の初期化を行います\n");
  LogIndentIn();
  // With the display hardware disabled, 3D, video-memory surfaces and hardware drawing are all
  // switched off before anything is created.
  if (gScreen.directDrawDisabled) {
    Enable3DDrawing(0);
    SetSurfaceMemoryPreference(0);
    EnableHardwareDrawing(0);
  }
  CreateDisplayObject();
  // Unset fields get 640 x 480 x 16, and the drawing depth defaults to the display depth.
  if (gScreenDevice.width == 0) gScreenDevice.width = 640;
  if (gScreenDevice.height == 0) gScreenDevice.height = 480;
  if (gScreenDevice.displayDepth == 0) gScreenDevice.displayDepth = 16;
  if (gScreenDevice.depth == 0) gScreenDevice.depth = gScreenDevice.displayDepth;
  // Forced, so the change runs even when the stored mode already matches; gScreen.started is still
  // 0 here, so the first-set path with its fallbacks is taken. Only -1 aborts; a -2 fallback still
  // starts.
  if (ChangeScreenMode(-1, -1, -1, 1, -1) == -1) {
    LogIndentOut();
    EndDirectDraw();
    return -1;
  }
  // Target -2 is cleared before -4 is selected as the draw target.
  SetDrawTarget(-2);
  ClearDrawTarget();
  SetDrawTarget(-4);
  gScreen.endSceneBeforeDraw = 1;
  // No overlay surfaces on this display.
  LogWrite("オーバーレイサーフェスは使用しません\n");
  LogIndentOut();
  LogWrite("DirectDraw 関連の初期化は正常に終了しました\n");
  BuildSoftBlendTables();
  // From now on ChangeScreenMode rebuilds through RebuildModeSet.
  gScreen.started = 1;
  return 0;
}

int EndDirectDraw() {
  // The timer is killed even when there is nothing else to end.
  KillFrontRefreshTimer();
  if (!gScreen.directDrawDisabled && !gScreen.displayObject) return 0;
  LogWrite("DirectDraw 関連の終了処理をおこないます\n");
  LogIndentIn();
  // Order matters: graphics, 2D surfaces and 3D go before the screen surfaces they draw on, and
  // those before the display object; the mode is restored last.
  EndGraphics();
  DeleteAllSurface2D();
  EndDirect3D();
  ReleaseScreenSurfaces();
  ReleaseDisplayObject();
  RestoreDisplayMode();
  HostReleasePresenter();
  LogIndentOut();
  LogWrite("DirectDraw 関連の終了処理は正常に終了しました\n");
  gScreen.started = 0;
  return 0;
}

int ChangeScreenMode(int width, int height, int depth, int force, int refreshRate) {
  const uint32_t transparent = gDrawState.transparentColor;
  Mode current = StoredMode();
  // Width, height and depth come from the current screen queries rather than the stored mode; only
  // refresh is read from storage.
  GetScreenSize(&current.width, &current.height);
  GetScreenMetrics(nullptr, nullptr, &current.depth);
  // Each -1 argument keeps the current value.
  const Mode requested = {width == -1 ? current.width : width, height == -1 ? current.height : height,
                          depth == -1 ? current.depth : depth, refreshRate == -1 ? current.refresh : refreshRate};
  if (SameMode(requested, current) && !force) return 0;

  LogWrite("画面モード変更処理を開始します\n");
  LogIndentIn();
  // The default font's size and thickness survive the change.
  const bool hadDefaultFont = IsFontHandleValid(GetDefaultFont()) != 0;
  char face[256] = {};
  int fontSize = 0;
  int fontThickness = 0;
  if (hadDefaultFont) GetFontInfo(face, &fontSize, &fontThickness, GetDefaultFont());
  const Mode old = StoredMode();
  // Stored before the checks below, so a call made before the platform is initialised only records
  // the mode for the later start.
  StoreMode(requested);
  if (!(gPlatform.initialising || gPlatform.initialised) || (!gScreen.directDrawDisabled && !gScreen.displayObject)) {
    LogIndentOut();
    return 0;
  }
  // A cached value that is neither 0 nor 1 means the next SetGdiPresentMode call never matches it
  // and always reapplies.
  gScreen.gdiPresentEffective = -1;
  PaceModeChange();
  // Everything built on the old mode is released before the display changes.
  DeleteAllGraphics(0);
  EndGraphics();
  EndDirect3D();
  ReleaseScreenSurfaces();

  int result;
  if (gScreen.started) {
    DeleteAllSurface2D();
    // The object is recreated so the drawing hardware is requested according to the current
    // directDrawDisabled setting.
    if (!gScreen.directDrawDisabled || HostDisplayHasDevice3D()) {
      // A new object, with the drawing hardware only while DirectDraw is used.
      ReleaseDisplayObject();
      CreateDisplayObject();
    }
    result = RebuildModeSet(old);
  } else {
    result = FirstModeSet(old, requested);
  }
  // Read after the mode set so the format matches the new display.
  DetectScreenPixelFormat();
  if (IsWindowMode() || gScreen.directDrawDisabled) ApplyWindowStyle();
  // On failure the old surfaces are already gone when -1 is returned.
  if (CreateScreenSurfaces() != 0) {
    LogIndentOut();
    LogWrite("DirectDrawSurface の初期化に失敗しました\n");
    return -1;
  }
  // 3D starts only on the hardware path and when software drawing was not asked for.
  if (!gScreen.directDrawDisabled && !gScreen.softwareRequested && InitDirect3D() != 0) {
    LogIndentOut();
    ReleaseScreenSurfaces();
    return -1;
  }
  InitGraphics();
  if (hadDefaultFont) SetDefaultFontSizeAndThickness(face, fontSize, fontThickness);
  ScreenLogInit();
  if (gScreen.softwareScreens) {
    // Memory-image screens are paced by the blank alone.
    gScreen.refreshEstimate = 60;
    // -1 stops WaitVerticalBlankPaced from sleeping out an interval, so it waits on the blank
    // alone.
    gScreen.minVsyncInterval = -1;
  } else {
    ChooseSurfaceCopyMethod();
    MeasureFrameTime();
  }
  // The transparent color is carried across only when the screen was already started.
  if (gScreen.started) gDrawState.transparentColor = transparent;
  LogIndentOut();
  LogWrite("画面モード変更処理は正常に終了しました\n");
  PumpMessagesUnlocked();
  // 0 when the asked-for mode (or, for later changes, a fallback other than the last) was set, -1
  // when the first set fell back to the old mode, -2 for the 640 x 480 x 16 fallback.
  return result;
}

int SetScreenMode(int width, int height, int depth, int refreshRate) {
  int currentWidth = 0;
  int currentHeight = 0;
  GetScreenSize(&currentWidth, &currentHeight);
  if (width == -1) width = currentWidth;
  if (height == -1) height = currentHeight;
  if (depth == -1) depth = GetScreenDepth();
  if (refreshRate == -1) refreshRate = gScreenDevice.refreshRate;
  // Refused before anything is touched.
  if (!SizeAllowed(width, height) || (depth != 8 && depth != 16 && depth != 32)) return -1;
  const int oldDrawingDepth = GetScreenDepth();
  // The drawing depth is set before the change so the rebuilt screens use it.
  gScreenDevice.depth = depth;
  // Memory-image screens follow the drawing depth: a new one rebuilds them.
  const int force = gScreen.started && depth != oldDrawingDepth ? 1 : 0;
  const int result = ChangeScreenMode(width, height, depth, force, refreshRate);
  if (result == -2) return -2;
  int nowWidth = 0;
  int nowHeight = 0;
  GetScreenSize(&nowWidth, &nowHeight);
  // Depth is not compared, but refresh is: asking for 75 Hz and ending with the stored rate 0
  // returns -1 although the size changed.
  if (nowWidth == width && nowHeight == height && gScreenDevice.refreshRate == refreshRate) return 0;
  return -1;
}

int EnableHardwareDrawing(int flag) {
  // Once the display hardware is disabled, any flag is treated as 0, and directDrawDisabled stays
  // set; only EnableDirectDrawUse(1) clears it, so it must come before a call here with 1.
  if (gScreen.directDrawDisabled || flag == 0) {
    Enable3DDrawing(0);
    SetSurfaceMemoryPreference(0);
    gScreen.directDrawDisabled = 1;
    gScreen.softwareRequested = 1;
    flag = 0;
  }
  gScreen.softwareScreens = flag ? 0 : 1;
  if (gScreen.displayObject && gScreen.started) {
    const int target = gDrawState.drawTarget;
    DeleteAllGraphics(0);
    ChangeScreenMode(-1, -1, -1, 1, -1);
    // Only targets -4 and -2 are reselected after the rebuild.
    if (target == -4 || target == -2) SetDrawTarget(target);
  }
  return 0;
}

int DetectScreenPixelFormat() {
  if (gScreen.directDrawDisabled) {
    // Software screens support 16 and 32 bits only; any other depth becomes 16.
    if (gScreenDevice.displayDepth != 16 && gScreenDevice.displayDepth != 32) gScreenDevice.displayDepth = 16;
    const bool wide = gScreenDevice.displayDepth == 32;
    gScreen.pixelClass = wide ? kPixelClassX8R8G8B8 : kPixelClassX1R5G5B5;
    gScreen.screenFormat = *GetMemImgColorFormat(wide ? MemImgXrgb8888 : MemImgRgb565, 0, 0);
    return 0;
  }
  if (!gScreen.displayObject) return 0;
  const HostPixelFormat display = HostDisplayPixelFormat();
  gScreen.displayFormat = ToDDPixelFormat(display);
  ColorFormatFromPixelFormat(gScreen.displayFormat, &gScreen.screenFormat);
  const ColorFormat& f = gScreen.screenFormat;
  LogWrite("カラー情報\n");
  LogIndentIn();
  LogFormat("%08x %08x %08x %08x", f.alphaMask, f.redMask, f.greenMask, f.blueMask);
  LogIndentOut();
  // The stored display depth is replaced by the format's actual bit count.
  gScreenDevice.displayDepth = static_cast<int32_t>(display.bitCount);
  // The class is chosen from the color masks; example: 0xF800, 0x07E0, 0x001F is R5G6B5, and masks
  // matching no listed pattern give kPixelClassOther.
  if (f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F) {
    gScreen.pixelClass = kPixelClassR5G6B5;
  } else if (f.redMask == 0x7C00 && f.greenMask == 0x03E0 && f.blueMask == 0x001F) {
    gScreen.pixelClass = kPixelClassX1R5G5B5;
  } else if (f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF) {
    gScreen.pixelClass = kPixelClassX8R8G8B8;
  } else {
    gScreen.pixelClass = kPixelClassOther;
  }
  return 0;
}

int ReleaseDirectDraw() {
  LogWrite("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放します\n");
  if (!gScreen.directDrawDisabled && !gScreen.displayObject) {
    LogWrite("既に解放されています\n");
    return 0;
  }
  // Only the host surfaces of 2D images go; their memory images stay for RecreateSurface2DImages.
  ReleaseSurface2DImages();
  if (!IsWindowMode() && gScreen.fullScreenModeSet) {
    HostDisplayRestoreMode();
    if (!gScreen.directDrawDisabled) gScreen.fullScreenModeSet = 0;
  }
  HostDisplayObjectRelease();
  gScreen.displayObject = 0;
  LogWrite("ＤｉｒｅｃｔＤｒａｗオブジェクトを解放しました\n");
  return 0;
}

int RecreateDirectDraw() {
  // Does nothing while an object exists.
  if (gScreen.displayObject) return 0;
  CreateDisplayObject();
  int desktopWidth = 0;
  int desktopHeight = 0;
  GetDesktopMetrics(&desktopWidth, &desktopHeight, nullptr);
  // The mode-set result is not checked, and the desktop depth is not reported back.
  ApplyDisplayMode(desktopWidth, desktopHeight, nullptr);
  // Every 2D entry gets a surface and its color key again.
  RecreateSurface2DImages();
  return 0;
}

int RestoreDisplayMode() {
  HostDisplayRestoreMode();
  gScreen.fullScreenModeSet = 0;
  LogWrite("画面モードを元に戻す処理は正常に終了しました\n");
  return 0;
}

int CreateScreenSurfaces() {
  if (!gScreen.softwareScreens) {
    // -1 when there is no display object or the surfaces already exist.
    if (!gScreen.displayObject || gScreen.primary) return -1;
    LogWrite("出力画面用の DirectDrawSurface を作成します\n");
    LogIndentIn();
    CreateDisplaySurfaces();
    LogWrite("各スクリーンメモリの配置位置\n");
    LogIndentIn();
    LogFormat("PrimaryBuffer : %s  ", MemoryKind(gScreen.primary));
    LogFormat("BaskBuffer : %s  ", MemoryKind(gScreen.backSurface));
    LogIndentOut();
    LogIndentOut();
    LogWrite("出力画面用の DirectDrawSurface の作成は正常に終了しました\n");
    return 0;
  }
  // A valid back image means the memory-image screens already exist.
  if (IsMemImgValid(&gScreen.unsettledBack)) return -1;
  LogWrite("出力画面用の DirectDrawSurface を作成します\n");
  LogIndentIn();
  int width = 0;
  int height = 0;
  GetScreenSize(&width, &height);
  // 16-bit drawing uses RGB565 images; 8 and 32 bits both use XRGB8888.
  const int type = GetScreenDepth() == 16 ? MemImgRgb565 : MemImgXrgb8888;
  if (CreateScreenMemImg(&gScreen.front, width, height, type) < 0) {
    FatalErrorExit("プライマリサーフェス用の MEMIMG の作成に失敗しました\n");
  }
  if (CreateScreenMemImg(&gScreen.unsettledBack, width, height, type) < 0) {
    FatalErrorExit("バックサーフェス用の MEMIMG の作成に失敗しました\n");
  }
  if (CreateDepthMemImg(&gScreen.unsettledDepth, width, height) < 0) {
    FatalErrorExit("Ｚバッファサーフェス用の MEMIMG の作成に失敗しました\n");
  }
  // Black is encoded in the front image's own format, so the same value fits the back image of the
  // same type.
  const uint32_t black = EncodePixel(*gScreen.front.store->colorFormat, 0, 0, 0, 0);
  FillMemImg(&gScreen.front, nullptr, black);
  FillMemImg(&gScreen.unsettledBack, nullptr, black);
  // Any owed clear recorded for the previous images is dropped along with them.
  DropOwedClear();
  LogWrite("各スクリーンメモリの配置位置\n");
  LogIndentIn();
  LogFormat("PrimaryBuffer : SYSTEMMEMORY( MEMIMG ) ");
  LogFormat("BaskBuffer : SYSTEMMEMORY( MEMIMG ) ");
  LogIndentOut();
  LogIndentOut();
  LogWrite("出力画面用の DirectDrawSurface の作成は正常に終了しました\n");
  return 0;
}

int ReleaseScreenSurfaces() {
  // Outside software mode there is nothing to release without a display object.
  if (!gScreen.directDrawDisabled && !gScreen.displayObject) return -1;
  if (IsMemImgValid(&gScreen.drawView)) ReleaseMemImg(&gScreen.drawView);
  gScreen.drawView = MemImg{};
  gScreen.unsettledDrawImage = nullptr;
  DropOwedClear();
  for (MemImg* image : {&gScreen.front, &gScreen.unsettledBack, &gScreen.unsettledDepth}) {
    if (IsMemImgValid(image)) ReleaseMemImg(image);
    *image = MemImg{};
  }
  gScreen.drawSurface = nullptr;
  // The depth buffer is detached from the back surface before either is released.
  if (gScreen.zbuffer && gScreen.backSurface) HostSurfaceAttachDepth(gScreen.backSurface, nullptr);
  ReleaseSurface(gScreen.zbuffer);
  if (gScreen.primary) LogWrite("メインサーフェスを破棄をします... 完了しました\n");
  // The flip chain's back buffer goes with the window's surface.
  if (gScreen.primary && HostSurfaceBackBuffer(gScreen.primary) == gScreen.backSurface) gScreen.backSurface = nullptr;
  ReleaseSurface(gScreen.backSurface);
  ReleaseSurface(gScreen.primary);
  ReleaseSurface(gScreen.frontWork);
  ReleaseSurface(gScreen.work1);
  ReleaseSurface(gScreen.work2);
  return 0;
}

int ReleaseSurface2DImages() {
  // Memory images survive the display's loss; only surfaces go.
  ForEachSurface2D(
      [](int, Surface2D* surface, void*) {
        const ImageRecord* record = GetImageRecord(surface->imageRecord);
        if (record && record->surface) ReleaseImageRecordSurface(surface->imageRecord);
      },
      nullptr);
  return 0;
}

// Runs over every 2D entry, including those that had no surface before the release.
int RecreateSurface2DImages() {
  ForEachSurface2D(
      [](int, Surface2D* surface, void*) {
        CreateImageRecordSurface(surface->imageRecord);
        SetImageRecordColorKey(surface->imageRecord);
      },
      nullptr);
  return 0;
}

int EnableDirectDrawUse(int flag) {
  // Disabling also switches to software screens, which rebuilds the screens if they are already
  // started.
  if (flag == 0) {
    gScreen.directDrawDisabled = 1;
    EnableHardwareDrawing(0);
    Enable3DDrawing(0);
    SetSurfaceMemoryPreference(0);
    return 0;
  }
  // Enabling only clears the flag; hardware drawing stays off until EnableHardwareDrawing(1) is
  // called.
  gScreen.directDrawDisabled = 0;
  return 0;
}

// The record is static and refilled on every call, so a pointer kept by one caller sees the values
// of the latest call.
const DDPixelFormat* GetScreenFormatRecord() {
  static DDPixelFormat record;
  const ColorFormat& f = gScreen.screenFormat;
  FillDDPixelFormat(&record, f.depth, f.redMask, f.greenMask, f.blueMask, f.alphaMask);
  return &record;
}
