// FileTransaction: several files changed together or not at all.
#include "dos/FileTransaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>

#include "dos/DosPath.h"
#include "dos/HostIo.h"
#include "dos/Replacing.h"

namespace kestrel {

using hostio::ErrnoText;
using hostio::Fd;

// One queued change and what Commit learns about it. An empty `to` is the sole mark of a
// replacement: Prepare, Commit and Undo all branch on it.
struct FileTransaction::Change {
  std::string path, to;         // as given; `to` is empty for a replacement
  std::string expected, bytes;  // a replacement's old and new bytes
  // Found by Prepare: where the file is (a directory descriptor, the
  // directory's host path, the name in it), and for a rename where it goes.
  Fd directory;
  std::string directoryHost, name;
  Fd toDirectory;
  std::string toName;
  struct stat old {};     // the file replaced, as it was
  // Stays empty until the new bytes are completely written, so cleanup takes a non-empty name as a
  // file to unlink.
  std::string temporary;  // a replacement's new bytes, beside it
  // Set once the change's rename has succeeded; Undo reverses changes with it set and only clears
  // temporaries of the others.
  bool done = false;
};

namespace {

// A host path as its directory's path and the name in it.
void Split(const std::string& host, std::string& directory, std::string& name) {
  // "/srv/TOP.MNU" gives "/srv" and "TOP.MNU"; "/TOP.MNU" gives "/" and "TOP.MNU", where the plain
  // substr would leave the directory empty. `host` must contain a '/'.
  const std::size_t slash = host.rfind('/');
  directory = slash == 0 ? "/" : host.substr(0, slash);
  name = host.substr(slash + 1);
}

Fd OpenDirectory(const std::string& directory) {
  // O_PATH needs no read permission on the directory itself, and the descriptor stays with that
  // directory even if its path is renamed before the *at calls.
  return Fd(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// `bytes` back into the file `name` of `directory`: as a save writes, or,
// where the directory refuses that, into the file itself. 0 or the errno
// value of what failed.
int PutBack(int directory, const std::string& name, const std::string& bytes, const struct stat& like) {
  replacing::Temporary made = replacing::WriteTemporary(directory, name, bytes, &like);
  if (made.error == 0) {
    if (::renameat(directory, made.name.c_str(), directory, name.c_str()) == 0) return 0;
    made.fd.Close();
    ::unlinkat(directory, made.name.c_str(), 0);
  }
  // Without O_CREAT this only opens a file that still exists, and O_NOFOLLOW refuses a link put in
  // its place.
  Fd file(::openat(directory, name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY));
  if (!file.Valid()) return errno;
  if (int error = hostio::WriteAll(file.Get(), bytes)) return error;
  if (::fsync(file.Get()) != 0) return errno;
  return file.Close();
}

}  // namespace

FileTransaction::FileTransaction(const Dos& dos) : dos_(dos) {}
FileTransaction::~FileTransaction() = default;

// Only queues the change: the path is resolved, and `expected` compared with the disk, when Commit
// runs Prepare.
void FileTransaction::Replace(std::string path, std::string expected, std::string bytes) {
  Change change;
  change.path = std::move(path);
  change.expected = std::move(expected);
  change.bytes = std::move(bytes);
  replacements_.push_back(std::move(change));
}

void FileTransaction::Rename(std::string from, std::string to) {
  Change change;
  change.path = std::move(from);
  change.to = std::move(to);
  renames_.push_back(std::move(change));
}

// Does the steps that can fail while the named files are still untouched. A replacement ends with
// its new bytes in a temporary beside the file, a rename with both directories open, so that
// Commit has little but renames left to do.
Result<void> FileTransaction::Prepare(Change& change) const {
  auto resolved = dos_.Resolve(change.path);
  if (!resolved) return Error{resolved.error()};
  std::string host = *resolved;
  struct stat st;
  if (change.to.empty()) {
    auto failed = [&](const std::string& problem) { return Error{"cannot write " + change.path + ": " + problem}; };
    // A link is followed to its file, since renaming over the link would replace the link and
    // leave the real file with its old bytes. When realpath fails, `host` stays as it was and the
    // stat below reports the problem.
    if (::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (char* real = ::realpath(host.c_str(), nullptr)) {
        host = real;
        std::free(real);
      }
    }
    if (::stat(host.c_str(), &st) != 0) return failed(ErrnoText(errno));
    if (!S_ISREG(st.st_mode)) return failed("it is " + replacing::KindOf(st.st_mode));
    if (replacing::IsReadOnly(host, st)) return Error{change.path + " is read-only"};
    auto now = dos_.ReadFile(host);
    if (!now) return Error{now.error()};
    // Beyond guarding another program's edits, this makes `expected` the file's true old content,
    // which Undo later writes back.
    if (*now != change.expected) return Error{change.path + " changed since it was read"};
    change.old = st;
    // Split after the link was followed, so the temporary lands in the real file's directory; a
    // rename cannot cross filesystems.
    Split(host, change.directoryHost, change.name);
    change.directory = OpenDirectory(change.directoryHost);
    if (!change.directory.Valid()) return failed(ErrnoText(errno));
    replacing::RemoveLeftovers(change.directory.Get(), {change.name});
    replacing::Temporary made =
        replacing::WriteTemporary(change.directory.Get(), change.name, change.bytes, &change.old);
    if (made.error != 0) return failed(replacing::TemporaryProblem(made, change.directoryHost));
    change.temporary = made.name;  // flushed; it need not stay open
    return Ok();
  }

  const std::string what = "cannot rename " + change.path + " to " + change.to;
  // lstat, not stat: a rename moves a link itself, even one whose target is gone.
  if (::lstat(host.c_str(), &st) != 0) return Error{what + ": " + ErrnoText(errno)};
  auto target = dos_.Resolve(change.to);
  if (!target) return Error{target.error()};
  // All changes are prepared before the first rename, so a chain is refused: with A to B and B to
  // C queued together, B still exists when A is checked.
  if (::lstat(target->c_str(), &st) == 0) return Error{what + ": " + change.to + " already exists"};
  std::string toDirectory;
  Split(host, change.directoryHost, change.name);
  Split(*target, toDirectory, change.toName);
  change.directory = OpenDirectory(change.directoryHost);
  change.toDirectory = OpenDirectory(toDirectory);
  if (!change.directory.Valid() || !change.toDirectory.Valid()) return Error{what + ": " + ErrnoText(errno)};
  return Ok();
}

// Works in two passes: Prepare for all changes, then the renames that make them visible. The
// queues are emptied first, so a failed Commit leaves nothing queued for a second call.
// Replacements go before renames, so a file that is both rewritten and renamed must be given to
// Replace under its old name.
Result<void> FileTransaction::Commit() {
  std::vector<Change> changes;
  for (Change& change : replacements_) changes.push_back(std::move(change));
  for (Change& change : renames_) changes.push_back(std::move(change));
  replacements_.clear();
  renames_.clear();

  for (Change& change : changes) {
    if (auto prepared = Prepare(change); !prepared) {
      // Changes that Prepare did not reach, and renames, have no temporary name and are skipped.
      for (const Change& made : changes)
        if (!made.temporary.empty()) ::unlinkat(made.directory.Get(), made.temporary.c_str(), 0);
      return Error{prepared.error() + "; nothing was changed"};
    }
  }

  int number = 0;
  for (Change& change : changes) {
    // Called before replacements and renames alike, counting from 1.
    if (beforeRename) beforeRename(++number);
    int error = 0;
    std::string what;
    if (change.to.empty()) {
      // The rename swaps the file in one step: a reader opening the name gets the old bytes or the
      // new ones, not a mixture.
      if (::renameat(change.directory.Get(), change.temporary.c_str(), change.directory.Get(),
                     change.name.c_str()) != 0)
        error = errno;
      what = "cannot write " + change.path + ": ";
    } else {
      // Prepare found the new name free, but it may have been taken since; this reports EEXIST
      // then instead of overwriting.
      error = replacing::RenameWithoutReplacing(change.directory.Get(), change.name, change.toDirectory.Get(),
                                                change.toName);
      what = "cannot rename " + change.path + " to " + change.to + ": ";
    }
    if (error != 0) {
      what += error == EEXIST && !change.to.empty() ? change.to + " already exists" : ErrnoText(error);
      // The failing change still has `done` false, so Undo drops its temporary, if it has one, and
      // puts back just the changes before it.
      return Error{what + "; " + Undo(changes)};
    }
    change.done = true;
  }
  // A rename survives a crash for certain only once its directory is synced. Source directories
  // are synced once per path, however many changes share one.
  std::set<std::string> synced;
  for (const Change& change : changes) {
    if (synced.insert(change.directoryHost).second) replacing::SyncDirectory(change.directory.Get());
    if (change.toDirectory.Valid()) replacing::SyncDirectory(change.toDirectory.Get());
  }
  return Ok();
}

// Returns the end of Commit's error message. It walks backwards, so a file both rewritten and
// renamed gets its old name back before PutBack looks for it there. If the third of three changes
// fails, the third's temporary goes first, then the second and the first are reversed. A failure
// is noted and the walk goes on.
std::string FileTransaction::Undo(std::vector<Change>& changes) const {
  std::vector<std::string> notBack, left;
  int leftError = 0;
  for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
    Change& change = *it;
    if (!change.done) {
      // ENOENT means the temporary is already gone, which is as good as removed.
      if (!change.temporary.empty() && ::unlinkat(change.directory.Get(), change.temporary.c_str(), 0) != 0 &&
          errno != ENOENT) {
        leftError = errno;
        left.push_back(DisplayPath(change.directoryHost + "/" + change.temporary));
      }
      continue;
    }
    if (change.to.empty()) {
      // `old` lets the restored file be modelled on the one that was replaced.
      if (int error = PutBack(change.directory.Get(), change.name, change.expected, change.old))
        notBack.push_back(change.path + " holds its new bytes (" + ErrnoText(error) + ")");
    } else if (int error = replacing::RenameWithoutReplacing(change.toDirectory.Get(), change.toName,
                                                             change.directory.Get(), change.name)) {
      notBack.push_back(change.path + " is now " + change.to + " (" + ErrnoText(error) + ")");
    }
    replacing::SyncDirectory(change.directory.Get());
    change.done = false;
  }
  std::string said;
  // Judged by the files alone; temporaries that could not be removed are reported separately
  // below.
  if (notBack.empty()) {
    said = "every file is as it was";
  } else {
    said = "NOT put back: ";
    for (std::size_t i = 0; i < notBack.size(); ++i) said += (i > 0 ? "; " : "") + notBack[i];
  }
  if (!left.empty()) {
    said += left.size() == 1 ? "; a temporary file stays, " : "; temporary files stay, ";
    for (std::size_t i = 0; i < left.size(); ++i) said += (i > 0 ? ", " : "") + left[i];
    said += " (" + ErrnoText(leftError) + "); the next write of " +
            (left.size() == 1 ? "its file removes it" : "their files removes them");
  }
  return said;
}

}  // namespace kestrel
