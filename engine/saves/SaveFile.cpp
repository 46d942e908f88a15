/*
 * Turns a SaveSlotRecord into save-file bytes and back. Encoding first writes a zero header, then
 * the framed title block and body. Everything after the header is scrambled with three random
 * seeds while a check byte is computed. Finally the header is filled with random bytes, and the
 * seeds and check byte are stored at fixed positions. Decoding unscrambles through the frame, then
 * tests the framing, title, body, trailing length, closing byte and checksum in that order, and
 * returns the first failure. Encoding reseeds the C runtime's random generator from the hooks'
 * clock.
 */
#include "engine/saves/SaveFile.h"

#include "engine/data/GameInfo.h"
#include "engine/data/file/CRuntimeRandom.h"
#include "engine/data/file/DataFileFrame.h"
#include "engine/data/file/DataFileScramble.h"
#include "engine/saves/SaveFileHooks.h"

namespace {

constexpr int32_t kHeaderSize = 20;
constexpr uint8_t kFramingByte = 0x19;
// Bytes a reader lets pass after the closing byte, the closing byte
// included.
constexpr int64_t kTrailingAllowance = 200;

// An empty settings list yields a static empty title.
const std::string& GameTitle() {
  static const std::string kNone;
  const std::vector<std::string>& strings = GameInformation.settingStrings;
  return strings.empty() ? kNone : strings[GameInfo::kGameTitle];
}

// The length counts the terminating NUL: "Quest" is stored as 6, then six bytes, then the save
// version. Titles of INT16_MAX characters or more fail the buffer.
bool WriteTitleBlock(SaveBuffer& out) {
  const std::string& title = GameTitle();
  if (title.size() >= static_cast<size_t>(INT16_MAX)) return out.Fail();
  out.WriteI16(static_cast<int16_t>(title.size() + 1));
  out.WriteBytes(title.c_str(), static_cast<int64_t>(title.size()) + 1);
  return out.WriteI16(SaveSlotRecord::kSaveVersion);
}

// Bits 4-11 of the random value.
uint8_t DrawSeed() { return static_cast<uint8_t>((CRuntimeRand() & 0xFF0) >> 4); }

}  // namespace

bool EncodeSaveFile(SaveSlotRecord& record, const std::string& path, std::vector<uint8_t>& file) {
  SaveBuffer out;
  // A placeholder, overwritten once the scrambling is done.
  const uint8_t header[kHeaderSize] = {};
  out.WriteBytes(header, kHeaderSize);
  out.WriteU8(kFramingByte);
  WriteTitleBlock(out);
  record.Write(out);
  out.WriteU8(kFramingByte);
  if (out.Overrun()) return false;

  CRuntimeSrand(static_cast<uint32_t>(CurrentSaveFileHooks().now()));
  uint8_t seeds[3];
  for (uint8_t& seed : seeds) seed = DrawSeed();
  // A draw of three zero seeds is replaced by a second draw, once only.
  if (seeds[0] == 0 && seeds[1] == 0 && seeds[2] == 0) {
    for (uint8_t& seed : seeds) seed = DrawSeed();
  }
  uint8_t check = 0;
  uint8_t* bytes = out.Data();
  DataFileScramble(path, bytes + kHeaderSize, static_cast<size_t>(out.Size() - kHeaderSize), 3, seeds,
                   kScrambleMakeChecksum, check);
  // The filler uses bits 8-15. The seeds and check byte are stored after it, so the filler cannot
  // overwrite them.
  for (int i = 0; i < kHeaderSize; ++i) bytes[i] = static_cast<uint8_t>((CRuntimeRand() & 0xFF00) >> 8);
  bytes[kDataFileSeeds.offsets[0]] = seeds[0];
  bytes[kDataFileSeeds.offsets[1]] = seeds[1];
  bytes[kDataFileSeeds.offsets[2]] = seeds[2];
  bytes[2] = check;
  bytes[6] = 0;
  bytes[8] = 0;
  file.assign(bytes, bytes + out.Size());
  return true;
}

SaveFileCheck DecodeSaveFile(std::vector<uint8_t> file, SaveSlotRecord& record, std::string& title) {
  SaveBuffer in(std::move(file));
  DataFileFrame frame;
  if (!OpenDataFileFrame(in, kHeaderSize, kDataFileSeeds, frame)) return SaveFileCheck::kShort;

  uint8_t framing = 0;
  if (!in.ReadU8(framing)) return SaveFileCheck::kShort;
  if (framing != kFramingByte) return SaveFileCheck::kDamaged;

  int16_t titleLength = 0;
  int16_t version = 0;
  // The length must be at least 1 and fit in the remaining bytes before any allocation.
  if (!in.ReadI16(titleLength) || titleLength < 1 || !in.CountFits(titleLength, 1)) return SaveFileCheck::kShort;
  std::string stored(static_cast<size_t>(titleLength), '\0');
  in.ReadBytes(stored.data(), titleLength);
  if (!in.ReadI16(version)) return SaveFileCheck::kShort;
  // The title is cut at the first NUL. The caller receives it even when it belongs to another
  // game.
  title = stored.substr(0, stored.find('\0'));
  if (title != GameTitle()) return SaveFileCheck::kForeignTitle;

  if (!record.Read(in, version) || in.Overrun()) return SaveFileCheck::kDamaged;
  // Tested before the closing byte is read, so 200 remaining bytes pass: the closing byte plus 199
  // ignored bytes.
  if (in.Remaining() > kTrailingAllowance) return SaveFileCheck::kDamaged;
  if (!in.ReadU8(framing)) return SaveFileCheck::kShort;
  if (framing != kFramingByte) return SaveFileCheck::kDamaged;
  // The checksum covers the bytes from the header's end through the closing byte. Plain frames
  // skip it.
  if (!frame.Plain() &&
      DataFileChecksum(in.Data() + kHeaderSize, static_cast<size_t>(in.Position() - kHeaderSize)) != frame.checkByte) {
    return SaveFileCheck::kWrongChecksum;
  }
  record.rootRunner.slotHoldsGame = 1;
  return SaveFileCheck::kGood;
}
