/*
 * Copies, moves, writes and reads a saved game. Its VariableStore keeps a pointer to a runner, so
 * every copy and move points the pointer back at the record's own rootRunner instead of the
 * source's. Write stores the parts in a fixed order and Read takes them back in the same order,
 * passing on the file's save version. slotHoldsGame starts at 0 and becomes 1 only after a Write
 * without overrun.
 */
#include "engine/saves/SaveSlotRecord.h"

#include <utility>

SaveSlotRecord::SaveSlotRecord() { rootRunner.slotHoldsGame = 0; }

SaveSlotRecord::SaveSlotRecord(const SaveSlotRecord& other)
    : mapScene(other.mapScene),
      rootRunner(other.rootRunner),
      variables(other.variables),
      hero(other.hero),
      pictures(other.pictures),
      variableDatabase(other.variableDatabase),
      replayLog(other.replayLog),
      randomState(other.randomState),
      replayInFile(other.replayInFile) {
  variables.rootRunner = &rootRunner;
}

SaveSlotRecord& SaveSlotRecord::operator=(const SaveSlotRecord& other) {
  // Builds a copy, whose constructor fixes the pointer, and move-assigns it.
  if (this != &other) *this = SaveSlotRecord(other);
  return *this;
}

SaveSlotRecord::SaveSlotRecord(SaveSlotRecord&& other) noexcept
    : mapScene(std::move(other.mapScene)),
      rootRunner(std::move(other.rootRunner)),
      variables(std::move(other.variables)),
      hero(std::move(other.hero)),
      pictures(std::move(other.pictures)),
      variableDatabase(std::move(other.variableDatabase)),
      replayLog(std::move(other.replayLog)),
      randomState(other.randomState),
      replayInFile(other.replayInFile) {
  variables.rootRunner = &rootRunner;
}

SaveSlotRecord& SaveSlotRecord::operator=(SaveSlotRecord&& other) noexcept {
  if (this == &other) return *this;
  mapScene = std::move(other.mapScene);
  rootRunner = std::move(other.rootRunner);
  variables = std::move(other.variables);
  // Set right after the move, which would otherwise leave the pointer on the source's runner.
  variables.rootRunner = &rootRunner;
  hero = std::move(other.hero);
  pictures = std::move(other.pictures);
  variableDatabase = std::move(other.variableDatabase);
  replayLog = std::move(other.replayLog);
  randomState = other.randomState;
  replayInFile = other.replayInFile;
  return *this;
}

// The order must match Read exactly.
bool SaveSlotRecord::Write(SaveBuffer& out) {
  mapScene.SaveState(out);
  rootRunner.WriteState(out);
  variables.SaveVariables(out);
  hero.Save(out);
  pictures.Write(out);
  WriteVariableDatabase(out, variableDatabase);
  // A file written here therefore reads back with replayInFile false.
  out.WriteU8(0);  // no replay log follows
  if (out.Overrun()) return false;
  rootRunner.slotHoldsGame = 1;
  return true;
}

bool SaveSlotRecord::Read(SaveBuffer& in, int32_t version) {
  if (!mapScene.LoadState(in, version)) return false;
  if (!rootRunner.ReadState(in, version)) return false;
  // The store's record begins with the random state; the record keeps it
  // for the live game, the snapshot's store does not take it.
  const int32_t start = in.Position();
  // Peeks the store's first int32 and seeks back, so LoadVariables still reads it from the start.
  int32_t state = 0;
  if (!in.ReadI32(state) || !in.Seek(start)) return false;
  randomState = static_cast<uint32_t>(state);
  if (!variables.LoadVariables(in, version, false)) return in.Fail();
  if (!hero.Load(in)) return false;
  if (!pictures.Read(in, version)) return false;
  if (!variableDatabase.ReadSavedVariableDatabase(in)) return false;
  // The flag byte is peeked and left in place; replayLog.Read consumes it.
  const int32_t flagAt = in.Position();
  uint8_t flag = 0;
  if (!in.ReadU8(flag) || !in.Seek(flagAt)) return false;
  replayInFile = flag == 1;
  return replayLog.Read(in);
}
