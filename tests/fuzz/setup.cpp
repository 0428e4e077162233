// Fuzz target: the setup record reader (KESTREL.CTL). Whatever the bytes,
// the strings read fit their fields, and the settings read are written as
// one whole record that reads back as the same settings.
#include <string>
#include <tuple>

#include "FuzzSupport.h"
#include "config/SetupRecord.h"

namespace {

using namespace kestrel;

auto Fields(const SetupConfig& s) {
  return std::tie(s.quickBbsDirectory, s.asciiEditor, s.ansiEditor, s.directVideo,
                  s.flagsEditModeDefault);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SetupConfig setup = DecodeSetupRecord(kestrel::fuzz::AsText(data, size));
  FUZZ_CHECK(setup.quickBbsDirectory.size() <= kSetupStringRoom);
  FUZZ_CHECK(setup.asciiEditor.size() <= kSetupStringRoom);
  FUZZ_CHECK(setup.ansiEditor.size() <= kSetupStringRoom);

  const std::string record = EncodeSetupRecord(setup);
  FUZZ_CHECK(record.size() == kSetupRecordSize);
  const SetupConfig again = DecodeSetupRecord(record);
  FUZZ_CHECK(Fields(again) == Fields(setup));
  FUZZ_CHECK(EncodeSetupRecord(again) == record);
  return 0;
}
