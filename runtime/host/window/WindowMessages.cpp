/*
 * Holds the one queue of window messages: posted messages wait in it, and when it is empty a peek
 * fetches more, first from the input method context, then from the current event source, and only
 * when neither gives any, a due timer's message. Input method messages are dropped while the input
 * method is off, and each mouse message notes its position for the cursor. A peek leaves the
 * message at the front until HostRemoveMessage takes it; a recursive mutex guards the queue, while
 * the source and the input method switch are atomics.
 */
#include "runtime/host/window/WindowMessages.h"

#include <SDL.h>

#include <atomic>
#include <deque>
#include <mutex>

#include "runtime/host/input/InputMethodContext.h"
#include "runtime/host/window/Cursor.h"
#include "runtime/host/window/SdlWindow.h"
#include "runtime/host/window/Window.h"
#include "runtime/host/window/WindowTimers.h"

namespace {

bool SdlPoll(std::vector<HostMessage>& out) {
  // Before video starts the poll finds nothing rather than touching SDL; each call reads one
  // event, which may translate to no message at all.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return false;
  HostTranslateSdlEvent(event, out);
  return true;
}

// SDL sets the flag as it reads the window system's events, all of those
// that have arrived at each poll.
bool SdlHasInputFocus() {
  SDL_Window* window = HostSdlWindow();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

const HostEventSource kSdlSource = {SdlPoll, SdlHasInputFocus};

std::recursive_mutex gMutex;
std::deque<HostMessage> gQueue;
std::atomic<const HostEventSource*> gSource{&kSdlSource};
std::atomic<bool> gImeEnabled{true};

bool IsMouseMessage(HostMessageId id) {
  return id == HostMessageId::MouseMove || id == HostMessageId::ButtonDown || id == HostMessageId::ButtonUp;
}

bool IsImeMessage(HostMessageId id) {
  return id == HostMessageId::ImeStartComposition || id == HostMessageId::ImeComposition ||
         id == HostMessageId::ImeEndComposition || id == HostMessageId::ImeNotify;
}

// Takes events from the source until one of them gave a message.
bool FetchFromSource() {
  std::vector<HostMessage> fetched;
  // An event can give no message, or only input method ones that get dropped, so fetching goes on
  // until a message survives or the source has nothing pending.
  while (fetched.empty()) {
    // The input method context speaks first: its signals are already here.
    HostImePoll(fetched);
    if (fetched.empty() && !gSource.load()->poll(fetched)) return false;
    for (auto it = fetched.begin(); it != fetched.end();) {
      if (IsImeMessage(it->id) && !gImeEnabled.load()) {
        it = fetched.erase(it);
        continue;
      }
      if (IsMouseMessage(it->id)) HostNoteCursorInClient(it->p1, it->p2);
      ++it;
    }
  }
  gQueue.insert(gQueue.end(), fetched.begin(), fetched.end());
  return true;
}

}  // namespace

void HostPostMessage(const HostMessage& message) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  gQueue.push_back(message);
}

bool HostPeekMessage(HostMessage* message) {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  if (gQueue.empty() && !FetchFromSource()) {
    // Timers wait behind every other message.
    HostMessage timer;
    if (!HostTakeDueTimer(&timer)) return false;
    gQueue.push_back(timer);
  }
  *message = gQueue.front();
  return true;
}

void HostRemoveMessage() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  if (!gQueue.empty()) gQueue.pop_front();
}

void HostDiscardMessages() {
  std::lock_guard<std::recursive_mutex> lock(gMutex);
  gQueue.clear();
}

void HostEnableIme(bool enabled) {
  gImeEnabled.store(enabled);
  HostApplyImeState();
}

void HostApplyImeState() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // Keys reach the layer's own context as the X server's key events.
  const bool context = HostImeUsesContext();
  // SDL's window-system events are let through only while the layer's own context takes the keys.
  SDL_EventState(SDL_SYSWMEVENT, context ? SDL_ENABLE : SDL_DISABLE);
  if (gImeEnabled.load() && !context) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
bool HostIsImeEnabled() { return gImeEnabled.load(); }

bool HostWindowHasInputFocus() { return HostWindowExists() && gSource.load()->hasInputFocus(); }

void HostSetEventSource(const HostEventSource* source) { gSource.store(source ? source : &kSdlSource); }
