// Dos: DOS file services on the Linux host. Paths are given the DOS way
// ("C:\QBBS\MENUS\TOP.MNU", "..\TEXT", "top.mnu") or as host paths
// ("/srv/bbs/QBBS"); either separator works, and every component is found
// ignoring case. The current directory is this object's state (a host path),
// never the process's, so several can live side by side.
//
// Resolving a path:
//  - "C:\X" starts at the host directory mapped to C:. "C:" and "C:X" start
//    there too: no current directory is kept per drive.
//  - "\X" and "/X" without a drive start at the host's root, "/" (paths the
//    operator gives as host paths); paths taken from files go through
//    Confine first, which makes them DOS paths on a mapped drive.
//  - Anything else starts at the current directory.
//  - "." is dropped; ".." goes up one, lexically, but never above the root
//    of the drive named in the path (or above "/").
//  - Each component is looked up in the directory before it: the name as
//    given if it exists, else the entry equal to it ignoring case (the first
//    by byte order if several are). Components that do not exist are kept as
//    given, so new files and directories get the name as typed.
//  - Names are code page 437, as typed on the PC screen; the host's names
//    are UTF-8, and each component is turned into the host's form
//    (HostNames.h). Names that come from the host stay as they are.
//
// Only regular files are read and only regular files are replaced: a FIFO,
// a device or a socket (also behind a link) is refused with a message that
// says what it is, before anything could wait on it.
//
// Every operation that can fail returns a Result whose message names the
// file as the caller gave it and the problem in words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/DriveMap.h"
#include "dos/FileStamp.h"
#include "dos/Result.h"
#include "dos/TextLines.h"

namespace kestrel {

struct DirEntry {
  std::string name;          // as on disk
  bool isDirectory = false;  // symbolic links count as what they point to
  bool isHidden = false;     // a dot-file
  std::uintmax_t size = 0;   // bytes; 0 for directories
  bool operator==(const DirEntry&) const = default;
};

enum class EntryKinds { Files, Directories, All };

// Lines read from a text file, and whether the file held more than the
// bounds let through.
struct ReadText {
  std::vector<std::string> lines;
  bool cut = false;
};

// What a write does when its target exists already.
enum class IfExists { Replace, Fail };

// What a write that replaces a file read earlier did (Dos::WriteFileChecked).
struct CheckedWrite {
  // Nothing was written: the file is no longer the one that was read.
  bool changedOnDisk = false;
  // Otherwise the file as written: its host path and stamp.
  FileOnDisk written;
};

struct ListFilter {
  EntryKinds kinds = EntryKinds::All;
  bool includeHidden = false;  // dot-files
  // Whether the files' sizes are wanted, which takes a stat of each entry.
  // Without them an entry is looked at only where the directory does not
  // say what it is (a symbolic link, a filesystem that does not tell), and
  // every size is 0.
  bool sizes = true;
};

// A regular file opened for reading, its name resolved once: a load that
// checks a file before it reads it finds the name (and opens it) once.
class OpenedFile {
 public:
  OpenedFile(OpenedFile&& other) noexcept;
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
  ~OpenedFile();

  // At most `maxBytes` of the file's bytes, from its start. A caller that
  // must know whether the file is longer asks for one byte more than it keeps.
  Result<std::string> Read(std::size_t maxBytes = std::numeric_limits<std::size_t>::max()) const;
  // The host path the name was resolved to.
  const std::string& HostPath() const { return host_; }
  // The file as it is now: its host path and stamp.
  Result<FileOnDisk> OnDisk() const;

 private:
  friend class Dos;
  OpenedFile(int fd, std::string given, std::string host);

  int fd_ = -1;
  std::string given_;  // the name as the caller gave it, for messages
  std::string host_;
};

class Dos {
 public:
  static constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max();
  // What a text file is read up to unless the caller says otherwise.
  static constexpr std::size_t kTextBytes = 1u << 20;

  // `currentDirectory` is a host path, taken as given (a relative one, and a
  // relative drive root, against the directory the program was started in).
  Dos(DriveMap drives, std::string_view currentDirectory);

  // The drive mapping in use, its roots made absolute.
  const DriveMap& Drives() const { return drives_; }
  // Maps one more drive (a relative root is taken from the program's start).
  Result<void> MapDrive(char letter, std::string_view hostDirectory);

  // The host path that `path` names (see above). Fails only for an unmapped
  // drive or an impossible name.
  Result<std::string> Resolve(std::string_view path) const;

  // A path taken from a file (a menu's data, a setup or BBS file) held to the
  // mapped drives as DOS holds paths to its drives: a leading "\" (or "/")
  // is the root of the drive the current directory lies on, and ".." never
  // climbs above a drive's root. Returns the path in a form that Resolve
  // keeps on that drive ("C:\QBBS\FILES"). Where the current directory lies
  // on no mapped drive, a path that starts at a root or climbs above the
  // current directory is refused with a message naming --drive.
  Result<std::string> Confine(std::string_view path) const;

  // A host path without a trailing '/' (except "/" itself).
  const std::string& CurrentDirectory() const { return currentDirectory_; }
  // Must name an existing directory; on failure nothing changes.
  Result<void> SetCurrentDirectory(std::string_view path);

  // One level: fails if it already exists or its parent does not.
  Result<void> MakeDirectory(std::string_view path) const;

  bool Exists(std::string_view path) const;  // as a file, directory or link
  bool IsDirectory(std::string_view path) const;
  // A regular file itself, not a link to one.
  bool IsPlainFile(std::string_view path) const;
  // A path in the form the operator is shown and offered it: an absolute
  // host path that lies on a mapped drive in its DOS form, each component
  // spelled as on the disk (with C: at /srv/bbs, "/srv/bbs/QBBS/MENUS/sub"
  // is "C:\QBBS\MENUS\sub", which Resolve finds as exactly that entry); an
  // absolute host path on no mapped drive spelled as on the disk; any other
  // path (a DOS path, a name) as it is.
  std::string DosForm(std::string_view path) const;

  // Whether a host directory is the root of a mapped drive or "/".
  bool IsDriveRoot(const std::string& hostDirectory) const;

  // What `path` is when it is there but is neither a regular file nor a
  // directory (or a link to one), in the words its readers refuse it with:
  // "a FIFO (named pipe), not a regular file". Empty otherwise, also when it
  // is not there.
  std::string SpecialKind(std::string_view path) const;

  bool CanRead(std::string_view path) const;  // a regular file open() lets us read
  // The same, with the reason when it cannot be read.
  Result<void> CheckReadable(std::string_view path) const;

  // The entries of `directory` whose names match the DOS wildcard `pattern`
  // (see MatchesPattern in DosPath.h), in the order the directory gives
  // them. "." is never listed; ".." comes first when directories are asked
  // for, the pattern matches it and `directory` is not a drive root (a
  // mapped drive's root or "/").
  Result<std::vector<DirEntry>> List(std::string_view directory,
                                     std::string_view pattern = "*.*",
                                     ListFilter filter = {}) const;
  // The same entries handed to `each` one at a time, none of them kept: for
  // a listing that keeps only some of a directory that may be very large.
  Result<void> ForEachEntry(std::string_view directory, std::string_view pattern, ListFilter filter,
                            const std::function<void(const DirEntry&)>& each) const;

  Result<std::uintmax_t> FileSize(std::string_view path) const;
  // When the file (or what a link names) was last changed, in nanoseconds
  // since 1970.
  Result<std::int64_t> ModificationTime(std::string_view path) const;

  // Never replaces: fails if `to` exists, as DOS does. A change of case only
  // ("top.mnu" to "TOP.MNU") renames the file to the new spelling.
  Result<void> Rename(std::string_view from, std::string_view to) const;

  // A file, not a directory.
  Result<void> RemoveFile(std::string_view path) const;

  // The file's bytes, at most `maxBytes` of them. A caller that must know
  // whether the file is longer asks for one byte more than it keeps.
  Result<std::string> ReadFile(std::string_view path,
                               std::size_t maxBytes = kWholeFile) const;
  // Opens a regular file for reading (what CheckReadable checks), to be read
  // later without finding its name again.
  Result<OpenedFile> Open(std::string_view path) const;
  // The same for a file the user named (on a command line): a regular file,
  // or a FIFO (a named pipe, a shell's <(command)), which is the user's own
  // choice and is waited on. A FIFO is read as its writers give it, to its
  // end or to `maxBytes`; the open itself never waits. What is neither (a
  // device, a socket, a directory) is refused as ReadFile refuses it.
  Result<std::string> ReadFileOrFifo(std::string_view path, std::size_t maxBytes) const;

  // Writes a temporary file beside the target, flushes it to the disk and
  // renames it over the target, so that a failure at any step leaves the old
  // file as it was (and no temporary file behind). A replaced file keeps its
  // permission bits (and, where allowed, its owner); a new one gets 0666
  // less the umask. A symbolic link is kept: the file it names is replaced.
  // Only a regular file is replaced, and only one that may be written: a
  // file without write permission (mode 0444, or not ours to write) is
  // refused with "NAME is read-only", as DOS refused its read-only files,
  // although the rename would need only the directory. Temporary files that
  // earlier runs left behind for the same target (killed mid-write) are
  // removed first; those of a run still writing are left alone.
  // With IfExists::Fail an existing target (a link included) is never
  // replaced: the write fails, also when the name appeared while it wrote.
  Result<void> WriteFileAtomic(std::string_view path, std::string_view bytes,
                               IfExists ifExists = IfExists::Replace) const;
  // Many files of one directory, each written as WriteFileAtomic writes it
  // (replacing one of the same name), with one look for the leftovers of
  // earlier runs and one flush of the directory for them all, so that the
  // time grows with the files and not with their square. Stops at the first
  // that fails; the ones before it are written.
  struct FileToWrite {
    std::string name;  // in the directory, as the host spells it
    std::string_view bytes;
  };
  Result<void> WriteFilesAtomic(std::string_view directory, const std::vector<FileToWrite>& files) const;
  // The same for a file read (or written) earlier, as `expected` had it
  // then: when `path` leads to that host path and the file there is no
  // longer the one of the stamp (another program wrote it, or put another
  // file in its place), nothing is written and the outcome says so. The
  // last look is taken just before the new file is renamed into place. A
  // file that is gone is written anew; without `expected` it always writes.
  Result<CheckedWrite> WriteFileChecked(std::string_view path, std::string_view bytes,
                                        const std::optional<FileOnDisk>& expected) const;

  // Text files: see TextLines.h for how bytes become lines. At most
  // `options.maxLines` lines (0: no limit) of the first `maxBytes` bytes are
  // read; `cut` says that the file held more.
  Result<ReadText> ReadLines(std::string_view path, const TextReadOptions& options = {},
                             std::size_t maxBytes = kTextBytes) const;
  // The same from a file already opened.
  static Result<ReadText> ReadLines(const OpenedFile& file, const TextReadOptions& options = {},
                                    std::size_t maxBytes = kTextBytes);
  // The whole file, written as WriteFileAtomic does.
  Result<void> WriteLines(std::string_view path, const std::vector<std::string>& lines,
                          LineEnd lineEnd = LineEnd::CrLf) const;
  // Added at the end; the file is created if missing.
  Result<void> AppendLines(std::string_view path, const std::vector<std::string>& lines,
                           LineEnd lineEnd = LineEnd::CrLf) const;

 private:
  // Part of WriteFilesAtomic, which looks for leftovers and flushes the
  // directory itself.
  struct Batch {};
  Result<CheckedWrite> WriteAtomically(std::string_view path, std::string_view bytes, IfExists ifExists,
                                       const FileOnDisk* expected, const Batch* batch) const;

  DriveMap drives_;
  std::string startedIn_;  // the process's directory when this was made
  std::string currentDirectory_;
};

// A write past the file-size limit (ulimit -f) fails with EFBIG, told as any
// failed write is, instead of ending the program by SIGXFSZ: called once at
// the start. A signal that was ignored already stays so; otherwise the
// programs started from here get its default action back.
void IgnoreFileSizeSignal();

// Standard input as it comes (a pipe, a file, a terminal), to its end or to
// `maxBytes`, as Dos::ReadFileOrFifo reads a FIFO; messages call it
// "standard input".
Result<std::string> ReadStandardInput(std::size_t maxBytes);

// Whether standard output is a terminal (colour is then a choice to make).
bool StandardOutputIsTerminal();

}  // namespace kestrel
