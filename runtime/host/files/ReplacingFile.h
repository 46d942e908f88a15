#pragma once
// The one way the player replaces a file (saves, Game.ini, pictures, text
// written by events): the bytes go to a temporary file in the same folder,
// and only when every write, the sync and the close succeeded is it renamed
// over the target, and the folder synced so that the rename outlives a
// crash. On any failure the old file stays as it was and no temporary file
// is left.
//
// Only a plain file is replaced, and only one the user may write (by its
// permission bits): a symbolic link at the name is left as it is, whatever
// it leads to (WriteOpen.h), and so is a read-only file, a pipe or a folder;
// the write then fails, as it fails where such a file cannot be opened for
// writing. A replaced file keeps its permission bits, and its owner and
// group as far as the user may give them (root both; another user a group
// they belong to); a new one gets 0666 less the umask.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct ReplacingFile;

// Null when the target may not be written or the temporary file cannot be
// created.
ReplacingFile* OpenReplacingFile(const char* gamePath);
ReplacingFile* OpenReplacingHostFile(const std::string& hostPath);
// Buffered. False once any write has failed; later writes fail too.
bool WriteReplacingFile(ReplacingFile* file, const void* data, size_t size);
// Flushes, syncs, closes and renames over the target; frees the record. 0,
// or -1 (the temporary file removed, the target untouched).
int CommitReplacingFile(ReplacingFile* file);
// Removes the temporary file and frees the record.
void DiscardReplacingFile(ReplacingFile* file);

// A new file, which never takes the place of one that is there: written as
// a replacing file is, then given the target's name, or where a file of that
// name is there `NumberedFileName(target, 2)`, then 3, ..., the first name that
// is free at the moment it is taken (a rename that refuses to replace, a hard
// link where the file system lacks that). Null where the temporary file
// cannot be created.
ReplacingFile* OpenNewFile(const char* gamePath);
// Flushes, syncs and closes as the commit does, then takes the first free
// name; frees the record. The number of the name taken (1 the target's own),
// or -1 (nothing left behind) when the write failed or no name was free.
int CommitNewFile(ReplacingFile* file);
// The name with "_<number>" before the extension of its last part (at its
// end where that has none); number 1 gives the name itself.
std::string NumberedFileName(const std::string& name, int number);

// Open, write and commit in one call.
bool ReplaceHostFile(const std::string& hostPath, const void* data, size_t size);

// Whether a file of this mode and owner may be written by the user: the
// owner's bit for its owner, else the group's bit for a member of its group,
// else the others' bit. Root passes any write bit, but none at all stops
// root too.
bool ModeLetsUserWrite(mode_t mode, uid_t owner, uid_t user, bool userInFileGroup);

// Test seam: after this many more bytes reach the disk every write fails, as
// on a full disk (-1: never).
void SetReplacingFileWriteLimit(int64_t bytes);
// Test seam: new files are named as on a file system without a rename that
// refuses to replace and, with `hardLinks` false, without hard links too.
void SetNewFileSystemLacks(bool noReplaceRename, bool hardLinks);
