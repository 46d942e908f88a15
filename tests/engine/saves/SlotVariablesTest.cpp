// The save-slot cache and the variables of other slots.

#include <map>
#include <memory>
#include <string>

#include "engine/events/variables/RootEventRunner.h"
#include "engine/events/variables/VariableStore.h"
#include "engine/saves/SavePath.h"
#include "runtime/Movan.h"
#include "tests/engine/saves/SaveTestFixture.h"

// A slot that loaded once answers from the cache, so later changes to its file go unseen. A slot
// whose file was missing is marked in `missing` and is not read again, even once a file appears,
// until SaveGame writes that same slot.
TEST_F(SaveTest, ALoadedSlotIsReadOnceAndAMissingOneTriedOnceUntilASave) {
  ASSERT_TRUE(SaveSlots.SaveGame(1, true, kSaveSlotPrefix));
  SaveSlots = SaveSlotCache();  // as after the title: the next read reads the file
  EXPECT_TRUE(SaveSlots.LoadSaveSlot(1, false, false, kSaveSlotPrefix));
  PutFile("Save\\SaveData01.sav", std::string(64, '\0'));  // plain, opening byte 0
  // The record cached by the load above answers, so the zero-filled file is never parsed and no
  // error screen appears yet.
  EXPECT_TRUE(SaveSlots.LoadSaveSlot(1, false, false, kSaveSlotPrefix));  // no file read
  EXPECT_TRUE(errorScreens.empty());

  // Slot 4 has no file yet, so the failed load is remembered under its path.
  EXPECT_FALSE(SaveSlots.LoadSaveSlot(4, false, false, kSaveSlotPrefix));
  EXPECT_TRUE(SaveSlots.missing["Save\\SaveData04.sav"]);
  PutFile("Save\\SaveData04.sav", FileBytes("Save\\SaveData02.sav"));
  // Saving slot 2 leaves slot 4's mark in place, even though slot 4's file now holds a copy of a
  // good save.
  ASSERT_TRUE(SaveSlots.SaveGame(2, true, kSaveSlotPrefix));
  PutFile("Save\\SaveData04.sav", FileBytes("Save\\SaveData02.sav"));
  EXPECT_FALSE(SaveSlots.LoadSaveSlot(4, false, false, kSaveSlotPrefix));  // not tried again
  // Saving slot 4 itself clears its missing mark, so the next load reads the new file and
  // succeeds.
  ASSERT_TRUE(SaveSlots.SaveGame(4, true, kSaveSlotPrefix));
  EXPECT_TRUE(SaveSlots.LoadSaveSlot(4, false, false, kSaveSlotPrefix));

  SaveSlots = SaveSlotCache();
  EXPECT_TRUE(SaveSlots.records.empty());
  // With an empty cache the zero-filled slot 1 file is parsed for the first time, fails and raises
  // exactly one error screen.
  EXPECT_FALSE(SaveSlots.LoadSaveSlot(1, false, false, kSaveSlotPrefix));  // the damage shows now
  EXPECT_EQ(errorScreens.size(), 1u);
}

// The values are read from slot 3's file, not from the live Variables that are changed after the
// save.
TEST_F(SaveTest, ASlotsVariablesComeFromItsOwnSave) {
  Variables.SetVariable(2000005, 33);
  Variables.SetStringVariable(3000001, "三番");
  RootRunner.playSeconds = 300;
  ASSERT_TRUE(SaveSlots.SaveGame(3, true, kSaveSlotPrefix));
  Variables.SetVariable(2000005, -8);
  RootRunner.playSeconds = 5;
  // Emptying the cache makes the reads below come from slot 3's file.
  SaveSlots = SaveSlotCache();

  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(3, 2000005, kSaveSlotPrefix), 33);
  EXPECT_EQ(SaveSlots.ReadSlotStringVariable(3, 3000001, kSaveSlotPrefix), "三番");
  // System variables answer from the slot's own root runner.
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(3, 9000024, kSaveSlotPrefix), 1);
  // Slot 6 has no save, so the same system variable answers 0.
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(6, 9000024, kSaveSlotPrefix), 0);
  // This ID is refused and answers 0 even though slot 3 holds a save.
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(3, 1100003, kSaveSlotPrefix), 0);  // refused
  // A negative slot gives a fixed error text for strings and 0 for numbers.
  EXPECT_EQ(SaveSlots.ReadSlotStringVariable(-1, 3000001, kSaveSlotPrefix),
            "ERROR -1番目以下のデータを読みに行っています");
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(-1, 2000005, kSaveSlotPrefix), 0);

  // Slot 8's file is only the first 100 bytes of a good save, too short to read, so the reads fall
  // back to 0 and the empty string.
  PutFile("Save\\SaveData08.sav", FileBytes("Save\\SaveData03.sav").substr(0, 100));
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(8, 2000005, kSaveSlotPrefix), 0);
  EXPECT_EQ(SaveSlots.ReadSlotStringVariable(8, 3000001, kSaveSlotPrefix), "");
}

TEST_F(SaveTest, AWriteIntoASlotIsSavedAtOnceAndReadBackWithoutTheFile) {
  SaveSlots.WriteSlotIntVariable(2, 2000005, 7, kSaveSlotPrefix);  // no file yet: a fresh game with the value
  const std::string file = FileBytes("Save\\SaveData02.sav");
  ASSERT_FALSE(file.empty());
  // Junk in the file shows that the read just after comes from the cache the write filled.
  PutFile("Save\\SaveData02.sav", "not read");
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(2, 2000005, kSaveSlotPrefix), 7);
  PutFile("Save\\SaveData02.sav", file);
  // With the real bytes restored and the cache emptied, the answer of 7 can only come from the
  // file, which shows the write reached disk.
  SaveSlots = SaveSlotCache();
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(2, 2000005, kSaveSlotPrefix), 7);

  SaveSlots.WriteSlotStringVariable(2, 3000000, "書いた", kSaveSlotPrefix);
  SaveSlots = SaveSlotCache();
  EXPECT_EQ(SaveSlots.ReadSlotStringVariable(2, 3000000, kSaveSlotPrefix), "書いた");
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(2, 2000005, kSaveSlotPrefix), 7);

  // Refused IDs change neither the slot nor its file.
  const std::string before = FileBytes("Save\\SaveData02.sav");
  // Variable IDs 1600001 and 1100001 and slot -1 are refused, so the file stays byte for byte the
  // same.
  SaveSlots.WriteSlotIntVariable(2, 1600001, 9, kSaveSlotPrefix);
  SaveSlots.WriteSlotIntVariable(2, 1100001, 9, kSaveSlotPrefix);
  SaveSlots.WriteSlotStringVariable(2, 1600001, "x", kSaveSlotPrefix);
  SaveSlots.WriteSlotIntVariable(-1, 2000005, 9, kSaveSlotPrefix);
  EXPECT_EQ(FileBytes("Save\\SaveData02.sav"), before);
}

// Each copy or move of a record must point its variable store at its own rootRunner. Otherwise
// system variables would be read through the destroyed original.
TEST_F(SaveTest, ACopiedRecordAnswersFromItsOwnRunnerAfterTheOriginalIsGone) {
  std::map<std::string, SaveSlotRecord> copies;
  {
    auto original = std::make_unique<SaveSlotRecord>();
    original->rootRunner.playSeconds = 4321;
    original->rootRunner.slotHoldsGame = 1;
    copies["a"] = *original;              // assignment
    copies.emplace("b", *original);       // copy construction
    std::map<std::string, SaveSlotRecord> whole = copies;
    copies = whole;                       // a map copied whole
    // Moved, as a record read from a file goes into the cache.
    auto moved = std::make_unique<SaveSlotRecord>(*original);
    copies["c"] = std::move(*moved);
    moved = std::make_unique<SaveSlotRecord>(*original);
    copies.emplace("d", std::move(*moved));
  }
  for (auto& [name, record] : copies) {
    // The pointer must be the copy's own member, not the original's.
    EXPECT_EQ(record.variables.rootRunner, &record.rootRunner) << name;
    EXPECT_EQ(record.variables.GetVariable(9000024), 1) << name;
    // Both answers come from the rootRunner values set on the original before it was copied.
    EXPECT_EQ(record.variables.GetVariable(9000029), 4321) << name;
  }
}

// When a slot write fails, reads keep answering with what the file holds, not with the new value.
TEST_F(SaveTest, AWriteTheFileDidNotTakeIsNotReadBack) {
  SaveSlots.WriteSlotIntVariable(2, 2000005, 7, kSaveSlotPrefix);
  SaveSlots.WriteSlotStringVariable(2, 3000000, "前", kSaveSlotPrefix);
  const std::string kept = FileBytes("Save\\SaveData02.sav");
  // With a write limit of 0, the two writes below do not reach the file.
  SetFileWriteLimit(0);
  SaveSlots.WriteSlotIntVariable(2, 2000005, 8, kSaveSlotPrefix);
  SaveSlots.WriteSlotStringVariable(2, 3000000, "後", kSaveSlotPrefix);
  SetFileWriteLimit(-1);
  EXPECT_EQ(FileBytes("Save\\SaveData02.sav"), kept);
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(2, 2000005, kSaveSlotPrefix), 7) << "what the file holds";
  EXPECT_EQ(SaveSlots.ReadSlotStringVariable(2, 3000000, kSaveSlotPrefix), "前");
  // Each failed write raises one error screen.
  EXPECT_EQ(errorScreens.size(), 2u);

  // A slot without a file stays without one.
  SetFileWriteLimit(0);
  // Slot 5 had no file. The failed write leaves it without one, so the read answers 0.
  SaveSlots.WriteSlotIntVariable(5, 2000005, 9, kSaveSlotPrefix);
  SetFileWriteLimit(-1);
  EXPECT_EQ(SaveSlots.ReadSlotIntVariable(5, 2000005, kSaveSlotPrefix), 0);
}
