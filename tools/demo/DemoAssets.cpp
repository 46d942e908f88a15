/*
 * Fills a GameFolderContent with the assets that the whole demo shares. These are the window
 * images, which are written as files and named in the system database along with the text colours;
 * the generated movies; and synthesized music and sound files, together with their sound-type
 * entries. Tones is the shared sound helper: it builds fading sine notes, which Sounds then
 * encodes as Ogg Vorbis or wraps as WAV. Each function appends to game.files and writes into
 * game.systemDatabase, and DemoGame calls each of them once.
 */
#include "tools/demo/DemoAssets.h"

#include "tests/support/MidiFileWriter.h"
#include "tests/support/MovieClipWriter.h"
#include "tests/support/SoundDatabase.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/VorbisFixture.h"
#include "tests/support/WaveWriter.h"
#include "tools/demo/DemoImages.h"

namespace demo {

namespace {

// Tones of a few notes, each fading out, as 16-bit stereo at 22050 Hz.
std::vector<int16_t> Tones(const std::vector<double>& hz, double noteSeconds, double amplitude) {
  constexpr uint32_t kRate = 22050;
  // The frame count is truncated from seconds times rate. For example, 0.5 s gives 11025 frames
  // and 0.04 s gives 882.
  const auto frames = static_cast<uint32_t>(noteSeconds * kRate);
  std::vector<int16_t> samples;
  for (const double f : hz) {
    // Samples are interleaved stereo, so frame i is held at indices 2i and 2i+1, and both are
    // scaled alike.
    std::vector<int16_t> note = SineSamples(frames, 2, kRate, f, amplitude);
    for (uint32_t i = 0; i < frames; ++i) {
      // The fade falls linearly from 1 at the first frame down to 1/frames at the last. For 11025
      // frames the last one keeps 1/11025 of its level.
      const double fade = 1.0 - static_cast<double>(i) / frames;
      note[2 * i] = static_cast<int16_t>(note[2 * i] * fade);
      note[2 * i + 1] = static_cast<int16_t>(note[2 * i + 1] * fade);
    }
    // Notes are joined back to back, so the result holds hz.size() * frames * 2 samples.
    samples.insert(samples.end(), note.begin(), note.end());
  }
  return samples;
}

}  // namespace

void WindowsAndColours(GameFolderContent& game) {
  Database& system = game.systemDatabase;
  const int32_t windows = SystemTypes::kWindowImages;
  // Database paths are relative to Data and use backslashes, while game.files uses the Data/
  // prefix with forward slashes. The two spellings must name the same file.
  system.SetString(windows, 0, 0, "System\\wait_cursor.bmp");
  system.SetInt(windows, 0, 1, 4);
  system.SetString(windows, 1, 0, "System\\window_skin.bmp");
  system.SetInt(windows, 1, 1, 1);
  system.SetString(windows, 2, 0, "System\\choice_cursor.bmp");
  system.SetInt(windows, 2, 1, 1);
  game.files.emplace_back("Data/System/wait_cursor.bmp", DemoWaitCursor());
  game.files.emplace_back("Data/System/window_skin.bmp", DemoWindowSkin());
  game.files.emplace_back("Data/System/choice_cursor.bmp", DemoChoiceCursor());

  // White, then the usual highlight colours; 10 to 12 colour the text entry.
  const uint32_t colours[13] = {0xFFFFFF, 0xFF6060, 0x60FF60, 0x6080FF, 0xFFFF60, 0xFF60FF, 0x60FFFF,
                                0xC0C0C0, 0x808080, 0xFFA040, 0xFFFFFF, 0x404040, 0xFFE080};
  for (int32_t i = 0; i < 13; ++i) {
    for (int32_t item = 0; item < 3; ++item) {
      // Each colour is split into three items: item 0 shifts by 16 (red), item 1 by 8 (green),
      // item 2 by 0 (blue). For example, 0xFF6060 becomes 255, 96 and 96.
      system.SetInt(SystemTypes::kTextColours, i, item, static_cast<int32_t>(colours[i] >> (16 - 8 * item) & 0xFF));
    }
  }
}

// Ogg Theora with Vorbis sound made by libtheora's encoder; MPEG-4
// pictures with MP2 sound in AVI, and MPEG-1 pictures with MP2 sound in an
// MPEG program stream, made by FFmpeg's encoders.
void Movies(GameFolderContent& game) {
  TheoraClip theora;
  theora.width = kTheoraMovieWidth;
  theora.height = kTheoraMovieHeight;
  // 50 frames with a key every 25 frames gives two key frames per clip; the streaming movies below
  // use the same values.
  theora.frames = 50;
  theora.fpsNumerator = 25;
  theora.keyInterval = 25;
  theora.withVorbis = true;
  game.files.emplace_back("Data/Movie/opening.ogv", WriteTheoraClip(theora));

  const struct {
    const char* container;
    const char* videoCodec;
    int32_t width;
    int32_t height;
    const char* path;
  } movies[] = {
      {"avi", "mpeg4", kMovieWidth, kMovieHeight, "Data/Movie/village.avi"},
      {"mpeg", "mpeg1video", kMpegMovieWidth, kMpegMovieHeight, "Data/Movie/brook.mpg"},
  };
  for (const auto& movie : movies) {
    MovieClip clip;
    clip.container = movie.container;
    clip.videoCodec = movie.videoCodec;
    clip.audioCodec = "mp2";
    clip.width = movie.width;
    clip.height = movie.height;
    clip.frames = 50;
    clip.keyInterval = 25;
    const std::string bytes = WriteMovieClip(clip);
    // Empty bytes mean the encoder could not produce this format, so the file is left out rather
    // than written empty.
    if (!bytes.empty()) game.files.emplace_back(movie.path, bytes);
  }
}

// The village's music (Ogg Vorbis, looping from its second bar), a brook
// as background sound (WAV), the decide, cursor and cancel sound effects,
// and the villager's tune (a Standard MIDI File played by name).
void Sounds(GameFolderContent& game) {
  // Eight notes of half a second each make four seconds. kMusicLoopStartMs (500) therefore lands
  // at the start of the second note.
  const std::vector<int16_t> music = Tones({262, 330, 392, 330, 349, 440, 523, 392}, 0.5, 6000);
  game.files.emplace_back("Data/BGM/village.ogg", EncodeOggVorbis(music, 2, 22050));
  std::vector<int16_t> brook = SineSamples(22050 * 2, 2, 22050, 97, 1500);
  const std::vector<int16_t> ripple = SineSamples(22050 * 2, 2, 22050, 151, 900);
  // The two sines peak at 1500 and 900, so their sum stays within 2400 and cannot overflow int16.
  for (size_t i = 0; i < brook.size(); ++i) brook[i] = static_cast<int16_t>(brook[i] + ripple[i]);
  // One format chunk serves every WAV: two channels at 22050 Hz and 16 bits, which matches what
  // Tones and SineSamples produce.
  const std::string format = PcmFormatChunk(2, 22050, 16);
  game.files.emplace_back("Data/BGS/brook.wav", WaveFile(format, PcmBytes(brook)));
  game.files.emplace_back("Data/SE/decide.wav", WaveFile(format, PcmBytes(Tones({880, 1320}, 0.06, 8000))));
  game.files.emplace_back("Data/SE/cursor.wav", WaveFile(format, PcmBytes(Tones({1320}, 0.04, 6000))));
  game.files.emplace_back("Data/SE/cancel.wav", WaveFile(format, PcmBytes(Tones({660, 440}, 0.06, 8000))));
  std::vector<MidiNote> notes;
  const uint8_t melody[] = {67, 69, 71, 74, 71, 69, 67, 62, 64, 67, 69, 67};
  // The first field steps by 240 per note, spacing the twelve notes of the melody evenly.
  for (uint32_t i = 0; i < sizeof melody; ++i) notes.push_back({i * 240, 220, 0, melody[i], 96});
  game.files.emplace_back("Data/BGM/tune.mid", BuildMidiFile(480, 500000, notes, {{0, 73}}));

  // The music entry's fourth value is the loop start; the background sound and the effects pass 0.
  // Paths are relative to Data, matching the files written above.
  WriteSoundTypes(game.systemDatabase, {{"BGM\\village.ogg", 80, 100, kMusicLoopStartMs}},
                  {{"BGS\\brook.wav", 50, 100, 0}},
                  {{"SE\\decide.wav", 90, 100, 0}, {"SE\\cursor.wav", 80, 100, 0}, {"SE\\cancel.wav", 90, 100, 0}});
}

}  // namespace demo
