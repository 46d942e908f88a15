/*
 * Draws the demo's pictures into Canvas buffers of 0xRRGGBB pixels and encodes them as BMP or PNG
 * bytes. A Canvas starts fully transparent and clips every Set to its bounds. It fills rectangles
 * and integer-tested ellipses through Set, so shapes may run off its edges. DrawTile paints one
 * map tile by number, DemoTileSheet lays tiles out eight to a row, and Sheet runs a per-cell
 * callback over four direction rows. Later fills overwrite earlier ones, so the order of the calls
 * decides what shows on top.
 */
#include "tools/demo/DemoImages.h"

#include <algorithm>
#include <functional>

#include "tests/support/BmpFileWriter.h"
#include "tests/support/ImageLibraryFixtures.h"

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), kTransparent) {}

void Canvas::Set(int x, int y, uint32_t rgb) {
  // Points outside the canvas are dropped, which is what lets shapes near an edge be cut off
  // rather than wrap onto another row.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = rgb;
}

uint32_t Canvas::Get(int x, int y) const {
  // Unlike Set, Get does no clipping, so callers must keep x and y inside the canvas.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::FillRect(int x, int y, int width, int height, uint32_t rgb) {
  // A zero or negative width or height draws nothing.
  for (int j = y; j < y + height; ++j) {
    for (int i = x; i < x + width; ++i) Set(i, j, rgb);
  }
}

void Canvas::FillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint32_t rgb) {
  for (int j = -radiusY; j <= radiusY; ++j) {
    for (int i = -radiusX; i <= radiusX; ++i) {
      // Inside when (i/rx)^2 + (j/ry)^2 <= 1, in integers.
      if (int64_t{i} * i * radiusY * radiusY + int64_t{j} * j * radiusX * radiusX <=
          int64_t{radiusX} * radiusX * radiusY * radiusY) {
        Set(centreX + i, centreY + j, rgb);
      }
    }
  }
}

std::string Canvas::Bmp() const {
  std::vector<std::vector<uint32_t>> rows;
  for (int y = 0; y < height_; ++y) {
    rows.emplace_back(pixels_.begin() + static_cast<long>(y) * width_, pixels_.begin() + static_cast<long>(y + 1) * width_);
  }
  BmpFileFields fields;
  fields.width = width_;
  // A negative height marks the rows as stored top-down, matching the order of rows built above.
  fields.height = -height_;
  fields.bitCount = 24;
  fields.data = PackBmpRows(24, rows);
  return BmpFile(fields);
}

std::string Canvas::Png() const {
  PngFixtureFields fields;
  fields.width = static_cast<uint32_t>(width_);
  fields.height = static_cast<uint32_t>(height_);
  // PNG colour type 2 is truecolour RGB with no alpha, so the transparent colour is kept as the
  // plain value 254, 0, 254.
  fields.colourType = 2;
  for (const uint32_t rgb : pixels_) {
    fields.rows += static_cast<char>(rgb >> 16 & 0xFF);
    fields.rows += static_cast<char>(rgb >> 8 & 0xFF);
    fields.rows += static_cast<char>(rgb & 0xFF);
  }
  return EncodePngFixture(fields);
}

namespace {

constexpr int kTile = 32;

// A small fixed pattern so that a field of one tile does not look flat.
bool Speckle(int x, int y, int seed) { return ((x * 7 + y * 13 + seed) * 2654435761u >> 28) == 0; }

void Grass(Canvas& c, int ox, int oy) {
  for (int y = 0; y < kTile; ++y) {
    for (int x = 0; x < kTile; ++x) c.Set(ox + x, oy + y, Speckle(x, y, 1) ? 0x3C8C2C : 0x50A83C);
  }
}

// Draws the tile with its top-left corner at (ox, oy).
void DrawTile(Canvas& c, int tile, int ox, int oy) {
  // An unknown number draws nothing, so that cell stays transparent.
  switch (tile) {
    case kGrassTile:
      Grass(c, ox, oy);
      break;
    case kPathTile:
      for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) c.Set(ox + x, oy + y, Speckle(x, y, 5) ? 0xB89860 : 0xD8BC84);
      }
      break;
    case kTreeTile:  // drawn over the grass of layer 0
      c.FillRect(ox + 13, oy + 20, 6, 12, 0x6B4423);
      c.FillEllipse(ox + 16, oy + 13, 13, 12, 0x1E6B28);
      c.FillEllipse(ox + 12, oy + 10, 5, 4, 0x2F8A3A);
      break;
    case kWaterTile:
      for (int y = 0; y < kTile; ++y) {
        // The light stripe is at (y + x / 6) % 8 == 0. Columns 0 to 5 are lit on rows 0, 8, 16 and
        // 24, while columns 6 to 11 are lit on rows 7, 15, 23 and 31, so the stripe steps up every
        // six columns.
        for (int x = 0; x < kTile; ++x) c.Set(ox + x, oy + y, (y + x / 6) % 8 == 0 ? 0x6EB4F0 : 0x2E6EC8);
      }
      break;
    case kFlowerTile:  // drawn over the grass of layer 0
      struct Flower {
        int x, y;
        uint32_t rgb;
      };
      for (const Flower f : {Flower{7, 8, 0xF04060}, Flower{22, 6, 0xF0E040}, Flower{14, 20, 0xF8F8F8},
                             Flower{25, 24, 0xF04060}}) {
        c.FillEllipse(ox + f.x, oy + f.y, 2, 2, f.rgb);
        // Each flower is a disc of radius 2, and its centre pixel is then overwritten with the
        // yellow.
        c.Set(ox + f.x, oy + f.y, 0xF8C000);
      }
      break;
    case kStoneTile:
      c.FillRect(ox, oy, kTile, kTile, 0x8C8C94);
      for (int y = 0; y < kTile; y += 8) {
        c.FillRect(ox, oy + y, kTile, 1, 0x5A5A64);
        // Mortar lines run every 8 rows. Vertical joints fall every 16 pixels and are offset by 8
        // on alternate courses: at x 0 and 16 on rows 0 and 16, and at x 8 and 24 on rows 8 and
        // 24.
        const int shift = (y / 8) % 2 * 8;
        for (int x = shift; x < kTile; x += 16) c.FillRect(ox + x, oy + y, 1, 8, 0x5A5A64);
      }
      break;
    case kTreeTopTile:  // the upper crown, over the grass
      // The ellipse reaches y 38, so its bottom is cut off at the tile's edge, where the trunk
      // tile's crown continues.
      c.FillEllipse(ox + 16, oy + 24, 14, 14, 0x1E6B28);
      c.FillEllipse(ox + 11, oy + 18, 6, 5, 0x2F8A3A);
      c.FillEllipse(ox + 20, oy + 26, 3, 2, 0x2F8A3A);
      break;
    case kTrunkTile:  // the crown's lower edge and the trunk
      c.FillRect(ox + 12, oy + 8, 8, 24, 0x6B4423);
      c.FillRect(ox + 14, oy + 10, 2, 20, 0x8B6443);
      // Centred on the top edge, only the lower half of this crown survives clipping on the tile's
      // own canvas.
      c.FillEllipse(ox + 16, oy + 0, 14, 9, 0x1E6B28);
      c.FillEllipse(ox + 16, oy + 30, 10, 2, 0x2C7020);
      break;
    case kLedgeTile:  // grass on top, the earth face below
      Grass(c, ox, oy);
      c.FillRect(ox, oy + 12, kTile, 20, 0x8A6238);
      c.FillRect(ox, oy + 12, kTile, 3, 0x2E6A22);
      c.FillRect(ox, oy + 28, kTile, 4, 0x6E4A28);
      for (int x = 3; x < kTile; x += 9) c.FillRect(ox + x, oy + 17, 2, 10, 0x6E4A28);
      break;
    case kCounterTile:
      c.FillRect(ox, oy + 4, kTile, 28, 0x7A4A22);
      c.FillRect(ox, oy + 4, kTile, 8, 0xB07A40);
      c.FillRect(ox, oy + 12, kTile, 2, 0x4A2A10);
      break;
    case kTallGrassTile:  // blades over the grass of layer 0
      for (int x = 1; x < kTile; x += 3) {
        // Blade heights run from 10 to 18, for example 17, 11 and 14 for x 1, 4 and 7. Odd and
        // even x alternate the two greens.
        const int h = 10 + (x * 7) % 9;
        c.FillRect(ox + x, oy + kTile - h, 2, h, x % 2 ? 0x2E7A22 : 0x3E9A2E);
      }
      break;
    case kFloorTile:
      c.FillRect(ox, oy, kTile, kTile, 0xC09060);
      for (int y = 0; y < kTile; y += 8) c.FillRect(ox, oy + y, kTile, 1, 0x906838);
      break;
    case kFenceTile:  // posts and rails over the grass
    // The pen front falls through to the fence, so both tiles look the same.
    case kPenFrontTile:
      c.FillRect(ox + 2, oy + 8, 5, 22, 0x8A5A2A);
      c.FillRect(ox + 25, oy + 8, 5, 22, 0x8A5A2A);
      c.FillRect(ox, oy + 12, kTile, 4, 0xA87440);
      c.FillRect(ox, oy + 22, kTile, 4, 0xA87440);
      break;
    case kStepStoneTile:  // a flat stone with a mark
      c.FillEllipse(ox + 16, oy + 18, 13, 9, 0x707078);
      c.FillEllipse(ox + 16, oy + 16, 12, 8, 0xA8A8B4);
      c.FillRect(ox + 15, oy + 11, 2, 9, 0x4060C0);
      c.FillRect(ox + 12, oy + 17, 8, 2, 0x4060C0);
      break;
    default:
      break;
  }
}

// Four direction rows of `columns` cells, each 32 x 48, drawn by draw
// (cell column, direction row, origin).
std::string Sheet(int columns, const std::function<void(Canvas&, int column, int row, int ox, int oy)>& draw) {
  // Cells are 32 x 48 pixels, so the canvas is columns * 32 wide and 192 high.
  Canvas c(columns * 32, 4 * 48);
  for (int row = 0; row < 4; ++row) {
    // Each call gets its cell's origin. For example, column 2 and row 3 get (64, 144).
    for (int column = 0; column < columns; ++column) draw(c, column, row, column * 32, row * 48);
  }
  return c.Png();
}

// Eyes on a face at (x, y) for the direction row (down, left, right, up).
void Eyes(Canvas& c, int x, int y, int row, int apart) {
  // Row 0 shows both eyes, row 1 only the left, row 2 only the right, and row 3 (up) none. For
  // example, with apart 5 the left-facing eye sits at x - 7.
  if (row == 0) {
    c.FillRect(x - apart, y, 2, 3, 0x202020);
    c.FillRect(x + apart - 2, y, 2, 3, 0x202020);
  } else if (row == 1) {
    c.FillRect(x - apart - 2, y, 2, 3, 0x202020);
  } else if (row == 2) {
    c.FillRect(x + apart, y, 2, 3, 0x202020);
  }
}

}  // namespace

std::string DemoTileSheet() {
  Canvas c(8 * kTile, 3 * kTile);
  const auto draw = [&c](int tile) {
    // Each on a canvas of its own, so that no shape spills into the next.
    Canvas one(kTile, kTile);
    DrawTile(one, tile, 0, 0);
    for (int y = 0; y < kTile; ++y) {
      // A tile's place is column tile % 8 and row tile / 8. For example, tile 10 goes at (64, 32)
      // and tile 16 at (0, 64).
      for (int x = 0; x < kTile; ++x) c.Set(tile % 8 * kTile + x, tile / 8 * kTile + y, one.Get(x, y));
    }
  };
  for (int tile = 0; tile < kDemoTileCount; ++tile) draw(tile);
  // Cells 6 and 7 are never drawn and stay transparent, so the 256 x 96 sheet's first row holds
  // only tiles 0 to 5.
  for (int tile = kTreeTopTile; tile <= kPenFrontTile; ++tile) draw(tile);
  return c.Bmp();
}

std::string DemoWaterAutotile() {
  constexpr int kFrames = 3;
  Canvas c(kFrames * kTile, kTile);
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 0; y < kTile; ++y) {
      for (int x = 0; x < kTile; ++x) {
        // Crests that move along with each frame and repeat at the edges.
        const bool crest = (y + (x + f * 11) / 8 * 3) % 11 == 0 && (x + f * 11) % 8 < 5;
        // Away from the crests, two blues alternate in diagonal bands 8 pixels wide.
        c.Set(f * kTile + x, y, crest ? 0xA8D8FF : ((x + y) % 16 < 8 ? 0x2E6EC8 : 0x3478D0));
      }
    }
  }
  return c.Bmp();
}

std::string DemoSkyPanorama() {
  // The size of the screen: a panorama covers no more than its own size.
  constexpr int kWidth = 640;
  constexpr int kHeight = 480;
  Canvas c(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // k runs from 0 to 99. For example, y 240 gives k 50 and the colour 95, 170, 225. The top
    // value, 119, 219, 249, keeps every channel below 256, so no channel spills into the next.
    const int k = y * 100 / kHeight;
    c.FillRect(0, y, kWidth, 1, static_cast<uint32_t>((70 + k / 2) << 16 | (120 + k) << 8 | (200 + k / 2)));
  }
  struct Cloud {
    int x, y, rx, ry;
  };
  for (const Cloud k : {Cloud{60, 50, 40, 12}, Cloud{100, 42, 28, 14}, Cloud{470, 30, 50, 13}, Cloud{520, 22, 26, 12},
                        Cloud{600, 110, 34, 10}, Cloud{300, 140, 44, 12}, Cloud{420, 230, 30, 9},
                        Cloud{150, 330, 40, 11}, Cloud{560, 400, 36, 10}}) {
    c.FillEllipse(k.x, k.y, k.rx, k.ry, 0xF4F8FF);
    // A smaller, bluer ellipse offset down and right shades each cloud. The smallest listed cloud
    // still leaves it radii 18 and 3.
    c.FillEllipse(k.x + 5, k.y + 4, k.rx - 8, k.ry - 6, 0xDCE6F4);
  }
  return c.Bmp();
}

std::string DemoSlimeSheetT() {
  return Sheet(4, [](Canvas& c, int column, int row, int ox, int oy) {
    // Standing: round; walking: squashed and stretched in turn.
    const int squash = column == 0 ? 0 : (column == 2 ? 3 : -2);
    // The shadow is drawn first so that the body covers its upper part.
    c.FillEllipse(ox + 16, oy + 46, 11, 2, 0x285020);
    c.FillEllipse(ox + 16, oy + 36 + squash / 2, 12 + squash, 10 - squash, 0x3070E0);
    c.FillEllipse(ox + 12, oy + 32 + squash / 2, 4, 3, 0x90C0FF);
    Eyes(c, ox + 16, oy + 35 + squash / 2, row, 5);
  });
}

std::string DemoDogSheetTX() {
  return Sheet(6, [](Canvas& c, int column, int row, int ox, int oy) {
    // Columns 0-2 standing (the tail wags), 3-5 walking (the legs swing).
    const bool walking = column >= 3;
    const int phase = column % 3;
    // Walking columns 3, 4 and 5 swing the legs by -3, 0 and +3, in opposite directions for the
    // two legs. The standing columns keep them still.
    const int swing = walking ? (phase == 0 ? -3 : (phase == 2 ? 3 : 0)) : 0;
    const uint32_t fur = 0xC88A48;
    const uint32_t dark = 0x7A5028;
    if (row == 1 || row == 2) {
      // In the side rows, dir flips the head, ear, eye and nose to the left (-1) or right (+1),
      // with the tail on the opposite side.
      const int dir = row == 1 ? -1 : 1;
      c.FillRect(ox + 7, oy + 30, 18, 9, fur);
      c.FillRect(ox + 9 + swing, oy + 38, 3, 8, dark);
      c.FillRect(ox + 20 - swing, oy + 38, 3, 8, dark);
      c.FillEllipse(ox + 16 + dir * 10, oy + 28, 6, 5, fur);
      c.FillRect(ox + 16 + dir * 10 - 1, oy + 21, 3, 4, dark);
      c.FillRect(ox + 16 + dir * 15, oy + 28, 2, 2, 0x202020);
      c.FillRect(ox + 16 + dir * 8, oy + 26, 2, 2, 0x202020);
      // The standing columns move the tail by -2, 0 and +2 pixels as phase goes from 0 to 2, while
      // walking keeps it still.
      const int tail = walking ? 0 : phase - 1;
      c.FillRect(ox + 16 - dir * 11, oy + 24 + tail * 2, 3, 7, fur);
    } else {
      c.FillEllipse(ox + 16, oy + 36, 8, 9, fur);
      c.FillRect(ox + 10 + swing, oy + 40, 3, 7, dark);
      c.FillRect(ox + 19 - swing, oy + 40, 3, 7, dark);
      c.FillEllipse(ox + 16, oy + 24, 7, 6, fur);
      c.FillRect(ox + 8, oy + 18, 3, 7, dark);
      c.FillRect(ox + 21, oy + 18, 3, 7, dark);
      // Facing down shows the eyes and nose; facing up shows the tail on the back instead.
      if (row == 0) {
        c.FillRect(ox + 12, oy + 23, 2, 2, 0x202020);
        c.FillRect(ox + 18, oy + 23, 2, 2, 0x202020);
        c.FillRect(ox + 15, oy + 27, 3, 2, 0x202020);
      } else {
        const int tail = walking ? 0 : phase - 1;
        c.FillRect(ox + 15 + tail * 2, oy + 30, 3, 6, dark);
      }
    }
  });
}

std::string DemoSignPicture() {
  Canvas c(32, 40);
  c.FillRect(14, 18, 4, 22, 0x6B4423);
  c.FillRect(2, 2, 28, 18, 0x8A5A2A);
  c.FillRect(4, 4, 24, 14, 0xD8B070);
  // Three text lines, at y 7, 11 and 15.
  for (int y = 7; y < 16; y += 4) c.FillRect(7, y, 18, 1, 0x604020);
  return c.Png();
}

std::string DemoFountainSheet() {
  Canvas c(3 * 32, 4 * 48);
  for (int row = 0; row < 4; ++row) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      const int ox = pattern * 32;
      const int oy = row * 48;
      c.FillEllipse(ox + 16, oy + 40, 15, 7, 0x9090A0);
      c.FillEllipse(ox + 16, oy + 39, 12, 5, 0x4080D8);
      c.FillRect(ox + 14, oy + 24, 4, 14, 0x9090A0);
      // The spray: a column whose height follows the row, drops beside it.
      const int height = 8 + row * 4 + pattern * 2;
      c.FillRect(ox + 15, oy + 24 - height, 2, height, 0xC8E8FF);
      for (int k = 0; k < 3; ++k) {
        // The drops step inward by one pixel per pattern; the left ones sit at x 10, 8 and 6 for
        // pattern 0.
        c.Set(ox + 10 - k * 2 + pattern, oy + 24 - height + 6 + k * 4, 0xE0F4FF);
        c.Set(ox + 22 + k * 2 - pattern, oy + 24 - height + 6 + k * 4, 0xE0F4FF);
      }
    }
  }
  return c.Bmp();
}

std::string DemoHerbSheet() {
  Canvas c(3 * 32, 4 * 48);
  for (int row = 0; row < 4; ++row) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      const int ox = pattern * 32;
      const int oy = row * 48;
      // A sprig that glints on one pattern.
      c.FillRect(ox + 15, oy + 30, 2, 14, 0x2C7020);
      c.FillEllipse(ox + 11, oy + 33, 5, 3, 0x48C040);
      c.FillEllipse(ox + 21, oy + 29, 5, 3, 0x48C040);
      c.FillEllipse(ox + 16, oy + 26, 3, 4, 0x60D858);
      if (pattern == 1) c.FillRect(ox + 22, oy + 22, 2, 2, 0xFFFFFF);
    }
  }
  return c.Bmp();
}

std::string DemoCoinIcon() {
  Canvas c(24, 24);
  c.FillEllipse(12, 12, 10, 10, 0xB08010);
  c.FillEllipse(12, 12, 8, 8, 0xF0C830);
  c.FillRect(11, 7, 2, 10, 0xB08010);
  return c.Png();
}

std::string DemoHerbPicture() {
  Canvas c(24, 24);
  c.FillRect(11, 8, 2, 14, 0x2C7020);
  c.FillEllipse(7, 12, 5, 3, 0x48C040);
  c.FillEllipse(17, 9, 5, 3, 0x48C040);
  return c.Bmp();
}

std::string DemoCharacterSheet(uint32_t body, uint32_t hair, uint32_t legs) {
  constexpr int kWidth = 32;
  constexpr int kHeight = 48;
  constexpr uint32_t kSkin = 0xF8D0A8;
  constexpr uint32_t kEye = 0x202020;
  Canvas c(3 * kWidth, 4 * kHeight);
  // Rows: down, left, right, up; patterns: step, stand, other step.
  for (int row = 0; row < 4; ++row) {
    for (int pattern = 0; pattern < 3; ++pattern) {
      const int ox = pattern * kWidth;
      const int oy = row * kHeight;
      // The stride is -3, 0 and +3 for patterns 0, 1 and 2.
      const int stride = pattern == 1 ? 0 : (pattern == 0 ? -3 : 3);
      // Legs, body, head, hair, then the eyes that show the direction.
      c.FillRect(ox + 11 + (row == 1 || row == 2 ? stride : 0), oy + 36, 4, 11 - (stride < 0 ? 2 : 0), legs);
      c.FillRect(ox + 17 - (row == 1 || row == 2 ? stride : 0), oy + 36, 4, 11 - (stride > 0 ? 2 : 0), legs);
      c.FillRect(ox + 9, oy + 24, 14, 14, body);
      c.FillEllipse(ox + 16, oy + 16, 8, 8, kSkin);
      c.FillEllipse(ox + 16, oy + 11, 9, 5, hair);
      if (row == 0) {
        c.FillRect(ox + 12, oy + 17, 2, 3, kEye);
        c.FillRect(ox + 18, oy + 17, 2, 3, kEye);
      } else if (row == 1) {
        c.FillRect(ox + 10, oy + 17, 2, 3, kEye);
      } else if (row == 2) {
        c.FillRect(ox + 20, oy + 17, 2, 3, kEye);
      } else {
        // Facing up, a second hair ellipse covers most of the face, and no eyes are drawn.
        c.FillEllipse(ox + 16, oy + 15, 8, 6, hair);
      }
    }
  }
  return c.Bmp();
}

std::string DemoWaitCursor() {
  Canvas c(16, 4 * 16);
  for (int frame = 0; frame < 4; ++frame) {
    // Frames 1 and 2 sit 2 pixels lower, so the cursor bobs as the four frames cycle.
    const int oy = frame * 16 + (frame == 1 || frame == 2 ? 2 : 0);
    // The rows shrink by 2 pixels each, from 12 down to 2, making a downward triangle centred in
    // the 16-pixel cell.
    for (int j = 0; j < 6; ++j) c.FillRect(2 + j, oy + 4 + j, 12 - 2 * j, 1, 0xF8F8F8);
  }
  return c.Bmp();
}

std::string DemoWindowSkin() {
  Canvas c(48, 48);
  c.FillRect(0, 0, 48, 48, 0xE8E8F8);
  // This leaves a 2-pixel light frame and a 2-pixel dark ring around the fill.
  c.FillRect(2, 2, 44, 44, 0x182860);
  c.FillRect(4, 4, 40, 40, 0x203478);
  return c.Bmp();
}

std::string DemoChoiceCursor() {
  Canvas c(48, 48);
  c.FillRect(0, 0, 48, 48, 0x90A8F0);
  // This leaves a 2-pixel light border around the cursor's fill.
  c.FillRect(2, 2, 44, 44, 0x5068C0);
  return c.Bmp();
}
