/*
 * Shared steps of the input-method tests: a pump loop bounded by the real clock, key presses built
 * by the host's own key translation and queued as window events, and a field's text read into a
 * fixed buffer.
 */
#include "tests/runtime/platform/input/ImeSteps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "runtime/host/input/InputMethodContext.h"
#include "runtime/platform/input/TextInput.h"
#include "tests/support/RealClock.h"
#include "runtime/Movan.h"

bool PumpImeUntil(const std::function<bool()>& done, int seconds) {
  const int64_t deadline = RealClockMs() + int64_t{seconds} * 1000;
  while (!done()) {
    if (RealClockMs() > deadline) return false;
    if (PumpMessages() != 0) return false;
    usleep(2000);
  }
  return true;
}

void PressImeKey(FakeEventSource& events, uint32_t keyval, uint32_t state) {
  std::vector<HostMessage> messages;
  HostImeKey(keyval, 0, state, messages);
  // The release is appended after the press, so the single pump below delivers both in order.
  HostImeKey(keyval, 0, state | kHostImeKeyReleased, messages);
  for (const HostMessage& m : messages) events.Push(m);
  ASSERT_EQ(PumpMessages(), 0);
}

std::string ImeFieldText(int handle) {
  std::vector<char> buffer(128, '\0');
  EXPECT_EQ(GetTextInputText(buffer.data(), handle), 0);
  return buffer.data();
}
