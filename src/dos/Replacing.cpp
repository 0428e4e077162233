// Replacing: temporary files beside their targets, and the renames that put
// them into place.
#include "dos/Replacing.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dos/DosPath.h"

namespace kestrel::replacing {

using hostio::ErrnoText;
using hostio::Fd;

namespace {

// The start of the names of the temporary files that writes of `name` use:
// ".NAME.kestrel-"; the writer's process number and a random part follow.
std::string TemporaryPrefix(const std::string& name) {
  std::string prefix = ".";
  prefix.append(name, 0, 200).append(".kestrel-");
  return prefix;
}

// Whether the process that made the temporary file `leaf` (of the form
// above) may still be writing it: its number names a live process other
// than this one. Names of another form tell nothing.
bool WriterMayLive(const std::string& leaf, std::size_t prefixLength) {
  const std::string rest = leaf.substr(prefixLength);
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 9) return false;
  pid_t pid = 0;
  for (std::size_t i = 0; i < dash; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    pid = pid * 10 + (rest[i] - '0');
  }
  if (pid <= 0 || pid == ::getpid()) return false;
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string RandomSuffix() {
  static constexpr char kChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kChars[pick(random)];
  return suffix;
}

}  // namespace

bool IsReadOnly(const std::string& host, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0 &&
         (errno == EACCES || errno == EPERM || errno == EROFS);
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe), not a regular file";
  if (S_ISCHR(mode)) return "a character device, not a regular file";
  if (S_ISBLK(mode)) return "a block device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  if (S_ISLNK(mode)) return "a symbolic link to nothing that exists";
  return "not a regular file";
}

int RenameWithoutReplacing(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) {
  if (::renameat2(fromDirectory, from.c_str(), toDirectory, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st;
  if (::fstatat(toDirectory, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(fromDirectory, from.c_str(), toDirectory, to.c_str()) == 0 ? 0 : errno;
}

void SyncDirectory(int directory) {
  Fd fd(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());  // best effort: the rename is done
}

void RemoveLeftovers(int directory, const std::vector<std::string>& names) {
  std::set<std::string> prefixes;
  for (const std::string& name : names) prefixes.insert(TemporaryPrefix(name));
  const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string leaf = entry->d_name;
    const std::size_t mark = leaf.find(".kestrel-");
    if (leaf.empty() || leaf[0] != '.' || mark == std::string::npos) continue;
    // The target's name may itself hold ".kestrel-": every cut is tried.
    std::size_t prefixLength = 0;
    for (std::size_t at = mark; at != std::string::npos && prefixLength == 0; at = leaf.find(".kestrel-", at + 1))
      if (prefixes.count(leaf.substr(0, at + 9)) != 0) prefixLength = at + 9;
    if (prefixLength == 0 || leaf.size() <= prefixLength) continue;
    if (WriterMayLive(leaf, prefixLength)) continue;
    Fd fd(::openat(::dirfd(dir), leaf.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    stale.push_back(leaf);
  }
  ::closedir(dir);
  for (const std::string& leaf : stale) ::unlinkat(directory, leaf.c_str(), 0);
}

Temporary WriteTemporary(int directory, const std::string& name, std::string_view bytes, const struct stat* like) {
  Temporary made;
  for (int attempt = 0; attempt < 100 && !made.fd.Valid(); ++attempt) {
    made.name = TemporaryPrefix(name) + std::to_string(::getpid()) + "-" + RandomSuffix();
    made.fd = Fd(::openat(directory, made.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (made.fd.Valid() || errno == EEXIST) continue;
    made.error = errno;
    made.creating = true;
    return made;
  }
  if (!made.fd.Valid()) {
    made.error = EEXIST;  // no free name
    made.creating = true;
    return made;
  }
  ::flock(made.fd.Get(), LOCK_EX | LOCK_NB);  // a new file: nobody else holds it

  auto abandon = [&](int error) {
    made.fd.Close();
    ::unlinkat(directory, made.name.c_str(), 0);
    made.error = error;
    return std::move(made);
  };
  if (like != nullptr) {
    if (::fchmod(made.fd.Get(), like->st_mode & 07777) != 0) return abandon(errno);
    if (::fchown(made.fd.Get(), like->st_uid, like->st_gid) != 0) {
      // Only the owner may give a file away; the new file stays ours.
    }
  }
  if (int error = hostio::WriteAll(made.fd.Get(), bytes)) return abandon(error);
  if (::fsync(made.fd.Get()) != 0) return abandon(errno);
  return made;
}

std::string TemporaryProblem(const Temporary& failed, const std::string& directory) {
  if (failed.creating && failed.error == EEXIST) return "no free name for a temporary file";
  if (failed.creating && (failed.error == EACCES || failed.error == EPERM || failed.error == EROFS))
    return "the directory " + DisplayPath(directory) + " is not writable (" + ErrnoText(failed.error) + ")";
  return ErrnoText(failed.error);
}

}  // namespace kestrel::replacing
