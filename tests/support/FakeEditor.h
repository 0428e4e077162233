// FakeEditor: a harmless stand-in for an external editor. A shell script
// in the test's directory that writes the directory it was started in and
// each of its arguments, one to a line, to a record file, and does nothing
// else.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace kestrel::test {

class FakeEditor {
 public:
  explicit FakeEditor(const TempDir& dir) : dir_(dir) {
    const std::string script = dir.File("bin/fake-editor",
                                        "#!/bin/sh\n"
                                        "{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                            dir.Path("editor-record") + "'\n");
    ::chmod(script.c_str(), 0755);
  }

  // The command line that starts it.
  std::string Command() const { return dir_.Path("bin/fake-editor"); }

  bool Ran() const { return dir_.Has("editor-record"); }
  // The directory it ran in, then its arguments.
  std::vector<std::string> Record() const {
    std::vector<std::string> lines;
    std::string text = dir_.Read("editor-record");
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }
  // What Record() holds for a run in `directory` with `arguments`.
  static std::vector<std::string> Expected(const std::string& directory, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), std::filesystem::canonical(directory).string());
    return arguments;
  }
  void Forget() const { std::filesystem::remove(dir_.Path("editor-record")); }

 private:
  const TempDir& dir_;
};

}  // namespace kestrel::test
