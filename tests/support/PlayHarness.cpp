/*
 * Runs the whole player in this process for one scripted run per Play call. Play clears the
 * results and builds a fresh Parts: a fake clock, event source and input, optional made-up glyphs,
 * and the hashing presenter. It then resets the layer's globals and installs hooks that record
 * message boxes, error screens and process exits. It also installs a frame-pass observer that
 * counts passes, applies the key and text script, calls onFrame, and posts the end message.
 * RunPlayer then runs in the game folder. Afterwards every hook is removed, the layer is stopped,
 * the globals are reset and Parts is dropped.
 */
#include "tests/support/PlayHarness.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/services/ErrorScreen.h"
#include "engine/shell/GameScene.h"
#include "engine/shell/PlayerArguments.h"
#include "runtime/graphics/screen/ScreenState.h"
#include "runtime/graphics/state/DrawState.h"
#include "runtime/graphics/state/ScreenDevice.h"
#include "runtime/host/messagebox/MessageBox.h"
#include "runtime/host/screen/Presenter.h"
#include "runtime/host/sound/SoundDevice.h"
#include "runtime/host/system/Clock.h"
#include "runtime/host/system/InstanceLock.h"
#include "runtime/host/system/ProcessExit.h"
#include "runtime/host/window/Window.h"
#include "runtime/host/window/WindowMessages.h"
#include "runtime/platform/input/InputDevices.h"
#include "runtime/platform/system/PlatformState.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeEventSource.h"
#include "tests/support/FakeGlyphSource.h"
#include "tests/support/FakeInput.h"

namespace {

// The harness whose Play is running, set before the hooks go in and cleared after they come out;
// the hook lambdas capture nothing, so they reach the harness through this.
PlayHarness* gRunning = nullptr;

// Thrown by the exit hook so that an exit the player asks for unwinds out of RunPlayer into Play's
// catch, which keeps its code in exitCode.
struct ProcessExitThrown {
  int code;
};

// Read straight from clock_gettime, for firstFrameSeconds.
double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Stands in for the host's presenter and reads the current pass through a reference to
// Parts::frame. For each frame of the game it records the host time and the wall time to the first
// frame, and the pixel hash when hashing is on.
class HashingPresenter : public HostPresenter {
 public:
  explicit HashingPresenter(PlayHarness& harness, const int64_t& frame) : harness_(harness), frame_(frame) {}
  void Present(const HostFrame& frame, int, int) override {
    // The layer's own first screens at start-up are no frames of the game.
    if (frame_ < 0) return;
    // HostMonotonicNs is the host's clock, so with the fake clock these times follow the fake
    // clock.
    harness_.shownAtNs.push_back(HostMonotonicNs());
    if (!shown_) {
      shown_ = true;
      harness_.firstFrameSeconds = Seconds() - start;
    }
    // Times are kept even with hashing off, so benchmarks still get shownAtNs and
    // firstFrameSeconds.
    if (!harness_.hashing) return;
    const uint8_t* pixels = frame.pixels;
    int pitch = frame.pitch;
    // Copies the frame into a packed buffer with the clock corner zeroed. For a 640-wide frame at
    // 4 bytes, rowBytes is 2560; rows 0 to 459 keep all 2560 bytes, and rows from 460 on keep 530
    // x 4 = 2120 bytes, leaving the last 440 as zeros.
    if (harness_.hashWithoutReplayClock) {
      const size_t rowBytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.bytesPerPixel);
      // Refilled with zeros every frame, so the cut-out corner hashes the same whatever was drawn
      // there.
      masked_.assign(rowBytes * static_cast<size_t>(frame.height), 0);
      for (int y = 0; y < frame.height; ++y) {
        const uint8_t* from = frame.pixels + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch);
        const size_t kept = y < kReplayClockY ? rowBytes
                                              : std::min(rowBytes, static_cast<size_t>(kReplayClockX) *
                                                                       static_cast<size_t>(frame.bytesPerPixel));
        std::copy(from, from + kept, masked_.begin() + static_cast<long>(static_cast<size_t>(y) * rowBytes));
      }
      pixels = masked_.data();
      // The copy has no row padding, so its pitch is the row's own length.
      pitch = static_cast<int>(rowBytes);
    }
    harness_.frameHashes.push_back(PlayHarness::HashPixels(pixels, frame.width, frame.height, pitch, frame.bytesPerPixel));
    // Index for index with frameHashes.
    harness_.hashFrames.push_back(frame_);
  }

  // Play sets this again just before RunPlayer, so the setup before it does not count.
  double start = Seconds();

 private:
  // Where playback draws its clock.
  static constexpr int kReplayClockX = 530;
  static constexpr int kReplayClockY = 460;

  PlayHarness& harness_;
  std::vector<uint8_t> masked_;
  // Parts::frame: -1 until the observer's first pass, then the pass number.
  const int64_t& frame_;
  bool shown_ = false;
};

}  // namespace

// Per-run state, made anew by each Play and dropped at its end; TypeNow, HoldNow, AdvanceClockUs
// and EndNow do nothing while it is absent. held is the set of keys pressed now, so the next
// change knows which to release.
struct PlayHarness::Parts {
  explicit Parts(PlayHarness& harness) : presenter(harness, frame) {}
  int64_t frame = -1;
  int64_t frames = 0;
  std::unique_ptr<FakeClock> clock;
  FakeEventSource events;
  FakeInput input;
  std::unique_ptr<FakeGlyphSource> glyphs;
  HashingPresenter presenter;
  std::vector<int> held;
};

PlayHarness::PlayHarness(std::string gameFolder) : folder_(std::move(gameFolder)) {
  // The last argument 0 leaves a driver the environment already names in place, so a test under an
  // X server can choose a real one.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

PlayHarness::~PlayHarness() = default;

void PlayHarness::Hold(int64_t frame, std::vector<int> keys) { script_.emplace_back(frame, std::move(keys)); }

void PlayHarness::Type(int64_t frame, std::string text) { typed_.emplace_back(frame, std::move(text)); }

void PlayHarness::TypeNow(const std::string& text) {
  if (!parts_) return;
  // Each byte goes through uint8_t, so CP932 bytes above 127 are not passed as negative values.
  for (const char c : text) parts_->events.Push(HostMessageId::Char, static_cast<uint8_t>(c));
}

void PlayHarness::HoldNow(std::vector<int> keys) {
  // The same set as held changes nothing. Otherwise every old key is released before the new ones
  // are pressed, so a key in both sets is released and pressed again.
  if (!parts_ || keys == parts_->held) return;
  for (const int key : parts_->held) parts_->input.ReleaseKey(key);
  for (const int key : keys) parts_->input.PressKey(key);
  parts_->held = std::move(keys);
}

void PlayHarness::AdvanceClockUs(uint32_t microseconds) {
  if (parts_ && parts_->clock) parts_->clock->AdvanceUs(microseconds);
}

void PlayHarness::EndNow() {
  // The observer's next pass then sees frame >= frames and posts the end. Called at frame 41,
  // frames becomes 42, and pass 42 ends the run without calling onFrame.
  if (parts_) parts_->frames = parts_->frame + 1;
}

// Each word is assembled byte by byte in little-endian order, so the hash does not depend on the
// machine's byte order or the row's alignment. Pitch only steps between rows, so padding beyond
// width x bytesPerPixel is not hashed. A 3-pixel row at 4 bytes gives one 8-byte word, then 4
// single bytes.
uint64_t PlayHarness::HashPixels(const uint8_t* pixels, int width, int height, int pitch, int bytesPerPixel) {
  // FNV-1a over 64-bit words of each row, the row's tail byte by byte.
  uint64_t hash = 0xcbf29ce484222325ull;
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    size_t x = 0;
    for (; x + 8 <= rowBytes; x += 8) {
      uint64_t word = 0;
      for (int b = 0; b < 8; ++b) word |= uint64_t{row[x + static_cast<size_t>(b)]} << (8 * b);
      hash = (hash ^ word) * 0x100000001b3ull;
    }
    for (; x < rowBytes; ++x) hash = (hash ^ row[x]) * 0x100000001b3ull;
  }
  return hash;
}

void PlayHarness::Play(int64_t frames, const std::string& commandLine) {
  // Every result is cleared so that it describes this run only.
  exit = PlayerExit{};
  exitCode = -1;
  framesRun = 0;
  firstFrameSeconds = 0;
  frameHashes.clear();
  hashFrames.clear();
  shownAtNs.clear();
  errorScreens.clear();
  messageBoxes.clear();

  parts_ = std::make_unique<Parts>(*this);
  Parts& parts = *parts_;
  parts.frames = frames;
  if (!realFonts) parts.glyphs = std::make_unique<FakeGlyphSource>();
  // Start-up measures the processor by watching the tick move; from the
  // first frame on the clock moves only while the player waits.
  if (!realClock) {
    parts.clock = std::make_unique<FakeClock>();
    // Each tick read moves the fake clock during start-up; the observer turns this off at pass 0.
    parts.clock->AdvanceOnEveryTickRead(1000);
  }
  // The layer's globals start fresh, then the options are read and applied to them as the program
  // does.
  gPlatform = PlatformState();
  gScreenDevice = ScreenDevice();
  gScreen = ScreenState();
  ApplyPlayerOptions(ReadPlayerArguments(options));
  gDrawState = DrawState();
  HostSetInstanceLockEnabled(false);
  // The instance lock and SDL sound output are switched back on after the run.
  HostSoundSetOutput(HostSoundOutput::kManualClock);
  if (!realWindow) HostSetPresenter(&parts.presenter);
  if (realWindow && realEvents) HostSetEventSource(nullptr);
  gRunning = this;
  HostSetMessageBoxHook([](const char* text, const char* title) {
    gRunning->messageBoxes.push_back(std::string(title) + ": " + text);
  });
  // Exits become exceptions.
  HostSetExitHook([](int code) { throw ProcessExitThrown{code}; });
  if (!showErrorScreens) {
    SetErrorScreenHandler([](const std::string& a, const std::string& b, const std::string& c) {
      gRunning->errorScreens.push_back({a, b, c});
    });
  }

  SetFramePassObserver(
      [](void* context, int64_t) {
        PlayHarness& h = *static_cast<PlayHarness*>(context);
        Parts& p = *h.parts_;
        ++p.frame;
        if (p.frame == 0 && p.clock) {
          // From pass 0 on, the fake clock moves only while the player waits, plus any oversleep.
          p.clock->AdvanceOnEveryTickRead(0);
          p.clock->OversleepBy(h.oversleepUs);
        }
        if (p.frame == 0 && !h.showErrorScreens) {
          // Start-up installs the real error screen; the recording one
          // takes its place again.
          SetErrorScreenHandler([](const std::string& a, const std::string& b, const std::string& c) {
            gRunning->errorScreens.push_back({a, b, c});
          });
        }
        // Play(120) runs onFrame for passes 0 to 119, and pass 120 only posts the end message.
        // With a real window and real events the message goes through the host's queue; otherwise
        // it goes through the fake event source.
        if (p.frame >= p.frames) {
          const HostMessageId end = h.closeWindowAtEnd ? HostMessageId::Close : HostMessageId::Quit;
          if (h.realWindow && h.realEvents) {
            HostMessage message;
            message.id = end;
            HostPostMessage(message);
          } else {
            p.events.Push(end);
          }
          return;
        }
        // Every entry for this pass is applied in order, so of two Holds at the same frame the
        // later one wins.
        for (const auto& [from, keys] : h.script_) {
          if (from != p.frame) continue;
          for (const int key : p.held) p.input.ReleaseKey(key);
          for (const int key : keys) p.input.PressKey(key);
          p.held = keys;
        }
        for (const auto& [at, text] : h.typed_) {
          if (at == p.frame) h.TypeNow(text);
        }
        // framesRun counts only the passes that get this far.
        h.framesRun = p.frame + 1;
        if (h.onFrame) h.onFrame(p.frame);
      },
      this);

  {
    ScopedCurrentDirectory inFolder(folder_);
    try {
      parts.presenter.start = Seconds();
      // If an exit is thrown, exit keeps the default PlayerExit set at the top.
      exit = RunPlayer(commandLine);
    } catch (const ProcessExitThrown& thrown) {
      exitCode = thrown.code;
    }
  }

  // Teardown: hooks out first, then the layer, input and video are stopped, and host settings and
  // globals go back before Parts is dropped.
  SetFramePassObserver(nullptr, nullptr);
  SetErrorScreenHandler(nullptr);
  HostSetExitHook(nullptr);
  HostSetMessageBoxHook(nullptr);
  HostSetPresenter(nullptr);
  LayerEnd();
  UseWorkSurfaceForFrontScreen(0);
  InputEnd();
  HostVideoStop();
  HostSetInstanceLockEnabled(true);
  HostSoundSetOutput(HostSoundOutput::kSdl);
  gPlatform = PlatformState();
  gScreenDevice = ScreenDevice();
  gRunning = nullptr;
  parts_.reset();
}
