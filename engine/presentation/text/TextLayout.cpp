// The one walk over a text block: measure mode records the line tables,
// draw mode draws what the reveal has reached. Every pass starts again at
// the first byte, so every code takes effect again; the stored wait
// positions keep each wait from starting twice.

#include <algorithm>
#include <string>

#include "engine/events/SystemState.h"
#include "engine/events/variables/EscapeExpander.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/presentation/GraphicCache.h"
#include "engine/presentation/PresentationSettings.h"
#include "engine/presentation/text/MessageCodes.h"
#include "engine/presentation/text/TextBlock.h"
#include "engine/presentation/text/TextColors.h"
#include "engine/presentation/text/TextResources.h"
#include "engine/services/TruncateToInt.h"
#include "runtime/Movan.h"

namespace {

// Frames set when a timed wait code is first reached.
constexpr int32_t kTimedWaitFrames = 16;
// The colour index for ruby text. colorIndex holds it until Ruby restores the saved index.
constexpr int32_t kRubyColor = 13;
// Screen size in tiles. OnScreen multiplies it by the tile unit and the display scale, e.g. 20 x
// 16 x 1 = 320 pixels.
constexpr int32_t kScreenTilesX = 20;
constexpr int32_t kScreenTilesY = 15;
constexpr int32_t kMaxIcon = 999;

// A pass is built anew for each Layout, so line height, squeeze, spacing, alignment, instant mode
// and the kept font start from zero every time. The TextBlock carries the line tables, the reveal
// and the wait state from one pass to the next.
class LayoutPass {
 public:
  // unitFactors_ selects the integer screen paths when neither scale stretches. black_ is packed
  // only when drawing.
  LayoutPass(TextBlock& block, bool draw, double scaleX, double scaleY)
      : b_(block),
        draw_(draw),
        sx_(scaleX),
        sy_(scaleY),
        unitFactors_(scaleX == 1.0 && scaleY == 1.0),
        t_(TileUnit),
        scale_(DisplayScale()),
        text_(block.workText.data()),
        length_(static_cast<int32_t>(block.workText.size())),
        letterSqueeze_(static_cast<int8_t>(GameSettingByte(GameInfo::kLetterSqueeze, 0))),
        lineSpacing_(GameSettingByte(block.choiceBlock ? GameInfo::kChoiceLineSpacing : GameInfo::kMessageLineSpacing, 6)),
        shadow_(RootRunner.textEdge != 0),
        black_(draw ? PackColor(0, 0, 0) : 0) {}

  void Run();

 private:
  // After a unit was taken: false stops the layout where the reveal or a
  // wait holds it.
  bool MayGoOn();
  // False when the sequence is cut off by the end of the text.
  bool Control();
  void Character(const char* c, int32_t n);
  void LineEnd();
  void Ruby();
  void Icon(int32_t number);
  void Image();
  void Item(int32_t graphic, int32_t w, int32_t g);

  // The font of the last call is kept: asking again for it changes nothing
  // while the font cache is not due to start again.
  int32_t Font(int32_t size) {
    // The size is in display pixels: size 12 at display scale 2 asks for a 24 pixel font.
    const int32_t pixelSize = size * scale_;
    if (keptFont_.valid && keptFont_.face == b_.face && keptFont_.size == pixelSize && keptFont_.edge == b_.edge &&
        TextResourcesHub.createdCount <= TextResources::kMaxCreations) {
      return keptFont_.handle;
    }
    keptFont_ = {true, b_.face, pixelSize, b_.edge,
                 TextResourcesHub.GetFont(b_.face, pixelSize, TextBlock::kFontThickness, b_.edge)};
    return keptFont_.handle;
  }
  int32_t AlignmentOffset() const {
    // The free space on this line: alignment 0 uses none of it, 1 half and 2 all. With a widest
    // line of 200 and this line at 120, centred at sx 1, the offset is 80 * 1 / 2 = 40.
    const int32_t free = b_.widestPixelLine - TextBlock::TableEntry(b_.linePixelWidths, b_.line);
    return TruncateToInt32(static_cast<double>(free) * align_ * sx_ / 2.0);
  }
  int32_t ScreenX(int32_t offset) const { return b_.originX + AlignmentOffset() + TruncateToInt32(offset * sx_); }
  int32_t ScreenY(int32_t offset) const { return b_.originY + TruncateToInt32(offset * sy_); }
  // Whether an item of the sizes, its top offsetY below the origin, can
  // show on the screen.
  bool OnScreen(int32_t sizeX, int32_t sizeY, int32_t offsetY) const;
  // Walks characters up to `end` (consumed) or up to one that starts on the
  // last byte of the text (which ends the walk unused). Calls each(c, n).
  template <typename Each>
  void WalkTo(char end, Each each);
  // width, when given, receives the text's width, measured by the draw
  // where it can.
  void DrawText(int32_t x, int32_t y, const char* text, int32_t font, uint32_t colour, int32_t* width = nullptr) const;
  // Counts visible bytes, which is the position without the code bytes. The value is never
  // lowered.
  void Reveal() { b_.revealed = std::max(b_.revealed, static_cast<double>(b_.position - b_.controlBytes)); }
  void EnsurePixelWidthFor(int32_t line) {
    if (b_.linePixelWidths.size() < static_cast<size_t>(line) + 1) b_.linePixelWidths.resize(static_cast<size_t>(line) + 1, 0);
  }

  TextBlock& b_;
  const bool draw_;
  const double sx_, sy_;
  const bool unitFactors_;
  const int32_t t_, scale_;
  const char* const text_;
  const int32_t length_;
  const int32_t letterSqueeze_;
  const int32_t lineSpacing_;
  const bool shadow_;
  const uint32_t black_;
  int32_t h_ = 0;  // height of the current line
  int32_t squeeze_ = 0;
  int32_t spacing_ = 0;
  bool spacingSet_ = false;
  int32_t align_ = 0;  // 0 left, 1 centre, 2 right
  bool instantMode_ = false;
  struct {
    bool valid;
    int32_t face, size, edge, handle;
  } keptFont_ = {};
};

void LayoutPass::Run() {
  TextBlock& b = b_;
  // Every cursor and style goes back to its start value, which is why each code takes effect again
  // on every pass.
  b.position = 0;
  b.colorIndex = 0;
  b.face = 0;
  b.edge = 0;
  b.fontSize = TextBlock::SnapFontSize(RootRunner.messageFontSize);
  b.penX = 0;
  b.penY = 0;
  b.line = 0;
  b.controlBytes = 0;
  while (b.position < length_) {
    const int32_t start = b.position;
    const int32_t n = ShiftJisCharLengthIn(text_ + start, static_cast<size_t>(length_ - start));
    // The position moves past the unit before MayGoOn, so the checks see where the unit ends.
    b.position += n;
    if (!MayGoOn()) return;
    const uint8_t first = static_cast<uint8_t>(text_[start]);
    // A two-byte unit is always a character, even when its first byte equals the control byte.
    if (n == 2) {
      Character(text_ + start, 2);
    } else if (first == kControlByte) {
      if (!Control()) return;
    } else if (first == '\n') {
      LineEnd();
    } else if (first != '\r') {
      Character(text_ + start, 1);
    }
  }
}

bool LayoutPass::MayGoOn() {
  TextBlock& b = b_;
  // revealed counts visible bytes, and adding controlBytes turns it into a byte position. With 3.0
  // revealed and 4 code bytes passed, a unit ending at byte 7 is drawn and one ending at byte 8
  // stops the pass. In instant mode the reveal is pushed forward instead.
  if (draw_) {
    if (instantMode_) {
      Reveal();
    } else if (b.position > static_cast<int64_t>(b.revealed) + b.controlBytes) {
      return false;
    }
  }
  // A wait code stores its position plus one, so no unit after it is laid out while the wait
  // holds, in measure mode as well.
  if (b.waitingForKey && b.position > b.keyWaitPosition - 1) return false;
  if (b.waitFrames > 0 && b.position > b.waitPosition - 1) return false;
  return true;
}

bool LayoutPass::Control() {
  TextBlock& b = b_;
  // The position now points at the code byte, just after the control marker.
  if (b.position >= length_) return false;
  const uint8_t code = static_cast<uint8_t>(text_[b.position]);
  const int32_t arguments = ControlArgumentBytes(code);
  if (b.position + 1 + arguments > length_) return false;
  const uint8_t* a = reinterpret_cast<const uint8_t*>(text_ + b.position + 1);
  b.position += 1 + arguments;
  // Counts the marker and code bytes plus the counted argument bytes that MayGoOn adds back.
  b.controlBytes += 2 + CountedArgumentBytes(code);
  switch (code) {
    case kCodeBackslash:
      Character("\\", 1);
      break;
    case kCodeColor: {
      // An index past the table is clamped to the last colour.
      int32_t index = std::min(DecodeSmallValue(a[0]), TextColorCount() - 1);
      b.colorIndex = index == 255 ? 0 : index;
      break;
    }
    case kCodeFontSize:
      b.fontSize = TextBlock::SnapFontSize(DecodeSmallValue(a[0]));
      // A font size only raises the line's height, while a line-height code sets it outright,
      // lower included.
      h_ = std::max(h_, b.fontSize);
      break;
    case kCodeLineHeight:
      h_ = DecodeSmallValue(a[0]);
      break;
    case kCodeEdgeOn:
      b.edge = 1;
      break;
    case kCodeEdgeOff:
      b.edge = 0;
      break;
    case kCodeSqueeze:
      squeeze_ = DecodeSignedByte(a[0]);
      break;
    case kCodeRuby:
      Ruby();
      break;
    case kCodeInstantOn:
      instantMode_ = true;
      break;
    case kCodeInstantOff:
      instantMode_ = false;
      break;
    case kCodeSpeed: {
      int32_t v = DecodeWideValue(a[0], a[1]);
      // 0 and 65535 mean the message's default speed.
      if (v == 0 || v == 65535) v = RootRunner.messageValues[1];
      if (draw_) {
        // Early in the reveal, with at most 2 bytes shown before, a smaller value restarts the
        // reveal at v * step / 30 bytes: 60 at step 1 gives 2.0.
        if (b.previousRevealed <= 2.0 && v < b.speed) b.revealed = v * PresentationFrameStep() / 30.0;
        b.speed = v;
      }
      break;
    }
    case kCodeWait:
      // Each pass restarts at byte 0, so a wait code already handled ends at waitPosition - 1,
      // which is not greater than waitPosition. Only a later wait code starts a new wait: a code
      // ending at 10 stores 11, and on the next pass 10 > 11 is false.
      if (draw_ && b.position > b.waitPosition) {
        b.waitPosition = b.position + 1;
        b.waitFrames = kTimedWaitFrames;
      }
      break;
    case kCodeKeyWait:
      // Choice blocks ignore key waits.
      if (draw_ && !b.choiceBlock && b.position > b.keyWaitPosition) {
        b.keyWaitPosition = b.position + 1;
        b.waitingForKey = 1;
      }
      break;
    case kCodeAutoClose:
      if (draw_) b.autoClose = 1;
      break;
    case kCodeFontFace:
      b.face = std::clamp(DecodeSmallValue(a[0]), 0, 3);
      break;
    case kCodeLineSpacing:
      // The value is stored offset by 32000: 32004 gives 4, and 31998 gives -2.
      spacing_ = DecodeWideValue(a[0], a[1]) - 32000;
      spacingSet_ = true;
      break;
    case kCodeAlignLeft:
    case kCodeAlignCenter:
    case kCodeAlignRight:
      // This relies on the three alignment codes being consecutive, which yields 0, 1 and 2.
      align_ = code - kCodeAlignLeft;
      break;
    case kCodeIcon:
      Icon(DecodeWideValue(a[0], a[1]));
      break;
    case kCodeImage:
      Image();
      break;
    default:  // the offsets of codes 24 and 25 move nothing; unknown codes are skipped
      break;
  }
  return true;
}

bool LayoutPass::OnScreen(int32_t sizeX, int32_t sizeY, int32_t offsetY) const {
  // An item is on screen when its top-left corner lies before the far edges and within its size
  // plus two tiles past the near ones. At tile 16 and scale 1, a 12 pixel glyph needs -44 < x <
  // 320.
  const int32_t right = kScreenTilesX * t_ * scale_;
  const int32_t bottom = kScreenTilesY * t_ * scale_;
  if (unitFactors_) {
    const int32_t x = b_.originX + b_.penX;
    const int32_t y = b_.originY + offsetY;
    return -(sizeX + 2 * t_) * scale_ < x && x < right && -(sizeY + 2 * t_) * scale_ < y && y < bottom;
  }
  const double x = b_.originX + b_.penX * sx_;
  const double y = b_.originY + offsetY * sy_;
  return -(sizeX * sx_ + 2 * t_) * scale_ < x && x < right && -(sizeY * sy_ + 2 * t_) * scale_ < y && y < bottom;
}

void LayoutPass::DrawText(int32_t x, int32_t y, const char* text, int32_t font, uint32_t colour,
                          int32_t* width) const {
  if (unitFactors_) {
    // The shadow goes first, one pixel down and right in black, so the text covers it.
    if (shadow_) DrawTextLineWithFont(x + 1, y + 1, text, black_, font, 0, 0);
    if (width) {
      DrawTextLineMeasured(x, y, text, colour, font, 0, 0, width);
    } else {
      DrawTextLineWithFont(x, y, text, colour, font, 0, 0);
    }
  } else {
    if (shadow_) DrawTextLineScaled(x + 1, y + 1, sx_, sy_, text, black_, font, 0, 0);
    DrawTextLineScaled(x, y, sx_, sy_, text, colour, font, 0, 0);
    // The scaled draw reports no width, so the text is measured separately, up to its zero.
    if (width) *width = GetTextWidthWithFont(text, -1, font, 0);
  }
}

void LayoutPass::Character(const char* c, int32_t n) {
  TextBlock& b = b_;
  // Glyphs sit on the line's bottom, with their top h_ - fontSize below penY, so smaller glyphs
  // share a base with larger ones.
  h_ = std::max(h_, b.fontSize);
  const int32_t font = Font(b.fontSize);
  // The glyph's text holds the character's bytes up to a first zero, which
  // measures as the character does.
  int32_t width = 0;
  // Off screen and in measure mode, the width is measured instead of drawn.
  if (draw_ && OnScreen(b.fontSize, b.fontSize, b.penY + h_ - b.fontSize)) {
    const char glyph[3] = {c[0], n == 2 ? c[1] : '\0', '\0'};
    DrawText(ScreenX(b.penX), ScreenY(b.penY + h_ - b.fontSize), glyph, font, TextColor(b.colorIndex), &width);
  } else {
    width = GetTextWidthWithFont(c, n, font, 0);
  }
  // Each byte takes half the game's letter squeeze. Width 24, squeeze 1, letter squeeze 2 and
  // scale 1 give 24 - 1 - 2 = 21 for a two-byte character and 24 - 1 - 1 = 22 for a one-byte one.
  b.penX += width - squeeze_ * scale_ - (n * letterSqueeze_ * scale_) / 2;
  if (!draw_) {
    b.RecordLine(h_);
    // A choice block's height table is kept at exactly choiceCount entries, cut or padded with
    // zeros.
    if (b.choiceBlock) b.lineHeights.resize(static_cast<size_t>(std::max(SystemStateHub.choiceCount, 0)), 0);
  }
}

void LayoutPass::LineEnd() {
  TextBlock& b = b_;
  const size_t line = static_cast<size_t>(b.line);
  b.penX = 0;
  b.penY += h_ * scale_;
  if (b.choiceBlock && b.lineHeights.size() < line + 1) b.lineHeights.resize(line + 1, 0);
  // No spacing after a line that holds nothing.
  if (line < b.lineHeights.size() && b.lineHeights[line] != 0) {
    // With a spacing code the gap is (spacing * scale * t) / 32; otherwise it is (lineSpacing * t
    // / 32) * scale, so 6 at tile 16 gives 3 pixels per scale step.
    b.penY += spacingSet_ ? (spacing_ * scale_ * t_) / 32 : (lineSpacing_ * t_ / 32) * scale_;
  }
  ++b.line;
  h_ = 0;
  // Choice lines start with no height, so a row with no characters keeps height 0 and the cursor
  // skips it. Message lines start at the font size, and measuring records that size, so an empty
  // line still takes space and spacing.
  if (b.choiceBlock) return;
  h_ = b.fontSize;
  if (b.lineHeights.size() < line + 2) b.lineHeights.resize(line + 2, 0);
  if (!draw_) b.lineHeights[line + 1] = b.fontSize * scale_;
}

template <typename Each>
void LayoutPass::WalkTo(char end, Each each) {
  TextBlock& b = b_;
  while (b.position < length_) {
    const int32_t start = b.position;
    // The unit before the end mark is taken whole. A unit starting on the last byte ends the walk
    // unused, the end mark is consumed but not passed to each, and with no end mark the walk runs
    // to the end of the text.
    if (start == length_ - 1) {
      b.position = length_;
      return;
    }
    const int32_t n = ShiftJisCharLengthIn(text_ + start, static_cast<size_t>(length_ - start));
    b.position += n;
    if (n == 1 && text_[start] == end) return;
    each(text_ + start, n);
  }
}

// The base text runs up to ',' and the reading up to ']'.
void LayoutPass::Ruby() {
  TextBlock& b = b_;
  h_ = std::max(h_, b.fontSize);
  if (!draw_) b.RecordLine(h_);
  const int32_t savedColor = b.colorIndex;
  const int32_t savedSize = b.fontSize;
  const int32_t base = b.penX;
  const int32_t baseFont = Font(b.fontSize);
  WalkTo(',', [&](const char* c, int32_t n) {
    if (draw_) {
      const char glyph[3] = {c[0], n == 2 ? c[1] : '\0', '\0'};
      DrawText(ScreenX(b.penX), ScreenY(b.penY + h_ - b.fontSize), glyph, baseFont, TextColor(b.colorIndex));
    }
    const int32_t advance =
        GetTextWidthWithFont(c, n, baseFont, 0) - squeeze_ * scale_ - (n * letterSqueeze_ * scale_) / 2;
    // A base character never moves the pen back.
    b.penX += std::max(advance, 0);
  });
  // Ruby text is 10 high at tile 32 and 5 otherwise.
  const int32_t rubySize = t_ == 32 ? 10 : 5;
  b.fontSize = rubySize;
  const int32_t rubyFont = Font(rubySize);
  std::string ruby;
  std::vector<int32_t> starts;
  WalkTo(']', [&](const char* c, int32_t n) {
    starts.push_back(static_cast<int32_t>(ruby.size()));
    ruby.append(c, static_cast<size_t>(n));
  });
  if (draw_) {
    // The reading sits rubySize * scale above the top of the base glyphs.
    const int32_t y = b.originY + TruncateToInt32((h_ - savedSize + b.penY - rubySize * scale_) * sy_);
    const int32_t w = GetTextWidthWithFont(ruby.data(), static_cast<int32_t>(ruby.size()), rubyFont, 0);
    const int32_t span = b.penX - base;
    const int32_t offset = b.originX + AlignmentOffset();
    b.colorIndex = kRubyColor;
    const uint32_t colour = TextColor(kRubyColor);
    // A reading wider than its base is centred on the base's midpoint.
    if (w > span) {
      DrawText(offset + TruncateToInt32((((base + b.penX) / 2) - w / 2) * sx_), y, ruby.c_str(), rubyFont, colour);
    } else {
      // Spread: one character centred in each equal slot of the base.
      const int32_t k = static_cast<int32_t>(starts.size());
      for (int32_t i = 0; i < k; ++i) {
        const int32_t from = starts[static_cast<size_t>(i)];
        const int32_t n = (i + 1 < k ? starts[static_cast<size_t>(i) + 1] : static_cast<int32_t>(ruby.size())) - from;
        const int32_t wi = GetTextWidthWithFont(ruby.data() + from, n, rubyFont, 0);
        // With a span of 60 and three characters each 10 wide, the slots are 20 wide and the
        // second character sits (20 - 10) / 2 + 20 = 25 past base.
        const int32_t xi = (span / k - wi) / 2 + TruncateToInt32(span * (static_cast<double>(i) / k)) + base;
        const std::string glyph = ruby.substr(static_cast<size_t>(from), static_cast<size_t>(n));
        DrawText(offset + TruncateToInt32(xi * sx_), y, glyph.c_str(), rubyFont, colour);
      }
    }
    // Every byte walked, base and reading together, counts as revealed at once.
    Reveal();
  }
  b.colorIndex = savedColor;
  b.fontSize = savedSize;
  if (!draw_) b.RecordLine(h_);
}

void LayoutPass::Icon(int32_t number) {
  EnsurePixelWidthFor(b_.line);
  const TextResources& r = TextResourcesHub;
  // An out-of-range or missing icon draws nothing and takes no space, though the width table has
  // already grown for this line.
  if (number < 0 || number > kMaxIcon || static_cast<size_t>(number) >= r.iconHandles.size()) return;
  const size_t n = static_cast<size_t>(number);
  const int32_t graphic = r.iconHandles[n];
  if (graphic <= 0) return;
  Item(graphic, TextBlock::TableEntry(r.iconWidths, number), TextBlock::TableEntry(r.iconHeights, number));
}

void LayoutPass::Image() {
  EnsurePixelWidthFor(b_.line);
  std::string name;
  WalkTo(']', [&](const char* c, int32_t n) { name.append(c, static_cast<size_t>(n)); });
  name = RewriteEscapes(name);
  LoadGraphic(name, 1, 1, 0);
  // The first piece of the name's cache entry is the image drawn.
  const int32_t graphic = CachedGraphics.Piece(CachedGraphics.IndexOf(name), 0);
  if (graphic <= 0) return;
  int32_t w = 0, g = 0;
  GetGraphicSize(graphic, &w, &g);
  Item(graphic, w, g);
  if (draw_) Reveal();  // the name's characters show with the image
}

void LayoutPass::Item(int32_t graphic, int32_t w, int32_t g) {
  TextBlock& b = b_;
  // The item raises the line's height to its own and sits on the line's bottom.
  h_ = std::max(h_, g);
  if (draw_ && OnScreen(w, g, b.penY + h_ - g)) {
    const int32_t x1 = ScreenX(b.penX);
    const int32_t y1 = ScreenY(b.penY + h_ - g);
    const int32_t x2 = x1 + TruncateToInt32(w * scale_ * sx_);
    const int32_t y2 = ScreenY(b.penY + h_ + (t_ == 16 ? g : 0));
    DrawGraphicStretched(x1, y1, x2, y2, graphic, 1);
  }
  // The item's width less the squeeze, in display pixels.
  b.penX += scale_ * (w - squeeze_);
  if (!draw_) b.RecordLine(h_);
}

}  // namespace

void TextBlock::Layout(int32_t mode, double scaleX, double scaleY) {
  // An empty source lays nothing out and leaves the tables as they are. A changed source resets
  // them before the pass, and any mode other than kMeasure draws.
  if (sourceText.empty()) return;
  if (sourceText != takenText) ResetLayout();
  LayoutPass(*this, mode != kMeasure, scaleX, scaleY).Run();
}
