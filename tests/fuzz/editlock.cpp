// Fuzz target: the bytes of an edit lock file, as another run (or anyone
// who can write the directory) left them. The holder read is -1 or a
// positive process number, and what a run writes for that number reads
// back as it.
#include <string>

#include "FuzzSupport.h"
#include "dos/EditLock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrel;
  fuzz::FuzzInput input(data, size);
  const pid_t holder = LockHolderOf(input.Rest());
  FUZZ_CHECK(holder == -1 || holder > 0);
  if (holder > 0) FUZZ_CHECK(LockHolderOf(std::to_string(holder) + "\n") == holder);
  return 0;
}
