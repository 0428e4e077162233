// EditLock: the lock file beside an edited file, flock()ed while it is open.
#include "dos/EditLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <ctime>
#include <utility>

namespace kestrel {

using hostio::Fd;

namespace {

// The lock file's name for the file `name`; a long name is cut so that the
// lock's name stays within the system's limit for one name.
std::string LockName(const std::string& name) { return "." + name.substr(0, 200) + ".kestrel.lock"; }

// The process number written in the lock file `fd`, -1 when there is none
// to read. A run that has just taken the lock may not have written it yet:
// it is given a moment.
pid_t HolderOf(int fd) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    char text[24];
    const ssize_t got = ::pread(fd, text, sizeof text, 0);
    if (got > 0) return LockHolderOf(std::string_view(text, static_cast<std::size_t>(got)));
    const timespec pause{0, 5'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return -1;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

pid_t LockHolderOf(std::string_view text) {
  // Digits and a line end, as LockForEditing writes them; no more than a
  // process number can have.
  const std::size_t digits = text.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string_view::npos || digits > 9 || text.substr(digits) != "\n") return -1;
  pid_t pid = 0;
  for (char c : text.substr(0, digits)) pid = pid * 10 + (c - '0');
  return pid > 0 ? pid : -1;
}

EditLock& EditLock::operator=(EditLock&& other) noexcept {
  if (this != &other) {
    Release();
    directory_ = std::move(other.directory_);
    lockName_ = std::move(other.lockName_);
    lock_ = std::move(other.lock_);
    file_ = std::move(other.file_);
  }
  return *this;
}

EditLock::~EditLock() { Release(); }

void EditLock::Release() {
  if (lock_.Valid()) {
    // Removed while still locked: a run that opens it meanwhile finds, once
    // it has the lock, that the name no longer leads to it, and starts anew.
    ::unlinkat(directory_.Get(), lockName_.c_str(), 0);
    lock_.Close();
  }
  directory_.Close();
  lockName_.clear();
  file_.clear();
}

// Where the lock of the file at `hostPath` lives: the directory of the
// file it really is (a link's target) and the lock's name there. False
// when that directory cannot be opened.
bool LockPlace(const std::string& hostPath, Fd& directory, std::string& name) {
  std::string real = hostPath;
  if (char* resolved = ::realpath(hostPath.c_str(), nullptr)) {
    real = resolved;
    std::free(resolved);
  }
  const std::size_t slash = real.rfind('/');
  if (slash == std::string::npos) return false;
  directory = Fd(::open(slash == 0 ? "/" : real.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  name = LockName(real.substr(slash + 1));
  return directory.Valid();
}

LockAttempt LockForEditing(const std::string& hostPath) {
  LockAttempt attempt;
  Fd directory;
  std::string name;
  if (!LockPlace(hostPath, directory, name)) return attempt;

  for (int tries = 0; tries < 5; ++tries) {
    // Never through a link, and nothing but a regular file is taken for one.
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    Fd fd(::openat(directory.Get(), name.c_str(), O_RDWR | O_CREAT | kFlags, 0666));
    const bool writable = fd.Valid();
    // A lock file of another user that we may not write still tells of its
    // holder, though we cannot hold it ourselves.
    if (!writable) fd = Fd(::openat(directory.Get(), name.c_str(), O_RDONLY | kFlags));
    struct stat opened;
    if (!fd.Valid() || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return attempt;
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) attempt.heldBy = HolderOf(fd.Get());
      return attempt;
    }
    if (!writable) return attempt;  // free, but not ours to hold
    // The holder before us may have removed it between our open and our lock.
    struct stat named;
    if (::fstatat(directory.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(named, opened)) {
      continue;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd.Get(), 0) != 0 || ::pwrite(fd.Get(), pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
      ::unlinkat(directory.Get(), name.c_str(), 0);
      return attempt;
    }
    attempt.lock.directory_ = std::move(directory);
    attempt.lock.lockName_ = name;
    attempt.lock.lock_ = std::move(fd);
    attempt.lock.file_ = hostPath;
    return attempt;
  }
  return attempt;
}

pid_t EditLockHolder(const std::string& hostPath) {
  Fd directory;
  std::string name;
  if (!LockPlace(hostPath, directory, name)) return 0;
  Fd fd(::openat(directory.Get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
  struct stat opened;
  if (!fd.Valid() || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return 0;
  // A shared lock for a moment: it is refused while a run holds the file.
  if (::flock(fd.Get(), LOCK_SH | LOCK_NB) == 0) return 0;
  return errno == EWOULDBLOCK ? HolderOf(fd.Get()) : 0;
}

}  // namespace kestrel
