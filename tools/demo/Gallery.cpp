#include "tools/demo/Gallery.h"

#include <vector>

#include "engine/map/MapEventState.h"
#include "tests/support/CommandListBuilder.h"
#include "tools/demo/CommandCodes.h"
#include "tools/demo/DemoImages.h"
#include "tools/demo/DemoMaps.h"
#include "tools/demo/ImageLayers.h"
#include "tools/demo/PictureCommand.h"
#include "tools/demo/Readability.h"
#include "tools/demo/Town.h"

namespace demo {

namespace {

constexpr int32_t kShowEventId = 2;
// A cell of the tile sheet left empty: the floor has a window in it.
constexpr int32_t kNoFloorTile = 7;

// Picture command flag words.
constexpr int32_t kCentred = 1;
constexpr int32_t kAdditive = 1;
constexpr int32_t kWidthOnly = 2;  // the zoom stretches the width alone
constexpr int32_t kKeep = -1000000;
// A picture colour from its red, green and blue amounts.
constexpr int32_t Colour(int32_t r, int32_t g, int32_t b) { return (r + 100) << 16 | (g + 100) << 8 | (b + 100); }
// The screen tone keeps red in the low byte.
constexpr int32_t Tone(int32_t r, int32_t g, int32_t b) { return (r + 100) | (g + 100) << 8 | (b + 100) << 16; }
constexpr int32_t kToneIsFlash = 1 << 24;

struct Show {
  int32_t number;
  int32_t source = kFile;
  std::string what;  // the file, or the text
  int32_t x = 0, y = 0;
  int32_t splitX = 1, splitY = 1;  // a window frame: its width and height
  int32_t pattern = 1;
  int32_t blend = 0;
  int32_t anchor = 0;
  int32_t zoom = 100, zoomAxes = 0;
  int32_t angle = 0;
  int32_t opacity = 255;
  int32_t colour = kNeutralColour;
  int32_t delay = 0;
  int32_t frames = 0;
  int32_t extra = 0;
};

CommandListBuilder& Add(CommandListBuilder& b, const Show& s) {
  const int32_t word = s.source << 4 | s.blend << 8 | s.anchor << 12 | s.zoomAxes << 20 | s.extra;
  return b.Add({kPictureCommand, word, s.number, s.frames, s.splitX, s.splitY, s.pattern, s.opacity, s.x, s.y, s.zoom,
                s.angle, 0, s.colour, s.delay},
               {s.what});
}

// Effect kinds on pictures: flash, tint, offset, shake, zoom about a point.
CommandListBuilder& Effect(CommandListBuilder& b, int32_t kind, int32_t frames, int32_t first, int32_t last, int32_t a,
                           int32_t bValue, int32_t c) {
  return b.Add({kEffectCommand, kind << 4, frames, first, last, a, bValue, c});
}

// The offsets of a row's pictures from its base: the frame before its
// text, so that the text is drawn over it.
enum RowPicture : int32_t {
  kRotatedSun = 1,
  kStrip = 2,
  kFrame = 3,
  kFrameText = 4,
  kDelayedSun = 5,
  kMapStrip = 6,
  kImage = 7,
  kLabel = 8,
};

// The table's columns, left to right (screen pixels; the map is one screen
// large, so its pixels are the same). The hero's column is left free.
constexpr int32_t kLabelX = 40;
// The message window's x (system variable 1), moved past the labels while
// the show speaks.
constexpr int32_t kMessageX = 9000001;
constexpr int32_t kMessageBesideLabels = 150;
constexpr int32_t kImageX = 160;
constexpr int32_t kStripX = 224;
constexpr int32_t kRotatedX = 290;
constexpr int32_t kFrameX = 368;
constexpr int32_t kFrameWidth = 96;
constexpr int32_t kFrameHeight = 48;
constexpr int32_t kDelayedX = 504;
constexpr int32_t kMapStripX = 560;

struct Row {
  int32_t base;
  int32_t y;  // the row's middle
  const char* label;
  int32_t pattern;  // of the strip
  int32_t delay;
  // The plain image and its looks.
  const char* image;
  int32_t blend = 0;
  int32_t zoom = 100, zoomAxes = 0;
  int32_t opacity = 255;
};

// From the back: a glow in the night sky under the floor, a rug of stars
// the visitors stand on, a sun stretched wide that hides them, a pale sun
// over the message window. The delayed suns come one row after another.
const Row kRows[] = {
    {kRowBases[0], 128, "\\f[14]-2 床の下", 4, 16, "Picture\\glow.bmp", kAdditive},
    {kRowBases[1], 232, "\\f[14]-1 人の下", 2, 24, "Picture\\stars.bmp", 0, 50},
    {kRowBases[2], 320, "\\f[14]0 人の上", 3, 32, "Picture\\sun.bmp", 0, 150, kWidthOnly, 160},
    {kRowBases[3], 416, "\\f[14]1 窓の上", 1, 40, "Picture\\sun.bmp", 0, 75, 0, 200},
};

void ShowRow(CommandListBuilder& b, const Row& r) {
  const auto n = [&](int32_t offset) { return r.base + offset; };
  Add(b, {.number = n(kLabel), .source = kText, .what = r.label, .x = kLabelX, .y = r.y - 8});
  Add(b, {.number = n(kImage), .what = r.image, .x = kImageX, .y = r.y, .blend = r.blend, .anchor = kCentred,
          .zoom = r.zoom, .zoomAxes = r.zoomAxes, .opacity = r.opacity});
  Add(b, {.number = n(kStrip), .what = "Picture\\strip.bmp", .x = kStripX, .y = r.y - 16, .splitX = 4,
          .pattern = r.pattern});
  Add(b, {.number = n(kRotatedSun), .what = "Picture\\sun.bmp", .x = kRotatedX, .y = r.y, .anchor = kCentred,
          .zoom = 75, .angle = 450});
  Add(b, {.number = n(kFrame), .source = kWindowFrame, .what = "Picture\\frame.bmp", .x = kFrameX,
          .y = r.y - kFrameHeight / 2, .splitX = kFrameWidth, .splitY = kFrameHeight});
  Add(b, {.number = n(kFrameText), .source = kText, .what = "\\f[14]枠の中の字", .x = kFrameX + 12, .y = r.y - 8});
  Add(b, {.number = n(kDelayedSun), .what = "Picture\\sun.bmp", .x = kDelayedX, .y = r.y, .anchor = kCentred,
          .zoom = 75, .colour = Colour(100, 0, 0), .delay = r.delay});
  Add(b, {.number = n(kMapStrip), .what = "Picture\\strip.bmp", .x = kMapStripX, .y = r.y - 16, .splitX = 4,
          .pattern = 1, .extra = kFollowMap});
}

EventCommandList ShowCommands() {
  CommandListBuilder b;
  // The table, row by row from the back, and the caption over everything.
  for (const Row& r : kRows) ShowRow(b, r);
  Add(b, {.number = kTopPicture, .source = kText, .what = "\\c[4]ＰＩＣＴＵＲＥ　ＧＡＬＬＥＲＹ", .x = 184, .y = 8});
  b.Add({kWait, 50});
  // Over the characters, the sun turns a full circle; the effects.
  constexpr int32_t kOver = kRowBases[2];
  b.Add({kPictureCommand, 1 | 1 << 16, kOver + kRotatedSun, 60, 0, 0, kKeep, kKeep, 0, 0, kKeep, 3600 + 450, 0,
         kNeutralColour});
  Effect(b, 0, 30, kOver + kImage, kOver + kImage, 100, 100, 100);
  Effect(b, 1, 20, kOver + kMapStrip, kOver + kMapStrip, -100, 0, 100);
  Effect(b, 2, 20, kOver + kFrame, kOver + kFrameText, 0, -16, 0);
  Effect(b, 3, 4, kOver + kStrip, kOver + kStrip, 8, 0, 3);
  Effect(b, 4, 30, kOver + kDelayedSun, kOver + kDelayedSun, kDelayedX, kRows[2].y, 60);
  b.Add({kWait, 60});
  // The screen: a warm tone and back, then a white flash.
  b.Add({kToneCommand, Tone(30, 0, -40), 30});
  b.Add({kWait, 40});
  b.Add({kToneCommand, Tone(0, 0, 0), 20});
  b.Add({kWait, 25});
  b.Add({kToneCommand, Tone(100, 100, 100) | kToneIsFlash, 20});
  b.Add({kWait, 30});
  // A cross-fade to the strips' other pictures.
  b.Add({kSetTransition, -1, 30 | 1 << 16});
  b.Add({kPrepareTransition});
  b.Add({kPictureCommand, 1 | 1 << 16, kOver + kStrip, 0, 0, 0, 1, kKeep, 0, 0, kKeep, kKeep, 0, kNeutralColour});
  b.Add({kPictureCommand, 1 | 1 << 16, kOver + kMapStrip, 0, 0, 0, 4, kKeep, 0, 0, kKeep, kKeep, 0, kNeutralColour});
  b.Add({kRunTransition});
  b.Add({kWait, 10});
  // The map held still while the pictures over it go on moving.
  b.Add({kMapDrawingOff});
  b.Add({kPictureCommand, 1 | 1 << 16, kOver + kRotatedSun, 40, 0, 0, kKeep, kKeep, 0, 0, kKeep, 450, 0,
         kNeutralColour});
  b.Add({kWait, 40});
  b.Add({kMapDrawingOn});
  b.Add({kWait, 10});
  // The curator's welcome, spoken at the voice's normal speed (in kana,
  // which the speech library's voice reads).
  b.Add({kSpeechCommand, 100, 100, 100, 0}, {"ようこそ、がろうへ。"});
  b.Add({kWait, 40});
  // A message that closes by itself, right of the row labels: its first
  // line is drawn over the row over the characters, its last under the top
  // row.
  b.Variable(kMessageX, kMessageBesideLabels, 0, 0, 0);
  b.Add({kShowMessage}, {std::string("ピクチャは４つの層に並びます。\n床の下に、\n人の下に、\n人の上に、\n"
                                     "そしてこの文の上に。") +
                         kReadingPause + "\\^"});
  b.Variable(kMessageX, -1, 0, 0, 0);
  // Everything fades; the curator will run the show again.
  b.Add({kPictureCommand, 2 | kRange, kRowBases[0] + 1, 30, 0, kNeutralColour, kTopPicture + kRowPictures});
  b.Add({kWait, 30});
  return b.Build();
}

// The curator, a step in front of the entrance, runs the show when spoken
// to.
MapEvent ShowEvent() {
  MapEvent show(kShowEventId);
  show.name = "学芸員";
  show.x = kGalleryEntranceX;
  show.y = kGalleryEntranceY - 1;
  EventPage& page = show.pages[0];
  page.graphic.fileName = "Chara\\villager.bmp";
  page.graphic.direction = 2;
  page.conditions.triggerKind = 0;  // spoken to with the decide key
  ReachFromTheNextTile(page);
  page.commands = ShowCommands();
  page.commandCount = static_cast<int32_t>(page.commands.size());
  return show;
}

std::string Stars() {
  Canvas c(192, 128);
  c.FillRect(0, 0, 192, 128, 0x101838);
  for (int i = 0; i < 60; ++i) c.FillRect(i * 37 % 190, i * 53 % 126, 1 + i % 2, 1 + i % 2, 0xFFFFE0);
  return c.Bmp();
}

std::string Glow() {
  Canvas c(96, 96);
  c.FillRect(0, 0, 96, 96, 0x000000);
  for (int r = 46; r > 0; r -= 6) c.FillEllipse(48, 48, r, r, static_cast<uint32_t>((48 - r) * 4) * 0x010100);
  return c.Bmp();
}

std::string Sun() {
  Canvas c(64, 64);
  c.FillEllipse(32, 32, 30, 30, 0xF0A020);
  c.FillEllipse(32, 32, 22, 22, 0xFFD040);
  c.FillRect(22, 24, 5, 6, 0x402000);
  c.FillRect(37, 24, 5, 6, 0x402000);
  c.FillRect(24, 42, 16, 3, 0x402000);
  return c.Bmp();
}

std::string Strip() {
  Canvas c(128, 32);
  const uint32_t colours[4] = {0xE04040, 0x40C040, 0x4060E0, 0xE0E040};
  for (int i = 0; i < 4; ++i) {
    c.FillRect(i * 32 + 2, 2, 28, 28, colours[i]);
    c.FillEllipse(i * 32 + 16, 16, 4 + 2 * i, 4 + 2 * i, 0xFFFFFF);
  }
  return c.Bmp();
}

// Nine pieces of 8 x 8: a gold edge around a blue field.
std::string Frame() {
  Canvas c(24, 24);
  c.FillRect(0, 0, 24, 24, 0xC8A040);
  c.FillRect(3, 3, 18, 18, 0x203060);
  c.FillRect(8, 8, 8, 8, 0x283870);
  return c.Bmp();
}

// Parallel while the current map is the gallery: the frame counter into
// the event's own variable 0, and that into the clock picture.
CommonEvent Clock(int32_t number) {
  constexpr uint8_t kParallelWhileTheConditionHolds = 2;
  constexpr uint8_t kEqual = 2 << 4;
  constexpr int32_t kMapIdVariable = 9000023;
  constexpr int32_t kFrameCounter = 9000028;
  constexpr int32_t kOwnVariable0 = 1600000;
  CommonEvent clock;
  clock.number = number;
  clock.name = "画廊の時計";
  clock.trigger = kParallelWhileTheConditionHolds | kEqual;
  clock.conditionVariable = kMapIdVariable;
  clock.conditionValue = kGalleryMap;
  CommandListBuilder b;
  b.Variable(kOwnVariable0, kFrameCounter, 0, 0, 0);
  Add(b, {.number = kClockPicture, .source = kText, .what = "\\c[6]とけい \\cself[0]", .x = 500, .y = 448});
  clock.commands = b.Build();
  return clock;
}

// Visitors standing in the table's rows, with nothing to say: on pictures
// between the floor and the characters, under pictures over the characters.
struct Visitor {
  int32_t id;
  const char* name;
  int32_t x, y;
  const char* sheet;
};
constexpr Visitor kVisitors[] = {
    {3, "長老", 4, 7, "Chara\\elder.bmp"},
    {4, "店主", 12, 7, "Chara\\shopkeeper.bmp"},
    {5, "客", 5, 10, "Chara\\friend_a.bmp"},
    {6, "客", 15, 10, "Chara\\friend_b.bmp"},
};

// Back to the town, leaving the clock and the sky behind.
MapEvent DoorBack() {
  constexpr int32_t kPanoramaNumber = 9000066;
  CommandListBuilder leaving;
  leaving.Add({kPictureCommand, 2 | kRange, kClockPicture, 0, 0, kNeutralColour, kClockPicture});
  leaving.Variable(kPanoramaNumber, -1, 0, 0, 0);
  return Door(1, kGalleryEntranceX, kGalleryEntranceY + 1, kTownMap, kTownFromGalleryX, kTownFromGalleryY, leaving);
}

}  // namespace

void AddGallery(GameFolderContent& game) {
  MapData map = PlainMapData(kGalleryWidth, kGalleryHeight);
  map.header.name = "画廊";
  FillTiles(map, 0, 0, 0, kGalleryWidth, 1, kStoneTile);
  FillTiles(map, 0, 1, 2, kGalleryWidth - 2, 4, kNoFloorTile);
  map.events = {DoorBack(), ShowEvent()};
  for (const Visitor& v : kVisitors) {
    map.events.push_back(
        OnePageEvent(v.id, v.name, v.x, v.y, MapEventState::kDecideKey, CommandListBuilder().Build(), v.sheet));
  }
  map.header.eventCount = static_cast<int32_t>(map.events.size());
  AddRoom(game, kGalleryMap, std::move(map));
  // Under the window in the floor, the night sky.
  game.systemDatabase.SetInt(SystemTypes::kMapList, kGalleryMap, 4, kNightSkyImage);
  game.commonEvents.push_back(Clock(static_cast<int32_t>(game.commonEvents.size())));
  game.files.emplace_back("Data/Picture/stars.bmp", Stars());
  game.files.emplace_back("Data/Picture/glow.bmp", Glow());
  game.files.emplace_back("Data/Picture/sun.bmp", Sun());
  game.files.emplace_back("Data/Picture/strip.bmp", Strip());
  game.files.emplace_back("Data/Picture/frame.bmp", Frame());
}

}  // namespace demo
