// Pictures and the list: ranges, transitions, the queue, anchors, map
// following, the keep markers, the property reads and the list's limit.

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/presentation/pictures/PictureFixture.h"

namespace {

// Fixture over PictureFixture that shows each picture from one 40 by 20 solid white image and
// wraps the list's calls so the cases read as ranges and frame counts.
class PictureTest : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    white = Solid("white", 40, 20, 0xFFFFFF);
  }
  // Forwards zoom and mode with false as the trailing argument; only the nine-piece show further
  // down calls the list directly and passes true.
  void Show(int32_t first, int32_t last, const PictureShowArguments& a, int32_t zoom = 100, int32_t mode = 0) {
    GamePictures.Show(first, last, white, a, zoom, mode, false);
  }
  // The cases read kinds 0 and 1 as position, 2 and 3 as size, 4 as pattern, 5 as opacity, 6 as
  // angle and 7 as a zoom, and get -1 for a picture that is not there or a kind with no meaning.
  int32_t Property(int32_t number, int32_t kind) const { return GamePictures.QueryProperty(number, kind); }
  // Advances the list n frames, one Update call per frame.
  void Updates(int32_t n) {
    for (int32_t i = 0; i < n; ++i) GamePictures.Update();
  }
  std::string white;
};

TEST_F(PictureTest, ShowingARangeInsertsTheMissingPicturesInOrderAndReusesTheOthers) {
  Show(6, 6, At(1, 2));
  // The offset given to picture 6 before the range show is what proves afterwards that the range
  // reused its record instead of making a new one.
  Find(6)->effects.Apply(PictureEffects::kOffset, 5, 5, 0, 0);
  Show(5, 7, At(10, 20));
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{5, 6, 7}));
  EXPECT_EQ(Find(6)->effects.offsetX, 5) << "picture 6 is the same record";
  EXPECT_EQ(GamePictures.count, 3);
  EXPECT_EQ(GamePictures.quarterIndex, (std::array<int32_t, 3>{5, 6, 7}));
  for (int32_t n : {5, 6, 7}) EXPECT_EQ(Property(n, 0), 10);

  // Ranges walk from the index: every number is found, none is made twice.
  Show(1, 3, At(0, 0));
  Show(9, 12, At(0, 0));
  // The range 2..10 overlaps both earlier ranges: 2, 3, 9 and 10 already exist, so only 4 to 8 are
  // inserted and the list holds 1 to 12 once each.
  Show(2, 10, At(0, 0));
  EXPECT_EQ(Numbers(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The move covers 4..9 only, so x reads 33 there and 0 on both sides.
  GamePictures.Move(4, 9, MoveTo(33, 0), 100, 0);
  for (int32_t n = 1; n <= 12; ++n) EXPECT_EQ(Property(n, 0), n >= 4 && n <= 9 ? 33 : 0) << n;
  // Picture 13 was never shown, and number 0 reads -1 for kind 4 as well.
  EXPECT_EQ(Property(13, 0), -1);
  EXPECT_EQ(Property(0, 4), -1);
}

TEST_F(PictureTest, ARangeThatWouldPassTheListLimitIsRefused) {
  // Each range is too long for the list; the second also spans more than an int32_t can hold. Each
  // must be refused whole, with one error screen and no picture inserted.
  const int32_t ranges[][2] = {{0, 2000000}, {INT32_MIN, INT32_MAX}, {1, picture::kMaxPictures + 1}};
  for (const auto& r : ranges) {
    // Cleared on each pass so the size check counts only this range's error screen.
    errorScreens().clear();
    Show(r[0], r[1], At(0, 0));
    EXPECT_TRUE(GamePictures.pictures.empty()) << r[0] << ".." << r[1];
    EXPECT_EQ(errorScreens().size(), 1u);
  }
  // Exactly kMaxPictures numbers starting at 1 fill the list to its limit.
  Show(1, picture::kMaxPictures, At(0, 0));
  EXPECT_EQ(GamePictures.pictures.size(), static_cast<size_t>(picture::kMaxPictures));
  // kMaxPictures is already there but kMaxPictures + 1 would be new, so the range adds nothing.
  Show(picture::kMaxPictures, picture::kMaxPictures + 1, At(0, 0));
  EXPECT_EQ(GamePictures.pictures.size(), static_cast<size_t>(picture::kMaxPictures)) << "one more is too many";
  // Picture 5 already exists, so nothing is inserted and the show still applies with the list
  // full.
  Show(5, 5, At(7, 7));
  EXPECT_EQ(Property(5, 0), 7) << "pictures already there can still be shown";
}

TEST_F(PictureTest, ANewPictureStandsAtItsTargetAndFadesIn) {
  // The third argument of At is the transition's frame count, here 30.
  Show(1, 1, At(30, 40, 30));
  GamePictures.Update();
  EXPECT_EQ(Property(1, 0), 30);
  EXPECT_EQ(Property(1, 1), 40);
  // One update leaves 29 of 30 frames: 255 - 255 * 29 / 30 = 255 - 246 = 9, while the position is
  // already at its target.
  EXPECT_EQ(Property(1, 5), 255 - 255 * 29 / 30) << "one frame into the fade-in";
  Updates(29);
  EXPECT_EQ(Property(1, 5), 255);

  // A 0-frame fade reads full opacity before any update.
  Show(2, 2, At(0, 0, 0));
  EXPECT_EQ(Property(2, 5), 255) << "with 0 frames at once";
}

TEST_F(PictureTest, ASecondShowDuringATransitionStartsFromTheValuesReached) {
  Show(1, 1, At(0, 0));
  Show(1, 1, At(600, 0, 60));
  Updates(30);
  EXPECT_EQ(Property(1, 0), 300);
  // Thirty of the sixty frames put x at 300. The new show first advances the running transition
  // one more frame, 300 + 600 / 60 = 310, and starts from there.
  Show(1, 1, At(0, 300, 60));
  EXPECT_EQ(Find(1)->xFrom, 310) << "the show counts one more frame down first";
  Updates(60);
  EXPECT_EQ(Property(1, 0), 0);
  EXPECT_EQ(Property(1, 1), 300);
}

TEST_F(PictureTest, DelayedOperationsRunTheirDelayInFramesLaterAtEveryFrameStep) {
  // The command comes from an event, which runs before the picture update of
  // its frame: the update of that same frame is the first to count.
  struct Case {
    int32_t step;
    bool move;
    int32_t delay;
    int32_t framesWithoutIt;  // the command's frame included
  };
  // In each case framesWithoutIt equals delay / step. Step 2 with delay 4 waits two updates, step
  // 3 with delay 3 waits one, and delay 0 applies at the call.
  for (const Case c : {Case{1, false, 3, 3}, Case{2, true, 4, 2}, Case{1, true, 1, 1}, Case{3, false, 3, 1},
                       Case{1, false, 0, 0}}) {
    // Each case starts from Clear(true) with its own frame step, so nothing queued by the previous
    // case carries over.
    GamePictures.Clear(true);
    SetFrameStep(c.step);
    Show(1, 1, At(0, 0));
    if (c.move) {
      PictureMoveArguments delayed = MoveTo(99, 0);
      delayed.delay = c.delay;
      GamePictures.Move(1, 1, delayed, 100, 0);
    } else {
      PictureShowArguments delayed = At(99, 0);
      delayed.delay = c.delay;
      Show(1, 1, delayed);
    }
    const std::string label = "step " + std::to_string(c.step) + " delay " + std::to_string(c.delay);
    // A positive delay leaves x at 0 until the updates count it down; delay 0 has already moved
    // the picture to 99.
    EXPECT_EQ(Property(1, 0), c.delay > 0 ? 0 : 99) << label;
    for (int32_t frame = 0; frame < c.framesWithoutIt; ++frame) {
      GamePictures.Update();
      EXPECT_EQ(Property(1, 0), 0) << label << ", frame " << frame;
    }
    // The update after the waiting frames runs the queued operation.
    GamePictures.Update();
    EXPECT_EQ(Property(1, 0), 99) << label;
  }
}

TEST_F(PictureTest, CancellingTheDelaysDropsTheQueuedShow) {
  Show(1, 1, At(0, 0));
  PictureShowArguments delayed = At(50, 0);
  delayed.delay = 10;
  Show(1, 1, delayed);
  // The lambda builds the move with a delay of 4 inline. That is shorter than the show's delay of
  // 10, so the move runs first.
  GamePictures.Move(1, 1, [] {
    PictureMoveArguments m = MoveTo(5, 0);
    m.delay = 4;
    return m;
  }(), 100, 0);
  Updates(5);
  EXPECT_EQ(Property(1, 0), 5) << "the move ran";
  // After five frames the move has run, but the show due at frame 10 is still queued; cancelling
  // drops it, so twenty more updates leave x at 5.
  GamePictures.CancelDelays(1, 1);
  Updates(20);
  EXPECT_EQ(Property(1, 0), 5);
  EXPECT_TRUE(Find(1)->queue.empty());
}

TEST_F(PictureTest, AShowOnAPictureThatIsNotThereYetCanWaitInTheQueue) {
  PictureShowArguments delayed = At(12, 0);
  delayed.delay = 2;
  // Picture 4 does not exist yet; the delayed show creates a hidden record to hold its queue.
  Show(4, 4, delayed);
  ASSERT_NE(Find(4), nullptr);
  EXPECT_TRUE(Find(4)->hidden);
  // With delay 2, two updates keep the picture hidden and the third runs the show.
  Updates(2);
  EXPECT_TRUE(Find(4)->hidden);
  GamePictures.Update();
  EXPECT_FALSE(Find(4)->hidden);
  EXPECT_EQ(Property(4, 0), 12);
}

TEST_F(PictureTest, TheKeepMarkersKeepTheCurrentValues) {
  PictureShowArguments a = At(0, 0);
  a.blend = 2;
  a.pattern = 1;
  a.angle = 450;
  a.opacity = 128;
  Show(1, 1, a, 150);
  PictureShowArguments keep = At(0, 0);
  // Each field gets its keep marker: kKeepBlend for the blend, kNotGiven for pattern, opacity and
  // angle, and kNoColor for the colour.
  keep.blend = picture::kKeepBlend;
  keep.pattern = picture::kNotGiven;
  keep.opacity = picture::kNotGiven;
  keep.angle = picture::kNotGiven;
  keep.color = picture::kNoColor;
  // kNotGiven as the zoom keeps 150 on both axes.
  Show(1, 1, keep, picture::kNotGiven);
  const Picture& p = *Find(1);
  EXPECT_EQ(p.blend, 2);
  EXPECT_EQ(p.opacity, 128);
  EXPECT_EQ(p.angle, 450);
  EXPECT_EQ(p.zoomX, 150);
  EXPECT_EQ(p.zoomY, 150);

  // A first show's starts are its targets where it leaves them unsaid.
  Show(2, 2, keep, picture::kNotGiven);
  // For the new picture 2 that is zoom 100 and angle 0.
  EXPECT_EQ(Find(2)->zoomXFrom, 100);
  EXPECT_EQ(Find(2)->angleFrom, 0);
}

TEST_F(PictureTest, ZoomModesAndTheSizeProperties) {
  struct Case {
    int32_t zoom, mode, zoomX, zoomY, property2, property7;
  };
  // kZoomHeight zooms y only and kZoomWidth x only, leaving the other axis at 100. The cases fit
  // property 7 reading zoom x, or zoom y when zoom x is exactly 100.
  const Case cases[] = {
      {200, PictureList::kZoomBoth, 200, 200, 40, 200},
      {200, PictureList::kZoomHeight, 100, 200, 40, 200},
      {50, PictureList::kZoomHeight, 100, 50, 40, 50},  // zoom x of exactly 100: property 7 is zoom y
      {50, PictureList::kZoomWidth, 50, 100, 40, 50},
  };
  for (const Case& c : cases) {
    Show(1, 1, At(0, 0), c.zoom, c.mode);
    EXPECT_EQ(Find(1)->zoomX, c.zoomX);
    EXPECT_EQ(Find(1)->zoomY, c.zoomY);
    EXPECT_EQ(Property(1, 2), c.property2) << "an image reads its unzoomed piece width";
    EXPECT_EQ(Property(1, 7), c.property7);
  }
  PictureShowArguments frame = At(0, 0);
  frame.divX = 120;
  frame.divY = 90;
  // For the nine-piece frame, divX and divY of 120 and 90 at zoom 150 read as 120 * 150 / 100 =
  // 180 and 90 * 150 / 100 = 135.
  GamePictures.Show(2, 2, NineGrid("grid", 4), frame, 150, PictureList::kZoomBoth, true);
  EXPECT_EQ(Property(2, 2), 180) << "a nine-piece frame reads its zoomed width";
  EXPECT_EQ(Property(2, 3), 135);
  EXPECT_EQ(Property(2, 99), -1);
}

TEST_F(PictureTest, ThePatternAndTheAngleReadAsShown) {
  PictureShowArguments a = At(0, 0);
  a.divX = 2;
  a.pattern = 2;
  Show(1, 1, a);
  EXPECT_EQ(Property(1, 4), 2);
  EXPECT_EQ(Property(1, 6), 0);
  // The third argument is the move's frame count: the turn to 900 runs over 10 frames.
  PictureMoveArguments turn = MoveTo(0, 0, 10);
  turn.angle = 900;
  // kNotGiven as the zoom and no pattern in the move leave pattern 2 in place.
  GamePictures.Move(1, 1, turn, picture::kNotGiven, 0);
  EXPECT_EQ(Property(1, 4), 2) << "kept by a move that gives none";
  Updates(5);
  EXPECT_EQ(Property(1, 6), 450) << "halfway through the turn";
  Updates(5);
  EXPECT_EQ(Property(1, 6), 900);
}

TEST_F(PictureTest, APatternPastThePiecesShowsTheErrorScreenAndStartsNoTransition) {
  PictureShowArguments a = At(0, 0);
  a.divX = 2;
  Show(3, 3, a);
  PictureShowArguments b = At(100, 0, 20);
  b.divX = 2;
  b.pattern = 3;
  // Pattern 3 is past the two pieces that divX 2 gives, so this show raises the error screen.
  Show(3, 3, b);
  ASSERT_EQ(errorScreens().size(), 1u);
  // Only the message text before the first '|' is compared.
  EXPECT_EQ(errorScreens()[0].substr(0, errorScreens()[0].find('|')),
            "ｴﾗｰ【ピクチャ】パターン番号が大きすぎます！ >ID3 パターン3(Max2)");
  // Although the show asked for 20 frames, x is already at the target 100.
  EXPECT_EQ(Find(3)->x, 100) << "the targets stand";
  EXPECT_EQ(Find(3)->framesTotal, 0) << "no transition";
}

TEST_F(PictureTest, SplitCountsBelowOneAreRaisedWithAnErrorScreenInTestPlayOnly) {
  for (int32_t testPlay : {0, 1}) {
    TestPlayFlag = testPlay;
    errorScreens().clear();
    PictureShowArguments a = At(0, 0);
    a.divX = 0;
    a.divY = -3;
    // Both counts are below one and both become 1. Only one error screen appears in test play for
    // the two together, and none outside it.
    Show(1, 1, a);
    EXPECT_EQ(Find(1)->divX, 1);
    EXPECT_EQ(Find(1)->divY, 1);
    EXPECT_EQ(errorScreens().size(), static_cast<size_t>(testPlay));
  }
  // Reset so later tests run outside test play.
  TestPlayFlag = 0;
}

TEST_F(PictureTest, ChangingTheAnchorKeepsTheStartCorner) {
  Show(1, 1, At(100, 100));
  PictureShowArguments centred = At(300, 100, 10);
  centred.anchor = 1;
  // The old start 100, 100 is rewritten for the centre anchor of the 40 by 20 image: 100 + 40 / 2
  // = 120 and 100 + 20 / 2 = 110.
  Show(1, 1, centred);
  const Picture& p = *Find(1);
  EXPECT_EQ(p.xFrom, 120) << "the old top-left corner seen from the centre";
  EXPECT_EQ(p.yFrom, 110);
  // Drawn before any update, the picture still covers the old top-left corner.
  GamePictures.Draw(0);
  EXPECT_EQ(p.drawnLeft, 100);
  EXPECT_EQ(p.drawnTop, 100);
}

TEST_F(PictureTest, AMapFollowingPictureLivesInMapPixels) {
  // The expectations give a screen-to-map offset of scrollX / 4 = 160 and scrollY / 4 = 96.
  CurrentMap.scrollX = 4 * 160;
  CurrentMap.scrollY = 4 * 96;
  PictureShowArguments a = At(10, 20);
  // Following the map is asked for through the blend field.
  a.blend = picture::kFollowMap;
  Show(1, 1, a);
  // Screen x 10 is kept as map x 10 + 160 = 170, and read back through property 0 as 10.
  EXPECT_EQ(Find(1)->x, 170) << "screen position given, map position kept";
  EXPECT_EQ(Property(1, 0), 10);
  // Since the picture follows the map, the target 0, 0 is a map position; it reads on screen as
  // -160, -96.
  GamePictures.Move(1, 1, MoveTo(0, 0), 100, 0);
  EXPECT_EQ(Property(1, 0), -160) << "the map's corner";
  EXPECT_EQ(Property(1, 1), -96);
  GamePictures.Draw(0);
  EXPECT_EQ(Find(1)->drawnLeft, -160);

  // Relative shows keep map pixels; leaving the map turns them into screen
  // pixels again.
  PictureShowArguments more = At(5, 0);
  more.blend = picture::kFollowMap;
  more.relative = true;
  // The relative step of 5 adds to map x 0, giving 5.
  Show(1, 1, more);
  EXPECT_EQ(Find(1)->x, 5);
  PictureShowArguments leave = At(0, 0);
  leave.relative = true;
  // A relative show without kFollowMap ends the following and turns map x 5 back into screen x 5 -
  // 160.
  Show(1, 1, leave);
  EXPECT_FALSE(Find(1)->followsMap);
  EXPECT_EQ(Find(1)->x, 5 - 160);
}

TEST_F(PictureTest, EraseFadesOnceAndAnErasingPictureIgnoresAnotherErase) {
  Show(1, 1, At(0, 0));
  GamePictures.Erase(1, 1, 30, 0, picture::kNoColor);
  Updates(10);
  // If the second erase were taken, its 5 frames and its colour would show in framesTotal and
  // color[0].
  GamePictures.Erase(1, 1, 5, 0, 0x006464);
  EXPECT_EQ(Find(1)->framesTotal, 30);
  EXPECT_EQ(Find(1)->color[0], 0);
  // 10 + 19 = 29 frames is one short of the first erase's 30, so the picture is still there until
  // the next update.
  Updates(19);
  ASSERT_NE(Find(1), nullptr);
  GamePictures.Update();
  EXPECT_EQ(Find(1), nullptr);
}

TEST_F(PictureTest, AnErasedPictureWithAQueuedShowStaysUntilTheShowBringsItBack) {
  Show(1, 1, At(0, 0));
  PictureShowArguments later = At(8, 0);
  later.delay = 5;
  Show(1, 1, later);
  GamePictures.Erase(1, 1, 2, 0, picture::kNoColor);
  // Two frames finish the erase, but the show queued for frame 5 keeps the erased record, hidden,
  // in the list.
  Updates(3);
  ASSERT_NE(Find(1), nullptr);
  EXPECT_TRUE(Find(1)->erased && Find(1)->hidden);
  // The sixth update runs the delayed show, which brings the picture back at x 8 and ends the
  // erasing. One image entry remains.
  Updates(3);
  EXPECT_FALSE(Find(1)->hidden);
  EXPECT_FALSE(Find(1)->erasing);
  EXPECT_EQ(Property(1, 0), 8);
  EXPECT_EQ(PictureFiles.entries.size(), 1u);
}

TEST_F(PictureTest, ATextPictureMeasuresItsTextAndTurnsBackIntoAnImage) {
  // The text picture is measured at once, so its piece size is set before any update. The 10-frame
  // show makes it fade in from opacity 0.
  GamePictures.ShowText(1, 1, "abc", At(5, 6, 10), 100, 0);
  const Picture& p = *Find(1);
  EXPECT_TRUE(p.isText);
  EXPECT_GT(p.pieceWidth, 0);
  EXPECT_GT(p.pieceHeight, 0);
  EXPECT_EQ(p.text.originX, 5);
  EXPECT_EQ(Property(1, 0), 5);
  EXPECT_EQ(Property(1, 5), 0) << "fades in from 0";

  // An image show on the same number clears isText.
  Show(1, 1, At(0, 0));
  EXPECT_FALSE(p.isText);
  // Going back to text clears the file name, and the image entry leaves PictureFiles.
  GamePictures.ShowText(1, 1, "x", At(0, 0), 100, 0);
  EXPECT_TRUE(p.fileName.empty());
  EXPECT_TRUE(PictureFiles.entries.empty()) << "the image is released";
}

}  // namespace
