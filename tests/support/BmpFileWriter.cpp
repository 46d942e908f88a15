/*
 * Builds BMP files as byte strings for the image reader tests. BmpFile lays out headers, masks,
 * palette and data from a BmpFileFields value. PackBmpRows makes stored rows for that data.
 * BmpRunLength appends run-length ops one call at a time into a string read back through Bytes.
 */
#include "tests/support/BmpFileWriter.h"

#include "tests/support/ByteWriter.h"

std::string BmpFile(const BmpFileFields& fields) {
  // 54 is the 14-byte file header plus the 40-byte information header. Two palette colours without
  // masks give 62, and masks add 12 more.
  const uint32_t offset = static_cast<uint32_t>(54 + (fields.writeMasks ? 12 : 0) + 4 * fields.palette.size());
  ByteWriter w;
  w.Raw("BM").U32(static_cast<uint32_t>(offset + fields.data.size())).U32(0).U32(offset);
  w.U32(40).I32(fields.width).I32(fields.height).U16(1).U16(static_cast<uint16_t>(fields.bitCount)).U32(fields.compression);
  w.U32(static_cast<uint32_t>(fields.data.size())).U32(2835).U32(2835).U32(static_cast<uint32_t>(fields.palette.size())).U32(0);
  if (fields.writeMasks) w.U32(fields.masks[0]).U32(fields.masks[1]).U32(fields.masks[2]);
  for (const uint32_t c : fields.palette) w.U8(c & 0xFF).U8(c >> 8 & 0xFF).U8(c >> 16 & 0xFF).U8(0);
  w.Raw(fields.data);
  return w.Bytes();
}

std::string OversizedBitFieldsBmp() {
  BmpFileFields s;
  s.width = 14592, s.height = 2349, s.bitCount = 16, s.compression = 3;
  s.writeMasks = true;
  s.masks[0] = 0xF800, s.masks[1] = 0x07E0, s.masks[2] = 0x001F;
  // With masks the offset is 54 + 12 = 66, so the whole file is 66 + 69 = 135 bytes.
  s.data.assign(69, '\x5A');
  return BmpFile(s);
}

std::string PackBmpRows(int bitCount, const std::vector<std::vector<uint32_t>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    std::string bytes;
    if (bitCount < 8) {
      const int perByte = 8 / bitCount;
      bytes.assign((row.size() + perByte - 1) / perByte, '\0');
      for (size_t x = 0; x < row.size(); ++x) {
        // Pixels fill each byte from its high bits down. At 4 bits, the row {1, 2, 3} packs to
        // 0x12, 0x30 and is then padded to four bytes.
        const int shift = 8 - bitCount * (static_cast<int>(x % perByte) + 1);
        bytes[x / perByte] = static_cast<char>(static_cast<uint8_t>(bytes[x / perByte]) | (row[x] << shift));
      }
    } else {
      for (const uint32_t v : row) {
        for (int i = 0; i < bitCount / 8; ++i) bytes += static_cast<char>(v >> (8 * i) & 0xFF);
      }
    }
    while (bytes.size() % 4 != 0) bytes += '\0';
    out += bytes;
  }
  return out;
}

BmpRunLength& BmpRunLength::Run(uint8_t count, uint8_t value) {
  bytes_ += static_cast<char>(count);
  bytes_ += static_cast<char>(value);
  return *this;
}

BmpRunLength& BmpRunLength::Literal(const std::vector<uint8_t>& values) {
  bytes_ += '\0';
  bytes_ += static_cast<char>(values.size());
  std::string data;
  if (fourBit_) {
    for (size_t i = 0; i < values.size(); i += 2) {
      // Four-bit indices pair up high nibble first, and an odd count leaves the last low nibble 0,
      // so {1, 2, 3} becomes 0x12, 0x30.
      const uint8_t low = i + 1 < values.size() ? values[i + 1] : 0;
      data += static_cast<char>(values[i] << 4 | low);
    }
  } else {
    data.assign(values.begin(), values.end());
  }
  // The literal's bytes are padded to an even count, while the count byte written above stays the
  // number of indices.
  if (data.size() % 2 != 0) data += '\0';
  bytes_ += data;
  return *this;
}

BmpRunLength& BmpRunLength::EndOfLine() { return Run(0, 0); }
BmpRunLength& BmpRunLength::EndOfBitmap() { return Run(0, 1); }
BmpRunLength& BmpRunLength::Delta(uint8_t right, uint8_t rows) {
  Run(0, 2);
  bytes_ += static_cast<char>(right);
  bytes_ += static_cast<char>(rows);
  return *this;
}
