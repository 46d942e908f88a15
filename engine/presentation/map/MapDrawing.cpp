/*
 * Builds, scrolls, draws and tears down the map's drawing members. DrawMap walks the draw order,
 * which hands out the hero, followers, map events and level-1 tile rows until its end entry, and
 * sends each one to its sprite or to the tile layers' row pass. ResetSprites must have run on the
 * current map so the event sprites line up with the map's event list.
 */
#include "engine/presentation/map/MapDrawing.h"

#include <utility>

#include "engine/events/variables/RootEventRunner.h"
#include "engine/map/MapCharacter.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/PresentationHooks.h"
#include "engine/presentation/map/ToneBrightness.h"
#include "runtime/Movan.h"

namespace {

// The member's value is moved into one that dies at once: what it held is
// destroyed here, and the member is left holding nothing for its own
// destructor.
template <typename T>
void DestroyNow(T& member) {
  [[maybe_unused]] const T gone = std::move(member);
}

}  // namespace

void MapDrawing::ResetSprites() {
  heroSprite = CharacterSprite(MapCharacter::kHeroId);
  followerSprites.clear();
  // Follower ids count down from the first follower's id.
  for (int32_t i = 0; i < kFollowers; ++i) followerSprites.emplace_back(MapCharacter::kFirstFollowerId - i);
  tileLayers = TileLayerState();
  panorama = Panorama();
  fog = Fog();
  // The root runner's panorama and fog values start again at 0 along with the fresh layers.
  RootRunner.panoramaValue = 0;
  RootRunner.fogValue = 0;
  eventSprites.clear();
  const std::vector<MapEventState>& events = CurrentMap.events;
  eventSprites.reserve(events.size());
  // Each event sprite keeps its list position, which is the fast path of its later lookup.
  for (size_t i = 0; i < events.size(); ++i) eventSprites.emplace_back(events[i].id, static_cast<int32_t>(i));
}

void MapDrawing::TakeMapScroll() {
  // Quarter pixels become pixels, truncated toward zero: a scroll of -6 becomes -1.
  tileLayers.scrollX = CurrentMap.scrollX / 4;
  tileLayers.scrollY = CurrentMap.scrollY / 4;
}

void MapDrawing::ScrollPanoramaAndFog() {
  panorama.Scroll();
  fog.Scroll();
}

void MapDrawing::DrawMap() {
  const PresentationHooks& hooks = CurrentPresentationHooks();
  ApplyToneBeforeMap();
  panorama.Draw();
  hooks.drawPictures(-2);
  tileLayers.Draw(0, -1);
  SetDrawFilter(0);
  hooks.drawPictures(-1);
  SetDrawFilter(0);
  drawOrder.Build();
  for (DrawEntry entry = drawOrder.Next(tileLayers.scrollY); entry.kind != DrawEntry::kEnd;
       entry = drawOrder.Next(tileLayers.scrollY)) {
    const auto index = static_cast<size_t>(entry.value);
    switch (entry.kind) {
      case DrawEntry::kMapEvent:
        // Entries past the end of the sprite lists are skipped.
        if (index < eventSprites.size()) eventSprites[index].Draw();
        break;
      case DrawEntry::kHero: heroSprite.Draw(); break;
      case DrawEntry::kFollower:
        if (index < followerSprites.size()) followerSprites[index].Draw();
        break;
      // Here the value is a map row, passed to the tile layers' single-row pass.
      case DrawEntry::kTileRow: tileLayers.Draw(1, entry.value); break;
      case DrawEntry::kEnd: break;
    }
  }
  tileLayers.Draw(2, -1);
  fog.Draw();
}

void MapDrawing::DestroyDrawMembers() {
  DestroyNow(drawOrder);
  DestroyNow(eventSprites);
  DestroyNow(tileLayers);
  DestroyNow(followerSprites);
  DestroyNow(heroSprite);
}
