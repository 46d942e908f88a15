// The character record: settings, placement, screen position, the small
// queries, and the per-frame shake, effect and animation steps.

#include "engine/map/MapCharacter.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/map/MapScene.h"
#include "engine/map/WrapCoordinate.h"
#include "engine/services/ErrorScreen.h"

namespace {

// AnimationStep picks one entry of this table by animSpeed clamped to 0..6, and the pattern
// advances only once animCounter exceeds it; for example, speed 2 gives 10, so the counter must
// pass 10. The second table is used instead when the sheet has five patterns.
constexpr std::array<int32_t, 7> kPatternIntervals{0, 6, 10, 16, 24, 60, 84};
constexpr std::array<int32_t, 7> kFivePatternIntervals{0, 3, 5, 8, 12, 40, 63};

// Precise coordinates count two per tile and quarter coordinates four per pixel, so the factor is
// 2 * tileUnit; with tileUnit 16, tile 3 is precise 6 and quarter 192, which is 48 pixels.
int64_t QuarterOf(int64_t precise) { return 2 * int64_t{CurrentMapSettings.tileUnit} * precise; }

// Adds the loop's length while the value lies before the screen.
int64_t WrapOnScreen(int64_t value, bool loops, int32_t tiles) {
  const int64_t side = int64_t{tiles} * CurrentMapSettings.tileUnit;
  if (!loops || value >= 0 || side <= 0) return value;
  // Whole lengths are added until the value is no longer negative: value -5 with side 320 gives (5
  // + 319) / 320 = 1 length, so 315; value -320 gives 0.
  return value + (-value + side - 1) / side * side;
}

// The sum is formed in 64 bits, so it cannot wrap before ClampToI32 receives it.
int32_t AddSaturated(int32_t value, int32_t amount) { return ClampToI32(int64_t{value} + amount); }

}  // namespace

MapCharacter::MapCharacter(const MapSettings& settings) {
  // The sheet's direction count is read only here; ApplySystemSettings does not change it.
  eightDirSheet = settings.sheetDirections == 8;
  ApplySystemSettings(settings);
}

void MapCharacter::ApplySystemSettings(const MapSettings& settings) {
  tall = settings.tallByDefault;
  // Step setting 1 gives a step size of 2; every other setting gives 1.
  stepSize = settings.stepSetting == 1 ? 2 : 1;
  // Sheets of 3 patterns centre on pattern 1 and sheets of 5 on pattern 2; any other count leaves
  // animCentre and basePattern as they were.
  if (settings.sheetPatterns == 3) {
    animCentre = 1;
    basePattern = 1;
  } else if (settings.sheetPatterns == 5) {
    animCentre = 2;
    basePattern = 2;
  }
}

void MapCharacter::PlaceCharacter(int32_t tileX, int32_t tileY) { PlaceCharacterOn(CurrentMap, tileX, tileY); }

void MapCharacter::PlaceCharacterOn(const MapScene& map, int32_t tileX, int32_t tileY) {
  const int32_t w = map.Width();
  const int32_t h = map.Height();
  // A map without a size leaves the character where it was; the modulo below would otherwise
  // divide by zero.
  if (w <= 0 || h <= 0) return;
  // Only the upper bound is checked: the request and the map's last cell are shown, then the
  // coordinates are pulled in to w - 1 and h - 1.
  if (tileX >= w || tileY >= h) {
    char first[160];
    char second[160];
    std::snprintf(first, sizeof first, "エラー：キャラクターをマップ外[X%d Y%d](Map%d)に場所移動させようとしました", tileX,
                  tileY, map.mapId);
    std::snprintf(second, sizeof second, "強制的にマップ内におさめます、このマップ最大位置は[%d,%d]です", w - 1, h - 1);
    ShowErrorScreen(first, second, "");
    tileX = std::min(tileX, w - 1);
    tileY = std::min(tileY, h - 1);
  }
  // Tile 5 becomes precise 10. The quarter position is set to the stand position so the character
  // is not left mid-walk, and talkDirection is cleared so no earlier facing is restored later.
  preciseX = tileX % w * 2;
  preciseY = tileY % h * 2;
  quarterX = StandX();
  quarterY = StandY();
  talkDirection = 0;
}

int32_t MapCharacter::StandX() const { return ClampToI32(QuarterOf(preciseX)); }
int32_t MapCharacter::StandY() const { return ClampToI32(QuarterOf(preciseY)); }

// The arc is a parabola in jumpCount: it is zero at counts 0 and 2 * jumpHalf and highest at
// jumpHalf. With half 8, count 4 and tileUnit 16: d = 4, (64 - 16) * 3 = 144, and 144 / 10 = 14
// pixels of lift. The 128-bit arithmetic keeps the squares from overflowing.
int32_t MapCharacter::JumpArc() const {
  const __int128 half = jumpHalf;
  const __int128 d = std::llabs(int64_t{jumpCount} - jumpHalf);
  const __int128 arc = (half * half - d * d) * 3 / (160 / CurrentMapSettings.tileUnit);
  return arc > INT32_MAX ? INT32_MAX : arc < INT32_MIN ? INT32_MIN : static_cast<int32_t>(arc);
}

int32_t MapCharacter::ScreenX(bool wrap) const {
  const int32_t t = CurrentMapSettings.tileUnit;
  // Quarter pixels less the scroll, divided by 4, give pixels; the half tile added refers to the
  // tile's centre. For example, quarterX 192, scroll 0 and tile 16 give 48 + 8 = 56.
  const int64_t x = (int64_t{quarterX} - CurrentMap.scrollX) / 4 + t / 2;
  return ClampToI32(WrapOnScreen(x, wrap && CurrentMap.loopX, CurrentMap.Width()) + shakeOffsetX);
}

int32_t MapCharacter::ScreenY(bool wrap) const {
  const int32_t t = CurrentMapSettings.tileUnit;
  // Y refers to the tile's bottom edge (+ t) and is raised by the character's height and the
  // current jump arc.
  const int64_t y = (int64_t{quarterY} - CurrentMap.scrollY) / 4 + t - height - JumpArc();
  return ClampToI32(WrapOnScreen(y, wrap && CurrentMap.loopY, CurrentMap.Height()) + shakeOffsetY);
}

int32_t MapCharacter::ScreenYBase(bool wrap) const {
  const int32_t t = CurrentMapSettings.tileUnit;
  // This is the same ground point as ScreenY but without height or jump, for uses that need where
  // the character stands.
  const int64_t y = (int64_t{quarterY} - CurrentMap.scrollY) / 4 + t;
  return ClampToI32(WrapOnScreen(y, wrap && CurrentMap.loopY, CurrentMap.Height()) + shakeOffsetY);
}

bool MapCharacter::IsStanding() const { return quarterX == QuarterOf(preciseX) && quarterY == QuarterOf(preciseY); }

bool MapCharacter::IsMoving() {
  // The result is cached in moving, which WasMoving reads.
  moving = !IsStanding();
  return moving;
}

bool MapCharacter::WasMoving() {
  // The result stays true for one further call after the movement stops, because the previous
  // state is ORed with the current one.
  const bool result = wasMoving || moving;
  wasMoving = moving;
  return result;
}

void MapCharacter::ResetAnimation() {
  // Only animating characters are reset to their base pattern; the others keep whatever pattern
  // they show.
  if (walkAnim || stepAnim) pattern = basePattern;
  animCounter = 0;
  talkDirection = 0;
}

void MapCharacter::BeginTalkFacing() {
  // While already talking, the facing saved by the first call is not overwritten.
  if (talking) return;
  talkDirection = direction;
  FaceHero();
  talking = 1;
}

void MapCharacter::EndTalkFacing() {
  if (!talking) return;
  talking = 0;
  // A fixed direction, or a saved facing of 0 (nothing saved), leaves the current direction
  // unchanged.
  if (!directionFixed && talkDirection != 0) direction = static_cast<int16_t>(talkDirection);
}

void MapCharacter::SetEffect(int32_t value, int32_t frames) {
  effectKind = value;
  effectTimer = frames;
  // effectTimer counts down in ShakeAndEffectUpdate, while effectDuration keeps the starting
  // length for comparison.
  effectDuration = frames;
}

void MapCharacter::StartShake(int32_t ampX, int32_t ampY, int32_t swings, int32_t period) {
  shakeAmpX = ampX;
  shakeAmpY = ampY;
  shakeSwings = swings;
  // A period of at least 1 keeps the divisions in ShakeAndEffectUpdate defined; each swing lasts
  // two periods.
  shakePeriod = period > 0 ? period : 1;
  shakeTimer = ClampToI32(2 * int64_t{shakePeriod});
}

int32_t MapCharacter::TerrainTagUnder() const { return CurrentMap.GetTerrainTag(preciseX, preciseY); }

int32_t MapCharacter::CollisionWidth(int32_t axis) const {
  if (extraBytes.size() < 3) return 0;
  // Byte 1 holds the width for axis 0 and byte 2 the width for any other axis; a record of fewer
  // than three bytes has no width.
  return extraBytes[axis == 0 ? 1 : 2];
}

void MapCharacter::WrapOnLoopingMap() {
  const MapScene& map = CurrentMap;
  if (!map.HasMap()) return;
  // These are map lengths in precise units, two per tile.
  const int64_t w2 = 2 * int64_t{map.Width()};
  const int64_t h2 = 2 * int64_t{map.Height()};
  // One map length back at a time: a character further out (a follower
  // trailing a faster hero) keeps its distance and comes back at a later stand.
  if (map.loopX && w2 > 0 && (preciseX < 0 || preciseX >= w2) && quarterX == QuarterOf(preciseX)) {
    preciseX = ClampToI32(WrapByLengths(preciseX, w2, 1));
    // The quarter position follows the wrapped precise position, so the character stays standing
    // at the new place.
    quarterX = StandX();
  }
  if (map.loopY && h2 > 0 && (preciseY < 0 || preciseY >= h2) && quarterY == QuarterOf(preciseY)) {
    preciseY = ClampToI32(WrapByLengths(preciseY, h2, 1));
    quarterY = StandY();
  }
}

void MapCharacter::ShakeAndEffectUpdate() {
  if (effectTimer > 0) --effectTimer;
  if (shakeSwings > 0) {
    // Odd swing counts push to the positive side and even counts to the negative side, so
    // consecutive swings alternate.
    const int64_t sign = (shakeSwings & 1) ? 1 : -1;
    const int64_t period = std::max(shakePeriod, 1);
    const int64_t timer = shakeTimer;
    const auto offset = [&](int64_t amp) {
      // The timer runs from 2 * period down to 1. In the first half the offset rises from 0 to
      // amp, and in the second half it falls back. With amp 8 and period 4, timers 8, 6, 4, 2 and
      // 1 give 0, 4, 8, 4 and 2.
      return ClampToI32(timer >= period ? sign * (amp - (timer - period) * amp / period) : sign * (amp * timer / period));
    };
    shakeOffsetX = offset(shakeAmpX);
    shakeOffsetY = offset(shakeAmpY);
    // Lowered by one; a swing ends when that leaves nothing.
    if (shakeTimer <= 1) {
      --shakeSwings;
      shakeTimer = ClampToI32(2 * period);
    } else {
      --shakeTimer;
    }
  }
  // After the last swing, or when no shake was started, the offsets go back to 0.
  if (shakeSwings <= 0) {
    shakeOffsetX = 0;
    shakeOffsetY = 0;
  }
}

void MapCharacter::AnimationStep() {
  const bool fivePatterns = CurrentMapSettings.sheetPatterns == 5;
  const std::array<int32_t, 7>& intervals = fivePatterns ? kFivePatternIntervals : kPatternIntervals;
  // Move routes set any speed; the table has seven.
  const int32_t interval = intervals[static_cast<size_t>(std::clamp<int32_t>(animSpeed, 0, 6))];
  // The test is strictly greater than: with interval 10 the counter must reach 11. With interval
  // 0, any counted frame advances the pattern.
  if (!(interval < animCounter)) return;
  // A character idle for longer than one frame step, and without step animation, returns to its
  // base pattern.
  if (!stepAnim && idleFrames > CurrentMapSettings.frameStep) {
    pattern = basePattern;
    animPhase = 0;
  } else if (fivePatterns) {
    animPhase = static_cast<int16_t>(WrapCoordinate(animPhase + 1, 8));
    // The phase runs from 0 to 7. With centre 2, phases 0 to 7 give patterns 2, 3, 4, 3, 2, 1, 0,
    // 1.
    pattern = static_cast<int16_t>(animPhase <= 4 ? animCentre + 2 - std::abs(2 - animPhase)
                                                  : animCentre + std::abs(6 - animPhase) - 2);
  } else {
    animPhase = static_cast<int16_t>(WrapCoordinate(animPhase + 1, 4));
    // The phase runs from 0 to 3. With centre 1, this gives patterns 1, 2, 1, 0.
    pattern = static_cast<int16_t>(animPhase <= 1 ? animCentre + animPhase : animCentre - (animPhase - 2));
  }
  // The counter is cleared only when the interval has passed, so a frame that does not advance
  // keeps its count.
  animCounter = 0;
}

void MapCharacter::UpdateMovement() {
  // Exactly one of jump, walk or stand runs first; AnimationStep then reads the animCounter that
  // the chosen step advanced.
  if (IsJumping()) {
    JumpUpdate();
  } else if (IsMoving()) {
    WalkUpdate();
  } else {
    StandUpdate();
  }
  ShakeAndEffectUpdate();
  AnimationStep();
  if (waitFrames > 0) {
    // The wait goes down by the frame step; the route resumes on a later frame, once the wait is
    // no longer positive.
    waitFrames -= CurrentMapSettings.frameStep;
  } else if (!isHero && forcedRoute) {
    // The hero runs its forced route from its control.
    RunMoveRoute();
  }
}

void MapCharacter::JumpUpdate() {
  jumpCount -= CurrentMapSettings.frameStep;
  // A frame step larger than the count left lands the jump at once.
  if (jumpCount <= 0) {
    jumpCount = 0;
    quarterX = StandX();
    quarterY = StandY();
    return;
  }
  const int64_t n = jumpCount;
  // Each frame covers 1/(n + 1) of the remaining distance, so the character arrives linearly; for
  // example, quarter 0, target 64 and n 3 give 64 / 4 = 16.
  quarterX = ClampToI32((int64_t{quarterX} * n + QuarterOf(preciseX)) / (n + 1));
  quarterY = ClampToI32((int64_t{quarterY} * n + QuarterOf(preciseY)) / (n + 1));
}

void MapCharacter::WalkUpdate() {
  const MapSettings& s = CurrentMapSettings;
  // 2^speed quarter pixels a frame; fractions of a quarter pixel are none.
  const int64_t base = moveSpeed < 0 ? 0 : int64_t{1} << std::min<int32_t>(moveSpeed, 30);
  const int64_t factor = isHero || heroSpeed ? s.heroSpeedFactor : s.eventSpeedFactor;
  // For example, speed 4, frame step 1 and factor 4 give 16 * 1 * 4 / 4 = 16 quarter pixels a
  // frame.
  const int64_t v = base * s.frameStep * factor / 4;
  const int64_t tx = QuarterOf(preciseX);
  const int64_t ty = QuarterOf(preciseY);
  int64_t qx = quarterX;
  int64_t qy = quarterY;
  // Each axis moves by at most v toward its target and never past it.
  if (qy < ty) qy = std::min(qy + v, ty);
  if (qx > tx) qx = std::max(qx - v, tx);
  if (qx < tx) qx = std::min(qx + v, tx);
  if (qy > ty) qy = std::max(qy - v, ty);
  quarterX = ClampToI32(qx);
  quarterY = ClampToI32(qy);
  // slideToward is cleared when the row has been reached but the character is still to the right
  // of its target.
  if (qx > tx && qy == ty) slideToward = 0;
  // Idle time counts on this path only on a frame that ends on the target.
  if (qx == tx && qy == ty) idleFrames = AddSaturated(idleFrames, s.frameStep);
  if (walkAnim) {
    animCounter += s.frameStep;
  } else if (stepAnim) {
    // Step animation counts three quarters of the frame step, so its pattern changes more slowly
    // than while walking.
    animCounter += 0.75 * s.frameStep;
  }
}

void MapCharacter::StandUpdate() {
  const int32_t step = CurrentMapSettings.frameStep;
  if (stepAnim) {
    animCounter += 0.75 * step;
  } else if (pattern != basePattern) {
    animCounter += step;
  }
  // Standing always adds to the idle time, which Update compares with the move-frequency interval.
  idleFrames = AddSaturated(idleFrames, step);
}
