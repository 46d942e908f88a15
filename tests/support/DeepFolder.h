#pragma once
// A folder whose path is longer than PATH_MAX, below a base folder: made
// step by step (one short relative mkdir at a time, through descriptors),
// since no call that takes its whole path reaches it, and removed the same
// way when the object goes.

#include <string>
#include <string_view>

class DeepFolder {
 public:
  // Makes the chain below base; the current folder stays as it was.
  explicit DeepFolder(const std::string& base);
  ~DeepFolder();
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  // Makes the deepest folder current.
  void Enter() const;
  // The length in bytes of its host path.
  size_t PathLength() const { return length_; }
  // Files below it by relative names ('/' separated; folders are made).
  void Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;  // empty when missing
  bool Exists(std::string_view relative) const;
  // Moves a file or folder (by a short path) to the relative name below it.
  void MoveIn(const std::string& from, std::string_view relative) const;

 private:
  std::string base_;
  std::string first_;  // the chain's first element, in base_
  int deepest_ = -1;   // descriptor of the deepest folder
  size_t length_ = 0;
};
