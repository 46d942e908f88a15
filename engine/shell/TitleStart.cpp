/*
 * Brings the game to the state a new game starts from at the title. Common events are reloaded,
 * and sound and the random state are reset. The databases are reloaded except on the first start,
 * and the running game's globals are rebuilt from scratch: variables, root runner, hero, map,
 * pictures, input and save slots. Last, the system database's start position is queued as a map
 * transfer and the root interpreter is reset.
 */
#include "engine/shell/TitleStart.h"

#include "engine/data/CommonEventList.h"
#include "engine/data/GameInfo.h"
#include "engine/data/ReplayLog.h"
#include "engine/data/database/Databases.h"
#include "engine/events/PrepareCommonEvents.h"
#include "engine/events/RootInterpreter.h"
#include "engine/events/SystemState.h"
#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/map/Hero.h"
#include "engine/map/MapScene.h"
#include "engine/presentation/pictures/PictureList.h"
#include "engine/presentation/text/TextResources.h"
#include "engine/saves/SaveSlotCache.h"
#include "engine/services/EngineRandom.h"
#include "engine/services/InputState.h"
#include "engine/services/StartupSettings.h"
#include "engine/shell/FrameSkip.h"
#include "engine/shell/SoundSteps.h"
#include "runtime/Movan.h"

namespace {

// System database type 7 holds the start positions: data 0 is where a new
// game begins (map, x, y).
constexpr int32_t kStartPositionType = 7;

}  // namespace

void StartTitle(bool first) {
  if (TestPlayFlag) LogPrintf("タイトル処理開始\n");
  // Read before RootRunner is rebuilt at 238, so the cursor follows the runner's setting from
  // before this call.
  ShowMouseCursor(RootRunner.mouseCursorShown);

  CommonEvents = CommonEventList();
  CommonEvents.LoadCommonEvents("BasicData\\CommonEvent.dat");
  CommonEvents.RebuildNameMap();

  ResetSoundManager();
  SystemStateHub.stateLoaded = 0;

  // A replay plays from the random state its log began with.
  uint32_t seed = 0;
  // Outside a replay the log is cleared. During a replay, a log with no first seed leaves the
  // random state as it is.
  if (!ReplayPlaying) {
    GameReplay = ReplayLog();
  } else if (GameReplay.FirstSeed(seed)) {
    EngineRandom(kRandomSet, seed);
  }

  // On the first start the databases are not reloaded here.
  if (!first) LoadDatabases();
  SetUpFonts(GameInformation);
  // The return to the title asked for a scene reload: the fresh hub keeps
  // that request.
  const uint8_t sceneReload = SystemStateHub.sceneReload;
  ResetSystemStateHub();
  SystemStateHub.sceneReload = sceneReload;
  if (TestPlayFlag) SystemStateHub.debugLineFlag = 1;
  StoreSoundEntryCounts();

  VariableDatabase = Database();
  VariableDatabase.Load(kVariableDatabaseName);
  Variables = VariableStore();
  RootRunner = RootEventRunner();
  PlayerHero = Hero();
  // The hero's graphic comes from the game's settings only when that setting string exists;
  // otherwise the fresh hero keeps its default.
  if (static_cast<size_t>(GameInfo::kHeroGraphic) < GameInformation.settingStrings.size()) {
    PlayerHero.graphicFile = GameInformation.settingStrings[GameInfo::kHeroGraphic];
  }
  CurrentMap = MapScene();
  CurrentMap.Reset();
  GamePictures = PictureList();
  Input.Reset();
  // Links the store built at 237 back to the global runner built at 238.
  Variables.rootRunner = &RootRunner;
  SetDrawTarget(-2);
  SetFrameSkip(Settings.frameSkip);
  SaveSlots = SaveSlotCache();
  DropPendingLoad();

  // mapId -1 means no map is loaded yet. The pending transfer names row 0 of type 7, columns 0 to
  // 2, as the map and position to go to.
  SystemStateHub.gameState = 1;
  CurrentMap.mapId = -1;
  SystemStateHub.mapChangePending = 0;
  SystemStateHub.transferMapId = SystemDatabase.GetInt(kStartPositionType, 0, 0);
  SystemStateHub.transferX = SystemDatabase.GetInt(kStartPositionType, 0, 1);
  SystemStateHub.transferY = SystemDatabase.GetInt(kStartPositionType, 0, 2);

  // The databases' name maps are built only in test play.
  if (TestPlayFlag) BuildDatabaseNameMaps();
  PrepareCommonEvents();
  ResetRootInterpreter();
}
