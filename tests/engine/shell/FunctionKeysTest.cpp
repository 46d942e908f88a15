#include "engine/shell/FunctionKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/LiveGameHooks.h"
#include "engine/shell/FrameSkip.h"
#include "engine/shell/ScreenFit.h"
#include "runtime/graphics/imagefile/LoadImageFile.h"
#include "tests/engine/shell/ShellTestFixture.h"
#include "tests/support/TestDirectory.h"

namespace {

class FunctionKeysTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Settings = PlayerSettings();
    ResetFunctionKeyState();
  }
  void TearDown() override {
    input.OnKeyboardRead(nullptr);
    SetLiveGameHooks(nullptr);
    Settings = PlayerSettings();
    ResetFunctionKeyState();
    ShellTest::TearDown();
  }

  // One pass of the frame loop's key work with exactly these keys held.
  void Press(int key) {
    input.ReleaseAllKeys();
    input.PressKey(key);
    UpdateInput();
    FunctionKeys();
    input.ReleaseAllKeys();
    UpdateInput();
  }

  // The local time of every screenshot here: 2026-12-09 06:05:04.
  void FixTheLocalTime() {
    live = CurrentLiveGameHooks();
    live.localTime = [](std::tm& out) {
      out = std::tm{};
      out.tm_year = 2026 - 1900;
      out.tm_mon = 11;
      out.tm_mday = 9;
      out.tm_hour = 6;
      out.tm_min = 5;
      out.tm_sec = 4;
    };
    SetLiveGameHooks(&live);
  }
  static constexpr const char* kShotName = "ScreenShot_2026_1209_06_05_04.png";

  static uint32_t PatternAt(int x, int y) {
    return (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) | 0x5A;
  }
  static void PaintPattern() {
    MemImg& back = SettledBackImage();
    for (int y = 0; y < back.height; ++y) {
      for (int x = 0; x < back.width; ++x) {
        StorePixelBytes(back.pixels + static_cast<size_t>(y) * back.store->pitch + static_cast<size_t>(x) * 4, 4,
                        PatternAt(x, y));
      }
    }
  }

  // Print Screen; the notice waits for a key: Print Screen is let go, then
  // Enter pressed.
  void PrintScreenAndAnswerTheNotice() {
    int firstRead = -1;
    input.OnKeyboardRead([this, &firstRead](int reads) {
      if (firstRead < 0) firstRead = reads;
      if (reads - firstRead == 3) input.ReleaseAllKeys();
      if (reads - firstRead == 6) input.PressKey(kKeyReturn);
    });
    input.PressKey(kKeyPrintScreen);
    UpdateInput();
    FunctionKeys();
    input.OnKeyboardRead(nullptr);
    input.ReleaseAllKeys();
    UpdateInput();
  }

  // The notice's band of the back screen.
  static std::vector<uint32_t> NoticeBand() {
    std::vector<uint32_t> pixels;
    for (int y = 192; y < 288; ++y) {
      for (int x = 0; x < 640; ++x) pixels.push_back(BackPixel(x, y));
    }
    return pixels;
  }

  // The notice's band as the notice draws it over the pattern, with its
  // two lines.
  static std::vector<uint32_t> DrawnNotice(const char* line, const char* name) {
    PaintPattern();
    SetDefaultFontSize(16);
    SetBlendMode(1, 180);
    DrawRectangle(0, 192, 640, 288, PackColor(0, 90, 0), 1);
    SetBlendMode(0, 0);
    for (const auto& [y, text] : {std::pair<int, const char*>{224, line}, {246, name}}) {
      const int width = GetTextWidth(text, static_cast<int>(std::strlen(text)), 0);
      DrawTextLine(320 - width / 2, y, text, PackColor(255, 255, 255), 0);
    }
    return NoticeBand();
  }
  static constexpr const char* kSaved = "スクリーンショットを撮影しました";

  LiveGameHooks live;

  static double FittedScale() {
    int width = 0, height = 0;
    GetWorkAreaClientSize(&width, &height);
    return ScreenFitScale(width, height);
  }
};

constexpr int kKeyF4 = kKeyF1 + 3, kKeyF5 = kKeyF1 + 4, kKeyF8 = kKeyF1 + 7;

TEST_F(FunctionKeysTest, F5CyclesTheFrameSkipFromTheFirstModeWhateverTheSettingsFileSaid) {
  for (const int32_t fromFile : {0, 2}) {
    ResetFunctionKeyState();
    SetFrameSkip(fromFile);
    for (const int32_t expected : {1, 2, 0, 1}) {
      Press(kKeyF5);
      EXPECT_EQ(RootRunner.frameSkipMode, expected) << "file " << fromFile;
      EXPECT_EQ(Settings.frameSkip, expected);
    }
  }
  EXPECT_FLOAT_EQ(RootRunner.drawCreditPerFrame, 0.5f);
}

TEST_F(FunctionKeysTest, F8TogglesTheDebugLinesAndAppliesTheF5ModeAgain) {
  Press(kKeyF5);
  Press(kKeyF5);
  ASSERT_EQ(RootRunner.frameSkipMode, 2);
  // A frame-skip change of the game's own: F8 puts the F5 mode back.
  SetFrameSkip(0);
  Press(kKeyF8);
  EXPECT_EQ(SystemStateHub.debugLineFlag, 1);
  EXPECT_EQ(RootRunner.frameSkipMode, 2);
  EXPECT_FLOAT_EQ(RootRunner.drawCreditPerFrame, 0.34f);
  Press(kKeyF8);
  EXPECT_EQ(SystemStateHub.debugLineFlag, 0);
}

TEST_F(FunctionKeysTest, F4CyclesTheWindowSizeAndSoftwareModeSkipsTheHalfSize) {
  struct Case {
    int32_t softMode;
    double scales[4];
  } cases[] = {
      {0, {FittedScale(), 0.5, 1.0, FittedScale()}},
      {1, {FittedScale(), 1.0, FittedScale(), 1.0}},
  };
  for (const Case& c : cases) {
    ResetFunctionKeyState();
    Settings.softMode = c.softMode;
    for (const double scale : c.scales) {
      Press(kKeyF4);
      EXPECT_DOUBLE_EQ(GetWindowScale(), scale) << "soft " << c.softMode;
    }
  }
  RootRunner.mouseCursorShown = 0;
  Press(kKeyF4);
  EXPECT_EQ(IsMouseCursorShown(), 0) << "the runner's cursor setting is applied again";
}

TEST_F(FunctionKeysTest, F12ReturnsToTheTitle) {
  Press(kKeyF12);
  EXPECT_EQ(SystemStateHub.gameState, 0);
}

TEST_F(FunctionKeysTest, PlayTimeStepsOncePerThousandMillisecondsWithoutDrifting) {
  clock.AdvanceOnEveryTickRead(0);
  clock.SetMs(5000);
  RootRunner.playSeconds = 7;
  FrameCounter(true);
  // Passes of 17 ms for 3.4 s: three whole seconds, however the passes fall.
  for (int pass = 1; pass <= 200; ++pass) {
    clock.AdvanceMs(17);
    FrameCounter(true);
  }
  EXPECT_EQ(RootRunner.playSeconds, 10);
  EXPECT_EQ(RootRunner.millisecondsOfSecond, 400);
  // 30 passes counted in each half second: 60 frames a second.
  EXPECT_EQ(RootRunner.framesPerSecond, 60);
  clock.AdvanceMs(599);
  EXPECT_EQ(FrameCounter(false), 60) << "reading does not count";
  EXPECT_EQ(RootRunner.playSeconds, 10);
  EXPECT_EQ(RootRunner.millisecondsOfSecond, 999);
  clock.AdvanceMs(1);
  FrameCounter(false);
  EXPECT_EQ(RootRunner.playSeconds, 11);
  EXPECT_EQ(RootRunner.millisecondsOfSecond, 0);
}

TEST_F(FunctionKeysTest, PrintScreenSavesTheBackScreenAsAPngNamedByTheLocalTime) {
  FixTheLocalTime();
  SetDrawTarget(kBackScreen);
  PaintPattern();
  PrintScreenAndAnswerTheNotice();

  const std::string path = dir.File(kShotName);
  GraphImage image = {};
  ASSERT_EQ(LoadImageFile(path.c_str(), nullptr, 0, 0, 0, &image), 0) << path;
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 480);
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      differing += (GetGraphImagePixelPacked(image, x, y) & 0xFFFFFF) != PatternAt(x, y);
    }
  }
  EXPECT_EQ(differing, 0);
  FreeGraphImage(&image);
  // The notice is drawn over the screen after the file is written.
  EXPECT_NE(BackPixel(5, 200), PatternAt(5, 200));

  // With ScreenShotFlag 0 Print Screen does nothing.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  Settings.screenShot = 0;
  input.ReleaseAllKeys();
  UpdateInput();
  input.PressKey(kKeyPrintScreen);
  UpdateInput();
  FunctionKeys();
  EXPECT_FALSE(FileExists(path));
}

// Shots in the same second, as the clock is held here: each is kept in a
// file of its own, whole, and each notice names its own file. The name
// without a number stays the first shot's.
TEST_F(FunctionKeysTest, ShotsInTheSameSecondAreEachKeptInAFileOfTheirOwn) {
  FixTheLocalTime();
  SetDrawTarget(kBackScreen);
  RootRunner.messageFontSize = 22;
  const char* const names[] = {kShotName, "ScreenShot_2026_1209_06_05_04_2.png", "ScreenShot_2026_1209_06_05_04_3.png"};
  const auto entries = [this] { return std::distance(std::filesystem::directory_iterator(dir.Path()), {}); };
  const auto before = entries();
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(names[shot]);
    const std::vector<uint32_t> notice = DrawnNotice(kSaved, names[shot]);
    PaintPattern();
    // Each shot marks its picture so that its file can be told apart.
    DrawRectangle(0, 0, 10, 10, PackColor(shot * 100, 0, 0), 1);
    const uint32_t mark = BackPixel(0, 0) & 0xFFFFFF;
    PrintScreenAndAnswerTheNotice();
    EXPECT_TRUE(NoticeBand() == notice);

    GraphImage image = {};
    ASSERT_EQ(LoadImageFile(dir.File(names[shot]).c_str(), nullptr, 0, 0, 0, &image), 0);
    EXPECT_EQ(GetGraphImagePixelPacked(image, 0, 0) & 0xFFFFFF, mark);
    EXPECT_EQ(GetGraphImagePixelPacked(image, 639, 479) & 0xFFFFFF, PatternAt(639, 479));
    FreeGraphImage(&image);
  }
  EXPECT_EQ(entries(), before + 3);
}

// A full disk part-way through the file (or a read-only folder): no file of
// that name is left, and the notice says the shot was not saved, in the
// place and style of the one that says it was.
TEST_F(FunctionKeysTest, AScreenshotThatCouldNotBeWrittenSaysSoAndLeavesNoFile) {
  FixTheLocalTime();
  SetDrawTarget(kBackScreen);
  RootRunner.messageFontSize = 22;
  const std::vector<uint32_t> notSaved = DrawnNotice("スクリーンショットを保存できませんでした", kShotName);
  ASSERT_NE(notSaved, DrawnNotice(kSaved, kShotName));
  const auto entries = [this] { return std::distance(std::filesystem::directory_iterator(dir.Path()), {}); };
  const auto before = entries();
  for (const int64_t limit : {int64_t{0}, int64_t{1}, int64_t{100}}) {
    SCOPED_TRACE(limit);
    PaintPattern();
    SetFileWriteLimit(limit);
    PrintScreenAndAnswerTheNotice();
    SetFileWriteLimit(-1);
    EXPECT_FALSE(FileExists(dir.File(kShotName)));
    EXPECT_EQ(entries(), before) << "a temporary file was left";
    EXPECT_TRUE(NoticeBand() == notSaved);
    EXPECT_EQ(QueryFontSize(GetDefaultFont()), 22) << "the message size is back";
  }
}

}  // namespace
