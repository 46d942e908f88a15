// What a picture draws: layers by number, fades, zooms about the anchor,
// the rotated path and its rectangle, colours in one or two passes, blend
// indexes, nine-piece frames, the looping map and arguments far out of
// range.

#include <gtest/gtest.h>

#include "runtime/graphics/state/DrawState.h"
#include "tests/engine/presentation/pictures/PictureFixture.h"

namespace {

// Fixture helpers that show pictures and build expected colours for the tests below.
class PictureDrawTest : public PictureFixture {
 protected:
  // The number is passed as both leading arguments, as the Erase and Move calls here do; zoom is
  // 100 unless given.
  void Show(int32_t number, const std::string& file, const PictureShowArguments& a, int32_t zoom = 100) {
    GamePictures.Show(number, number, file, a, zoom, 0, false);
  }
  // Packs channels as 0xRRGGBB, the form BackPixel returns.
  static uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }
};

TEST_F(PictureDrawTest, NumbersChooseTheirLayer) {
  const std::string file = Solid("dot", 4, 4, 0xFFFFFF);
  const int32_t numbers[] = {-100001, -100000, -99999, -1, 0, 99999, 100000, 250000};
  // From the boundaries: -100000 and below go to layer -2, -99999 to -1 go to -1, 0 to 99999 go to
  // 0, and 100000 and up go to 1. Each picture sits at x = i * 10.
  const int32_t layers[] = {-2, -2, -1, -1, 0, 0, 1, 1};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(PictureLayer(numbers[i]), layers[i]) << numbers[i];
    Show(numbers[i], file, At(static_cast<int32_t>(i) * 10, 0));
  }
  // Layers -3 and 2 hold no picture, so every probe there reads 0.
  for (int32_t layer = -3; layer <= 2; ++layer) {
    ClearBack();
    GamePictures.Draw(layer);
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(BackPixel(static_cast<int>(i) * 10, 0), layers[i] == layer ? 0xFFFFFFu : 0u) << numbers[i] << " " << layer;
    }
  }
}

TEST_F(PictureDrawTest, AnEraseWithoutFramesIsGoneBeforeTheDraw) {
  Show(1, Solid("dot", 4, 4, 0xFFFFFF), At(0, 0));
  // An erase over 0 frames removes the picture within the first Frame, before anything is drawn.
  GamePictures.Erase(1, 1, 0, 0, picture::kNoColor);
  Frame();
  EXPECT_TRUE(GamePictures.pictures.empty());
  EXPECT_EQ(BackPixel(0, 0), 0u);
}

TEST_F(PictureDrawTest, AnEraseFadesOutLinearlyTowardsItsColour) {
  Show(1, Solid("dot", 4, 4, 0xFFFFFF), At(0, 0));
  GamePictures.Erase(1, 1, 30, 0, 0x006464);  // red -255
  const int32_t frames[] = {1, 15, 29};
  int32_t done = 0;
  for (int32_t f : frames) {
    while (done < f) {
      GamePictures.Update();
      ++done;
    }
    DrawAll();
    // At f = 15, alpha and red are both 127, so red reads about 127 * 127 / 255 = 63 and blue
    // about 127, within 2.
    const int alpha = 255 * (30 - f) / 30;
    const int red = 255 * (30 - f) / 30;  // the red offset reaches -255 with the fade
    EXPECT_NEAR(static_cast<int>(BackPixel(0, 0) >> 16), red * alpha / 255, 2) << f;
    EXPECT_NEAR(static_cast<int>(BackPixel(0, 0) & 0xFF), alpha, 2) << f;
  }
}

TEST_F(PictureDrawTest, ACentredPictureZoomingFrom100To200GrowsAboutItsPosition) {
  PictureShowArguments a = At(100, 100);
  // Anchor 1 keeps the centre at (100, 100) every frame while the width grows from 40 to 80.
  a.anchor = 1;
  Show(1, Solid("box", 40, 20, 0xFFFFFF), a);
  PictureMoveArguments m = MoveTo(100, 100, 10);
  m.zoomX = m.zoomY = 200;
  GamePictures.Move(1, 1, m, 200, 0);
  for (int32_t f = 0; f <= 10; ++f) {
    DrawAll();
    const Picture& p = *Find(1);
    EXPECT_NEAR((p.drawnLeft + p.drawnRight) / 2.0, 100, 1) << f;
    EXPECT_NEAR((p.drawnTop + p.drawnBottom) / 2.0, 100, 1) << f;
    GamePictures.Update();
  }
  EXPECT_EQ(Find(1)->drawnRight - Find(1)->drawnLeft, 80);
}

TEST_F(PictureDrawTest, AMoveStepsByWholePixelsWhenTheDistanceDividesEvenly) {
  // From x 90 to 0 over 10 frames the left edge moves 9 pixels a frame; a
  // half-turned picture is placed by its centre, a text by its origin.
  const std::string file = Solid("bar", 40, 20, 0xFFFFFF);
  enum Kind { kPlain, kRotated, kText };
  for (const Kind kind : {kPlain, kRotated, kText}) {
    GamePictures.Clear(true);
    PictureShowArguments a = At(90, 90);
    if (kind == kRotated) a.angle = 1800;
    if (kind == kText) {
      GamePictures.ShowText(1, 1, "abc", a, 100, 0);
    } else {
      Show(1, file, a);
    }
    GamePictures.Move(1, 1, MoveTo(0, 0, 10), 100, 0);
    // framesLeft counts down from 10. The left edge is 9 per frame left, so with 5 left it is at
    // 45.
    for (int32_t l = 10; l >= 0; --l) {
      const Picture& p = *Find(1);
      ASSERT_EQ(p.framesLeft, l);
      DrawAll();
      EXPECT_EQ(p.drawnLeft, 9 * l) << "kind " << kind << ", frames left " << l;
      EXPECT_EQ(p.drawnTop, 9 * l) << "kind " << kind << ", frames left " << l;
      GamePictures.Update();
    }
  }
}

TEST_F(PictureDrawTest, TheRotatedPathAndItsRectangle) {
  const std::string file = Solid("bar", 40, 20, 0xFFFFFF);
  // A turn that ended at a full circle is still drawn turned: the turned
  // draw zooms both axes by the one zoom.
  PictureShowArguments a = At(100, 100);
  Show(1, file, a);
  PictureMoveArguments turn = MoveTo(100, 100, 2);
  // A full turn over 2 frames with zoom 200 applied by kZoomHeight. After 3 updates the move has
  // settled and angleFrom is back at 0.
  turn.angle = 3600;
  GamePictures.Move(1, 1, turn, 200, PictureList::kZoomHeight);
  for (int32_t f = 0; f < 3; ++f) GamePictures.Update();
  const Picture& p = *Find(1);
  ASSERT_EQ(p.framesLeft, -1) << "settled";
  ASSERT_EQ(p.angleFrom, 0);
  DrawAll();
  EXPECT_EQ(p.drawnRight - p.drawnLeft, 80) << "zoom y 200 turns both axes";
  EXPECT_EQ(p.drawnBottom - p.drawnTop, 40);

  // A quarter turn: the rectangle is the turned piece's bounding box.
  PictureShowArguments q = At(200, 200);
  // A quarter turn of the 40 x 20 bar gives a 20 x 40 box centred at (220, 210): the corner (200,
  // 200) plus half the unturned size (20, 10).
  q.angle = 900;
  Show(2, file, q);
  DrawAll();
  const Picture& r = *Find(2);
  EXPECT_EQ(r.drawnRight - r.drawnLeft, 20);
  EXPECT_EQ(r.drawnBottom - r.drawnTop, 40);
  EXPECT_EQ((r.drawnLeft + r.drawnRight) / 2, 220);
  EXPECT_EQ((r.drawnTop + r.drawnBottom) / 2, 210);
  EXPECT_EQ(BackPixel(220, 192), 0xFFFFFFu);
  EXPECT_EQ(BackPixel(200, 210), 0u);
  Input.mouseX = 221;
  Input.mouseY = 225;
  // The mouse at (221, 225) is inside the box and (205, 225) is outside it, so the query gives 1
  // and then 0.
  EXPECT_EQ(GamePictures.QueryProperty(2, 8), 1);
  Input.mouseX = 205;
  EXPECT_EQ(GamePictures.QueryProperty(2, 8), 0);
}

TEST_F(PictureDrawTest, ColourOffsetsDarkenThroughTheBrightnessAndBrightenInASecondPass) {
  struct Case {
    int32_t color[3];
    uint32_t expected;
  };
  // Over grey 100: -255 takes red to 0 and +100 gives 100 + 100 * 100 / 255 = 139. The last case
  // darkens red to 60 and brightens green to about 119, each within 1.
  const Case cases[] = {
      {{0, 0, 0}, Rgb(100, 100, 100)},
      {{-255, 0, 0}, Rgb(0, 100, 100)},
      {{100, 0, 0}, Rgb(100 + 100 * 100 / 255, 100, 100)},
      {{-100, 50, 0}, Rgb(100 * 155 / 255, 100 + 100 * 50 / 255, 100)},
  };
  Show(1, Solid("grey", 4, 4, 0x646464), At(0, 0));
  for (const Case& c : cases) {
    std::copy(std::begin(c.color), std::end(c.color), Find(1)->color);
    DrawAll();
    const uint32_t got = BackPixel(1, 1);
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((c.expected >> shift) & 0xFF), 1)
          << c.color[0] << "," << c.color[1] << "," << c.color[2];
    }
    // The draw state is left as the next draw expects it.
    EXPECT_EQ(gDrawState.blendMode, 0);
    // Blend mode 0, parameter 255 and white brightness must be restored after each colour draw,
    // including two-pass ones.
    EXPECT_EQ(gDrawState.blendParameter, 255);
    EXPECT_EQ(gDrawState.brightness, 0xFFFFFFu);
  }
}

TEST_F(PictureDrawTest, BlendIndexesOutsideTheTableBlendTranslucently) {
  const std::string file = Solid("dot", 4, 4, 0xFFFFFF);
  // Index 0 and the out-of-table values 5, 14, -7 and INT32_MAX all give blue 128 at opacity 128.
  // Blend 1 then adds to full white.
  for (int32_t blend : {0, 5, 14, -7, INT32_MAX}) {
    PictureShowArguments a = At(0, 0);
    a.opacity = 128;
    Show(1, file, a);
    Find(1)->blend = blend;
    DrawAll();
    EXPECT_NEAR(static_cast<int>(BackPixel(0, 0) & 0xFF), 128, 1) << blend;
  }
  PictureShowArguments add = At(0, 0);
  add.blend = 1;
  Show(1, file, add);
  DrawAll();
  EXPECT_EQ(BackPixel(0, 0), 0xFFFFFFu);
}

TEST_F(PictureDrawTest, PatternsOutsideThePiecesDrawNothing) {
  PictureShowArguments a = At(0, 0);
  // divX 2 splits the 8 x 4 image into two pieces. Patterns 0, -1, INT32_MIN and 3 draw nothing,
  // while 2 draws.
  a.divX = 2;
  Show(1, Solid("pair", 8, 4, 0xFFFFFF), a);
  for (int32_t pattern : {0, -1, INT32_MIN, 3}) {
    Find(1)->pattern = pattern;
    DrawAll();
    EXPECT_EQ(BackPixel(0, 0), 0u) << pattern;
  }
  Find(1)->pattern = 2;
  DrawAll();
  EXPECT_EQ(BackPixel(0, 0), 0xFFFFFFu);
}

TEST_F(PictureDrawTest, ANinePieceFrameKeepsItsCornersAndStretchesTheRest) {
  PictureShowArguments a = At(10, 10);
  // As a nine-piece frame, divX and divY act as a 100 x 60 size from (10, 10). The 8-pixel corners
  // stay at 10 to 17 and 102 to 109, the rest is stretched, and (110, 70) is outside.
  a.divX = 100;
  a.divY = 60;
  GamePictures.Show(1, 1, NineGrid("grid", 8), a, 100, 0, true);
  DrawAll();
  struct Probe {
    int x, y, piece;
  };
  const Probe probes[] = {{10, 10, 0}, {17, 17, 0}, {18, 10, 1}, {101, 17, 1}, {102, 10, 2}, {109, 17, 2},
                          {10, 18, 3}, {60, 40, 4}, {109, 61, 5}, {10, 62, 6}, {60, 69, 7}, {109, 69, 8}};
  for (const Probe& p : probes) EXPECT_EQ(BackPixel(p.x, p.y), NineColor(p.piece)) << p.x << "," << p.y;
  EXPECT_EQ(BackPixel(110, 70), 0u);

  // An image smaller than 3 x 3 has no nine pieces and draws nothing.
  GamePictures.Show(2, 2, Solid("tiny", 2, 2, 0xFFFFFF), At(300, 300), 100, 0, true);
  DrawAll();
  EXPECT_EQ(BackPixel(300, 300), 0u);
}

TEST_F(PictureDrawTest, OnALoopingMapAPictureThatLeftOnTheLeftComesInFromTheRight) {
  PictureShowArguments a = At(0, 0);
  a.blend = picture::kFollowMap;
  Show(1, Solid("dot", 4, 4, 0xFFFFFF), a);
  // A scroll of 40 units moves the picture 10 pixels left, to -10.
  CurrentMap.scrollX = 4 * 10;
  struct Case {
    int32_t width;
    uint8_t loops;
    int32_t left;
  };
  // A map wider than the screen would put it past the right edge: it
  // stays where it is.
  const Case cases[] = {{20, 1, -10 + 20 * 32}, {25, 1, -10}, {20, 0, -10}};
  for (const Case& c : cases) {
    CurrentMap.mapData.header.width = c.width;
    CurrentMap.loopX = c.loops;
    DrawAll();
    const Picture& p = *Find(1);
    EXPECT_EQ(p.drawnLeft, c.left) << c.width << " " << int{c.loops};
    EXPECT_EQ(p.wrapX, c.left + 10);
    EXPECT_EQ(GamePictures.QueryProperty(1, 0), c.left);
  }
}

TEST_F(PictureDrawTest, ArgumentsFarOutOfRangeDrawWithoutHarm) {
  const std::string file = Solid("dot", 4, 4, 0xFFFFFF);
  const int32_t extremes[] = {INT32_MIN, -2000000000, -1, 2000000000, INT32_MAX};
  for (int32_t v : extremes) {
    // Every argument is set to the same extreme. The test passes as long as showing, effects,
    // moves, text and frames complete.
    PictureShowArguments a = At(v, v, v);
    a.opacity = v;
    a.angle = v;
    a.anchor = v;
    a.color = v;
    Show(1, file, a, v);
    GamePictures.ApplyEffect(1, 1, PictureEffects::kZoom, v, v, v, v);
    GamePictures.ApplyEffect(1, 1, PictureEffects::kShake, v, v, v, v);
    GamePictures.ApplyEffect(1, 1, PictureEffects::kOffset, v, v, v, v);
    Frame();
    // ~v gives y the complement of x, for example INT32_MIN becomes INT32_MAX.
    GamePictures.Move(1, 1, MoveTo(v, ~v, v), v, 0);
    Frame();
    GamePictures.ShowText(2, 2, "text", At(v, v, v), v, 0);
    Frame();
  }
  SUCCEED();
}

}  // namespace
