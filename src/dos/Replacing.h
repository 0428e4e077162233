// Replacing: the pieces of writing a file the safe way, by a temporary file
// beside it that is flushed to the disk and renamed into place, shared by
// Dos's writes and FileTransaction. For dos/ alone.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "dos/HostIo.h"

namespace kestrel::replacing {

// A file nobody may write (no write bit: the read-only attribute of a file
// that came from DOS), or that this process may not.
bool IsReadOnly(const std::string& host, const struct stat& st);

// What a file that is not a regular one is, in words.
std::string KindOf(mode_t mode);

// Renames `from` to `to` (each relative to a directory descriptor, or
// AT_FDCWD) unless `to` exists; 0 or the errno value (EEXIST when it
// exists). On a filesystem that cannot refuse by itself it looks first.
int RenameWithoutReplacing(int fromDirectory, const std::string& from, int toDirectory, const std::string& to);

// Flushes a directory's entries (a rename in it) to the disk, as far as it can.
void SyncDirectory(int directory);

// Removes what killed writes of the files `names` left in the directory
// `directory` (a descriptor), with one listing however many names. A file
// whose writer holds its lock (on this machine or another, over a network
// share), or whose writer still runs, stays.
void RemoveLeftovers(int directory, const std::vector<std::string>& names);

// A temporary file written beside a target.
struct Temporary {
  std::string name;       // its name in the directory
  hostio::Fd fd;          // open and locked, so that no other run takes it for a leftover
  int error = 0;          // 0, or the errno value of what failed; then nothing is left behind
  bool creating = false;  // the failure came in making the file: the directory refused it
};

// Makes ".NAME.kestrel-PID-XXXXXX" beside `name` in `directory` (with
// O_EXCL, so that it is ours alone, and 0666, so that a new file gets the
// umask's bits), gives it the permission bits and, where allowed, the owner
// of `like` (the file it is to replace; none for a new file), writes
// `bytes` and flushes them to the disk.
Temporary WriteTemporary(int directory, const std::string& name, std::string_view bytes, const struct stat* like);

// Why a temporary file could not be written in `directory` (a host path),
// in words.
std::string TemporaryProblem(const Temporary& failed, const std::string& directory);

}  // namespace kestrel::replacing
