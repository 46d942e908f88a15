/*
 * Reads the fields of a file held whole in memory, each read checked against the bytes left and
 * the overrun flag, and Fail sets that flag for every failed check. Numbers are copied straight
 * from the buffer. Strings carry an int32 length field: NextString yields a view into the buffer,
 * and ReadString and ReadStringList copy from it. Counts pass through ReadCount and CountFits
 * before any list is sized to them, and the list readers build on SizeList, ReadNumberList and
 * ReadListPrefix.
 */
#include "engine/data/file/ByteCursor.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Fields are copied byte for byte into host integers, so their values are right only on a
// little-endian host; any other build stops here.
static_assert(std::endian::native == std::endian::little, "the file formats are read by copying little-endian fields");

ByteCursor::ByteCursor(std::vector<uint8_t> bytes) { Assign(std::move(bytes)); }

void ByteCursor::Assign(std::vector<uint8_t> bytes) {
  position_ = 0;
  overrun_ = false;
  // Size() and position_ are int32_t, so a longer buffer would overflow them; it is refused,
  // leaving the cursor empty and overrun.
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    buffer_.clear();
    overrun_ = true;
    return;
  }
  buffer_ = std::move(bytes);
}

bool ByteCursor::Fail() {
  overrun_ = true;
  return false;
}

bool ByteCursor::Seek(int64_t offset) {
  // An offset equal to Size() is allowed: the position sits at the end with Remaining() 0.
  if (overrun_ || offset < 0 || offset > Size()) return Fail();
  position_ = static_cast<int32_t>(offset);
  return true;
}

bool ByteCursor::ReadBytes(void* out, int64_t n) {
  // Once overrun, every read fails even when bytes remain; a read of 0 bytes succeeds without
  // touching out.
  if (overrun_ || n < 0 || n > Remaining()) return Fail();
  if (n > 0) std::memcpy(out, buffer_.data() + position_, static_cast<size_t>(n));
  position_ += static_cast<int32_t>(n);
  return true;
}

bool ByteCursor::ReadU8(uint8_t& value) { return ReadBytes(&value, 1); }
bool ByteCursor::ReadI8(int8_t& value) { return ReadBytes(&value, 1); }
bool ByteCursor::ReadU16(uint16_t& value) { return ReadBytes(&value, 2); }
bool ByteCursor::ReadI16(int16_t& value) { return ReadBytes(&value, 2); }
bool ByteCursor::ReadI32(int32_t& value) { return ReadBytes(&value, 4); }

bool ByteCursor::ReadI32Array(int32_t* out, int64_t count) {
  // Dividing Remaining() by 4, not multiplying count by 4, keeps a huge count from overflowing:
  // with 10 bytes left, count may be at most 2.
  if (count < 0 || count > Remaining() / 4) return Fail();
  return ReadBytes(out, count * 4);
}

bool ByteCursor::NextString(std::string_view& text, int32_t maxLength) {
  const int32_t start = position_;
  int32_t length = 0;
  if (!ReadI32(length)) return false;
  // Restoring start un-reads the length field. Length 6 over "abc\0\0\0" gives the text "abc" and
  // moves the position 4 + 6 bytes.
  if (length < 0 || length > maxLength || length > Remaining()) {
    position_ = start;
    return Fail();
  }
  const char* bytes = reinterpret_cast<const char*>(buffer_.data() + position_);
  // Without a NUL the text is all length bytes; a length of 0 gives empty text.
  const void* nul = std::memchr(bytes, 0, static_cast<size_t>(length));
  text = std::string_view(bytes, nul ? static_cast<const char*>(nul) - bytes : length);
  position_ += length;
  return true;
}

bool ByteCursor::ReadString(std::string& text, int32_t maxLength) {
  std::string_view view;
  if (!NextString(view, maxLength)) return false;
  text.assign(view);
  return true;
}

bool ByteCursor::ReadTerminatedString(std::string& text, int lengthBytes, int32_t maxLength) {
  const int32_t start = position_;
  int32_t length = 0;
  // Any lengthBytes other than 2 reads a 4-byte length.
  if (lengthBytes == 2) {
    int16_t shortLength = 0;
    if (!ReadI16(shortLength)) return false;
    length = shortLength;
  } else if (!ReadI32(length)) {
    return false;
  }
  const char* bytes = reinterpret_cast<const char*>(buffer_.data() + position_);
  // A length of 0 fails, since it has no room for the terminator; a negative 16-bit length stays
  // negative as int32_t and fails too.
  const void* nul = length > 0 && length <= maxLength && length <= Remaining()
                        ? std::memchr(bytes, 0, static_cast<size_t>(length))
                        : nullptr;
  if (!nul) {
    position_ = start;
    return Fail();
  }
  text.assign(bytes, static_cast<const char*>(nul));
  position_ += length;
  return true;
}

bool ByteCursor::CountFits(int64_t count, int64_t minEntryBytes) {
  // Every entry takes at least one byte, so no count passes the bytes left.
  if (overrun_ || count < 0 || count > Remaining() / std::max<int64_t>(minEntryBytes, 1)) return Fail();
  return true;
}

bool ByteCursor::ReadCount(int32_t& count, int64_t minEntryBytes, int32_t maxCount) {
  const int32_t start = position_;
  int32_t value = 0;
  if (!ReadI32(value)) return false;
  // A negative value is caught by CountFits.
  if (value > maxCount || !CountFits(value, minEntryBytes)) {
    position_ = start;
    return Fail();
  }
  count = value;
  return true;
}

template <typename T>
int32_t ByteCursor::ReadNumberList(std::vector<T>& list, int32_t maxCount, bool prefix) {
  // SizeList has already checked that count entries of sizeof(T) bytes fit, before it resized the
  // list.
  const int32_t count = SizeList(list, sizeof(T), maxCount, prefix);
  if (count < 0 || !ReadBytes(list.data(), int64_t{count} * static_cast<int64_t>(sizeof(T)))) return -1;
  return count;
}

bool ByteCursor::ReadByteList(std::vector<uint8_t>& list, int32_t maxCount) {
  return ReadNumberList(list, maxCount, false) >= 0;
}

bool ByteCursor::ReadI32List(std::vector<int32_t>& list, int32_t maxCount) {
  return ReadNumberList(list, maxCount, false) >= 0;
}

bool ByteCursor::ReadStringList(std::vector<std::string>& list, int32_t maxLength, int32_t maxCount) {
  int32_t count = 0;
  // Each string takes at least its 4-byte length field.
  if (!ReadCount(count, 4, maxCount)) return false;
  // Walking the length fields first costs little: a list whose count lies
  // fails before anything is allocated for it, and a whole one is built at
  // its size, not grown (a million names would move and fault their way
  // through every doubling).
  const int32_t first = position_;
  std::string_view text;
  for (int32_t i = 0; i < count; ++i) {
    if (!NextString(text, maxLength)) return false;
  }
  // The second walk reads the same bytes with the same limit, so each NextString there succeeds
  // and its result is not tested.
  position_ = first;
  // The list is cleared only after every entry has passed the first walk.
  list.clear();
  list.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    NextString(text, maxLength);
    list.emplace_back(text);
  }
  return true;
}

int32_t ByteCursor::ReadByteListPrefix(std::vector<uint8_t>& list, int32_t maxCount) {
  return ReadNumberList(list, maxCount, true);
}

int32_t ByteCursor::ReadU16ListPrefix(std::vector<uint16_t>& list, int32_t maxCount) {
  return ReadNumberList(list, maxCount, true);
}

int32_t ByteCursor::ReadI32ListPrefix(std::vector<int32_t>& list, int32_t maxCount) {
  return ReadNumberList(list, maxCount, true);
}

int32_t ByteCursor::ReadStringListPrefix(std::vector<std::string>& list, int32_t maxLength, int32_t maxCount) {
  // The 4 is a string's length field, the least an entry can take.
  return ReadListPrefix(list, 4, maxCount,
                        [maxLength](ByteCursor& in, std::string& text) { return in.ReadString(text, maxLength); });
}
