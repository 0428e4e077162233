// Dos: DOS file services on the Linux host.
#include "dos/Dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>

#include "dos/DosPath.h"
#include "dos/HostIo.h"

namespace kestrel {

using hostio::ErrnoText;
using hostio::Fd;

namespace {

std::vector<std::string> HostComponents(std::string_view path) {
  std::vector<std::string> components;
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

std::string JoinHost(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// `path` made absolute against `base` (itself absolute), "." and ".."
// applied lexically.
std::string AbsoluteHostPath(const std::string& base, std::string_view path) {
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
std::string LookUp(const std::vector<std::string>& components) {
  std::string path = "/";
  bool parentExists = true;
  for (const std::string& component : components) {
    std::string exact = JoinHost(path, component);
    struct stat st;
    if (!parentExists || ::lstat(exact.c_str(), &st) == 0) {
      path = std::move(exact);
      continue;
    }
    std::optional<std::string> found;
    if (DIR* dir = ::opendir(path.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (EqualsIgnoringCase(name, component) && (!found || name < *found)) {
          found = std::string(name);
        }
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

std::string RandomSuffix() {
  static constexpr char kChars[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string suffix;
  for (int i = 0; i < 6; ++i) suffix += kChars[pick(random)];
  return suffix;
}

void SyncDirectory(const std::string& directory) {
  Fd fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());  // best effort: the rename is done
}

}  // namespace

Dos::Dos(DriveMap drives, std::string_view currentDirectory) {
  const std::string started = ProcessDirectory();
  for (const auto& [letter, root] : drives.Entries()) {
    (void)drives_.Set(letter, AbsoluteHostPath(started, root));
  }
  currentDirectory_ =
      LookUp(HostComponents(AbsoluteHostPath(started, currentDirectory)));
}

Result<void> Dos::MapDrive(char letter, std::string_view hostDirectory) {
  return drives_.Set(letter, AbsoluteHostPath(ProcessDirectory(), hostDirectory));
}

Result<std::string> Dos::Resolve(std::string_view path) const {
  if (path.find('\0') != std::string_view::npos) {
    return Error{"a file name cannot hold a NUL character"};
  }
  DosPathParts parts = SplitDosPath(path);
  std::vector<std::string> components;
  std::size_t floor = 0;  // ".." stops here
  if (parts.drive) {
    std::optional<std::string> root = drives_.Root(*parts.drive);
    if (!root) {
      const std::string drive(1, *parts.drive);
      return Error{"drive " + drive + ": is not mapped to a directory; start kestrel with --drive " +
                   drive + "=DIRECTORY"};
    }
    components = HostComponents(*root);
    floor = components.size();
  } else if (!parts.absolute) {
    components = HostComponents(currentDirectory_);
  }
  for (std::string& component : parts.components) {
    if (component == ".") continue;
    if (component == "..") {
      if (components.size() > floor) components.pop_back();
      continue;
    }
    components.push_back(std::move(component));
  }
  return LookUp(components);
}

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
  Fd probe(::open(host->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!probe.Valid()) return Failure("cannot change to", path, *host, ErrnoText(errno));
  currentDirectory_ = std::move(*host);
  return Ok();
}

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

bool Dos::Exists(std::string_view path) const {
  auto host = Resolve(path);
  struct stat st;
  return host && ::lstat(host->c_str(), &st) == 0;
}

bool Dos::IsDirectory(std::string_view path) const {
  auto host = Resolve(path);
  struct stat st;
  return host && ::stat(host->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Dos::CanRead(std::string_view path) const {
  auto host = Resolve(path);
  if (!host) return false;
  Fd fd(::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  return fd.Valid() && ::fstat(fd.Get(), &st) == 0 && !S_ISDIR(st.st_mode);
}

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
  auto host = Resolve(directory);
  if (!host) return Error{host.error()};
  DIR* dir = ::opendir(host->c_str());
  if (dir == nullptr) return Failure("cannot list", directory, *host, ErrnoText(errno));

  const bool wantFiles = filter.kinds != EntryKinds::Directories;
  const bool wantDirectories = filter.kinds != EntryKinds::Files;
  std::vector<DirEntry> entries;
  if (wantDirectories && MatchesPattern("..", pattern) && !IsDriveRoot(*host)) {
    entries.push_back({"..", true, false, 0});
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const bool hidden = name[0] == '.';
    if ((hidden && !filter.includeHidden) || !MatchesPattern(name, pattern)) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 &&
        ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;  // gone since readdir saw it
    }
    const bool isDirectory = S_ISDIR(st.st_mode);
    if (isDirectory ? !wantDirectories : !wantFiles) continue;
    entries.push_back({std::string(name), isDirectory, hidden,
                       isDirectory ? 0 : static_cast<std::uintmax_t>(st.st_size)});
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) return Failure("cannot list", directory, *host, ErrnoText(error));
  return entries;
}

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

Result<void> Dos::Rename(std::string_view from, std::string_view to) const {
  auto source = Resolve(from);
  if (!source) return Error{source.error()};
  auto target = Resolve(to);
  if (!target) return Error{target.error()};
  const std::string what = "cannot rename " + Shown(from, *source) + " to " + std::string(to);

  struct stat st;
  if (::lstat(source->c_str(), &st) != 0) return Error{what + ": " + ErrnoText(errno)};
  if (*target == *source) {
    // The same entry found ignoring case: take the new spelling, if any.
    DosPathParts parts = SplitDosPath(to);
    if (parts.components.empty()) return Ok();
    const std::string& spelling = parts.components.back();
    if (spelling == "." || spelling == "..") return Ok();
    std::size_t slash = source->rfind('/');
    *target = JoinHost(source->substr(0, slash == 0 ? 1 : slash), spelling);
    if (*target == *source) return Ok();
  }

  if (::renameat2(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(),
                  RENAME_NOREPLACE) == 0) {
    return Ok();
  }
  int error = errno;
  if (error == EINVAL || error == ENOSYS) {
    // A filesystem that cannot refuse by itself: look first.
    if (::lstat(target->c_str(), &st) == 0) {
      error = EEXIST;
    } else if (::rename(source->c_str(), target->c_str()) == 0) {
      return Ok();
    } else {
      error = errno;
    }
  }
  if (error == EEXIST) return Error{what + ": " + std::string(to) + " already exists"};
  return Error{what + ": " + ErrnoText(error)};
}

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

Result<std::string> Dos::ReadFile(std::string_view path, std::size_t maxBytes) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  Fd fd(::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.Valid()) return Failure("cannot open", path, *host, ErrnoText(errno));
  struct stat st;
  if (::fstat(fd.Get(), &st) == 0 && S_ISDIR(st.st_mode)) {
    return Failure("cannot read", path, *host, "it is a directory");
  }
  std::string bytes;
  if (st.st_size > 0) {
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), maxBytes));
  }
  char buffer[65536];
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    ssize_t got = ::read(fd.Get(), buffer, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure("cannot read", path, *host, ErrnoText(errno));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

Result<void> Dos::WriteFileAtomic(std::string_view path, std::string_view bytes) const {
  auto resolved = Resolve(path);
  if (!resolved) return Error{resolved.error()};
  std::string target = *resolved;
  auto failed = [&](std::string_view problem) {
    return Failure("cannot write", path, *resolved, problem);
  };

  struct stat st;
  if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool replacing = ::stat(target.c_str(), &st) == 0;
  if (replacing && S_ISDIR(st.st_mode)) return failed("it is a directory");

  const std::size_t slash = target.rfind('/');
  const std::string directory = slash == 0 ? "/" : target.substr(0, slash);
  const std::string name = target.substr(slash + 1);

  // ".NAME.kestrel-XXXXXX" beside the target, made with O_EXCL so that it is
  // ours alone, and with 0666 so that a new file gets the umask's bits.
  std::string temporary;
  Fd fd;
  for (int attempt = 0; attempt < 100 && !fd.Valid(); ++attempt) {
    std::string leaf = ".";
    leaf.append(name, 0, 200).append(".kestrel-").append(RandomSuffix());
    temporary = JoinHost(directory, leaf);
    fd = Fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.Valid() && errno != EEXIST) return failed(ErrnoText(errno));
  }
  if (!fd.Valid()) return failed("no free name for a temporary file");

  auto abandon = [&](int error) {
    fd.Close();
    ::unlink(temporary.c_str());
    return failed(ErrnoText(error));
  };
  if (replacing) {
    if (::fchmod(fd.Get(), st.st_mode & 07777) != 0) return abandon(errno);
    if (::fchown(fd.Get(), st.st_uid, st.st_gid) != 0) {
      // Only the owner may give a file away; the new file stays ours.
    }
  }
  if (int error = hostio::WriteAll(fd.Get(), bytes)) return abandon(error);
  if (::fsync(fd.Get()) != 0) return abandon(errno);
  if (int error = fd.Close()) return abandon(error);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
  SyncDirectory(directory);
  return Ok();
}

Result<std::vector<std::string>> Dos::ReadLines(std::string_view path,
                                                const TextReadOptions& options) const {
  auto bytes = ReadFile(path);
  if (!bytes) return Error{bytes.error()};
  return SplitTextLines(*bytes, options);
}

Result<void> Dos::WriteLines(std::string_view path, const std::vector<std::string>& lines,
                             LineEnd lineEnd) const {
  return WriteFileAtomic(path, JoinTextLines(lines, lineEnd));
}

Result<void> Dos::AppendLines(std::string_view path, const std::vector<std::string>& lines,
                              LineEnd lineEnd) const {
  auto host = Resolve(path);
  if (!host) return Error{host.error()};
  Fd fd(::open(host->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.Valid()) return Failure("cannot write", path, *host, ErrnoText(errno));
  if (int error = hostio::WriteAll(fd.Get(), JoinTextLines(lines, lineEnd))) {
    return Failure("cannot write", path, *host, ErrnoText(error));
  }
  if (int error = fd.Close()) return Failure("cannot write", path, *host, ErrnoText(error));
  return Ok();
}

}  // namespace kestrel
