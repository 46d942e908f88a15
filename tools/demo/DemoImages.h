#pragma once
// The demo game's pictures, drawn here from shapes: tiles, character
// sheets and the window images. Each comes back as the bytes of a 24-bit
// BMP file; the transparent colour is RGB(254, 0, 254).

#include <cstdint>
#include <string>
#include <vector>

// A picture in 0xRRGGBB, filled with the transparent colour.
class Canvas {
 public:
  static constexpr uint32_t kTransparent = 0xFE00FE;

  Canvas(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  void Set(int x, int y, uint32_t rgb);
  uint32_t Get(int x, int y) const;
  void FillRect(int x, int y, int width, int height, uint32_t rgb);
  void FillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint32_t rgb);
  // The bytes of a top-down 24-bit BMP file.
  std::string Bmp() const;
  // The same picture as an RGB PNG file.
  std::string Png() const;

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

// The tiles, 32 x 32 each, eight to a row, numbered as the map uses them.
enum DemoTile : int32_t {
  kGrassTile = 0,
  kPathTile = 1,
  kTreeTile = 2,
  kWaterTile = 3,
  kFlowerTile = 4,
  kStoneTile = 5,
  kDemoTileCount = 6,
  // The town's own tiles, on the sheet's second row.
  kTreeTopTile = 8,    // a crown drawn over whoever walks behind the tree
  kTrunkTile = 9,      // the trunk below it
  kLedgeTile = 10,     // grass that drops to the row below
  kCounterTile = 11,   // a shop counter
  kTallGrassTile = 12,
  kFloorTile = 13,
  kFenceTile = 14,
  kStepStoneTile = 15,  // shown by the jump stone
  // On the third row: the front of a pen, a fence the decide key talks
  // across (drawn as the fence).
  kPenFrontTile = 16,
};
std::string DemoTileSheet();

// The pond's water: an autotile of three frames side by side.
std::string DemoWaterAutotile();
// The sky seen through the holes at the town's edge.
std::string DemoSkyPanorama();

// A character sheet of three patterns by four directions (down, left,
// right, up), 32 x 48 cells: body, head, hair and legs in the colours given.
std::string DemoCharacterSheet(uint32_t body, uint32_t hair, uint32_t legs);

// The window images: the message wait cursor (a vertical strip of four
// frames), the choice window's nine-piece skin and its nine-piece cursor.
std::string DemoWaitCursor();
std::string DemoWindowSkin();
std::string DemoChoiceCursor();

// The town's sheets, as PNG files: the slime in the "T" layout (a standing
// cell, then three walking cells per row), the dog in the "TX" layout
// (three standing cells, then three walking cells), the sign as one whole
// picture ("$"), the fountain (its rows are spray heights), the herb.
std::string DemoSlimeSheetT();
std::string DemoDogSheetTX();
std::string DemoSignPicture();
std::string DemoFountainSheet();
std::string DemoHerbSheet();
// Small pictures shown inside messages: a message icon and an inline image.
std::string DemoCoinIcon();
std::string DemoHerbPicture();
