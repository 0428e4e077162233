/*
 * Opens a library, calls a function found in it, and checks that each failure names the library.
 */
#include "dos/SharedLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kestrel {
namespace {

TEST(SharedLibrary, LoadsWhatIsThereAndNamesWhatIsNot) {
  const auto missing = SharedLibrary::Open("libkestrel-nothing.so.9");
  ASSERT_FALSE(missing);
  // rfind from position 0 is a prefix test, which leaves the rest of the message free to vary.
  EXPECT_EQ(missing.error().rfind("libkestrel-nothing.so.9 cannot be loaded", 0), 0u) << missing.error();

  auto libc = SharedLibrary::Open("libc.so.6");
  ASSERT_TRUE(libc) << libc.error();
  auto found = libc->Symbol("getpid");
  ASSERT_TRUE(found);
  EXPECT_EQ(reinterpret_cast<pid_t (*)()>(*found)(), ::getpid());
  const auto absent = libc->Symbol("kestrel_no_such_function");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error(), "libc.so.6 has no kestrel_no_such_function");
}

}  // namespace
}  // namespace kestrel
