/*
 * Opens, reads and lists files that lie either on disk or inside an archive, behind one set of
 * handles. Each path is resolved through the archive cache first and falls through to the plain
 * file layer when no archive holds it. Open files live in a fixed slot table, and their handle is
 * the slot index tagged with kHandleTag; a find handle is the ArchiveFind pointer itself. Archive
 * work runs under gArchiveLock, and each open archive file or find holds a use count on its cache
 * slot, given back on close.
 */
#include "runtime/platform/archive/ArchiveAwareFiles.h"

#include <cstring>
#include <mutex>

#include "runtime/ShiftJis.h"
#include "runtime/WildcardMatch.h"
#include "runtime/platform/archive/ArchiveCache.h"
#include "runtime/platform/base/Log.h"
#include "runtime/platform/files/PlainFile.h"
#include "runtime/platform/base/StringHelpers.h"
#include "runtime/platform/base/TrackedAlloc.h"

namespace {

// High bits that mark a handle as this layer's: slot 3 becomes 0xF0000003, and FileOf rejects any
// value that lacks all four bits.
constexpr FileHandle kHandleTag = 0xF0000000u;

// inArchive selects which part is live: plain for a disk file, or cacheSlot and file for an
// archive member.
struct OpenFile {
  int inArchive;
  FileHandle plain;
  int cacheSlot;
  ArchiveFile file;
};

// For an archive listing, directory is the entry being searched and next is the index of the next
// item to test.
struct ArchiveFind {
  int inArchive;
  int cacheSlot;
  FindHandle plain;
  ArchiveReader* reader;
  char pattern[kFilePathSize];  // upper case
  uint32_t directory;
  uint32_t next;
};

OpenFile* gOpenFiles[kOpenFileSlots];
int gOpenFileCount;

// A movie's decode thread reads its file beside the main thread. Every file
// of an archive goes through the archive's one file (a seek, then a read
// handed to its file-access thread) and shares its decompressed data and
// cache slot: whatever reaches those runs under this lock. What is a file's
// own (its position) needs none.
std::mutex gArchiveLock;

// Null for an untagged handle, a slot past the table, or a freed slot.
OpenFile* FileOf(FileHandle handle) {
  if ((handle & kHandleTag) != kHandleTag) return nullptr;
  const FileHandle slot = handle & ~kHandleTag;
  return slot < static_cast<FileHandle>(kOpenFileSlots) ? gOpenFiles[slot] : nullptr;
}

void FreeSlot(int slot) {
  TrackedFree(gOpenFiles[slot]);
  gOpenFiles[slot] = nullptr;
  --gOpenFileCount;
}

// The result is the plain layer's for disk files and 0 for archive files, which give back their
// cache slot's use count.
int CloseOpenFile(int slot) {
  OpenFile* f = gOpenFiles[slot];
  int result = 0;
  if (f->inArchive) {
    std::lock_guard<std::mutex> lock(gArchiveLock);
    ArchiveFileClose(&f->file);
    ReleaseArchive(f->cacheSlot);
  } else {
    result = PlainFileClose(f->plain);
  }
  FreeSlot(slot);
  return result;
}

// -1, which FindFirst returns on failure, and 0 name no find.
ArchiveFind* FindOf(FindHandle find) { return (find == -1 || find == 0) ? nullptr : reinterpret_cast<ArchiveFind*>(find); }

// Reports the next item of the directory that matches the pattern.
bool NextArchiveItem(ArchiveFind* find, FileInfo* info) {
  const char* upperName;
  while (ArchiveDirectoryItem(find->reader, find->directory, find->next, nullptr, &upperName)) {
    // next advances before the match test, so the following call resumes after the item just
    // reported.
    const uint32_t index = find->next++;
    // A result of 0 is a match; both pattern and name are upper case, so matching ignores letter
    // case.
    if (MatchWildcard(find->pattern, upperName) == 0) {
      ArchiveDirectoryItem(find->reader, find->directory, index, info, &upperName);
      return true;
    }
  }
  return false;
}

// Splits the inner pattern at its last separator; both halves upper case.
void SplitPattern(const char* inner, char* directory, size_t directorySize, char* pattern, size_t patternSize) {
  const PathSplit split = SplitAtLastSeparator(inner);
  // A pattern with no folder, such as "*.BMP", searches ".".
  if (split.folderLength == 0) {
    StrCopy(directory, directorySize, ".");
  } else {
    const size_t length = split.FolderLengthWithoutSeparator();
    StrCopy(directory, directorySize, inner);
    // Cuts the copied path at the folder's end, so "A\B\*.X" gives directory "A\B" and pattern
    // "*.X".
    if (length < directorySize) directory[length] = '\0';
  }
  StrCopy(pattern, patternSize, split.name);
  StrUpper(directory);
  StrUpper(pattern);
}

}  // namespace

FileHandle OpenFileArchiveAware(const char* name, int cacheFlag, int unused, int threadFlag) {
  if (!name) return 0;
  // Logs and gives 0 when every slot is taken; below this limit, the scan that follows is sure to
  // find a free slot.
  if (gOpenFileCount >= kOpenFileSlots) return LogWrite("同時に開けるファイルの数が限界を超えました\n"), 0;
  int slot = 0;
  while (gOpenFiles[slot]) ++slot;
  // Zeroed memory, so inArchive starts as 0 and plain as 0.
  OpenFile* f = static_cast<OpenFile*>(TrackedAllocZero(sizeof(OpenFile), __FILE__, __LINE__));
  if (!f) return LogWrite("ファイルの情報を格納するメモリの確保に失敗しました\n"), 0;
  gOpenFiles[slot] = f;
  ++gOpenFileCount;

  char inner[kArchivePathSize];
  // ResolveArchivePath touches the shared cache, so the lock comes first; a disk file releases it
  // at once.
  std::unique_lock<std::mutex> lock(gArchiveLock);
  f->cacheSlot = ResolveArchivePath(name, inner);
  if (f->cacheSlot < 0) {
    lock.unlock();
    f->plain = PlainFileOpen(name, cacheFlag, unused, threadFlag);
    if (!f->plain) {
      FreeSlot(slot);
      return 0;
    }
  } else {
    f->inArchive = 1;
    // Resolution raised the slot's use count, so a failed open gives it back before the table slot
    // is freed.
    if (ArchiveFileOpen(CachedArchive(f->cacheSlot), inner, &f->file) != 0) {
      ReleaseArchive(f->cacheSlot);
      FreeSlot(slot);
      return 0;
    }
  }
  // For an archive file the lock is still held here and is released on return.
  return static_cast<FileHandle>(slot) | kHandleTag;
}

int ArchiveAwareClose(FileHandle file) {
  if (!FileOf(file)) return -1;
  return CloseOpenFile(static_cast<int>(file & ~kHandleTag));
}

int64_t ArchiveAwareTell(FileHandle file) {
  OpenFile* f = FileOf(file);
  if (!f) return -1;
  return f->inArchive ? f->file.position : PlainFileTell(f->plain);
}

int ArchiveAwareSeek(FileHandle file, int64_t offset, int origin) {
  OpenFile* f = FileOf(file);
  if (!f) return -1;
  return f->inArchive ? ArchiveFileSeek(&f->file, offset, origin) : PlainFileSeek(f->plain, offset, origin);
}

size_t ArchiveAwareRead(void* buffer, size_t elementSize, size_t count, FileHandle file) {
  OpenFile* f = FileOf(file);
  if (!f) return 0;
  if (!f->inArchive) return PlainFileRead(buffer, elementSize, count, f->plain);
  size_t bytes;
  // A product that overflows becomes SIZE_MAX instead of wrapping to a small byte count.
  if (__builtin_mul_overflow(elementSize, count, &bytes)) bytes = SIZE_MAX;
  std::lock_guard<std::mutex> lock(gArchiveLock);
  return ArchiveFileRead(&f->file, buffer, bytes);
}

int ArchiveAwareEof(FileHandle file) {
  OpenFile* f = FileOf(file);
  if (!f) return 0;
  if (!f->inArchive) return PlainFileEof(f->plain);
  // An archive file at its end reports -1.
  return f->file.eofFlag ? -1 : 0;
}

int ArchiveAwareIdle(FileHandle file) {
  OpenFile* f = FileOf(file);
  // Archive files and unknown handles report 1; only plain files ask the plain layer.
  return (f && !f->inArchive) ? PlainFileIdle(f->plain) : 1;
}

int ArchiveChangeDir(const char* path) { return PlainChangeDir(path); }

int ArchiveGetDir(char* buffer) { return PlainGetDir(buffer); }

FindHandle ArchiveAwareFindFirst(const char* pattern, FileInfo* info) {
  if (!pattern) return -1;
  ArchiveFind* find = static_cast<ArchiveFind*>(TrackedAllocZero(sizeof(ArchiveFind), __FILE__, __LINE__));
  if (!find) return -1;
  char inner[kArchivePathSize];
  std::unique_lock<std::mutex> lock(gArchiveLock);
  find->cacheSlot = ResolveArchivePath(pattern, inner);
  if (find->cacheSlot < 0) {
    lock.unlock();
    find->plain = PlainFindFirst(pattern, info);
    if (find->plain == -1) {
      TrackedFree(find);
      return -1;
    }
    return reinterpret_cast<FindHandle>(find);
  }

  find->inArchive = 1;
  find->reader = CachedArchive(find->cacheSlot);
  char directory[kArchivePathSize];
  SplitPattern(inner, directory, sizeof directory, find->pattern, sizeof find->pattern);
  // ChangeArchiveDir moves the cached reader's current directory, which the reader's other users
  // share; it is restored at once, and the find keeps the entered directory for itself.
  const uint32_t saved = find->reader->currentDirectory;
  const bool entered = ChangeArchiveDir(find->reader, directory) == 0;
  find->directory = find->reader->currentDirectory;
  find->reader->currentDirectory = saved;
  // A listing with no first match fails and gives back the cache slot, as a plain FindFirst that
  // finds nothing returns -1.
  if (!entered || !NextArchiveItem(find, info)) {
    ReleaseArchive(find->cacheSlot);
    TrackedFree(find);
    return -1;
  }
  return reinterpret_cast<FindHandle>(find);
}

int ArchiveAwareFindNext(FindHandle handle, FileInfo* info) {
  ArchiveFind* find = FindOf(handle);
  if (!find) return -1;
  if (!find->inArchive) return PlainFindNext(find->plain, info);
  // 0 for a match and -1 at the end, the same values as the plain layer.
  return NextArchiveItem(find, info) ? 0 : -1;
}

int ArchiveFindClose(FindHandle handle) {
  ArchiveFind* find = FindOf(handle);
  if (!find) return -1;
  int result = 0;
  if (find->inArchive) {
    std::lock_guard<std::mutex> lock(gArchiveLock);
    ReleaseArchive(find->cacheSlot);
  } else {
    result = PlainFindClose(find->plain);
  }
  TrackedFree(find);
  return result;
}

// Counts open files only; finds are not kept in the table.
int ArchiveAwareOpenFileCount() { return gOpenFileCount; }

// Closes the open files first, so each use count is returned before the cache closes every
// archive.
void ResetArchiveState() {
  for (int slot = 0; slot < kOpenFileSlots; ++slot) {
    if (gOpenFiles[slot]) CloseOpenFile(slot);
  }
  ResetArchiveCache();
}
