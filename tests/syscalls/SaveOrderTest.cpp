// What a save promises when the power goes: the new file's bytes are on the
// disk before it takes the old one's place, and the directory holding the
// new name is flushed after. The file calls of the DOS layer are recorded
// here by definitions of those calls that stand before the C library's, so
// a save (or a write of several files together) that leaves out a flush
// fails this test, though no other can see it.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "dos/Dos.h"
#include "dos/FileTransaction.h"
#include "support/TempDir.h"

namespace {

struct Call {
  std::string what;  // "open", "fsync", "close", "rename"
  int fd = -1;       // the descriptor opened, flushed or closed
  std::string name;  // what was opened (as given), or renamed from
  std::string to;    // renamed to
};
std::vector<Call> calls;
bool recording = false;

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

void Record(Call call) {
  if (recording) calls.push_back(std::move(call));
}

// The leaf of a path: the recorder looks at names only.
std::string Leaf(const char* path) {
  const std::string p = path;
  return p.substr(p.rfind('/') + 1);
}

// The mode argument of an open that creates a file; 0 for one that does not.
mode_t ModeOf(int flags, va_list args) {
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return creates ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  static const auto real = Next<int (*)(const char*, int, ...)>("open");
  const int fd = real(path, flags, mode);
  Record({"open", fd, Leaf(path), ""});
  return fd;
}

int openat(int directory, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  static const auto real = Next<int (*)(int, const char*, int, ...)>("openat");
  const int fd = real(directory, path, flags, mode);
  Record({"open", fd, Leaf(path), ""});
  return fd;
}

int fsync(int fd) {
  static const auto real = Next<int (*)(int)>("fsync");
  Record({"fsync", fd, "", ""});
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Next<int (*)(int)>("fdatasync");
  Record({"fsync", fd, "", ""});
  return real(fd);
}

int close(int fd) {
  static const auto real = Next<int (*)(int)>("close");
  Record({"close", fd, "", ""});
  return real(fd);
}

int rename(const char* from, const char* to) {
  static const auto real = Next<int (*)(const char*, const char*)>("rename");
  Record({"rename", -1, Leaf(from), Leaf(to)});
  return real(from, to);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
  Record({"rename", -1, Leaf(from), Leaf(to)});
  return real(fromDirectory, from, toDirectory, to);
}

int renameat2(int fromDirectory, const char* from, int toDirectory, const char* to, unsigned flags) {
  static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  const int result = real(fromDirectory, from, toDirectory, to, flags);
  if (result == 0) Record({"rename", -1, Leaf(from), Leaf(to)});
  return result;
}

}  // extern "C"

namespace kestrel {
namespace {

// Whether the calls show the file that was renamed onto `target` flushed
// before the rename (while it was still open), and the directory after it.
::testing::AssertionResult FlushedInOrder(const std::string& target) {
  size_t renamed = calls.size();
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].what == "rename" && calls[i].to == target) renamed = i;
  if (renamed == calls.size()) return ::testing::AssertionFailure() << "nothing was renamed onto " << target;
  const std::string temporary = calls[renamed].name;

  int fd = -1;
  bool flushed = false;
  for (size_t i = 0; i < renamed; ++i) {
    const Call& c = calls[i];
    if (c.what == "open" && c.name == temporary) fd = c.fd, flushed = false;
    if (c.what == "fsync" && c.fd == fd && fd >= 0) flushed = true;
    if (c.what == "close" && c.fd == fd) fd = -1;
  }
  if (!flushed)
    return ::testing::AssertionFailure() << temporary << " was not flushed to the disk before it was renamed onto "
                                         << target;
  std::vector<int> directories;
  for (size_t i = renamed + 1; i < calls.size(); ++i) {
    const Call& c = calls[i];
    if (c.what == "open" && c.name == ".") directories.push_back(c.fd);
    if (c.what == "fsync" && std::find(directories.begin(), directories.end(), c.fd) != directories.end())
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the directory was not flushed after the rename onto " << target;
}

TEST(SaveOrderTest, EveryWriteFlushesTheNewFileBeforeTheRenameAndTheDirectoryAfter) {
  test::TempDir dir;
  dir.File("TOP.MNU", "old");
  Dos dos(DriveMap{}, dir.Path());
  const struct {
    const char* what;
    const char* target;
    std::function<bool()> write;
  } cases[] = {
      {"a file replaced", "TOP.MNU", [&] { return dos.WriteFileAtomic("TOP.MNU", "new").ok(); }},
      {"a new file that must not replace", "NEW.MNU",
       [&] { return dos.WriteFileAtomic("NEW.MNU", "new", IfExists::Fail).ok(); }},
      {"a checked save", "TOP.MNU",
       [&] {
         auto opened = dos.Open("TOP.MNU");
         auto written = dos.WriteFileChecked("TOP.MNU", "newer", *opened->OnDisk());
         return written && !written->changedOnDisk;
       }},
      {"files changed together", "TOP.MNU",
       [&] {
         FileTransaction transaction(dos);
         transaction.Replace("TOP.MNU", *dos.ReadFile("TOP.MNU"), "newest");
         return transaction.Commit().ok();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    recording = true;
    const bool written = c.write();
    recording = false;
    ASSERT_TRUE(written);
    EXPECT_TRUE(FlushedInOrder(c.target));
  }
}

}  // namespace
}  // namespace kestrel
