// EditLock: tells two runs that edit one file of each other. The lock is a
// small file beside the edited one (".TOP.MNU.kestrel.lock" for TOP.MNU)
// that holds the number of the process that has it, and is flock()ed while
// the file is open: a run that dies leaves it free, since the system lets go
// of its lock. The lock only informs; it never keeps anyone from a file.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "dos/HostIo.h"

namespace kestrel {

struct LockAttempt;
LockAttempt LockForEditing(const std::string& hostPath);

class EditLock {
 public:
  EditLock() = default;
  EditLock(EditLock&&) noexcept = default;
  EditLock& operator=(EditLock&& other) noexcept;
  EditLock(const EditLock&) = delete;
  EditLock& operator=(const EditLock&) = delete;
  ~EditLock();

  bool Held() const { return lock_.Valid(); }
  // The host path of the file it was taken for.
  const std::string& File() const { return file_; }
  // Lets go: the lock file is removed, then unlocked.
  void Release();

 private:
  friend LockAttempt LockForEditing(const std::string& hostPath);

  hostio::Fd directory_;  // where the lock file is
  std::string lockName_;  // its name there
  hostio::Fd lock_;       // open and locked while held
  std::string file_;
};

struct LockAttempt {
  // Held, unless another run holds it or no lock file can be made there (a
  // directory that cannot be written, say).
  EditLock lock;
  // Another run holds it: its process number, or -1 when it cannot be told.
  pid_t heldBy = 0;
};

// The process number a lock file's bytes name ("1234\n"), -1 when they
// name none.
pid_t LockHolderOf(std::string_view text);

// Takes the edit lock of the file at `hostPath` for this run. The file is
// known by the path it really has, so that a link to it shares its lock.
LockAttempt LockForEditing(const std::string& hostPath);

// Whether another run holds the edit lock of the file at `hostPath`,
// without taking it: 0 when none does, else its process number (-1 when it
// cannot be told).
pid_t EditLockHolder(const std::string& hostPath);

}  // namespace kestrel
