// SDL events as the window messages the layer's window procedure expects.

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <string>

#include "runtime/host/input/InputMethodContext.h"
#include "runtime/host/window/SdlWindow.h"
#include "runtime/host/system/TextConversion.h"

namespace {

// Every message gets all three parameters set, the unused ones 0.
void Push(std::vector<HostMessage>& out, HostMessageId id, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
  HostMessage m;
  m.id = id;
  m.p1 = p1;
  m.p2 = p2;
  m.p3 = p3;
  out.push_back(m);
}

// False while there is no window, so callers drop the event then too.
bool IsOurWindow(Uint32 windowId) {
  SDL_Window* window = HostSdlWindow();
  return window && SDL_GetWindowID(window) == windowId;
}

// Only our window's events become messages; each listed case gives one or two, the rest none.
void TranslateWindowEvent(const SDL_WindowEvent& e, std::vector<HostMessage>& out) {
  if (!IsOurWindow(e.windowID)) return;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Push(out, HostMessageId::Close);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Gaining focus sends ActivateApp before Activate, losing it sends them the other way round,
      // so the window's activation nests inside the application's.
      Push(out, HostMessageId::ActivateApp, 1);
      // Activate's second parameter is 1 when the window is minimised at that moment.
      Push(out, HostMessageId::Activate, 1, (SDL_GetWindowFlags(HostSdlWindow()) & SDL_WINDOW_MINIMIZED) ? 1 : 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Push(out, HostMessageId::Activate, 0, (SDL_GetWindowFlags(HostSdlWindow()) & SDL_WINDOW_MINIMIZED) ? 1 : 0);
      Push(out, HostMessageId::ActivateApp, 0);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      Push(out, HostMessageId::Size, kHostSizeMinimised);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      Push(out, HostMessageId::Size, kHostSizeMaximised);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A restore and a size change both report the restored state; the new size is not carried in
    // the message.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Push(out, HostMessageId::Size, kHostSizeRestored);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // SDL places windows by their client area.
      Push(out, HostMessageId::Move, e.data1, e.data2);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Push(out, HostMessageId::Paint);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // Moving to another display may change the desktop mode, checked the same way as a display
      // event.
      HostCheckDesktopChange(out);
      break;
    default:
      break;
  }
}

// Only the keys listed get their own code; every other key is kHostKeyOther.
HostKey KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_DELETE:
      return kHostKeyDelete;
    case SDLK_LEFT:
      return kHostKeyLeft;
    case SDLK_RIGHT:
      return kHostKeyRight;
    case SDLK_UP:
      return kHostKeyUp;
    case SDLK_DOWN:
      return kHostKeyDown;
    default:
      return kHostKeyOther;
  }
}

// The control characters a keyboard types, which SDL leaves out of its text
// events: Enter (a line feed with Ctrl), Backspace, Tab, Escape, Ctrl+letter.
int ControlCharacterOf(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Enter gives a carriage return, or a line feed with Ctrl held.
      return ctrl ? 0x0A : 0x0D;
    case SDLK_BACKSPACE:
      return 0x08;
    case SDLK_TAB:
      return 0x09;
    case SDLK_ESCAPE:
      return 0x1B;
    default:
      break;
  }
  // Ctrl with a letter gives its control code counted from 1: Ctrl+C is 'c' - 'a' + 1 = 3. Any
  // other key gives -1, meaning no character.
  if (ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<int>(key.sym - SDLK_a) + 1;
  return -1;
}

void PushText(std::vector<HostMessage>& out, const char* utf8) {
  // Each byte of the CP932 text becomes its own Char message, so a double-byte character arrives
  // as two, in order.
  for (const char c : Utf8ToCp932(utf8)) Push(out, HostMessageId::Char, static_cast<uint8_t>(c));
}

// A key of the X server goes to the input method context as IBus names it:
// the keysym for the modifiers held, the keycode less X's offset of 8 and
// the modifier state, with a flag for a release.
void TranslateX11Key(const SDL_SysWMmsg& msg, std::vector<HostMessage>& out) {
  // Only an X11 key press or release goes on; other system messages give nothing.
  if (msg.subsystem != SDL_SYSWM_X11) return;
  XEvent event = msg.msg.x11.event;
  if (event.type != KeyPress && event.type != KeyRelease) return;
  KeySym keysym = NoSymbol;
  char typed[32];
  // The typed text is not used; the call is made for the keysym the held modifiers select.
  XLookupString(&event.xkey, typed, sizeof typed, &keysym, nullptr);
  const uint32_t state = event.xkey.state | (event.type == KeyRelease ? kHostImeKeyReleased : 0);
  HostImeKey(static_cast<uint32_t>(keysym), event.xkey.keycode - 8, state, out);
}

struct ClientPoint {
  int32_t x;
  int32_t y;
};

ClientPoint ToClient(int x, int y) {
  // The coordinates are converted in copies, leaving the event untouched.
  HostWindowPixelsToClient(&x, &y);
  return {x, y};
}

int32_t ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return kHostButtonLeft;
    case SDL_BUTTON_RIGHT:
      return kHostButtonRight;
    case SDL_BUTTON_MIDDLE:
      return kHostButtonMiddle;
    default:
      // 0 marks a button the layer has no message for; the caller drops such clicks.
      return 0;
  }
}

}  // namespace

// Messages are appended to `out`, which may already hold others; one event can add none, one or
// several.
void HostTranslateSdlEvent(const SDL_Event& event, std::vector<HostMessage>& out) {
  switch (event.type) {
    case SDL_QUIT:  // asked to end from outside (a signal, the session)
      Push(out, HostMessageId::Close);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window, out);
      break;
    case SDL_DISPLAYEVENT:
      // A display added, removed or changed gives a message only when the desktop mode differs
      // from the last one seen.
      HostCheckDesktopChange(out);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // Lost textures only raise the reset count; no message goes to the window procedure.
      HostNoteRenderReset();
      break;
    case SDL_MOUSEMOTION: {
      if (!IsOurWindow(event.motion.windowID)) break;
      const ClientPoint at = ToClient(event.motion.x, event.motion.y);
      Push(out, HostMessageId::MouseMove, at.x, at.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      const int32_t button = ButtonOf(b.button);
      if (!IsOurWindow(b.windowID) || button == 0) break;
      const ClientPoint at = ToClient(b.x, b.y);
      Push(out, event.type == SDL_MOUSEBUTTONDOWN ? HostMessageId::ButtonDown : HostMessageId::ButtonUp, at.x, at.y,
           button);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // A flipped wheel's sign is undone, so the sign does not depend on the user's scrolling
      // setting.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // A sideways-only scroll has y 0 and gives no message.
      if (notches == 0) break;
      // Each notch is 120 units, clamped to the 16-bit signed range: 300 notches give 36000, sent
      // as 32767.
      int64_t rotation = static_cast<int64_t>(notches) * 120;
      if (rotation > 32767) rotation = 32767;
      if (rotation < -32768) rotation = -32768;
      Push(out, HostMessageId::MouseWheel, static_cast<int32_t>(rotation));
      break;
    }
    case SDL_SYSWMEVENT:
      // With an input method context the keys come from the raw X event here, which is why SDL's
      // own key events are skipped below.
      if (HostImeUsesContext() && event.syswm.msg) TranslateX11Key(*event.syswm.msg, out);
      break;
    case SDL_KEYDOWN: {
      // The context had the key already, from the X server's event.
      if (HostImeUsesContext()) break;
      Push(out, HostMessageId::KeyDown, KeyOf(event.key.keysym.sym));
      const int c = ControlCharacterOf(event.key.keysym);
      // KeyDown goes first, then the control character when the key types one.
      if (c >= 0) Push(out, HostMessageId::Char, c);
      break;
    }
    case SDL_TEXTINPUT:
      // The input method hears of the commit before the committed text goes out as Char messages.
      HostImeTextCommitted(out);
      PushText(out, event.text.text);
      break;
    case SDL_TEXTEDITING:
      // The composition text and its cursor start go to the input method, which may add messages
      // of its own.
      HostImeTextEditing(event.edit.text, event.edit.start, out);
      break;
    default:
      break;
  }
}
