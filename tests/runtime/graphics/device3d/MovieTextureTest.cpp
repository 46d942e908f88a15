// Movies made into texture graphics: each frame goes into the graphic's
// texture tiles, and a draw of the graphic shows the frame exactly as the
// software path does, which copies the same frame into its memory image.

#include "runtime/graphics/graphic/GraphicTable.h"
#include "runtime/graphics/movies/MovieTable.h"
#include "runtime/graphics/movies/TheoraDecoder.h"
#include "runtime/host/movies/MovieGraph.h"
#include "runtime/host/sound/SoundDevice.h"
#include "tests/support/ManualMix.h"
#include "tests/support/MovieClipWriter.h"
#include "tests/support/TheoraWriter.h"
#include "tests/runtime/graphics/device3d/Layer3DFixture.h"

namespace {

class MovieTextureTest : public Layer3DFixture {
 protected:
  bool StartsAtOnce() const override { return false; }
  void SetUp() override {
    Layer3DFixture::SetUp();
    // The streaming movie's clock is its sound, mixed by hand.
    HostSoundSetOutput(HostSoundOutput::kManualClock);
    Start();
    ASSERT_TRUE(HasDevice3D());
    SetDrawTarget(kBackScreen);
    ClearDrawTarget();
  }
  void TearDown() override {
    Layer3DFixture::TearDown();
    HostSoundSetOutput(HostSoundOutput::kSdl);
  }

  // A movie file loaded as a graphic, which the 3D path makes a texture.
  int LoadMovie(const std::string& name, const std::string& bytes) {
    dir.Write(name, bytes);
    const int graphic = LoadGraphicFile(name.c_str(), 0);
    const GraphicEntry* g = GetGraphicRecord(graphic);
    EXPECT_TRUE(g && g->format.texture && g->movie >= 0) << name;
    return graphic;
  }

  static MovieRecord& Movie(int graphic) { return *GetMovieRecord(GetGraphicRecord(graphic)->movie); }

  // The pixels of the window at (x, y) that differ from the frame.
  static int FrameMismatches(const std::vector<uint32_t>& shown, int x, int y, const GraphImage& frame) {
    int wrong = 0;
    for (int fy = 0; fy < frame.height; ++fy) {
      for (int fx = 0; fx < frame.width; ++fx) {
        wrong += shown[static_cast<size_t>(y + fy) * 640 + x + fx] != (GetGraphImagePixelPacked(frame, fx, fy) & 0xFFFFFF);
      }
    }
    return wrong;
  }
};

TEST_F(MovieTextureTest, ATheoraMovieShowsItsFirstFrameInEveryTile) {
  TheoraClip small;
  const int one = LoadMovie("small.ogv", WriteTheoraClip(small));
  // 640 pixels wide: two tiles, the second taking its pixels from x = 512.
  TheoraClip wide;
  wide.width = 640;
  wide.height = 32;
  wide.frames = 3;
  const int two = LoadMovie("wide.ogv", WriteTheoraClip(wide));
  ASSERT_EQ(GetGraphicRecord(one)->partCount, 1);
  ASSERT_EQ(GetGraphicRecord(two)->partCount, 2);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(DrawGraphicAt(10, 20, one, 0), 0);
    ASSERT_EQ(DrawGraphicAt(0, 100, two, 0), 0);
  }
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 640u * 480u);
  EXPECT_EQ(FrameMismatches(shown, 10, 20, *GetTheoraFrameImage(Movie(one).decoder)), 0);
  EXPECT_EQ(FrameMismatches(shown, 0, 100, *GetTheoraFrameImage(Movie(two).decoder)), 0);
}

TEST_F(MovieTextureTest, ARunningStreamingMovieShowsTheFrameItsSoundHasReached) {
  MovieClip clip;
  clip.audioCodec = "mp2";
  clip.frames = 20;
  clip.keyInterval = 6;
  const int graphic = LoadMovie("clip.avi", WriteMovieClip(clip));
  MovieRecord& m = Movie(graphic);
  ASSERT_EQ(m.theora, 0);
  HostMovieRun(m.graph);
  MixUntilMovieSoundStarts(m.graph);
  ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
  ASSERT_NE(HostMovieSampleTime(m.sample), -1) << "a frame has come";
  // The draw asks for the frame again: the same one, the clock not moved.
  ASSERT_EQ(DrawGraphicAt(30, 40, graphic, 0), 0);
  const std::vector<uint32_t> shown = Shown();
  ASSERT_EQ(shown.size(), 640u * 480u);
  EXPECT_EQ(FrameMismatches(shown, 30, 40, m.frameImage), 0);
  EXPECT_NE(shown[static_cast<size_t>(40 + kClipBlockY) * 640 + 30 + kClipRedX], 0u) << "the red block";
}

}  // namespace
