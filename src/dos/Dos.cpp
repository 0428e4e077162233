// Dos: DOS file services on the Linux host.
#include "dos/Dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>

#include "dos/DosPath.h"
#include "dos/HostIo.h"
#include "dos/HostNames.h"
#include "dos/Replacing.h"

namespace kestrel {

using hostio::ErrnoText;
using hostio::Fd;
using replacing::IsReadOnly;
using replacing::KindOf;
using replacing::RenameWithoutReplacing;
using replacing::SyncDirectory;

namespace {

// Copies the views into strings of their own, so that the names outlive `path` and can be moved
// from.
std::vector<std::string> HostComponents(std::string_view path) {
  const std::vector<std::string_view> parts = HostPathComponents(path);
  return std::vector<std::string>(parts.begin(), parts.end());
}

// Adds a slash only where one is lacking: "/" and "a" give "/a", not "//a".
std::string JoinHost(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// `path` made absolute against `base` (itself absolute), "." and ".."
// applied lexically.
std::string AbsoluteHostPath(const std::string& base, std::string_view path) {
  // A ".." with nothing left to take away is dropped, so the result stays at or below "/". With
  // base "/srv/bbs", "../x/./y" gives "/srv/x/y" and "/x" gives "/x".
  std::vector<std::string> components;
  if (path.empty() || path[0] != '/') components = HostComponents(base);
  for (std::string& component : HostComponents(path)) {
    if (component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(std::move(component));
  }
  std::string joined = "/";
  for (const std::string& component : components) joined = JoinHost(joined, component);
  return joined;
}

std::string ProcessDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) != nullptr) return buffer;
  return "/";
}

// Finds each component from "/" down, ignoring case where the exact name is
// not there; see Dos.h.
// A component to look for: the name in the host's form, and the bytes it
// was given as when they differ (PC characters, which a DOS program in an
// emulator may have written to the disk as they are).
struct Component {
  std::string host;
  std::string raw;  // empty when it is the host form
};

// For names already in the host's form: the raw spelling stays empty, so LookUp tries no second
// one.
std::vector<Component> AsComponents(std::vector<std::string> hostNames) {
  std::vector<Component> components;
  for (std::string& name : hostNames) components.push_back({std::move(name), ""});
  return components;
}

// Returns a path even when nothing is there: the part that exists is spelled as on disk, the rest
// as it was asked for. That lets callers create a file under the result, so existence has to be
// tested separately. With "/srv/Menus" on disk, "/srv/menus/new.mnu" gives "/srv/Menus/new.mnu".
std::string LookUp(const std::vector<Component>& components) {
  std::string path = "/";
  // Spelled as on disk all the way (the common case): one call finds it.
  for (const Component& component : components) path = JoinHost(path, component.host);
  struct stat whole;
  // lstat, so that a symbolic link counts as found even when its target is missing.
  if (::lstat(path.c_str(), &whole) == 0) return path;
  path = "/";
  bool parentExists = true;
  for (const Component& component : components) {
    std::string exact = JoinHost(path, component.host);
    struct stat st;
    // Below a component that was not found nothing can exist, so the remaining names are joined on
    // without asking the disk.
    if (!parentExists || ::lstat(exact.c_str(), &st) == 0) {
      path = std::move(exact);
      continue;
    }
    // The bytes as given are tried as an exact name before the slower search through the
    // directory.
    if (!component.raw.empty()) {
      if (std::string raw = JoinHost(path, component.raw); ::lstat(raw.c_str(), &st) == 0) {
        path = std::move(raw);
        continue;
      }
    }
    std::optional<std::string> found;
    if (DIR* dir = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const bool matches = EqualsIgnoringCase(name, component.host) ||
                             (!component.raw.empty() && EqualsIgnoringCase(name, component.raw));
        // Several entries may differ in case alone. The smallest in byte order wins, so the choice
        // does not hang on the order readdir happens to give: "README" is taken before "Readme".
        if (matches && (!found || name < *found)) found = std::string(name);
      }
      ::closedir(dir);
    }
    parentExists = found.has_value();
    path = found ? JoinHost(path, *found) : std::move(exact);
  }
  return path;
}

std::string Shown(std::string_view given, const std::string& host) {
  return given.empty() ? host : std::string(given);
}

Error Failure(std::string_view what, std::string_view given, const std::string& host,
              std::string_view problem) {
  return Error{std::string(what) + " " + Shown(given, host) + ": " + std::string(problem)};
}

// Opens a regular file for reading. What is not one is refused before it is
// opened (a FIFO would wait for a writer, a device may act on the open) and
// again after, in case it was swapped in between; the open never waits.
Result<Fd> OpenRegularFile(std::string_view given, const std::string& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    // Saved at once, since readlink may overwrite errno before the message is made.
    const int error = errno;
    char target[PATH_MAX];
    const ssize_t length = ::readlink(host.c_str(), target, sizeof target - 1);
    // stat follows links and readlink does not: ENOENT from the first with a result from the
    // second means that the link is there and its target is not.
    if (error == ENOENT && length > 0) {
      return Failure("cannot open", given, host,
                     "it is a symbolic link to " + std::string(target, static_cast<size_t>(length)) +
                         ", which does not exist");
    }
    return Failure("cannot open", given, host, ErrnoText(error));
  }
  if (!S_ISREG(st.st_mode)) return Failure("cannot read", given, host, "it is " + KindOf(st.st_mode));
  Fd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) return Failure("cannot open", given, host, ErrnoText(errno));
  if (::fstat(fd.Get(), &st) != 0) return Failure("cannot read", given, host, ErrnoText(errno));
  if (!S_ISREG(st.st_mode)) return Failure("cannot read", given, host, "it is " + KindOf(st.st_mode));
  // O_NONBLOCK served the open alone; it is taken off so that whoever gets the descriptor has an
  // ordinary one.
  const int flags = ::fcntl(fd.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Reads `fd` as a stream, up to `maxBytes`: waits for data before each read,
// so that a FIFO opened without waiting is read once its writer comes (until
// one has come, a read would see its end) and a descriptor left non-blocking
// by whoever handed it over is read as any other.
Result<std::string> ReadStream(int fd, std::size_t maxBytes, std::string_view given, const std::string& host) {
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    // No time limit (-1). A writer that closes its end wakes the poll too, and the read then
    // returns 0, which ends the loop.
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return Failure("cannot read", given, host, ErrnoText(errno));
    }
    // Never asks for more than is still allowed: with maxBytes 100000 and a full first read of
    // 65536, the second asks for 34464.
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    const ssize_t got = ::read(fd, buffer, want);
    if (got < 0) {
      // Not failures: the loop goes back to poll and waits again.
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return Failure("cannot read", given, host, ErrnoText(errno));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Device and inode tell which file it is, size and time whether it was changed. The time is one
// count of nanoseconds: 5 seconds and 250 nanoseconds give 5000000250.
FileStamp StampOf(const struct stat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

// Drive roots and the current directory are made absolute against the process's directory once,
// here, so they keep their meaning however the current directory of this object changes later.
// Neither is checked for existence.
Dos::Dos(DriveMap drives, std::string_view currentDirectory) : startedIn_(ProcessDirectory()) {
  for (const auto& [letter, root] : drives.Entries()) {
    (void)drives_.Set(letter, AbsoluteHostPath(startedIn_, root));
  }
  currentDirectory_ =
      LookUp(AsComponents(HostComponents(AbsoluteHostPath(startedIn_, currentDirectory))));
}

// A relative directory is taken from where the process started, not from the current directory set
// since.
Result<void> Dos::MapDrive(char letter, std::string_view hostDirectory) {
  return drives_.Set(letter, AbsoluteHostPath(startedIn_, hostDirectory));
}

// Turns a path as the program writes it into a host path; the other methods that touch the disk go
// through here. A drive letter starts at that drive's root, a path absolute without a drive at the
// host's "/", anything else at the current directory. Success says nothing about whether the file
// exists (see LookUp).
Result<std::string> Dos::Resolve(std::string_view path) const {
  // The system calls take C strings, which would end at the NUL and name another, shorter path.
  if (path.find('\0') != std::string_view::npos) {
    return Error{"a file name cannot hold a NUL character"};
  }
  DosPathParts parts = SplitDosPath(path);
  std::vector<Component> components;
  std::size_t floor = 0;  // ".." stops here
  if (parts.drive) {
    std::optional<std::string> root = drives_.Root(*parts.drive);
    if (!root) {
      const std::string drive(1, *parts.drive);
      return Error{"drive " + drive + ": is not mapped to a directory; start kestrel with --drive " +
                   drive + "=DIRECTORY"};
    }
    components = AsComponents(HostComponents(*root));
    // The root's own components cannot be popped. With D: at "/srv/bbs" the floor is 2, so
    // "D:\..\..\MENUS" drops both ".." and looks for "/srv/bbs/MENUS".
    floor = components.size();
  } else if (!parts.absolute) {
    components = AsComponents(HostComponents(currentDirectory_));
  }
  for (std::string& component : parts.components) {
    if (component == ".") continue;
    if (component == "..") {
      if (components.size() > floor) components.pop_back();
      continue;
    }
    std::string host = HostName(component);
    // Kept only when the conversion changed the name. The comparison comes before the move, which
    // leaves `component` without its text.
    std::string raw = host == component ? std::string() : std::move(component);
    components.push_back({std::move(host), std::move(raw)});
  }
  return LookUp(components);
}

// Works on the text of the path and the drive map without looking at the disk, and returns a path
// for Resolve, not a host path. When the current directory lies on a drive, the result is written
// out from that drive's root, so Resolve's floor applies to it. With C: at "/srv/bbs" and the
// current directory "/srv/bbs/menus", "..\..\X.MNU" becomes "C:\X.MNU".
Result<std::string> Dos::Confine(std::string_view path) const {
  DosPathParts parts = SplitDosPath(path);
  if (parts.drive) return std::string(path);  // Resolve keeps it on its drive
  std::vector<std::string> components;
  std::string drive;
  if (auto here = drives_.ToDosPath(currentDirectory_)) {
    DosPathParts current = SplitDosPath(*here);
    drive = std::string(1, *current.drive) + ":";
    if (!parts.absolute) components = std::move(current.components);
  } else if (parts.absolute) {
    return Error{std::string(path) + " starts at a root, and the current directory " + currentDirectory_ +
                 " lies on no mapped drive; start kestrel with --drive LETTER=DIRECTORY"};
  }
  const std::size_t start = components.size();
  for (std::string& component : parts.components) {
    if (component == ".") continue;
    if (component == "..") {
      // On a drive, a ".." at its root is dropped, as in Resolve. Off the drives there is no root
      // to stop at, so climbing past the starting point is an error.
      if (!components.empty()) {
        components.pop_back();
      } else if (drive.empty()) {
        return Error{std::string(path) + " climbs above the current directory " + currentDirectory_ +
                     ", which lies on no mapped drive; start kestrel with --drive LETTER=DIRECTORY"};
      }
      continue;
    }
    components.push_back(std::move(component));
  }
  if (drive.empty()) {
    // Relative to the current directory, and never above it.
    std::string confined;
    for (std::size_t i = start; i < components.size(); ++i) {
      if (!confined.empty()) confined += '\\';
      confined += components[i];
    }
    // A path that cancels itself out, such as "SUB\..", names the current directory and is given
    // as ".", not as an empty string.
    return confined.empty() ? std::string(".") : confined;
  }
  std::string confined = drive + "\\";
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) confined += '\\';
    confined += components[i];
  }
  return confined;
}

// Changes the member that Resolve starts from, not the process's own directory. It is assigned
// after the last check, so a failure leaves the previous directory in force.
Result<void> Dos::SetCurrentDirectory(std::string_view path) {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  struct stat st;
  if (::stat(host->c_str(), &st) != 0) {
    return Failure("cannot change to", path, *host, ErrnoText(errno));
  }
  if (!S_ISDIR(st.st_mode)) {
    return Failure("cannot change to", path, *host, "it is not a directory");
  }
  // stat succeeds on a directory that may not be read; opening it finds that out now and not at
  // the first listing.
  Fd probe(::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!probe.Valid()) return Failure("cannot change to", path, *host, ErrnoText(errno));
  currentDirectory_ = std::move(*host);
  return Ok();
}

// Makes the last component alone, so its parent has to exist. As Resolve ignores case, asking for
// "menus" beside an existing "MENUS" fails with "it already exists". The mode 0777 is narrowed by
// the process's umask.
Result<void> Dos::MakeDirectory(std::string_view path) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  if (::mkdir(host->c_str(), 0777) != 0) {
    const int error = errno;
    return Failure("cannot create directory", path, *host,
                   error == EEXIST ? "it already exists" : ErrnoText(error));
  }
  return Ok();
}

// Looks at the entry itself, so a symbolic link with a missing target still counts as there. A
// path that cannot be resolved gives false.
bool Dos::Exists(std::string_view path) const {
  auto host = Resolve(path);
  struct stat st;
  return host && ::lstat(host->c_str(), &st) == 0;
}

// Links are not followed: a symbolic link gives false even when it leads to a regular file.
bool Dos::IsPlainFile(std::string_view path) const {
  auto host = Resolve(path);
  struct stat st;
  return host && ::lstat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Follows a link to what it names and falls back to the link itself when the target is missing, so
// a dangling link is reported as a special kind. An empty answer means a regular file, a directory
// or nothing found.
std::string Dos::SpecialKind(std::string_view path) const {
  auto host = Resolve(path);
  struct stat st;
  if (!host || (::stat(host->c_str(), &st) != 0 && ::lstat(host->c_str(), &st) != 0)) return "";
  return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ? "" : KindOf(st.st_mode);
}

// Unlike IsPlainFile this follows links, so a link to a directory counts as one.
bool Dos::IsDirectory(std::string_view path) const {
  auto host = Resolve(path);
  struct stat st;
  return host && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Dos::CanRead(std::string_view path) const { return CheckReadable(path).ok(); }

// Tries a real open and drops the result, so permissions and the kind of file are judged just as a
// later read would judge them: a directory or a FIFO fails.
Result<void> Dos::CheckReadable(std::string_view path) const {
  auto opened = Open(path);
  if (!opened) return Error{opened.error()};
  return Ok();
}

Result<OpenedFile> Dos::Open(std::string_view path) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  auto opened = OpenRegularFile(path, *host);
  if (!opened) return Error{opened.error()};
  // Release gives the descriptor up to the OpenedFile, which closes it from then on; with both
  // owning it, it would be closed twice.
  return OpenedFile(opened->Release(), std::string(path), std::move(*host));
}

// Whatever is not a FIFO, a missing file included, takes the ordinary way through OpenRegularFile,
// which also words the error.
Result<std::string> Dos::ReadFileOrFifo(std::string_view path, std::size_t maxBytes) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  struct stat st;
  if (::stat(host->c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
    auto opened = OpenRegularFile(path, *host);
    if (!opened) return Error{opened.error()};
    return OpenedFile(opened->Release(), std::string(path), std::move(*host)).Read(maxBytes);
  }
  // Opened without waiting for a writer, and looked at again: only a FIFO
  // (or a file swapped in for it) is read.
  Fd fd(::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) return Failure("cannot open", path, *host, ErrnoText(errno));
  if (::fstat(fd.Get(), &st) != 0) return Failure("cannot read", path, *host, ErrnoText(errno));
  if (!S_ISFIFO(st.st_mode) && !S_ISREG(st.st_mode))
    return Failure("cannot read", path, *host, "it is " + KindOf(st.st_mode));
  // Also right for a regular file, which poll reports as ready at once.
  return ReadStream(fd.Get(), maxBytes, path, *host);
}

// Takes ownership of `fd`: the destructor closes it.
OpenedFile::OpenedFile(int fd, std::string given, std::string host)
    : fd_(fd), given_(std::move(given)), host_(std::move(host)) {}

// The source is left with -1, which its destructor passes over, so the descriptor has one owner.
OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), given_(std::move(other.given_)), host_(std::move(other.host_)) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
  // Assigning an object to itself would otherwise close the descriptor it is meant to keep.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    given_ = std::move(other.given_);
    host_ = std::move(other.host_);
  }
  return *this;
}

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) ::close(fd_);
}

// Asks the descriptor, not the name, so the stamp belongs to the file that was opened even if
// another has since taken its name. WriteFileChecked can be given the result as the state to
// expect.
Result<FileOnDisk> OpenedFile::OnDisk() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return Failure("cannot read", given_, host_, ErrnoText(errno));
  return FileOnDisk{host_, StampOf(st)};
}

// Reads by offset (pread) and leaves the file position alone, so that repeated calls start at the
// first byte again.
Result<std::string> OpenedFile::Read(std::size_t maxBytes) const {
  struct stat st;
  std::string bytes;
  // The size only saves reallocations. The loop below reads until the end or the limit, so a file
  // that reports 0 or grows meanwhile is still read.
  if (::fstat(fd_, &st) == 0 && st.st_size > 0) {
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
  }
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    ssize_t got = ::pread(fd_, buffer, want, static_cast<off_t>(bytes.size()));
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure("cannot read", given_, host_, ErrnoText(errno));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Converts absolute host paths alone; a path that does not begin with "/" comes back unchanged. A
// host path on no mapped drive stays a host path, in the spelling found on disk.
std::string Dos::DosForm(std::string_view path) const {
  if (path.empty() || path[0] != '/') return std::string(path);
  auto host = Resolve(path);
  if (!host) return std::string(path);
  // A host name with a backslash in it has no DOS form that leads back to it.
  if (host->find('\\') != std::string::npos) return *host;
  return drives_.ToDosPath(*host).value_or(*host);
}

// Compares device and inode, not text, so a root reached through a link or under another spelling
// is recognised. ForEachEntry uses this to leave out ".." where Resolve would not climb any
// further.
bool Dos::IsDriveRoot(const std::string& hostDirectory) const {
  if (hostDirectory == "/") return true;
  struct stat here;
  if (::stat(hostDirectory.c_str(), &here) != 0) return false;
  for (const auto& [letter, root] : drives_.Entries()) {
    struct stat rootStat;
    if (::stat(root.c_str(), &rootStat) == 0 && rootStat.st_dev == here.st_dev &&
        rootStat.st_ino == here.st_ino) {
      return true;
    }
  }
  return false;
}

Result<std::vector<DirEntry>> Dos::List(std::string_view directory,
                                        std::string_view pattern,
                                        ListFilter filter) const {
  std::vector<DirEntry> entries;
  // Copies each entry, since ForEachEntry uses one object again for the next.
  auto listed = ForEachEntry(directory, pattern, filter, [&](const DirEntry& entry) { entries.push_back(entry); });
  if (!listed) return Error{listed.error()};
  return entries;
}

// Hands entries over while the directory is being read, in the order the system gives them,
// unsorted. An error may therefore come after `each` has been called for some of them; List then
// throws its partial result away.
Result<void> Dos::ForEachEntry(std::string_view directory, std::string_view pattern, ListFilter filter,
                               const std::function<void(const DirEntry&)>& each) const {
  auto host = Resolve(directory);
  if (!host) return Error{host.error()};
  DIR* dir = ::opendir(host->c_str());
  if (dir == nullptr) return Failure("cannot list", directory, *host, ErrnoText(errno));

  const bool wantFiles = filter.kinds != EntryKinds::Directories;
  const bool wantDirectories = filter.kinds != EntryKinds::Files;
  // Made here, ahead of the other entries, and not taken from readdir, whose "." and ".." are
  // skipped below.
  if (wantDirectories && MatchesPattern("..", pattern) && !IsDriveRoot(*host)) each({"..", true, false, 0});
  DirEntry listed;
  for (;;) {
    // readdir returns null both at the end and on failure; errno tells them apart only when it was
    // cleared before the call.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const bool hidden = name[0] == '.';
    if ((hidden && !filter.includeHidden) || !MatchesPattern(name, pattern)) continue;
    // What the directory says the entry is, where that is enough: anything
    // but a link (which counts as what it names) or an unknown kind.
    const bool told = !filter.sizes && entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
    bool isDirectory = entry->d_type == DT_DIR;
    struct stat st;
    // `st` is filled in this branch alone. Asking for sizes makes `told` false, so the size taken
    // from `st` below has been read whenever it is used.
    if (!told) {
      // The first call follows a link. When its target is missing the second describes the link
      // itself, so a dangling link is listed, as a file.
      if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 &&
          ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        continue;  // gone since readdir saw it
      }
      isDirectory = S_ISDIR(st.st_mode);
    }
    if (isDirectory ? !wantDirectories : !wantFiles) continue;
    listed.name.assign(name);
    listed.isDirectory = isDirectory;
    listed.isHidden = hidden;
    listed.size = !filter.sizes || isDirectory ? 0 : static_cast<std::uintmax_t>(st.st_size);
    each(listed);
  }
  // Saved before closedir, which may change errno.
  const int error = errno;
  ::closedir(dir);
  if (error != 0) return Failure("cannot list", directory, *host, ErrnoText(error));
  return Ok();
}

// Follows links, so a link gives the size of its target.
Result<std::uintmax_t> Dos::FileSize(std::string_view path) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  struct stat st;
  if (::stat(host->c_str(), &st) != 0) {
    return Failure("cannot find", path, *host, ErrnoText(errno));
  }
  if (S_ISDIR(st.st_mode)) return Failure("cannot size", path, *host, "it is a directory");
  return static_cast<std::uintmax_t>(st.st_size);
}

// Nanoseconds since the epoch, counted as in StampOf; a link gives its target's time.
Result<std::int64_t> Dos::ModificationTime(std::string_view path) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  struct stat st;
  if (::stat(host->c_str(), &st) != 0) return Failure("cannot find", path, *host, ErrnoText(errno));
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Refuses to replace another entry. As both names are resolved ignoring case, a target that
// differs from an existing file in case alone counts as that file.
Result<void> Dos::Rename(std::string_view from, std::string_view to) const {
  auto source = Resolve(from);
  if (!source) return Error{source.error()};
  auto target = Resolve(to);
  if (!target) return Error{target.error()};
  const std::string what = "cannot rename " + Shown(from, *source) + " to " + std::string(to);

  struct stat st;
  // Resolve gives a path for missing files too, so the source is looked for here; a link is taken
  // as itself.
  if (::lstat(source->c_str(), &st) != 0) return Error{what + ": " + ErrnoText(errno)};
  if (*target == *source) {
    // The same entry found ignoring case: take the new spelling, if any.
    DosPathParts parts = SplitDosPath(to);
    // Renaming "menu.mnu" to "MENU.MNU" resolves both to "menu.mnu". The new name is therefore put
    // together from the source's directory and the last component as typed. A target without such
    // a name, or with the same spelling, leaves nothing to do.
    if (parts.components.empty()) return Ok();
    const std::string& spelling = parts.components.back();
    if (spelling == "." || spelling == "..") return Ok();
    std::size_t slash = source->rfind('/');
    *target = JoinHost(source->substr(0, slash == 0 ? 1 : slash), spelling);
    if (*target == *source) return Ok();
  }

  // The test for an existing target is part of the rename, so a file that appears just before it
  // is not overwritten.
  const int error = RenameWithoutReplacing(AT_FDCWD, *source, AT_FDCWD, *target);
  if (error == 0) return Ok();
  if (error == EEXIST) return Error{what + ": " + std::string(to) + " already exists"};
  return Error{what + ": " + ErrnoText(error)};
}

// Removes a link, not what it leads to: lstat does not see a directory behind a link, and unlink
// takes away the link.
Result<void> Dos::RemoveFile(std::string_view path) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  struct stat st;
  if (::lstat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Failure("cannot delete", path, *host, "it is a directory");
  }
  if (::unlink(host->c_str()) != 0) return Failure("cannot delete", path, *host, ErrnoText(errno));
  return Ok();
}

// A file longer than maxBytes is cut without a sign; ReadLines reports the cut where a caller has
// to know.
Result<std::string> Dos::ReadFile(std::string_view path, std::size_t maxBytes) const {
  auto opened = Open(path);
  if (!opened) return Error{opened.error()};
  return opened->Read(maxBytes);
}

// Passes no expected state, so WriteAtomically cannot answer that the file was changed, and
// success means it was written.
Result<void> Dos::WriteFileAtomic(std::string_view path, std::string_view bytes, IfExists ifExists) const {
  auto written = WriteAtomically(path, bytes, ifExists, nullptr, nullptr);
  if (!written) return Error{written.error()};
  return Ok();
}

// Without an expected state the file is replaced whatever its stamp. The pointer leads into the
// caller's optional, which outlives the call.
Result<CheckedWrite> Dos::WriteFileChecked(std::string_view path, std::string_view bytes,
                                           const std::optional<FileOnDisk>& expected) const {
  return WriteAtomically(path, bytes, IfExists::Replace, expected ? &*expected : nullptr, nullptr);
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the old contents or the new, not a part. The checks on the target come first, the
// comparison with `expected` last before the rename. A changed file is an outcome with its flag
// set, not an error. `batch` means that WriteFilesAtomic does the clearing of leftovers and the
// directory sync.
Result<CheckedWrite> Dos::WriteAtomically(std::string_view path, std::string_view bytes, IfExists ifExists,
                                          const FileOnDisk* expected, const Batch* batch) const {
  auto resolved = Resolve(path);
  if (!resolved) return Error{resolved.error()};
  std::string target = *resolved;
  auto failed = [&](std::string_view problem) {
    return Failure("cannot write", path, *resolved, problem);
  };
  // Only the file that was read is held to its stamp: a name that now
  // leads elsewhere is another file.
  if (expected != nullptr && expected->hostPath != *resolved) expected = nullptr;

  struct stat st;
  const bool keep = ifExists == IfExists::Fail;
  // An early answer that spares writing the temporary file; the rename below decides. lstat makes
  // a dangling link count as existing.
  if (keep && ::lstat(target.c_str(), &st) == 0) return failed("it already exists");
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // The rename has to land on the file behind the link, or it would replace the link itself.
    // With a null buffer realpath allocates its result, hence the free.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool replaces = ::stat(target.c_str(), &st) == 0;
  // A device, a FIFO or a socket is never replaced by a file.
  if (replaces && !S_ISREG(st.st_mode)) return failed("it is " + KindOf(st.st_mode));
  // Nor is a file that may not be written, as DOS kept its read-only files:
  // the rename over it would need only the directory.
  if (replaces && IsReadOnly(target, st)) return Error{Shown(path, *resolved) + " is read-only"};

  // Everything from here is done relative to the directory, so that a path
  // near the system's limit can be written as well as it can be read: the
  // temporary file's name is longer than the target's.
  const std::size_t slash = target.rfind('/');
  // `target` is absolute, so a slash is found. At position 0 the file lies in "/", and cutting
  // there would leave an empty name.
  const std::string directory = slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = target.substr(slash + 1);
  // O_PATH gives a handle that serves as the base of the calls below and needs no permission to
  // read the directory.
  Fd dir(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) return failed(ErrnoText(errno));
  if (batch == nullptr) replacing::RemoveLeftovers(dir.Get(), {name});

  // `st` still holds the old file's state from the stat above; a new file passes null.
  replacing::Temporary made = replacing::WriteTemporary(dir.Get(), name, bytes, replaces ? &st : nullptr);
  if (made.error != 0) return failed(replacing::TemporaryProblem(made, directory));
  Fd& fd = made.fd;
  const std::string& temporary = made.name;
  // Closes and removes the temporary file. The ways out between here and the finished rename go
  // through it, so none of them leaves the file behind.
  auto drop = [&] {
    fd.Close();
    ::unlinkat(dir.Get(), temporary.c_str(), 0);
  };
  auto abandon = [&](int error) {
    drop();
    return failed(ErrnoText(error));
  };
  CheckedWrite outcome;
  struct stat now;
  // Taken before the rename, which keeps device, inode, size and modification time: this is the
  // stamp the target will have.
  if (::fstat(fd.Get(), &now) != 0) return abandon(errno);
  // Holds the path as resolved, not the file behind a link, because the next checked write
  // compares it with its own resolved path.
  outcome.written = FileOnDisk{*resolved, StampOf(now)};
  // The last look before the new file takes the old one's place.
  if (expected != nullptr) {
    struct stat there;
    // A different stamp means that the file was changed or replaced since it was read: the new
    // bytes are dropped and the file on disk stays. If it has been deleted meanwhile, there is
    // nothing to protect and the write goes on.
    if (::fstatat(dir.Get(), name.c_str(), &there, 0) == 0 && StampOf(there) != expected->stamp) {
      drop();
      return CheckedWrite{true, {}};
    }
  }
  // Renamed while still locked, so that no other run takes it for a leftover.
  if (keep) {
    // A file made since the first look gives EEXIST here, and the same message as there.
    if (int error = RenameWithoutReplacing(dir.Get(), temporary, dir.Get(), name)) {
      if (error != EEXIST) return abandon(error);
      drop();
      return failed("it already exists");
    }
  } else if (::renameat(dir.Get(), temporary.c_str(), dir.Get(), name.c_str()) != 0) {
    // errno is copied into the argument before `drop` runs calls that could change it.
    return abandon(errno);
  }
  fd.Close();  // the data is on the disk already (fsync)
  if (batch == nullptr) SyncDirectory(dir.Get());
  return outcome;
}

// Whole for each file, not for the set: the first failure ends the loop, and files already renamed
// stay. When the second of three fails, the first is new and the other two are as before. The
// error is that of the file that failed.
Result<void> Dos::WriteFilesAtomic(std::string_view directory, const std::vector<FileToWrite>& files) const {
  auto resolved = Resolve(directory);
  if (!resolved) return Error{resolved.error()};
  Fd dir(::open(resolved->c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.Valid()) return Failure("cannot write in", directory, *resolved, ErrnoText(errno));
  std::vector<std::string> names;
  for (const FileToWrite& file : files) names.push_back(file.name);
  // Done once for the whole list, before the first temporary file is made.
  replacing::RemoveLeftovers(dir.Get(), names);
  const std::string prefix = *resolved == "/" ? "/" : *resolved + "/";
  const Batch batch;
  Result<void> outcome = Ok();
  for (const FileToWrite& file : files) {
    auto written = WriteAtomically(prefix + file.name, file.bytes, IfExists::Replace, nullptr, &batch);
    if (!written) {
      outcome = Error{written.error()};
      break;
    }
  }
  SyncDirectory(dir.Get());  // the renames done so far
  return outcome;
}

// Opens the file and leaves the work to the overload below.
Result<ReadText> Dos::ReadLines(std::string_view path, const TextReadOptions& options,
                                std::size_t maxBytes) const {
  auto opened = Open(path);
  if (!opened) return Error{opened.error()};
  return ReadLines(*opened, options, maxBytes);
}

Result<ReadText> Dos::ReadLines(const OpenedFile& file, const TextReadOptions& options, std::size_t maxBytes) {
  // One byte beyond the limit shows whether there was more: with a limit of 100, getting 101 bytes
  // means cut and 100 means whole. kWholeFile is passed on as it is.
  const std::size_t asked = maxBytes == kWholeFile ? maxBytes : maxBytes + 1;
  auto bytes = file.Read(asked);
  if (!bytes) return Error{bytes.error()};
  ReadText text;
  if (bytes->size() > maxBytes) {
    bytes->resize(maxBytes);
    // Past a Ctrl-Z that ends the text nothing more would be read anyway.
    text.cut = !options.ctrlZEndsText || bytes->find('\x1A') == std::string::npos;
  }
  TextReadOptions split = options;
  // 0 means no limit and must stay 0, or it would become a limit of one line. With 50, up to 51
  // are split off and a 51st is dropped again below, with `cut` set.
  if (split.maxLines != 0) ++split.maxLines;  // one more tells whether there are more
  text.lines = SplitTextLines(*bytes, split);
  if (options.maxLines != 0 && text.lines.size() > options.maxLines) {
    text.lines.resize(options.maxLines);
    text.cut = true;
  }
  return text;
}

// Replaces the whole file in one step, unlike AppendLines.
Result<void> Dos::WriteLines(std::string_view path, const std::vector<std::string>& lines,
                             LineEnd lineEnd) const {
  return WriteFileAtomic(path, JoinTextLines(lines, lineEnd));
}

// Writes straight to the end of the file, which is created when missing. There is no temporary
// file, so a failure midway can leave part of the lines behind.
Result<void> Dos::AppendLines(std::string_view path, const std::vector<std::string>& lines,
                              LineEnd lineEnd) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  Fd fd(::open(host->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.Valid()) return Failure("cannot write", path, *host, ErrnoText(errno));
  if (int error = hostio::WriteAll(fd.Get(), JoinTextLines(lines, lineEnd))) {
    return Failure("cannot write", path, *host, ErrnoText(error));
  }
  // Some file systems report a failed write only at the close, so its result counts as well.
  if (int error = fd.Close()) return Failure("cannot write", path, *host, ErrnoText(error));
  return Ok();
}

// Goes through ReadStream, as the descriptor is inherited and may be a pipe or set not to block.
// It reads up to the end of input or maxBytes.
Result<std::string> ReadStandardInput(std::size_t maxBytes) {
  return ReadStream(STDIN_FILENO, maxBytes, "standard input", "");
}

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace kestrel
