/*
 * Makes a unique temporary directory with mkdtemp, builds paths inside it, and writes files
 * through WriteWholeFile, which creates any missing folders. The destructor removes the whole
 * tree. The free functions read files, test whether they exist, and report their permission bits.
 */
#include "tests/support/TestDirectory.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TestDirectory::TestDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "movan-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the string's own buffer, so pattern holds the new name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TestDirectory::~TestDirectory() {
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TestDirectory::File(std::string_view relative) const {
  return path_ + "/" + std::string(relative);
}

std::string TestDirectory::Write(std::string_view relative, std::string_view bytes) const {
  const std::string path = File(relative);
  WriteWholeFile(path, bytes);
  return path;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // trunc drops any old contents, so a shorter write leaves no tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

int PermissionBits(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  // 0777 keeps the permission bits and drops the file type and the setuid, setgid and sticky bits.
  return static_cast<int>(info.st_mode & 0777);
}
