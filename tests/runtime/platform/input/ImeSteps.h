#pragma once
// What the input-method tests do between their private daemons and the
// layer: pump until what they wait for holds, press keys as the window's
// events hand them over, and read the field and the kept clauses.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FakeEventSource.h"
#include "tests/support/ImeDaemons.h"
#include "tests/support/KeptImeState.h"

// A suite of tests on private daemons of its own, started once for the
// suite and ended with it.
template <class Fixture>
class ImeDaemonSuite : public Fixture {
 protected:
  static void SetUpTestSuite() { daemons_ = new ImeDaemons(); }
  static void TearDownTestSuite() {
    delete daemons_;
    daemons_ = nullptr;
  }
  static ImeDaemons& Daemons() { return *daemons_; }

 private:
  static inline ImeDaemons* daemons_ = nullptr;
};

// Pumps the layer's messages until done holds; false after this many
// seconds of the real clock (the layer's own is fake in these tests) or
// once the pump ends.
bool PumpImeUntil(const std::function<bool()>& done, int seconds);
// A key pressed and released, with the modifier state.
void PressImeKey(FakeEventSource& events, uint32_t keyval, uint32_t state = 0);
// The field's text (CP932).
std::string ImeFieldText(int handle);
