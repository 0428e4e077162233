#include "config/SetupRecord.h"

#include <algorithm>

namespace kestrel {
namespace {

void PutString(std::string& bytes, std::size_t at, const std::string& s) {
  const std::size_t length = std::min(s.size(), kSetupStringRoom);
  bytes[at] = static_cast<char>(length);
  bytes.replace(at + 1, length, s, 0, length);
}

std::string GetString(std::string_view record, std::size_t at) {
  const std::size_t length =
      std::min<std::size_t>(static_cast<unsigned char>(record[at]), kSetupStringRoom);
  return std::string(record.substr(at + 1, length));
}

}  // namespace

std::string EncodeSetupRecord(const SetupConfig& setup) {
  std::string bytes(kSetupRecordSize, '\0');
  PutString(bytes, kSetupQuickBbsDirectoryAt, setup.quickBbsDirectory);
  PutString(bytes, kSetupAsciiEditorAt, setup.asciiEditor);
  PutString(bytes, kSetupAnsiEditorAt, setup.ansiEditor);
  bytes[kSetupDirectVideoAt] = setup.directVideo;
  bytes[kSetupFlagsEditModeAt] = setup.flagsEditModeDefault;
  return bytes;
}

SetupConfig DecodeSetupRecord(std::string_view bytes) {
  std::string record(bytes.substr(0, kSetupRecordSize));
  record.resize(kSetupRecordSize, '\0');
  SetupConfig setup;
  setup.quickBbsDirectory = GetString(record, kSetupQuickBbsDirectoryAt);
  setup.asciiEditor = GetString(record, kSetupAsciiEditorAt);
  setup.ansiEditor = GetString(record, kSetupAnsiEditorAt);
  setup.directVideo = record[kSetupDirectVideoAt];
  setup.flagsEditModeDefault = record[kSetupFlagsEditModeAt];
  return setup;
}

}  // namespace kestrel
