#include "runtime/host/messagebox/MessageBox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/host/messagebox/MessageBoxWindow.h"
#include "runtime/host/system/EndRequest.h"
#include "runtime/host/system/HeadlessVideoDriver.h"
#include "runtime/host/system/TextConversion.h"

namespace {

std::atomic<HostMessageBoxHook> gHook{nullptr};
std::atomic<HostMessageBoxWatcher> gWatcher{nullptr};

bool DisplayAvailable() {
  if (HostIsHeadlessVideoDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

// The answer of a box closed without a button: Cancel where it has one.
int CloseAnswer(HostMessageBoxButtons buttons) {
  return buttons == HostMessageBoxButtons::OkCancel ? kHostAnswerCancel : kHostAnswerOk;
}

// SDL's own box; 0 when it cannot be shown.
int SdlMessageBox(const std::string& text, const std::string& title, HostMessageBoxButtons buttons,
                  const char* errorLine) {
  const std::string cancel = Cp932ToUtf8("キャンセル");
  const SDL_MessageBoxButtonData okOnly[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kHostAnswerOk, "OK"}};
  const SDL_MessageBoxButtonData okCancel[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kHostAnswerOk, "OK"},
                                               {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kHostAnswerCancel,
                                                cancel.c_str()}};
  const bool withCancel = buttons == HostMessageBoxButtons::OkCancel;
  const SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(),
                                   withCancel ? 2 : 1, withCancel ? okCancel : okOnly, nullptr};
  int pressed = -1;
  HostEndAtOnceOnSignal(errorLine);
  // A request that came just before the box was up closes it before it shows.
  if (HostEndRequested()) {
    HostStopEndingAtOnce();
    return CloseAnswer(buttons);
  }
  const int shown = SDL_ShowMessageBox(&data, &pressed);
  HostStopEndingAtOnce();
  if (shown != 0) return 0;
  if (pressed < 0) return CloseAnswer(buttons);
  return pressed;
}

}  // namespace

int HostMessageBox(const char* text, const char* title, HostMessageBoxButtons buttons, const char* errorLine) {
  if (HostMessageBoxHook hook = gHook.load()) {
    hook(text, title);
    return kHostAnswerOk;
  }
  // Nobody waits for a box once the program is to end.
  if (HostEndRequested()) return CloseAnswer(buttons);
  DrawnBox drawn = DrawnBox::NoScreen;
  if (DisplayAvailable()) {
    int answer = 0;
    drawn = ShowDrawnMessageBox(text, title, buttons, gWatcher.load(), &answer);
    if (drawn == DrawnBox::Answered) return answer;
  }
  const std::string utf8Text = Cp932ToUtf8(text ? text : "");
  const std::string utf8Title = Cp932ToUtf8(title ? title : "");
  // Where the window system offers no screen, SDL's box would wait unseen.
  if (drawn == DrawnBox::NotDrawn) {
    if (const int answer = SdlMessageBox(utf8Text, utf8Title, buttons, errorLine)) return answer;
  }
  std::fprintf(stderr, "[%s] %s\n", utf8Title.c_str(), utf8Text.c_str());
  return kHostAnswerOk;
}

void HostSetMessageBoxHook(HostMessageBoxHook hook) { gHook.store(hook); }

void HostSetMessageBoxWatcher(HostMessageBoxWatcher watcher) { gWatcher.store(watcher); }
