// SharedLibrary: a library of the system loaded when a feature first needs
// it, not at every start: the picture library brings a dozen libraries of
// its own, whose loading would more than double the time to the first frame
// for a run that never draws a picture.
#pragma once

#include <string>
#include <utility>

#include "dos/Result.h"

namespace kestrel {

class SharedLibrary {
 public:
  // Loads the library of the name `soname` ("libansilove.so.1"), found as
  // the system finds the libraries of a program; the message says why not.
  static Result<SharedLibrary> Open(const std::string& soname);

  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  // The address of the function `name`, or a message naming it.
  Result<void*> Symbol(const char* name) const;

 private:
  SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
  void* handle_ = nullptr;
  std::string soname_;
};

}  // namespace kestrel
