// Movies that are not Ogg Theora, through the movie table: the open's
// steps and their messages, the graphic of a stopped and of a running
// movie, movies inside archives, and the pause, resume, release and reopen
// passes.

#include <gtest/gtest.h>

#include <string>
#include <thread>  // steady_clock (<chrono> itself does not build with the CP932 charset)
#include <vector>

#include "runtime/graphics/graphic/MovieGraphic.h"
#include "runtime/graphics/movies/MovieTable.h"
#include "runtime/host/movies/MovieGraph.h"
#include "runtime/platform/archive/ArchiveAwareFiles.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/base/StringHelpers.h"
#include "tests/runtime/graphics/GraphicsFixture.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/ManualMix.h"
#include "tests/support/MovieClipWriter.h"
#include "tests/support/MovieReference.h"
#include "tests/support/ThreadCount.h"

namespace {

// One frame's span at 25 frames a second, in the host's movie time units.
constexpr HostMovieTime kFrameTime = kHostMovieTimePerSecond / 25;

// A 20-frame clip with a key frame every sixth frame and mp2 sound; its other fields keep their
// defaults, which the tests see as 64 x 48 pictures.
MovieClip ClipWithSound() {
  MovieClip clip;
  clip.audioCodec = "mp2";
  clip.frames = 20;
  clip.keyInterval = 6;
  return clip;
}

class StreamingMovieTest : public GraphicsFixture {
 protected:
  // Each test gets the clip as clip.avi in its folder, plus reference pictures decoded from the
  // same bytes, one for each of its 20 frames.
  void SetUp() override {
    GraphicsFixture::SetUp();
    bytes_ = WriteMovieClip(ClipWithSound());
    pictures_ = DecodeMovieClipPictures(bytes_);
    ASSERT_EQ(pictures_.size(), 20u);
    dir.Write("clip.avi", bytes_);
  }
  void TearDown() override {
    // Closing every movie first stops each decode thread before the layer under it is torn down.
    CloseAllMovies();
    GraphicsFixture::TearDown();
  }

  // Reads the runtime's log file from the test folder afresh on each call, so messages written
  // since the last call are seen.
  std::string LogText() const { return ReadWholeFile(dir.File("Log.txt")); }
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  // Follows the graphic record's movie handle to its movie record, so the graphic must be a movie.
  static MovieRecord& Movie(int graphic) { return *GetMovieRecord(GetGraphicRecord(graphic)->movie); }

  // The frame image holds the reference picture k.
  void ExpectFrameImageShows(const MovieRecord& m, size_t k) {
    const GraphImage& image = m.frameImage;
    // Only width x 4 bytes of each row are kept, dropping any padding the pitch adds, so the rows
    // compare directly with the reference's packed BGRA.
    std::vector<uint8_t> rows;
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* row = image.pixels + static_cast<size_t>(y) * image.pitch;
      rows.insert(rows.end(), row, row + image.width * 4);
    }
    EXPECT_TRUE(rows == pictures_[k].bgra) << "frame " << k;
  }

  // Starts the layer over a game folder whose archive holds the writer's
  // files, and loads the archive's movie as a graphic.
  int LoadMovieFromArchive(const ArchiveWriter& writer) {
    // The archive state is reset before the layer starts, and the movie is then named by its place
    // inside the archive, under Data\.
    dir.Write("Data.mva", writer.Build());
    ResetArchiveState();
    Start();
    return LoadMovieGraphic("Data\\Movie\\clip.avi", 0);
  }

  std::string bytes_;
  std::vector<ReferencePicture> pictures_;
};

TEST_F(StreamingMovieTest, AMovieOpensStoppedItsSoundSilentAndItsGraphicKeepsItsContent) {
  Start();
  SetDrawTarget(kBackScreen);
  // Loading the graphic opens the movie stopped; its sound belongs to the host graph, so the
  // record holds no sound of its own.
  const int graphic = LoadMovieGraphic("clip.avi", 0);
  ASSERT_GE(graphic, 0);
  const MovieRecord& m = Movie(graphic);
  EXPECT_EQ(m.theora, 0);
  EXPECT_EQ(m.stopped, 1);
  EXPECT_EQ(m.sound, -1) << "the sound is the graph's";
  EXPECT_EQ(GetGraphicRecord(graphic)->width, 64);
  EXPECT_EQ(GetGraphicRecord(graphic)->height, 48);
  EXPECT_EQ(m.sampleRect[2], 64);
  EXPECT_EQ(m.sampleRect[3], 48);
  EXPECT_EQ(m.timePerFrame, kFrameTime);
  // The stop position comes from where the sound ends, so it is only within one frame of the 20
  // frames' span.
  EXPECT_NEAR(static_cast<double>(m.stopPosition), 20.0 * kFrameTime, kFrameTime) << "the sound's end";
  ASSERT_EQ(m.frame, &m.frameImage);
  EXPECT_TRUE(ColorFormatsEqual(m.frameImage.format, *GetScreenColorFormat())) << "frames in the screen's format";
  // 64 pixels of four bytes give a 256-byte pitch.
  EXPECT_EQ(m.frameImage.pitch, 256);
  EXPECT_EQ(HostMovieGetState(m.graph), kHostMovieStopped);

  // Content of our own in the graphic: the movie never replaces it.
  ASSERT_EQ(DrawRectangle(0, 0, 64, 48, PackColor(10, 200, 30), 1), 0);
  // A green of 10, 200, 30, or 0x0AC81E, is captured into the graphic; three draws must still show
  // it at the clip's red block, since a stopped movie brings in no frame.
  ASSERT_EQ(CaptureScreenToGraphic(0, 0, 64, 48, graphic), 0);
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(DrawGraphicAt(100, 120, graphic, 0), 0);
    EXPECT_EQ(BackPixel(100 + kClipRedX, 120 + kClipBlockY), 0x0AC81Eu);
    EXPECT_EQ(MixLoudest(4410), 0) << "the sound is loaded, not played";
  }
  // The general open-error message must not appear for this open.
  EXPECT_FALSE(Logged("ムービーファイルオープン処理時にエラーが発生しました"));
}

TEST_F(StreamingMovieTest, ARunningMovieBringsTheFrameItsSoundHasReachedIntoItsGraphic) {
  Start();
  SetDrawTarget(kBackScreen);
  const int graphic = LoadMovieGraphic("clip.avi", 0);
  ASSERT_GE(graphic, 0);
  MovieRecord& m = Movie(graphic);
  HostMovieRun(m.graph);
  // Mixing drives the movie's clock, so this waits until its sound has begun.
  MixUntilMovieSoundStarts(m.graph);
  EXPECT_GT(MixLoudest(11025), 4000) << "the tone plays";
  ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
  const HostMovieTime position = HostMovieGetPosition(m.graph);
  // The frame expected is the one the position has reached: a position of 3.5 frame spans gives k
  // = 3.
  const size_t k = static_cast<size_t>(position / kFrameTime);
  EXPECT_EQ(HostMovieSampleTime(m.sample), pictures_[k].time) << position;
  ExpectFrameImageShows(m, k);
  ASSERT_EQ(DrawGraphicAt(0, 0, graphic, 0), 0);
  // At three columns across the width, the drawn back screen must match the frame image's colour
  // bits.
  for (int x : {0, 33, 63}) {
    EXPECT_EQ(BackPixel(x, 30), GetGraphImagePixelPacked(m.frameImage, x, 30) & 0xFFFFFF) << x;
  }
  EXPECT_NE(BackPixel(kClipRedX, kClipBlockY), 0u);
}

TEST_F(StreamingMovieTest, EachFailingStepLogsItsMessageAndHoldsNothing) {
  MovieClip soundOnly;
  soundOnly.container = "mpeg";
  soundOnly.videoCodec = nullptr;
  soundOnly.audioCodec = "mp2";
  soundOnly.soundSeconds = 0.5;
  dir.Write("sound.mpg", WriteMovieClip(soundOnly));
  // 4096 zero bytes, which no container reads.
  dir.Write("zeros.avi", std::string(4096, '\0'));
  // Pictures wider than any surface of the layer.
  MovieClip wide;
  wide.videoCodec = "rawvideo";
  wide.width = 40000;
  wide.height = 2;
  wide.frames = 1;
  const std::string wideBytes = WriteMovieClip(wide);
  ASSERT_FALSE(wideBytes.empty());
  dir.Write("wide.avi", wideBytes);
  // Cut inside its headers; and pictures of a kind no decoder knows.
  dir.Write("cut.avi", bytes_.substr(0, 200));
  std::string unknown = bytes_;
  const size_t format = unknown.find("strf");
  ASSERT_NE(format, std::string::npos);
  unknown.replace(format + 24, 4, "QQQQ");  // the pictures' compression
  dir.Write("unknown.avi", unknown);
  Start();
  std::thread([] {}).join();
  const int threads = SteadyThreadCount();
  // Each bad file must fail with -1 and log its own message: the unreadable files at opening, the
  // sound-only file as not being a movie, and the 40000-pixel-wide one when its surface is made.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"none.avi", "ファイル:none.avi が開けませんでした"},
      {"zeros.avi", "ファイル:zeros.avi が開けませんでした"},
      {"cut.avi", "ファイル:cut.avi が開けませんでした"},
      {"unknown.avi", "ファイル:unknown.avi が開けませんでした"},
      {"sound.mpg", "動画ファイルではない可能性があります！"},
      {"wide.avi", "DirectDrawSurface オブジェクトの作成に失敗しました"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpenMovie(c.name, nullptr, nullptr, 0), -1) << c.name;
    EXPECT_TRUE(Logged(c.message)) << c.name;
  }
  // Each failure also logs the general open-error message, and none leaves a movie or a thread
  // behind.
  EXPECT_NE(LogText().find("ムービーファイルオープン処理時にエラーが発生しました"), std::string::npos);
  EXPECT_EQ(GetMovieCount(), 0);
  EXPECT_EQ(ThreadCountOnceSettledAt(threads), threads);
}

TEST_F(StreamingMovieTest, WithoutAScreenDeviceTheOpenStopsAtTheDisplayStep) {
  // Only the start folder and the log are set up, with no screen device, so the open stops at its
  // display step and logs that.
  StrCopy(gPlatform.startDirectory, sizeof gPlatform.startDirectory, dir.Path().c_str());
  OpenLogFile();
  EXPECT_EQ(OpenMovie("clip.avi", nullptr, nullptr, 0), -1);
  EXPECT_TRUE(Logged("DirectDraw4オブジェクトを取得できませんでした"));
  EXPECT_EQ(GetMovieCount(), 0);
}

TEST_F(StreamingMovieTest, AMovieInAnArchiveIsReadWhereItLies) {
  ArchiveWriter writer;
  writer.AddFile("Movie\\clip.avi", bytes_, true);
  const int graphic = LoadMovieFromArchive(writer);
  ASSERT_GE(graphic, 0);
  MovieRecord& m = Movie(graphic);
  // Seeks reach back into the archive's stream.
  for (size_t k : {13u, 4u}) {
    HostMovieSetPosition(m.graph, pictures_[k].time);
    HostMovieRun(m.graph);
    ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
    ExpectFrameImageShows(m, k);
    HostMovieStop(m.graph);
  }
  // A reopen finds it there again, at its place.
  ASSERT_EQ(ReleaseAllMovieStreams(), 0);
  ASSERT_EQ(ReopenAllMovieStreams(), 0);
  ASSERT_NE(m.graph, nullptr);
  EXPECT_EQ(HostMovieGetPosition(m.graph), pictures_[4].time);
  HostMovieRun(m.graph);
  ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
  ExpectFrameImageShows(m, 4);
}

TEST_F(StreamingMovieTest, ReleaseAndReopenKeepThePositionAndTheRunningState) {
  Start();
  const int graphic = LoadMovieGraphic("clip.avi", 0);
  ASSERT_GE(graphic, 0);
  MovieRecord& m = Movie(graphic);
  std::thread([] {}).join();
  const int threads = SteadyThreadCount();
  HostMovieSetPosition(m.graph, pictures_[7].time);
  HostMovieRun(m.graph);
  ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
  ExpectFrameImageShows(m, 7);
  // Its surfaces are memory, never lost: the restore leaves the movie be.
  EXPECT_EQ(RestoreGraphic(graphic), 0);
  EXPECT_EQ(HostMovieGetState(m.graph), kHostMovieRunning);
  EXPECT_EQ(HostMovieGetPosition(m.graph), pictures_[7].time);

  // The release drops the graph and the sample but keeps the last frame image and saves the
  // position; one decode thread ends.
  EXPECT_EQ(ReleaseAllMovieStreams(), 0);
  EXPECT_EQ(m.graph, nullptr);
  EXPECT_EQ(m.sample, nullptr);
  ExpectFrameImageShows(m, 7);  // the frame image stays
  EXPECT_EQ(m.savedPosition, pictures_[7].time);
  EXPECT_EQ(ThreadCountOnceSettledAt(threads - 1), threads - 1) << "the decoder is freed";
  ASSERT_EQ(DrawGraphicAt(0, 0, graphic, 0), 0) << "a released movie is drawn as it stands";

  ASSERT_EQ(ReopenAllMovieStreams(), 0);
  ASSERT_NE(m.graph, nullptr);
  EXPECT_EQ(HostMovieGetPosition(m.graph), pictures_[7].time);
  EXPECT_EQ(HostMovieGetState(m.graph), kHostMovieStopped) << "until the resume pass";
  EXPECT_EQ(ResumeAllMovies(), 0);
  EXPECT_EQ(HostMovieGetState(m.graph), kHostMovieRunning);
  ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
  ExpectFrameImageShows(m, 7);
}

TEST_F(StreamingMovieTest, AReopenThatFailsEndsThePassAndTheMovieStillCloses) {
  Start();
  const int graphic = LoadMovieGraphic("clip.avi", 0);
  ASSERT_GE(graphic, 0);
  EXPECT_EQ(ReleaseAllMovieStreams(), 0);
  std::remove(dir.File("clip.avi").c_str());
  // The file is gone after the release, so the reopen pass fails with -1 and logs the open
  // message; the graphic can still be deleted, leaving no movie.
  EXPECT_EQ(ReopenAllMovieStreams(), -1);
  EXPECT_TRUE(Logged("ファイル:clip.avi が開けませんでした"));
  EXPECT_EQ(DeleteGraphic(graphic), 0);
  EXPECT_EQ(GetMovieCount(), 0);
}

TEST_F(StreamingMovieTest, ThePauseAndResumePassesTouchOnlyRunningMovies) {
  Start();
  const int running = LoadMovieGraphic("clip.avi", 0);
  const int stopped = LoadMovieGraphic("clip.avi", 0);
  ASSERT_GE(running, 0);
  ASSERT_GE(stopped, 0);
  // Only the first movie runs; the second stays stopped so the passes can be seen to leave it
  // alone.
  HostMovieGraph* graph = Movie(running).graph;
  HostMovieRun(graph);
  MixUntilMovieSoundStarts(graph);
  EXPECT_EQ(PauseAllMovies(), 0);
  EXPECT_EQ(HostMovieGetState(graph), kHostMoviePaused);
  const HostMovieTime paused = HostMovieGetPosition(graph);
  // While paused, mixing plays nothing and the position does not move.
  EXPECT_EQ(MixLoudest(4410), 0);
  EXPECT_EQ(HostMovieGetPosition(graph), paused);
  EXPECT_EQ(ResumeAllMovies(), 0);
  EXPECT_EQ(HostMovieGetState(graph), kHostMovieRunning);
  EXPECT_EQ(HostMovieGetState(Movie(stopped).graph), kHostMovieStopped);
  // The sound starts again once the decoder has written enough, which on a
  // busy machine can take a few mixes; from then on the mixer is the clock.
  MixUntilMovieSoundStarts(graph);
  const HostMovieTime resumed = HostMovieGetPosition(graph);
  EXPECT_GT(resumed, paused);
  // On resuming, the position may have moved at most a hundredth of a second past the pause.
  EXPECT_LE(resumed, paused + kHostMovieTimePerSecond / 100);
  MixLoudest(4410);
  // 4410 mixed samples move the position by exactly a tenth of a second, so the mixer alone sets
  // the clock.
  EXPECT_EQ(HostMovieGetPosition(graph), resumed + kHostMovieTimePerSecond / 10);
}

TEST_F(StreamingMovieTest, DeletingTheGraphicEndsTheThreadAndTheSound) {
  Start();
  std::thread([] {}).join();
  // The thread count is taken before the load, so returning to it shows the movie's thread has
  // ended.
  const int threads = SteadyThreadCount();
  const int graphic = LoadMovieGraphic("clip.avi", 0);
  ASSERT_GE(graphic, 0);
  HostMovieGraph* graph = Movie(graphic).graph;
  HostMovieRun(graph);
  MixUntilMovieSoundStarts(graph);
  EXPECT_GT(MixLoudest(4410), 0);
  // Deleting the graphic closes its movie: the movie count drops to 0, the thread count returns to
  // its earlier value and mixing is silent again.
  EXPECT_EQ(DeleteGraphic(graphic), 0);
  EXPECT_EQ(GetMovieCount(), 0);
  EXPECT_EQ(ThreadCountOnceSettledAt(threads), threads);
  EXPECT_EQ(MixLoudest(4410), 0);
}

// The archive's file and its shared parts serve every file inside it: the
// decode thread reading its movie and the main thread reading another file
// of the same archive at the same time each get their own bytes.
TEST_F(StreamingMovieTest, AMovieInAnArchiveAndTheMainThreadReadTheArchiveSideBySide) {
  // Byte i is 7i + i/251 mod 256, a pattern that doesn't repeat at a short stride, so bytes read
  // from the wrong place show up as mismatches.
  std::string note(200000, '\0');
  for (size_t i = 0; i < note.size(); ++i) note[i] = static_cast<char>(i * 7 + i / 251);
  MovieClip clip = ClipWithSound();
  // A larger, 100-frame clip keeps the decode thread reading the archive throughout the rounds.
  clip.width = 160;
  clip.height = 120;
  clip.frames = 100;
  clip.keyInterval = 5;
  clip.quantizer = 2;
  const std::string movie = WriteMovieClip(clip);
  ArchiveWriter writer;
  // The note is stored twice, once with the extra flag, and the rounds read the two copies in
  // turn.
  writer.AddFile("Movie\\clip.avi", movie);
  writer.AddFile("note.bin", note);
  writer.AddFile("packed.bin", note, true);
  const int graphic = LoadMovieFromArchive(writer);
  ASSERT_GE(graphic, 0);
  MovieRecord& m = Movie(graphic);
  HostMovieRun(m.graph);
  int wrong = 0;
  std::string got(note.size(), '\0');
  for (int round = 0; round < 100; ++round) {
    // Each seek sends the decode thread back to reading the archive.
    HostMovieSetPosition(m.graph, (round * 37 % 100) * kFrameTime);
    const FileHandle file = FileOpenVia(round % 2 ? "Data\\note.bin" : "Data\\packed.bin", 0, 1, 0);
    ASSERT_NE(file, 0);
    for (size_t at = 0; at < note.size(); at += 4096) {
      // Reads go in 4096-byte steps; the last step is 200000 - 48 x 4096 = 3392 bytes.
      FileReadVia(&got[at], 1, std::min<size_t>(4096, note.size() - at), file);
    }
    FileCloseRead(file);
    // A round counts as wrong if any byte of the note differs.
    wrong += got != note;
  }
  EXPECT_EQ(wrong, 0);
  // And the movie read its own.
  pictures_ = DecodeMovieClipPictures(movie);
  ASSERT_EQ(pictures_.size(), 100u);
  HostMovieSetPosition(m.graph, pictures_[63].time);
  ASSERT_EQ(UpdateMovieFrame(GetGraphicRecord(graphic)->movie, 2000), 0);
  ExpectFrameImageShows(m, 63);
}

}  // namespace
