// FileTransaction: changes to several files that take effect together or
// not at all: files that get new bytes, and files that get new names (never
// taking one that is there).
//
// How it holds to that. Commit first gets everything ready without changing
// anything: it checks that each file to replace still holds the bytes it
// was read with, is a regular file that may be written, and that no new
// name is taken, and writes each new content to a temporary file beside its
// target, flushed to the disk (as saves do, see Dos::WriteFileAtomic). A
// failure there removes those temporary files and leaves every file as it
// was. Then it renames: every temporary file over its target (an atomic
// replace, so a file's name is never missing), in the order given, then
// every file to its new name, in the order given; so the last rename given
// is the last done. A rename that fails undoes those before it, last first:
//  - a file that got a new name gets its old one back;
//  - a replaced file gets its old bytes back. The transaction holds them
//    (they are the bytes the file was checked against), so they come back
//    exactly, whatever happened to the old file's inode. They are written
//    the way a save writes (a temporary file renamed over the file), and
//    where the directory no longer lets a file be made or renamed (it
//    became read-only half way) they are written into the file itself,
//    which needs only the file's own permission.
// A new name cannot be undone in a directory that refuses renames: that is
// why the replacements come first. Whatever could not be undone, and any
// temporary file that could not be removed, is named in the error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dos/Dos.h"
#include "dos/Result.h"

namespace kestrel {

class FileTransaction {
 public:
  explicit FileTransaction(const Dos& dos);
  ~FileTransaction();
  FileTransaction(const FileTransaction&) = delete;
  FileTransaction& operator=(const FileTransaction&) = delete;

  // `path` is to hold `bytes` instead of `expected`, the bytes it holds now.
  // A symbolic link is kept: the file it names gets the bytes.
  void Replace(std::string path, std::string expected, std::string bytes);
  // `from` is to be called `to`, which must not exist (a link is renamed
  // itself).
  void Rename(std::string from, std::string to);

  // Carries out every change, or none (see above). On failure the error
  // says what failed and whether everything was put back.
  Result<void> Commit();

  // For tests: called just before each rename of Commit with its number,
  // counting from 1 (the replacements first), so that a test can change
  // the disk under the transaction at that moment (make a directory
  // read-only, take a name).
  std::function<void(int)> beforeRename;

 private:
  struct Change;
  Result<void> Prepare(Change& change) const;
  std::string Undo(std::vector<Change>& changes) const;

  const Dos& dos_;
  std::vector<Change> replacements_;
  std::vector<Change> renames_;
};

}  // namespace kestrel
