/*
 * Tests the archive layer's decoder, key, xor and path normalisation. Code builds a stream with
 * its head, Decode runs the decoder into a buffer of a chosen capacity, and Check runs validation
 * without a buffer, so each hand-made stream goes through both. A compressor from the test support
 * packs repetitive and random data that must decode back unchanged. The key and xor are compared
 * against a byte-by-byte model, and paths are normalised against a scratch current folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/platform/archive/ArchiveDecompress.h"
#include "runtime/platform/archive/ArchiveKey.h"
#include "runtime/platform/archive/ArchivePath.h"
#include "tests/support/ArchiveWriter.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/TestDirectory.h"

namespace {

// A code stream with its head: escape byte E, the given code bytes.
std::string Code(uint32_t outSize, uint8_t escape, const std::string& body) {
  // The head is nine bytes: the output size, the packed size counting the head itself, then the
  // escape byte. Both sizes are copied in the machine's byte order, so a body of "abc" gives a
  // packed size of 12.
  std::string code(9, '\0');
  const uint32_t packed = static_cast<uint32_t>(9 + body.size());
  std::memcpy(code.data(), &outSize, 4);
  std::memcpy(code.data() + 4, &packed, 4);
  code[8] = static_cast<char>(escape);
  return code + body;
}

int64_t Decode(const std::string& code, std::string* out, size_t capacity = 64) {
  // The buffer is filled with '?' first and shrunk only on success, so after -1 it keeps its full
  // capacity.
  out->assign(capacity, '?');
  const int64_t n = DecompressArchiveData(reinterpret_cast<const uint8_t*>(code.data()), code.size(),
                                          reinterpret_cast<uint8_t*>(out->data()), out->size());
  if (n >= 0) out->resize(static_cast<size_t>(n));
  return n;
}

int64_t Check(const std::string& code) {
  // Returns the decoded length, or -1, as Decode does, but needs no output buffer.
  return CheckArchiveCode(reinterpret_cast<const uint8_t*>(code.data()), code.size());
}

TEST(ArchiveCodeTest, DecodesLiteralsEscapesAndMatches) {
  struct Case {
    const char* what;
    std::string code;
    std::string expected;
  } cases[] = {
      // Distance 1, length 10: the last byte ten times. Code (6 << 3) | 0 = 0x30.
      {"run", Code(11, 0xFF, std::string("a\xFF\x30\x00", 4)), std::string(11, 'a')},
      {"escaped escape", Code(3, 0x41, "x\x41\x41y"), "xAy"},
      // A code byte from E up is stored one higher: 0x20 (length 8) as 0x21 with E = 0x20.
      {"code above escape", Code(10, 0x20, std::string("ab\x20\x21\x01", 5)), "ababababab"},
      // Bit 2: the next byte adds 32 per unit to the length (4 + 0 + 32 = 36).
      {"long match", Code(37, 0xFF, std::string("z\xFF\x04\x01\x00", 5)), std::string(37, 'z')},
      // Two-byte and three-byte distances.
      {"uint16 distance", Code(8, 0xFF, std::string("abcd\xFF\x01\x03\x00", 8)), "abcdabcd"},
      {"three-byte distance", Code(8, 0xFF, std::string("abcd\xFF\x02\x03\x00\x00", 9)), "abcdabcd"},
      {"overlap", Code(7, 0xFF, std::string("xy\xFF\x08\x01", 5)), "xyxyxyx"},
  };
  // Each valid stream must decode to the expected bytes and pass the check with the same length.
  // In the overlap case the match copies 5 bytes from 2 back, reading bytes it has just written,
  // which turns xy into xyxyxyx.
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(Decode(c.code, &out), static_cast<int64_t>(c.expected.size())) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(Check(c.code), static_cast<int64_t>(c.expected.size())) << c.what;
  }
}

TEST(ArchiveCodeTest, RefusesDamagedCode) {
  struct Case {
    const char* what;
    std::string code;
    size_t capacity;
  } cases[] = {
      {"distance before the start", Code(11, 0xFF, std::string("a\xFF\x30\x01", 4)), 64},
      {"match past the stated size", Code(5, 0xFF, std::string("a\xFF\x30\x00", 4)), 64},
      {"literal past the stated size", Code(2, 0xFF, "abc"), 64},
      {"stated size past the buffer", Code(11, 0xFF, std::string("a\xFF\x30\x00", 4)), 10},
      {"cut after the escape", Code(2, 0xFF, "a\xFF"), 64},
      {"cut in the distance", Code(8, 0xFF, std::string("abcd\xFF\x01\x03", 7)), 64},
      {"distance size 3", Code(8, 0xFF, std::string("abcd\xFF\x03\x03\x00\x00\x00", 10)), 64},
      {"short output", Code(9, 0xFF, "abc"), 64},
      {"no head", std::string("\x01\x00\x00", 3), 64},
  };
  for (const Case& c : cases) {
    std::string out;
    // Every damaged stream must fail to decode, including one that states 11 bytes for a 10-byte
    // buffer.
    EXPECT_EQ(Decode(c.code, &out, c.capacity), -1) << c.what;
    // The check alone knows no buffer, so only a buffer too small passes it.
    if (c.capacity == 64) {
      EXPECT_EQ(Check(c.code), -1) << c.what;
    }
  }
  // A packed size beyond the bytes there are.
  std::string code = Code(3, 0xFF, "abc");
  // The packed size becomes 20 while the stream holds only 12 bytes, 9 of head and 3 of body.
  code[4] = 20;
  std::string out;
  EXPECT_EQ(Decode(code, &out), -1);
}

TEST(ArchiveCodeTest, WriterCodeRoundTrips) {
  // A fixed seed keeps the inputs the same on every run.
  std::mt19937 random(3);
  std::vector<std::string> inputs = {"", "a", std::string(100000, 'q')};
  std::string text;
  while (text.size() < 300000) text += "event " + std::to_string(random() % 500) + " \xFF\x81\x40;";
  inputs.push_back(text);
  std::string noise(70000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  inputs.push_back(noise + noise);  // a match 70000 back: a three-byte distance
  for (const std::string& input : inputs) {
    // Besides the empty and one-byte inputs, the long run, the repetitive text and the repeated
    // noise must each shrink below three quarters. For the 140000-byte noise pair that means under
    // 105000 bytes, which needs the 70000-byte match.
    const std::string code = CompressArchiveData(input);
    std::string out(input.size(), '\0');
    ASSERT_EQ(DecompressArchiveData(reinterpret_cast<const uint8_t*>(code.data()), code.size(),
                                    reinterpret_cast<uint8_t*>(out.data()), out.size()),
              static_cast<int64_t>(input.size()));
    EXPECT_TRUE(out == input);
    if (input.size() > 1000) {
      EXPECT_LT(code.size(), input.size() * 3 / 4);
    }
  }
}

TEST(ArchiveCodeTest, KeyRepeatsTheStringAndXorFollowsTheFileOffset) {
  uint8_t a[kArchiveKeySize], b[kArchiveKeySize], c[kArchiveKeySize], d[kArchiveKeySize];
  // A key repeats its string, so "abc", its fourfold repetition and the 15-character string all
  // give the same key. A null string and an empty one give the same key as each other, which
  // differs from the "abc" key.
  BuildArchiveKey("abc", a);
  BuildArchiveKey("abcabcabcabc", b);
  BuildArchiveKey("abcabcabcabcXYZ", c);
  EXPECT_EQ(std::memcmp(a, b, kArchiveKeySize), 0);
  EXPECT_EQ(std::memcmp(a, c, kArchiveKeySize), 0);
  BuildArchiveKey(nullptr, c);
  BuildArchiveKey("", d);
  EXPECT_EQ(std::memcmp(c, d, kArchiveKeySize), 0);
  EXPECT_NE(std::memcmp(a, c, kArchiveKeySize), 0);

  std::vector<uint8_t> data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  // Byte i at file offset o is XORed with key byte (o + i) mod 12. Offsets and lengths on both
  // sides of multiples of 12, zero length included, check that the key position follows the file
  // offset, not the start of the buffer.
  for (const uint64_t offset : {0ull, 5ull, 11ull, 12ull, 1000003ull}) {
    for (const size_t length : {size_t{0}, size_t{1}, size_t{47}, size_t{48}, size_t{300}}) {
      std::vector<uint8_t> fast(data.begin(), data.begin() + static_cast<long>(length));
      XorArchiveData(length, fast.data(), offset, a);
      for (size_t i = 0; i < length; ++i) {
        ASSERT_EQ(fast[i], data[i] ^ a[(offset + i) % 12]) << offset << " " << length << " " << i;
      }
    }
  }
}

TEST(ArchiveCodeTest, NormalisesPaths) {
  TestDirectory dir;
  ScopedCurrentDirectory cwd(dir.Path());
  std::string here = dir.Path();
  // The current folder in the archive's form, with backslashes.
  for (char& c : here) {
    if (c == '/') c = '\\';
  }
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"Data\\BasicData\\Game.dat", here + "\\Data\\BasicData\\Game.dat"},
      {"Data/./x//y\\", here + "\\Data\\x\\y"},
      {"Data\\..\\..\\z", here.substr(0, here.rfind('\\')) + "\\z"},
      {"\\a\\b", "\\a\\b"},
      {"//a/../../b", "\\b"},
      {"C:\\Games\\X", "\\Games\\X"},
      {"\\", "\\"},
      {"\x95\x5C\\\x83\x5C", here + "\\\x95\x5C\\\x83\x5C"},  // 0x5C trail bytes stay
      {"\\\x95\x5C\\..", "\\"},
  };
  // Relative paths get the current folder in front; "." and empty parts vanish, a trailing
  // separator is dropped, ".." may climb above the current folder but stops at the root, and a
  // drive prefix is dropped. A 0x5C byte inside a double-byte character is not a separator, so
  // ".." removes that whole name.
  for (const Case& c : cases) {
    char out[1024];
    ASSERT_TRUE(NormalizeArchivePath(c.in, out, sizeof out)) << c.in;
    EXPECT_EQ(std::string(out), c.out) << c.in;
  }
  char small[8];
  // Nine characters and the terminator do not fit in 8 bytes, so the call returns false.
  EXPECT_FALSE(NormalizeArchivePath("\\abcdefgh", small, sizeof small));
}

TEST(ArchiveCodeTest, BelowACurrentFolderNoGamePathNamesPathsStartAtAnAnchor) {
  TestDirectory dir;
  // A folder with a non-ASCII name becomes the current folder.
  const std::string folder = dir.File(reinterpret_cast<const char*>(u8"Démo"));
  std::filesystem::create_directory(folder);
  ScopedCurrentDirectory cwd(folder);
  char out[1024];
  size_t anchor = 99;
  // The result begins with '?' in place of the folder, and anchor receives the index of the first
  // backslash, where the game's own part starts.
  ASSERT_TRUE(NormalizeArchivePath("Data\\BasicData\\..\\Game.dat", out, sizeof out, &anchor));
  const std::string normal = out;
  ASSERT_GT(anchor, 1u);
  EXPECT_EQ(normal[0], '?');
  EXPECT_EQ(normal.find('\\'), anchor);
  EXPECT_EQ(normal.substr(anchor), "\\Data\\Game.dat");
  // The folder alone, and a way out of it, which no game path can write.
  ASSERT_TRUE(NormalizeArchivePath("Data\\..", out, sizeof out, &anchor));
  EXPECT_EQ(std::string(out), normal.substr(0, anchor));
  EXPECT_FALSE(NormalizeArchivePath("Data\\..\\..\\x", out, sizeof out, &anchor));
  // Paths from the root are as anywhere.
  ASSERT_TRUE(NormalizeArchivePath("\\a\\..\\b", out, sizeof out, &anchor));
  EXPECT_EQ(std::string(out), "\\b");
  // A rooted path has no folder part, so the anchor is 0.
  EXPECT_EQ(anchor, 0u);
}

}  // namespace
