// A game played live while its input is recorded, then played back from the
// recorded log: the same frames from the title on, and the end of the log
// told exactly once. While it plays back, the player's own keys speed it up
// or end it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/ReplayLog.h"
#include "tests/support/PlayHarness.h"
#include "tests/support/TestDirectory.h"
#include "tools/demo/DemoGame.h"

namespace {

TEST(ReplayPlayTest, PlayingTheRecordedLogShowsTheSameFramesAndOneEndScreen) {
  TestDirectory dir;
  demo::WriteDemoGame(dir.Path());
  constexpr int64_t kFrames = demo::kVillagerVisitFrames;
  PlayHarness live(dir.Path());
  live.hashWithoutReplayClock = true;
  demo::HoldVillagerVisit(live);
  ReplayPlaying = false;
  live.Play(kFrames);
  ASSERT_EQ(live.frameHashes.size(), static_cast<size_t>(kFrames));
  EXPECT_TRUE(live.errorScreens.empty());

  GameReplay.FlushRun();
  const ReplayLog recorded = GameReplay;

  // The same game started again, playing the log; no key is pressed.
  GameReplay = recorded;
  ReplayPlaying = true;
  ReplayEnded = false;
  PlayHarness replay(dir.Path());
  replay.hashWithoutReplayClock = true;
  replay.Play(kFrames + 20);
  ASSERT_GE(replay.frameHashes.size(), static_cast<size_t>(kFrames));
  const std::vector<uint64_t> played(replay.frameHashes.begin(), replay.frameHashes.begin() + kFrames);
  EXPECT_EQ(played, live.frameHashes);
  ASSERT_EQ(replay.errorScreens.size(), 1u);
  EXPECT_EQ(replay.errorScreens[0][0], "リプレイデータが終了しました");
  // The playback ended and the game went back to its title.
  EXPECT_FALSE(ReplayPlaying);
}

TEST(ReplayPlayTest, DuringPlaybackDecideDrawsAThirdOfTheFramesSubAFifthOfThatAndCancelEndsIt) {
  TestDirectory dir;
  demo::WriteDemoGame(dir.Path());
  PlayHarness live(dir.Path());
  demo::HoldVillagerVisit(live);
  ReplayPlaying = false;
  live.Play(demo::kVillagerVisitFrames);
  GameReplay.FlushRun();
  const ReplayLog recorded = GameReplay;

  constexpr int kLeftShift = 42;
  constexpr int64_t kFrames = 90;
  static_assert(kFrames < demo::kVillagerVisitFrames);
  const struct {
    std::vector<int> keys;
    size_t drawn;
  } cases[] = {{{}, kFrames}, {{kKeyEnter}, kFrames / 3}, {{kKeyEnter, kLeftShift}, kFrames / 15}};
  for (const auto& c : cases) {
    GameReplay = recorded;
    ReplayPlaying = true;
    ReplayEnded = false;
    PlayHarness replay(dir.Path());
    replay.Hold(0, c.keys);
    replay.Play(kFrames);
    EXPECT_NEAR(static_cast<double>(replay.frameHashes.size()), static_cast<double>(c.drawn), 1.0) << c.keys.size();
    EXPECT_TRUE(replay.errorScreens.empty());
    EXPECT_TRUE(ReplayPlaying) << "still playing back";
  }

  // Cancel ends the playback at the next pass, without the end screen, and
  // the game starts again from its title, live.
  GameReplay = recorded;
  ReplayPlaying = true;
  ReplayEnded = false;
  PlayHarness replay(dir.Path());
  replay.Hold(30, {kKeyEscape});
  int64_t firstLiveFrame = -1;
  replay.onFrame = [&](int64_t frame) {
    if (firstLiveFrame < 0 && !ReplayPlaying) firstLiveFrame = frame;
  };
  replay.Play(40);
  EXPECT_EQ(firstLiveFrame, 32) << "the pass after the one that read cancel ends it";
  EXPECT_TRUE(replay.errorScreens.empty());
  EXPECT_FALSE(ReplayPlaying);
}

}  // namespace
