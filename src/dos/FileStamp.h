// FileStamp: what tells one state of a file on the disk from another
// without reading it: the file itself (device and inode) and what every
// write changes (size and modification time). A file written in place or
// replaced by another (a copy, a rename over it) gets another stamp.
#pragma once

#include <cstdint>
#include <string>

namespace kestrel {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;  // nanoseconds since 1970
  bool operator==(const FileStamp&) const = default;
};

// A file as it was when it was last read or written: the host path it was
// found under and its stamp then.
struct FileOnDisk {
  std::string hostPath;
  FileStamp stamp;
  bool operator==(const FileOnDisk&) const = default;
};

}  // namespace kestrel
