/*
 * Turns host window messages into changes of the shared window state in gPlatform.window and calls
 * into graphics, movies, input and the key ring. MainWindowProc routes each message to a helper. A
 * Close message runs Destroy through MainWindowProc before the host window goes, and OnDestroy
 * then posts Quit and sets endRequested. PostClose posts at most one Close, however many display
 * changes ask for it. Gaining activation restores surfaces, graphics and movies. Losing it in full
 * screen gives the display back and pauses movies.
 */
#include "runtime/platform/window/WindowProcedure.h"

#include "runtime/Movan.h"
#include "runtime/host/input/InputMethodContext.h"
#include "runtime/host/window/Cursor.h"
#include "runtime/host/window/Window.h"
#include "runtime/platform/input/InputDevices.h"
#include "runtime/platform/input/InputMethod.h"
#include "runtime/platform/input/KeyRing.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/window/MainWindow.h"
#include "runtime/platform/system/PlatformState.h"

namespace {

// Once closePosted is set, later requests return here, so the host queue gets a single Close.
void PostClose() {
  MainWindowState& w = gPlatform.window;
  if (w.closePosted) return;
  w.closePosted = 1;
  HostMessage close;
  close.id = HostMessageId::Close;
  HostPostMessage(close);
}

// The window is told it is being destroyed while it still exists.
void DestroyWindowNow() {
  HostMessage destroy;
  destroy.id = HostMessageId::Destroy;
  // Called directly rather than posted, so OnDestroy runs while the host window still exists and
  // finishes before HostWindowDestroy.
  MainWindowProc(destroy);
  HostWindowDestroy();
}

void OnDestroy() {
  MainWindowState& w = gPlatform.window;
  LogWrite("ウインドウが破棄されようとしています\n");
  w.destroyed = 1;
  LogWrite("ソフトを終了する準備が整いました\n");
  HostMessage quit;
  quit.id = HostMessageId::Quit;
  HostPostMessage(quit);
  // Set after Quit is posted, so anything that reads endRequested finds the Quit message already
  // queued.
  w.endRequested = 1;
}

void OnActivation(bool active, bool minimised) {
  MainWindowState& w = gPlatform.window;
  // Activation messages during window creation change nothing, not even w.active.
  if (w.creatingWindow) return;
  // A window manager may take the focus and give it back at once (metacity
  // does as it makes a window full screen): a loss already undone when its
  // message comes is no deactivation. The display stays and the window is
  // not minimised, which would have outrun the activation behind it.
  if (!active && HostWindowHasInputFocus()) return;
  w.active = active ? 1 : 0;
  HostImeSetFocus(active);
  if (active) {
    RequestImeReset();
    RestoreAndCheckSurfaces2D();
    CheckLostSurfaces3D();
    // Full screen after initialisation rebuilds the graphics. In windowed mode, or before
    // initialisation, only paused movies resume.
    if (!gPlatform.windowMode && gPlatform.initialised) {
      // A full-screen window that is minimised stays as it is until restored.
      if (minimised) return;
      ReinitGraphics();
      ResumeAllMovies();
    } else if (!gPlatform.runInBackground) {
      ResumeAllMovies();
    }
    ReacquireInputDevices();
    return;
  }
  if (!gPlatform.windowMode && IsFullScreenModeSet() && !IsDirectDrawOn()) {
    // The display goes back to the desktop while the game is away.
    ReleaseDirectDraw();
    HostWindowMinimise();
  }
  if (!gPlatform.windowMode && gPlatform.initialised) ReleaseDirect3DObject();
  // In full screen movies always pause; in windowed mode they pause only when runInBackground is
  // off.
  if (!gPlatform.windowMode || !gPlatform.runInBackground) PauseAllMovies();
  ReacquireInputDevices();
}

void OnPaint() {
  MainWindowState& w = gPlatform.window;
  if (!gPlatform.windowMode) return;
  w.painting = 1;
  if (!gPlatform.initialised) {
    HostWindowFillBlack();
  } else if (GetDrawTarget() == kBackScreen) {
    // Presents with vertical-sync waiting turned off, then puts back the caller's setting.
    const int vsync = GetWaitVsync();
    SetWaitVsync(0);
    PresentScreen();
    SetWaitVsync(vsync);
  }
  w.painting = 0;
}

// The arguments are the new display's depth, width and height. They are compared with the current
// screen metrics. For example, a screen of 800x600 becoming a 640x480 display is unworkable (800 >
// 640), so the window closes. 1024x768 at 32 bits with a restore handler registered is workable,
// and the graphics are rebuilt.
void OnDisplayChange(int depth, int width, int height) {
  MainWindowState& w = gPlatform.window;
  if (gPlatform.windowMode && !w.modeChanging) {
    int screenWidth = 0;
    int screenHeight = 0;
    int screenDepth = 0;
    GetScreenMetrics(&screenWidth, &screenHeight, &screenDepth);
    const bool same = screenWidth == width && screenHeight == height && screenDepth == depth;
    const bool unworkable = !HasGraphicsRestoreHandler() || depth == 24 || (depth == 8 && screenDepth != 8) ||
                            screenWidth > width || screenHeight > height;
    if (!same && unworkable) {
      LogWrite("復元関数が登録されていないためか画面が２４ビットカラーに変更されたため終了します\n");
      LogWrite("またはスクリーンが小さすぎるためか色ビット数の違いが大きいためか終了します\n");
      PostClose();
      // Returning here leaves displayChangeSeen unset.
      return;
    }
    if (!same) {
      ReleaseAllMovieStreams();
      DetectScreenPixelFormat();
      ReinitGraphics();
      ResumeAllMovies();
    }
  }
  w.displayChangeSeen = 1;
}

}  // namespace

// Returns 0 for every message except the IME ones, which return HandleImeMessage's result.
int MainWindowProc(const HostMessage& message) {
  MainWindowState& w = gPlatform.window;
  switch (message.id) {
    case HostMessageId::Size:
      if (message.p1 != kHostSizeMaximised) FitWindowToScreen();
      break;
    case HostMessageId::Paint:
      OnPaint();
      break;
    case HostMessageId::Move:
      if (gPlatform.windowMode && !w.modeChanging) OnWindowMoved(message.p1, message.p2);
      break;
    case HostMessageId::Close:
      LogWrite("ウインドウを閉じようとしています\n");
      DestroyWindowNow();
      return 0;
    case HostMessageId::Destroy:
      OnDestroy();
      break;
    case HostMessageId::Activate:
      OnActivation(message.p1 != 0, message.p2 != 0);
      break;
    case HostMessageId::ActivateApp:
      // Only a deactivation is acted on; an app activation is left to the Activate message.
      if (message.p1 == 0) OnActivation(false, false);
      break;
    case HostMessageId::DisplayChange:
      OnDisplayChange(message.p1, message.p2, message.p3);
      break;
    case HostMessageId::SetCursor:
    case HostMessageId::MouseMove:
    case HostMessageId::ButtonDown:
    case HostMessageId::ButtonUp:
      // The window system shows its cursor again as the mouse moves.
      if (!w.cursorShown) HostShowCursor(false);
      break;
    case HostMessageId::MouseWheel:
      // Each message counts one notch in the sign of p1, whatever its size: 240 adds 1, and 0 or
      // less subtracts 1. TakeMouseWheel reads the sum and clears it.
      w.wheelCount += message.p1 > 0 ? 1 : -1;
      break;
    case HostMessageId::Char: {
      const int code = KeyRingCodeOfChar(message.p1);
      if (code >= 0) KeyRingPush(code);
      break;
    }
    case HostMessageId::KeyDown: {
      const int code = KeyRingCodeOfKey(message.p1);
      // Unlike Char, a key-down is dropped when the ring is already full.
      if (code >= 0 && !IsKeyRingFull()) KeyRingPush(code);
      break;
    }
    case HostMessageId::ImeStartComposition:
    case HostMessageId::ImeComposition:
    case HostMessageId::ImeEndComposition:
    case HostMessageId::ImeNotify:
      return HandleImeMessage(message);
    default:
      break;
  }
  return 0;
}

void OnWindowMoved(int left, int top) {
  IntRect& r = gPlatform.window.clientRect;
  // Only the origin moves and the size is kept: {10,20,650,500} moved to (100,50) becomes
  // {100,50,740,530}.
  r = IntRect{left, top, left + (r.right - r.left), top + (r.bottom - r.top)};
  if (!gPlatform.initialised) return;
  // Memory-image screens keep their own front-screen rectangle.
  if (GetDrawTarget() == kFrontScreen && !IsSoftwareDrawingRequested()) {
    const int mask = GetMaskDrawingFlag();
    // Mask drawing is off while the front-screen rectangle is replaced, and is then restored to
    // its previous flag.
    EnableMaskDrawing(0);
    SetFrontScreenRect(r);
    EnableMaskDrawing(mask);
  }
  ReapplyDrawRegion();
}

int KeyRingCodeOfChar(int code) {
  // Line feed is stored as carriage return, so both line endings give one code.
  if (code == 0x0A) return 0x0D;
  // Printable codes pass, and so do backspace, tab, carriage return, escape and 0x10 (the code
  // KeyRingCodeOfKey gives Delete). Other control codes return -1 and are not pushed.
  if (code >= 0x20 || code == 0x08 || code == 0x09 || code == 0x0D || code == 0x10 || code == 0x1B) return code;
  return -1;
}

// Only Delete and the four arrows give codes; every other key returns -1, since characters come
// through Char.
int KeyRingCodeOfKey(int key) {
  switch (key) {
    case kHostKeyDelete:
      return 0x10;
    case kHostKeyLeft:
      return 0x1D;
    case kHostKeyRight:
      return 0x1C;
    case kHostKeyUp:
      return 0x1E;
    case kHostKeyDown:
      return 0x1F;
    default:
      return -1;
  }
}
